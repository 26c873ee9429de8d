#pragma once
// Everything that points at the screen at once: the mouse while its left button is held
// and every finger on the touch screen, each with a small id that stays the same from
// touch-down to lift-off.
//
// Contacts change whenever the platform reports them; beginFrame() turns what happened
// since the previous frame into each pointer's phase for the new frame. A pointer that
// touched and lifted between two frames still gets a Began frame, then an Ended one.
// Contacts the platform lost (the window lost focus) end as Canceled: lifted, but not a
// release that should click.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

struct Pointer {
    static constexpr int kMouseId = -1;
    // kMouseId for the mouse; fingers get the lowest id >= 0 not held by another finger.
    int id = 0;
    bool isMouse = false;
    glm::vec2 position{0.0f};  // render-target pixels, origin top-left, y down (as the draw list)
    glm::vec2 delta{0.0f};     // movement since the previous frame (0 in the Began frame)
    PointerPhase phase = PointerPhase::Began;
};

// Who a contact is on the platform's side: the mouse, or a finger of a touch device.
struct ContactKey {
    bool mouse = false;
    int64_t device = 0;
    int64_t finger = 0;
    bool operator==(const ContactKey&) const = default;
};

class PointerTracker {
public:
    // A contact that is already down is lifted first (its lift-off was lost).
    void press(const ContactKey& key, glm::vec2 position);
    // Returns how far the contact moved; zero for a contact that is not down.
    glm::vec2 move(const ContactKey& key, glm::vec2 position);
    void release(const ContactKey& key, glm::vec2 position);
    // Cancels every contact (the window lost focus).
    void cancelAll();
    // The finger that went down first of those still down, if any.
    bool isPrimaryFinger(const ContactKey& key) const;

    void beginFrame();
    // This frame's pointers, by id (the mouse first).
    const std::vector<Pointer>& pointers() const { return frame_; }

private:
    struct Contact {
        ContactKey key;
        int id = 0;
        glm::vec2 position{0.0f};
        glm::vec2 framePosition{0.0f};  // where it was at the start of the frame
        bool reported = false;          // has had its Began frame
        bool released = false;
        bool cancelled = false;
        bool ended = false;             // has had its Ended or Canceled frame
    };
    Contact* findDown(const ContactKey& key);
    const Contact* findDown(const ContactKey& key) const;
    int freeFingerId() const;

    std::vector<Contact> contacts_;  // in the order they went down
    std::vector<Pointer> frame_;
};

}  // namespace engine
