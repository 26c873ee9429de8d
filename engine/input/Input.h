#pragma once
// The input service: named axes, keys, pointers (mouse and touches), gamepads and the
// accelerometer, as the game reads them during a frame. It knows nothing of the platform:
// a backend (SdlInput) feeds it what happened, and beginFrame() turns that into the new
// frame's keys, pointers and axis values, which then hold still for the whole frame.
// Gamepad axes and the accelerometer read as last reported; since the backend reports
// only just before beginFrame(), they hold still within a frame too.
//
// Each frame, in the engine's frame-begin hook: feed every platform event that arrived
// since the previous frame, then call beginFrame(real frame seconds). Smoothing and the
// desktop tilt run on real time, so they work while the game's time scale is 0.
//
// Named axes (defaults: "Horizontal", "Vertical", "Mouse X", "Mouse Y") combine three
// kinds of control; getAxis gives whichever moves furthest from 0 this frame:
//  - a key pair, smoothed: the value moves towards the keys' target (-1, 0 or 1) at
//    `sensitivity` units per second and back towards 0 at `gravity` units per second; with
//    `snap`, pressing the opposite way first jumps to 0;
//  - gamepad axes, unsmoothed: each term is the axis with its dead zone taken out (values
//    within it read 0, the rest is rescaled to reach 1 at full travel) times its scale, and
//    the terms are summed and clamped to -1..1;
//  - pointer motion since the previous frame, in pixels x `pointerSensitivity`: the mouse
//    and the first finger on the screen (so a drag moves the same axes on a phone). X
//    grows to the right, Y upwards.
// getAxisRaw gives the same without the key smoothing (the keys' target itself).
//
// Keys are held by the keyboard and by gamepad buttons bound to them (buttonKey), so a
// pad's A presses Return for everything that listens to keys. getKeyDown / getKeyUp are
// true only in the frame after the key went down / up; a key tapped between two frames
// reads down and up in the same frame.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/KeyCode.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Pointers.h"

namespace engine {

enum class PointerAxis { None, X, Y };

struct GamepadTerm {
    GamepadAxis axis = GamepadAxis::LeftX;
    float scale = 1.0f;  // -1 turns the axis round (sticks report +y down)
};

struct AxisDefinition {
    std::string name;
    // Keys: negative and positive, each with an alternative.
    KeyCode negativeKey = KeyCode::None;
    KeyCode positiveKey = KeyCode::None;
    KeyCode altNegativeKey = KeyCode::None;
    KeyCode altPositiveKey = KeyCode::None;
    float sensitivity = 3.0f;  // units per second towards the keys' target
    float gravity = 3.0f;      // units per second back to 0 once released
    bool snap = true;          // reversing jumps to 0 first
    // Gamepad.
    std::vector<GamepadTerm> gamepad;
    float deadZone = 0.19f;  // of the axis travel, 0..1
    // Pointer motion.
    PointerAxis pointer = PointerAxis::None;
    float pointerSensitivity = 0.1f;  // axis units per pixel
};

// The built-in axes: "Horizontal" (Left/Right arrows, A/D, left stick x), "Vertical"
// (Down/Up arrows, S/W, left stick pushed up, right trigger minus left trigger),
// "Mouse X" and "Mouse Y".
std::vector<AxisDefinition> defaultAxes();

class Input {
public:
    static constexpr size_t kKeySlots = 256;  // room for every KeyCode value

    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- The frame -------------------------------------------------------------------
    void beginFrame(float realDeltaSeconds);
    // Lets go of every key and button and cancels every pointer (the window lost focus):
    // the next frame reports keys and buttons up and pointers Canceled.
    void releaseAll();

    // --- Axes --------------------------------------------------------------------------
    // Adds an axis, or replaces the one of the same name (its value starts again at 0).
    void defineAxis(AxisDefinition axis);
    bool hasAxis(std::string_view name) const;
    // Unknown names read 0, with one log line per name.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;

    // --- Keys --------------------------------------------------------------------------
    bool getKey(KeyCode key) const;
    bool getKeyDown(KeyCode key) const;
    bool getKeyUp(KeyCode key) const;
    // By name, as keyFromName reads it ("f9", "space", "LeftShift"); unknown names read
    // false, with one log line per name.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // --- Mouse and pointers --------------------------------------------------------------
    // Buttons 0 (left), 1 (right), 2 (middle).
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    // The mouse (while its left button is held) and every finger, by id.
    const std::vector<Pointer>& pointers() const { return pointerTracker_.pointers(); }
    const Pointer* findPointer(int id) const;
    int touchCount() const;

