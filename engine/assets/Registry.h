#pragma once
// Named content that authored assets refer to by name: templates (cars, traffic,
// effects), sound clips. The content layer fills the registries at start-up; an
// AssetRef resolves its name when used, so assets load before or after content.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"

namespace engine {

template <class T>
class Registry {
public:
    static Registry& instance() {
        static Registry r;
        return r;
    }
    void add(std::string name, std::shared_ptr<const T> item) { items_[std::move(name)] = std::move(item); }
    std::shared_ptr<const T> find(std::string_view name) const {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second;
    }
    bool contains(std::string_view name) const { return items_.find(name) != items_.end(); }
    void remove(std::string_view name) {
        auto it = items_.find(name);
        if (it != items_.end()) items_.erase(it);
    }
    size_t size() const { return items_.size(); }
    // Every registered name, in order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        out.reserve(items_.size());
        for (const auto& [name, item] : items_) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, std::shared_ptr<const T>, std::less<>> items_;
};

using TemplateRegistry = Registry<Template>;
using ClipRegistry = Registry<AudioClip>;

// A by-name reference from an asset field to registered content. Empty name: none.
template <class T>
struct AssetRef {
    std::string name;

    std::shared_ptr<const T> get() const { return name.empty() ? nullptr : Registry<T>::instance().find(name); }
    bool empty() const { return name.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

using TemplateRef = AssetRef<Template>;
using ClipRef = AssetRef<AudioClip>;

}  // namespace engine
