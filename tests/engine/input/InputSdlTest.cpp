// The SDL backend, fed hand-made SDL events (no display or devices needed).
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::KeyCode;
using engine::PointerPhase;
using engine::SdlInput;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// These helpers start from a zeroed event and fill in the fields the tests need, so a field left
// out reads as 0.
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The which field tells a real mouse from SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it
// makes from touches.
SDL_Event mouseButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(Uint32 which, int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, so the backend needs the
// window's size to turn them into pixels.
SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event controllerAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event controllerButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// In SDL, which is a device index for an added controller but an instance id for a removed one, so
// the two numbers need not match for the same pad.
SDL_Event controllerDevice(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}

struct InputSdl : ::testing::Test {
    void feed(const SDL_Event& e) { sdl.handle(e); }
    // Must come before sdl, which is constructed with a reference to it and passes the translated
    // events on to it.
    Input input;
    SdlInput sdl{input};
};

TEST_F(InputSdl, ScancodesBecomeKeysAndRepeatsAreNotPresses) {
    // Several scancodes may share one key, as the keypad's Enter does with Return, and one without
    // a counterpart gives None. SDL numbers the digits 1 to 9 and then 0, so 0 is checked apart
    // from both ends of the run.
    const std::pair<SDL_Scancode, KeyCode> cases[] = {
        {SDL_SCANCODE_W, KeyCode::W},          {SDL_SCANCODE_F9, KeyCode::F9},
        {SDL_SCANCODE_0, KeyCode::Digit0},     {SDL_SCANCODE_1, KeyCode::Digit1},
        {SDL_SCANCODE_9, KeyCode::Digit9},     {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDL_SCANCODE_KP_ENTER, KeyCode::Return}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
        {SDL_SCANCODE_CAPSLOCK, KeyCode::None},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(SdlInput::keyOf(code), expected) << code;

    feed(key(SDL_KEYDOWN, SDL_SCANCODE_UP));
    input.beginFrame(0.1f);
    EXPECT_TRUE(input.getKeyDown(KeyCode::UpArrow));
    // One frame of 0.1 s at 3 per second.
    EXPECT_NEAR(input.getAxis("Vertical"), 0.3f, 1e-5f);
    feed(key(SDL_KEYUP, SDL_SCANCODE_UP));
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_UP, true));  // a late repeat must not press it again
    input.beginFrame(0.1f);
    EXPECT_FALSE(input.getKey(KeyCode::UpArrow));
    EXPECT_TRUE(input.getKeyUp(KeyCode::UpArrow));
}

TEST_F(InputSdl, MouseEventsMadeFromTouchesAreIgnored) {
    // Turns the finger's 0.5, 0.5 into pixel 500, 250.
    sdl.setWindowSize(1000, 500);
    feed(finger(SDL_FINGERDOWN, 3, 42, 0.5f, 0.5f));
    // What SDL adds for the same finger on its own:
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 500, 250));
    // If this were heard, the one finger would also appear as a mouse pointer, and its 20 pixels
    // would read as 2.0 on "Mouse X".
    feed(mouseMotion(SDL_TOUCH_MOUSEID, 520, 250, 20, 0));
    input.beginFrame(kFrame);
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_FALSE(input.pointers()[0].isMouse);
    EXPECT_EQ(input.pointers()[0].position, glm::vec2(500.0f, 250.0f));
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_EQ(input.getAxis("Mouse X"), 0.0f);

    // A real mouse is heard; touches SDL makes from the mouse are not.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20));
    feed(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.01f, 0.04f));
    // Device 0 is a real mouse, so its 10 pixels count and give 1.0 on the axis.
    feed(mouseMotion(0, 20, 20, 10, 0));
    input.beginFrame(kFrame);
    // The finger that is still down and the mouse; the touch SDL made from the mouse would have
    // been a third.
    EXPECT_EQ(input.pointers().size(), 2u);
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 1.0f);
}

TEST_F(InputSdl, TwoFingersAreTrackedApartInWindowPixels) {
    sdl.setWindowSize(1920, 1080);
    feed(finger(SDL_FINGERDOWN, 1, 100, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 1, 200, 0.75f, 0.5f));
    input.beginFrame(kFrame);
    feed(finger(SDL_FINGERMOTION, 1, 200, 0.8f, 0.5f));
    feed(finger(SDL_FINGERUP, 1, 100, 0.25f, 0.5f));
    input.beginFrame(kFrame);
    ASSERT_EQ(input.pointers().size(), 2u);
    EXPECT_EQ(input.pointers()[0].phase, PointerPhase::Ended);
    // 0.25 * 1920 = 480 and 0.5 * 1080 = 540.
    EXPECT_EQ(input.pointers()[0].position, glm::vec2(480.0f, 540.0f));
    EXPECT_EQ(input.pointers()[1].phase, PointerPhase::Moved);
    // The move from 0.75 to 0.8 is 0.05 * 1920 = 96 pixels; the tolerance allows for those
    // fractions not being exact in float.
    EXPECT_NEAR(input.pointers()[1].delta.x, 96.0f, 1e-3f);

    // The window's size follows its size-change events.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 800;
    resized.window.data2 = 400;
    feed(resized);
    feed(finger(SDL_FINGERDOWN, 1, 300, 0.5f, 0.5f));
    input.beginFrame(kFrame);
    // The middle of the new 800 by 400 window. The finger that ended in the previous frame has
    // already freed id 0 for this one.
    EXPECT_EQ(input.findPointer(0)->position, glm::vec2(400.0f, 200.0f));
}