    // --- Gamepads ----------------------------------------------------------------------
    int gamepadCount() const { return static_cast<int>(pads_.size()); }
    // Held on any connected pad this frame.
    bool getGamepadButton(GamepadButton button) const;
    // The axis of the pad that pushes it furthest, raw (no dead zone).
    float gamepadAxis(GamepadAxis axis) const;
    // The key a button presses (None: the button presses no key). Defaults: A Return,
    // B Escape, X Space, Y C, Start Escape, Back Escape, LeftShoulder LeftControl,
    // RightShoulder LeftShift, the d-pad the arrow keys.
    KeyCode buttonKey(GamepadButton button) const;
    void setButtonKey(GamepadButton button, KeyCode key);

    // --- Accelerometer -----------------------------------------------------------------
    // In g, relative to the neutral pose; see Accelerometer.h for the frame and the keys.
    glm::vec3 acceleration() const { return accelerometer_.reading(); }
    void captureNeutralPose() { accelerometer_.captureNeutralPose(); }
    void resetNeutralPose() { accelerometer_.resetNeutralPose(); }
    const Accelerometer& accelerometer() const { return accelerometer_; }

    // --- Feeding (the backend) ---------------------------------------------------------
    // Key repeats are not changes: pressing a held key again does nothing.
    void keyboardKey(KeyCode key, bool down);
    void mouseButton(int button, bool down, glm::vec2 position);
    // The pointer moved to `position`, `moved` pixels since its last report.
    void mouseMotion(glm::vec2 position, glm::vec2 moved);
    void fingerDown(int64_t device, int64_t finger, glm::vec2 position);
    void fingerMotion(int64_t device, int64_t finger, glm::vec2 position);
    void fingerUp(int64_t device, int64_t finger, glm::vec2 position);
    void gamepadConnected(int pad);
    // Releases whatever the pad held.
    void gamepadDisconnected(int pad);
    // Sticks -1..1, triggers 0..1 (clamped). A pad seen for the first time counts as connected.
    void gamepadAxisMotion(int pad, GamepadAxis axis, float value);
    void gamepadButton(int pad, GamepadButton button, bool down);
    void accelerometerReading(const glm::vec3& gravity) { accelerometer_.setSensorReading(gravity); }
    void screenOrientation(ScreenOrientation orientation) { accelerometer_.setScreenOrientation(orientation); }

private:
    static constexpr size_t kMouseButtons = 3;
    static constexpr size_t kAxes = static_cast<size_t>(GamepadAxis::Count);
    static constexpr size_t kButtons = static_cast<size_t>(GamepadButton::Count);

    struct Axis {
        AxisDefinition def;
        float value = 0.0f;  // smoothed key value
    };
    struct Pad {
        std::array<float, kAxes> axes{};
        std::array<bool, kButtons> buttons{};
        std::array<KeyCode, kButtons> pressed{};  // the key each held button holds
    };

    const Axis* findAxis(std::string_view name) const;
    float keyTarget(const AxisDefinition& def) const;
    float gamepadValue(const AxisDefinition& def) const;
    float pointerValue(const AxisDefinition& def) const;
    void hold(KeyCode key);
    void letGo(KeyCode key);
    KeyCode namedKey(std::string_view name) const;

    // Keys: holders counts the keyboard and every pad button holding a key; the pressed
    // and released marks collect changes until the next frame.
    std::array<bool, kKeySlots> keyboard_{};
    std::array<int, kKeySlots> holders_{};
    std::array<bool, kKeySlots> pressedSince_{};
    std::array<bool, kKeySlots> releasedSince_{};
    std::array<bool, kKeySlots> held_{};
    std::array<bool, kKeySlots> down_{};
    std::array<bool, kKeySlots> up_{};

    std::array<bool, kMouseButtons> mouseLive_{};
    std::array<bool, kMouseButtons> mousePressedSince_{};
    std::array<bool, kMouseButtons> mouseReleasedSince_{};
    std::array<bool, kMouseButtons> mouseHeld_{};
    std::array<bool, kMouseButtons> mouseDown_{};
    std::array<bool, kMouseButtons> mouseUp_{};
    glm::vec2 mousePosition_{0.0f};

    PointerTracker pointerTracker_;
    glm::vec2 motionSince_{0.0f};  // pointer motion since the last frame
    glm::vec2 motion_{0.0f};       // in the last frame

    std::map<int, Pad> pads_;
    std::array<KeyCode, kButtons> buttonKeys_{};

    Accelerometer accelerometer_;
    std::vector<Axis> axes_;
    mutable std::set<std::string, std::less<>> warnedNames_;
};

}  // namespace engine
