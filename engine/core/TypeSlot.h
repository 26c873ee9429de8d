#pragma once
// A small dense number for each type, handed out on first use. Lookups of per-type
// services and modules index a vector with it instead of hashing the type's name, which
// showed up in every frame's profile.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine::detail {

inline std::size_t nextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

template <class T>
std::size_t typeSlot() {
    static const std::size_t slot = nextTypeSlot();
    return slot;
}

// One owned object per type. They are destroyed in the reverse of the order they were
// first set, so a later one may rely on an earlier one while it goes.
class TypeSlots {
public:
    TypeSlots() = default;
    TypeSlots(const TypeSlots&) = delete;
    TypeSlots& operator=(const TypeSlots&) = delete;
    ~TypeSlots() {
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) slots_[*it].reset();
    }

    void* find(std::size_t slot) const { return slot < slots_.size() ? slots_[slot].get() : nullptr; }

    void set(std::size_t slot, std::shared_ptr<void> object) {
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        if (!slots_[slot]) order_.push_back(slot);
        slots_[slot] = std::move(object);
    }

private:
    std::vector<std::shared_ptr<void>> slots_;
    std::vector<std::size_t> order_;
};

}  // namespace engine::detail