TEST_F(InputSdl, PositionsAreInDrawablePixelsOnAHighDensityScreen) {
    // The last argument is the number of drawable pixels per window unit, so this window is 1600
    // by 800 pixels.
    sdl.setWindowSize(800, 400, 2.0f);
    feed(mouseMotion(0, 100, 50, 4, 0));
    feed(finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.25f));
    input.beginFrame(kFrame);
    // Mouse events come in window units and are doubled, from 100, 50 to 200, 100. Finger
    // fractions are taken of the drawable size: 0.5 * 1600 = 800 and 0.25 * 800 = 200.
    EXPECT_EQ(input.mousePosition(), glm::vec2(200.0f, 100.0f));
    EXPECT_EQ(input.findPointer(0)->position, glm::vec2(800.0f, 200.0f));
    // Motion is scaled like positions: 4 units are 8 pixels, giving 0.8.
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.8f);
}

TEST_F(InputSdl, GamepadsDriveTheAxesAndKeysThroughTheControllerMapping) {
    // Without SDL's controller subsystem the pad can't be opened (one warning); its
    // events still count, as they would once SDL has opened it.
    feed(controllerDevice(SDL_CONTROLLERDEVICEADDED, 0));
    // The lowest 16-bit value has to come out as exactly -1, although the positive side ends at
    // 32767.
    feed(controllerAxis(7, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    feed(controllerAxis(7, SDL_CONTROLLER_AXIS_LEFTY, 1000));  // inside the dead zone
    feed(controllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    feed(controllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_A));
    input.beginFrame(kFrame);
    // The pad is known by the id in its events, 7; the added event for device index 0 does not
    // count as a second pad.
    EXPECT_EQ(input.gamepadCount(), 1);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(input.getKeyDown(KeyCode::Return));

    // Removal clears the pad's stick and buttons together, so the axis returns to 0 at once and
    // Return gets its up edge.
    feed(controllerDevice(SDL_CONTROLLERDEVICEREMOVED, 7));
    input.beginFrame(kFrame);
    EXPECT_EQ(input.gamepadCount(), 0);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(input.getKeyUp(KeyCode::Return));
}

TEST_F(InputSdl, AccelerometerUpdatesArePointedAlongGravityInG) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = 5;
    // SDL reports the push against gravity in m/s². Dividing by standard gravity and turning the
    // sign gives 0, -1, 0, which points the way gravity pulls.
    e.sensor.data[1] = SDL_STANDARD_GRAVITY;  // SDL: upright at rest pushes up along +y
    feed(e);
    EXPECT_FALSE(input.accelerometer().hasSensor()) << "sensor 5 is not an accelerometer we opened";

    // Names the sensor whose updates are to be believed; the same event that was ignored above now
    // counts.
    sdl.useAccelerometer(5);
    feed(e);
    EXPECT_TRUE(input.accelerometer().hasSensor());
    EXPECT_LT(glm::length(input.acceleration() - glm::vec3(0.0f, -1.0f, 0.0f)), 1e-6f);

    SDL_Event turned{};
    turned.type = SDL_DISPLAYEVENT;
    turned.display.event = SDL_DISPLAYEVENT_ORIENTATION;
    turned.display.data1 = SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    feed(turned);
    EXPECT_EQ(input.accelerometer().screenOrientation(), engine::ScreenOrientation::LandscapeFlipped);
    // An unknown orientation, as SDL may report for a device lying flat, keeps the last known one
    // and does not reset it.
    turned.display.data1 = SDL_ORIENTATION_UNKNOWN;
    feed(turned);
    EXPECT_EQ(input.accelerometer().screenOrientation(), engine::ScreenOrientation::LandscapeFlipped);
}

TEST_F(InputSdl, LosingFocusLetsGoOfEverything) {
    feed(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    feed(finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
    input.beginFrame(kFrame);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // With the focus gone, the key's release may go to another window, so waiting for it could
    // leave Space held for good.
    feed(lost);
    input.beginFrame(kFrame);
    EXPECT_TRUE(input.getKeyUp(KeyCode::Space));
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].phase, PointerPhase::Canceled) << "lost, not lifted: no click";
    input.beginFrame(kFrame);
    // A canceled pointer stays for one frame, like an ended one, and is then dropped without a
    // finger-up event.
    EXPECT_TRUE(input.pointers().empty());
}

}  // namespace
