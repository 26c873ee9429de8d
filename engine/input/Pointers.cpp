/*
 * Keeps a list of contacts that platform reports may change at any moment, and turns it once per
 * frame into a separate list of pointers with phases. press, move and release alter only the
 * contacts, so readers of pointers() see nothing new until beginFrame() runs. A lifted contact
 * stays listed until a frame has shown its end, so one key can briefly own a lifted contact and a
 * newer one that is down.
 */
#include "engine/input/Pointers.h"

#include <algorithm>

namespace engine {

PointerTracker::Contact* PointerTracker::findDown(const ContactKey& key) {
    for (Contact& c : contacts_)
        if (!c.released && c.key == key) return &c;
    return nullptr;
}

const PointerTracker::Contact* PointerTracker::findDown(const ContactKey& key) const {
    for (const Contact& c : contacts_)
        if (!c.released && c.key == key) return &c;
    return nullptr;
}

// Lifted contacts not yet dropped still hold their ids, so a new finger can't take over an id
// whose end is unreported. With 0 and 2 held the result is 1.
int PointerTracker::freeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(contacts_.begin(), contacts_.end(),
                         [id](const Contact& c) { return !c.key.mouse && c.id == id; }))
            return id;
}

void PointerTracker::press(const ContactKey& key, glm::vec2 position) {
    if (Contact* stale = findDown(key)) stale->released = true;
    Contact c;
    c.key = key;
    c.id = key.mouse ? Pointer::kMouseId : freeFingerId();
    c.position = position;
    c.framePosition = position;
    contacts_.push_back(c);
}

glm::vec2 PointerTracker::move(const ContactKey& key, glm::vec2 position) {
    Contact* c = findDown(key);
    if (!c) return glm::vec2(0.0f);
    const glm::vec2 moved = position - c->position;
    c->position = position;
    return moved;
}

void PointerTracker::release(const ContactKey& key, glm::vec2 position) {
    if (Contact* c = findDown(key)) {
        // Puts the last stretch of travel into the next frame's position and delta.
        c->position = position;
        c->released = true;
    }
}

void PointerTracker::cancelAll() {
    // A contact that already lifted normally keeps its Ended phase.
    for (Contact& c : contacts_)
        if (!c.released) c.released = c.cancelled = true;
}

bool PointerTracker::isPrimaryFinger(const ContactKey& key) const {
    if (key.mouse) return false;
    for (const Contact& c : contacts_)
        if (!c.released && !c.key.mouse) return c.key == key;
    return false;
}

void PointerTracker::beginFrame() {
    frame_.clear();
    for (Contact& c : contacts_) {
        Pointer p;
        p.id = c.id;
        p.isMouse = c.key.mouse;
        p.position = c.position;
        // Began wins even if the contact has already lifted; ended stays false here, so the erase
        // below spares it.
        if (!c.reported) {
            p.phase = PointerPhase::Began;
            c.reported = true;
        } else {
            p.delta = c.position - c.framePosition;
            if (c.cancelled)
                p.phase = PointerPhase::Canceled;
            else if (c.released)
                p.phase = PointerPhase::Ended;
            else
                p.phase = p.delta != glm::vec2(0.0f) ? PointerPhase::Moved : PointerPhase::Stationary;
            c.ended = c.released;
        }
        c.framePosition = c.position;
        frame_.push_back(p);
    }
    // A contact leaves after its Ended frame; one that touched and lifted since the last
    // frame has only had its Began frame and stays for one more.
    std::erase_if(contacts_, [](const Contact& c) { return c.ended; });
    // Stable because two mouse clicks between frames give two pointers with id -1, which then stay
    // in press order.
    std::stable_sort(frame_.begin(), frame_.end(), [](const Pointer& a, const Pointer& b) { return a.id < b.id; });
}

}  // namespace engine
