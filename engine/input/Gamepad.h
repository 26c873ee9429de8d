#pragma once
// Gamepad controls in the layout of SDL's game-controller mapping (an Xbox-style pad):
// whatever the physical pad, its mapping names the same sticks, triggers and buttons.
namespace engine {

// Sticks read -1..1 with +x right and +y DOWN (as the mapping reports them); triggers read
// 0 (released) .. 1 (fully pulled).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton {
    A, B, X, Y,
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

}  // namespace engine
