/*
 * Turns a stream of device events into input that stays the same for a whole frame. Feeding
 * methods change live state and leave pressed and released marks; beginFrame() copies both into
 * the arrays that the key and mouse queries read, clears the marks, then moves the smoothed axes
 * and the key tilt. Keyboard and pad buttons meet in one count of holders per key, so code that
 * reads keys needn't know which device pressed them. Pad sticks, triggers and buttons have no such
 * copy and are read live. Events must therefore be fed before beginFrame(), or keys and pads would
 * disagree for a frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

namespace {

size_t slot(KeyCode key) { return static_cast<size_t>(key); }
// Guards each index into the per-key arrays: None is no real key, and a value of kKeySlots or more
// would land outside them.
bool valid(KeyCode key) { return key != KeyCode::None && slot(key) < Input::kKeySlots; }
// Count would index one past the end of a pad's arrays, so the methods that take a GamepadAxis or
// GamepadButton argument turn it away first.
size_t index(GamepadAxis axis) { return static_cast<size_t>(axis); }
size_t index(GamepadButton button) { return static_cast<size_t>(button); }
// The 3 has to match Input::kMouseButtons, which is private and can't be named here.
bool validMouseButton(int button) { return button >= 0 && button < 3; }

// The further from 0 of two values; a wins ties.
float furthest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// Rescales what lies beyond the dead zone so the value starts from 0 at its edge instead of
// jumping. With a dead zone of 0.19, 0.15 gives 0, 0.595 gives 0.405 / 0.81 = 0.5, and -1 gives
// -1.
float withoutDeadZone(float value, float deadZone) {
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone) return 0.0f;
    // Keeps the divisor below above zero.
    if (deadZone >= 1.0f) return 0.0f;
    return math::sign(value) * std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
}

bool isTrigger(GamepadAxis axis) { return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger; }

}  // namespace

std::vector<AxisDefinition> defaultAxes() {
    AxisDefinition horizontal;
    horizontal.name = "Horizontal";
    horizontal.negativeKey = KeyCode::LeftArrow;
    horizontal.positiveKey = KeyCode::RightArrow;
    horizontal.altNegativeKey = KeyCode::A;
    horizontal.altPositiveKey = KeyCode::D;
    horizontal.gamepad = {{GamepadAxis::LeftX, 1.0f}};

    AxisDefinition vertical;
    vertical.name = "Vertical";
    vertical.negativeKey = KeyCode::DownArrow;
    vertical.positiveKey = KeyCode::UpArrow;
    vertical.altNegativeKey = KeyCode::S;
    vertical.altPositiveKey = KeyCode::W;
    // The terms are summed, so they can cancel: a stick pushed fully up reports -1 and adds 1, and
    // a fully pulled left trigger takes that 1 away again.
    vertical.gamepad = {{GamepadAxis::LeftY, -1.0f},
                        {GamepadAxis::RightTrigger, 1.0f},
                        {GamepadAxis::LeftTrigger, -1.0f}};

    AxisDefinition mouseX;
    mouseX.name = "Mouse X";
    mouseX.pointer = PointerAxis::X;

    AxisDefinition mouseY;
    mouseY.name = "Mouse Y";
    mouseY.pointer = PointerAxis::Y;

    return {horizontal, vertical, mouseX, mouseY};
}

Input::Input() {
    for (AxisDefinition& axis : defaultAxes()) defineAxis(std::move(axis));
    // Buttons missing from the table below (Guide and the two stick clicks) stay at None and press
    // no key.
    buttonKeys_.fill(KeyCode::None);
    const std::pair<GamepadButton, KeyCode> defaults[] = {
        {GamepadButton::A, KeyCode::Return},
        {GamepadButton::B, KeyCode::Escape},
        {GamepadButton::X, KeyCode::Space},
        {GamepadButton::Y, KeyCode::C},
        {GamepadButton::Start, KeyCode::Escape},
        {GamepadButton::Back, KeyCode::Escape},
        {GamepadButton::LeftShoulder, KeyCode::LeftControl},
        {GamepadButton::RightShoulder, KeyCode::LeftShift},
        {GamepadButton::DpadUp, KeyCode::UpArrow},
        {GamepadButton::DpadDown, KeyCode::DownArrow},
        {GamepadButton::DpadLeft, KeyCode::LeftArrow},
        {GamepadButton::DpadRight, KeyCode::RightArrow},
    };
    for (const auto& [button, key] : defaults) buttonKeys_[index(button)] = key;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Input::beginFrame(float realDeltaSeconds) {
    // A negative, infinite or NaN frame time counts as 0: keys and marks still update, but
    // smoothed values and tilt stand still.
    const float dt = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;

    // This copy comes first because the axis targets and the tilt below read held_ through
    // getKey(). A key tapped between frames has no holder left, so it reads down and up but not
    // held, and moves no axis.
    for (size_t k = 0; k < kKeySlots; ++k) {
        held_[k] = holders_[k] > 0;
        down_[k] = pressedSince_[k];
        up_[k] = releasedSince_[k];
    }
    pressedSince_.fill(false);
    releasedSince_.fill(false);

    mouseHeld_ = mouseLive_;
    mouseDown_ = mousePressedSince_;
    mouseUp_ = mouseReleasedSince_;
    mousePressedSince_.fill(false);
    mouseReleasedSince_.fill(false);

    pointerTracker_.beginFrame();
    // Motion is handed over once and the sum restarts; without the reset, old motion would count
    // again in each later frame.
    motion_ = motionSince_;
    motionSince_ = glm::vec2(0.0f);

    for (Axis& axis : axes_) {
        const float target = keyTarget(axis.def);
        float& v = axis.value;
        if (target != 0.0f) {
            // The jump to 0 and the first step the other way happen in the same frame: from 0.6
            // with target -1, sensitivity 3 and dt 0.1, the value becomes 0 and then -0.3.
            if (axis.def.snap && v * target < 0.0f) v = 0.0f;
            v = math::moveTowards(v, target, axis.def.sensitivity * dt);
        } else {
            v = math::moveTowards(v, 0.0f, axis.def.gravity * dt);
        }
    }

    // Opposite keys held together cancel to 0, which lets the tilt level out.
    auto direction = [this](KeyCode negative, KeyCode positive) {
        return (getKey(positive) ? 1 : 0) - (getKey(negative) ? 1 : 0);
    };
    accelerometer_.step(dt, direction(KeyCode::LeftArrow, KeyCode::RightArrow),
                        direction(KeyCode::DownArrow, KeyCode::UpArrow));
}

// Goes through the ordinary feeding methods so that holder counts and released marks stay right.
// Keys and mouse buttons therefore still read held until the next beginFrame(), while pad buttons
// and axes drop at once.
void Input::releaseAll() {
    pointerTracker_.cancelAll();  // first, so the mouse's pointer is cancelled, not released
    for (size_t k = 0; k < kKeySlots; ++k)
        if (keyboard_[k]) keyboardKey(static_cast<KeyCode>(k), false);
    // gamepadButton() looks the pad up by an id that already exists, so it adds nothing to the map
    // during this loop.
    for (auto& [id, pad] : pads_) {
        for (size_t b = 0; b < kButtons; ++b)
            if (pad.buttons[b]) gamepadButton(id, static_cast<GamepadButton>(b), false);
        pad.axes.fill(0.0f);
    }
    for (int b = 0; b < static_cast<int>(kMouseButtons); ++b)
        if (mouseLive_[static_cast<size_t>(b)]) mouseButton(b, false, mousePosition_);
}

// ---------------------------------------------------------------------------------------------
// Axes

void Input::defineAxis(AxisDefinition axis) {
    // A negative rate would drive the value away from its goal. A rate of 0 is allowed: the value
    // then never builds up, or never falls back after release.
    axis.sensitivity = std::max(0.0f, axis.sensitivity);
    axis.gravity = std::max(0.0f, axis.gravity);
    axis.deadZone = math::clamp01(axis.deadZone);
    for (Axis& existing : axes_)
        if (existing.def.name == axis.name) {
            existing = Axis{std::move(axis), 0.0f};
            return;
        }
    axes_.push_back(Axis{std::move(axis), 0.0f});
}

bool Input::hasAxis(std::string_view name) const {
    return std::any_of(axes_.begin(), axes_.end(), [name](const Axis& a) { return a.def.name == name; });
}

// The result points into axes_, and defineAxis() may move or replace that element, so use it at
// once and don't store it.
const Input::Axis* Input::findAxis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (a.def.name == name) return &a;
    // insert() reports true only for a new entry, which limits the log to one line per name. The
    // prefix keeps an axis and a key of the same name apart.
    if (warnedNames_.insert("axis:" + std::string(name)).second)
        log::error("Input axis '" + std::string(name) + "' is not defined; it reads 0");
    return nullptr;
}

// A key and its alternative count once, so Left with A is still -1. Both directions together give
// 0, and the smoothed value then falls back at the gravity rate.
float Input::keyTarget(const AxisDefinition& def) const {
    const bool negative = getKey(def.negativeKey) || getKey(def.altNegativeKey);
    const bool positive = getKey(def.positiveKey) || getKey(def.altPositiveKey);
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// Terms are summed and clamped for each pad alone, then the furthest pad wins: pads at 0.4 and
// -0.7 give -0.7, not -0.3.
float Input::gamepadValue(const AxisDefinition& def) const {
    float best = 0.0f;
    for (const auto& [id, pad] : pads_) {
        float sum = 0.0f;
        for (const GamepadTerm& term : def.gamepad)
            sum += withoutDeadZone(pad.axes[index(term.axis)], def.deadZone) * term.scale;
        best = furthest(best, math::clamp(sum, -1.0f, 1.0f));
    }
    return best;
}

// Unlike keys and pads, this isn't clamped to -1..1: a drag of 30 pixels upwards at sensitivity
// 0.1 gives 3, which outweighs a fully held key.
float Input::pointerValue(const AxisDefinition& def) const {
    switch (def.pointer) {
        case PointerAxis::X: return motion_.x * def.pointerSensitivity;
        case PointerAxis::Y: return -motion_.y * def.pointerSensitivity;  // screen y runs down
        case PointerAxis::None: break;
    }
    return 0.0f;
}

float Input::getAxis(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a) return 0.0f;
    // On equal distance from 0 the keys win over the pad, and both win over the pointer.
    return furthest(furthest(a->value, gamepadValue(a->def)), pointerValue(a->def));
}

float Input::getAxisRaw(std::string_view name) const {
    const Axis* a = findAxis(name);
    if (!a) return 0.0f;
    // The smoothing's target is what the held keys say at the start of this frame.
    return furthest(furthest(keyTarget(a->def), gamepadValue(a->def)), pointerValue(a->def));
}

// ---------------------------------------------------------------------------------------------
// Keys

bool Input::getKey(KeyCode key) const { return valid(key) && held_[slot(key)]; }
bool Input::getKeyDown(KeyCode key) const { return valid(key) && down_[slot(key)]; }
bool Input::getKeyUp(KeyCode key) const { return valid(key) && up_[slot(key)]; }

KeyCode Input::namedKey(std::string_view name) const {
    const KeyCode key = keyFromName(name);
    if (key == KeyCode::None && warnedNames_.insert("key:" + std::string(name)).second)
        log::error("Key name '" + std::string(name) + "' is not known; it never reads pressed");
    return key;
}

bool Input::getKey(std::string_view name) const { return getKey(namedKey(name)); }
bool Input::getKeyDown(std::string_view name) const { return getKeyDown(namedKey(name)); }
bool Input::getKeyUp(std::string_view name) const { return getKeyUp(namedKey(name)); }

// Includes keys held through pad buttons; mouse buttons don't count.
bool Input::anyKey() const { return std::find(held_.begin(), held_.end(), true) != held_.end(); }
bool Input::anyKeyDown() const { return std::find(down_.begin(), down_.end(), true) != down_.end(); }

// Only the first holder marks a press. If the keyboard holds Return and a pad's A joins in, the
// count goes from 1 to 2 and no second key-down is seen; the key-up comes when the last of them
// lets go.
void Input::hold(KeyCode key) {
    if (!valid(key)) return;
    if (holders_[slot(key)]++ == 0) pressedSince_[slot(key)] = true;
}

void Input::letGo(KeyCode key) {
    if (!valid(key) || holders_[slot(key)] == 0) return;
    if (--holders_[slot(key)] == 0) releasedSince_[slot(key)] = true;
}

void Input::keyboardKey(KeyCode key, bool down) {
    // The keyboard may count as one holder only. A key repeat that got past this check would add a
    // holder that no release takes away, and the key would stick.
    if (!valid(key) || keyboard_[slot(key)] == down) return;
    keyboard_[slot(key)] = down;
    if (down)
        hold(key);
    else
        letGo(key);
}

// ---------------------------------------------------------------------------------------------
// Mouse and pointers

bool Input::getMouseButton(int button) const {
    return validMouseButton(button) && mouseHeld_[static_cast<size_t>(button)];
}
bool Input::getMouseButtonDown(int button) const {
    return validMouseButton(button) && mouseDown_[static_cast<size_t>(button)];
}
bool Input::getMouseButtonUp(int button) const {
    return validMouseButton(button) && mouseUp_[static_cast<size_t>(button)];
}

const Pointer* Input::findPointer(int id) const {
    for (const Pointer& p : pointers())
        if (p.id == id) return &p;
    return nullptr;
}

int Input::touchCount() const {
    const auto& all = pointers();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const Pointer& p) { return !p.isMouse; }));
}

void Input::mouseButton(int button, bool down, glm::vec2 position) {
    if (!validMouseButton(button)) return;
    // Stored before the check for a change, so even a repeated report updates the position.
    mousePosition_ = position;
    const auto b = static_cast<size_t>(button);
    if (mouseLive_[b] == down) return;
    mouseLive_[b] = down;
    (down ? mousePressedSince_ : mouseReleasedSince_)[b] = true;
    // Only the left button makes the mouse a pointer. Its contact key is the one mouseMotion()
    // uses, so moves reach the same pointer.
    if (button != 0) return;
    const ContactKey mouse{true, 0, 0};
    if (down)
        pointerTracker_.press(mouse, position);
    else
        pointerTracker_.release(mouse, position);
}

void Input::mouseMotion(glm::vec2 position, glm::vec2 moved) {
    mousePosition_ = position;
    // Adds up with or without a button held, so the mouse axes follow plain movement too.
    motionSince_ += moved;
    pointerTracker_.move(ContactKey{true, 0, 0}, position);
}

void Input::fingerDown(int64_t device, int64_t finger, glm::vec2 position) {
    pointerTracker_.press(ContactKey{false, device, finger}, position);
}

void Input::fingerMotion(int64_t device, int64_t finger, glm::vec2 position) {
    const ContactKey key{false, device, finger};
    const bool primary = pointerTracker_.isPrimaryFinger(key);
    const glm::vec2 moved = pointerTracker_.move(key, position);
    if (primary) motionSince_ += moved;
}

void Input::fingerUp(int64_t device, int64_t finger, glm::vec2 position) {
    const ContactKey key{false, device, finger};
    // The last stretch up to the lifting point still counts as motion, and it has to be measured
    // before release() ends the contact.
    if (pointerTracker_.isPrimaryFinger(key)) motionSince_ += pointerTracker_.move(key, position);
    pointerTracker_.release(key, position);
}

// ---------------------------------------------------------------------------------------------
// Gamepads

bool Input::getGamepadButton(GamepadButton button) const {
    if (button == GamepadButton::Count) return false;
    return std::any_of(pads_.begin(), pads_.end(), [button](const auto& p) { return p.second.buttons[index(button)]; });
}

float Input::gamepadAxis(GamepadAxis axis) const {
    if (axis == GamepadAxis::Count) return 0.0f;
    float best = 0.0f;
    for (const auto& [id, pad] : pads_) best = furthest(best, pad.axes[index(axis)]);
    return best;
}

KeyCode Input::buttonKey(GamepadButton button) const {
    return button == GamepadButton::Count ? KeyCode::None : buttonKeys_[index(button)];
}

// Rebinding a button that is held takes effect at its next press; until then it goes on holding
// the old key.
void Input::setButtonKey(GamepadButton button, KeyCode key) {
    if (button != GamepadButton::Count) buttonKeys_[index(button)] = key;
}

// A pad that is already known keeps its state, since try_emplace() leaves an existing entry alone.
void Input::gamepadConnected(int pad) { pads_.try_emplace(pad); }

void Input::gamepadDisconnected(int pad) {
    auto it = pads_.find(pad);
    if (it == pads_.end()) return;
    // Lets go of the remembered keys before the entry that stores them is erased; otherwise their
    // holder counts would never return to 0.
    for (size_t b = 0; b < kButtons; ++b)
        if (it->second.buttons[b]) letGo(it->second.pressed[b]);
    pads_.erase(it);
}

void Input::gamepadAxisMotion(int pad, GamepadAxis axis, float value) {
    if (axis == GamepadAxis::Count || !std::isfinite(value)) return;
    pads_[pad].axes[index(axis)] = math::clamp(value, isTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

void Input::gamepadButton(int pad, GamepadButton button, bool down) {
    if (button == GamepadButton::Count) return;
    Pad& p = pads_[pad];
    const size_t b = index(button);
    if (p.buttons[b] == down) return;
    p.buttons[b] = down;
    if (down) {
        // The key is remembered at the press, so the release lets go of the same one even if
        // setButtonKey() changed the binding in between. For an unbound button this is None, which
        // hold() and letGo() ignore.
        p.pressed[b] = buttonKeys_[b];
        hold(p.pressed[b]);
    } else {
        letGo(p.pressed[b]);
        p.pressed[b] = KeyCode::None;
    }
}

}  // namespace engine
