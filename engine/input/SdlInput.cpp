/*
 * Translates each SDL event into at most one call on the Input model. handle() is the entry point:
 * it filters out repeats and made-up events, converts codes through the small lookup functions and
 * positions through placement(), then passes the result on. Pads are opened and closed as their
 * events arrive, while sensors are opened only by openAccelerometers(). The SDL handles sit in
 * maps by instance id and are closed in the destructor, so SDL must still be running at that
 * point.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Count marks an axis the model has no name for; handle() drops its motion.
GamepadAxis axisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return GamepadAxis::Count;
    }
}

// Buttons outside this set, such as paddles, come out as Count.
GamepadButton buttonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return GamepadButton::Count;
    }
}

// SDL's buttons 1 left, 2 middle, 3 right; the model's 0 left, 1 right, 2 middle.
int mouseButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Sticks reach -32768 one way and 32767 the other; both ends read as full travel.
float axisValue(GamepadAxis axis, Sint16 raw) {
    const float v = static_cast<float>(raw);
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // Triggers run from 0 to 1, so a negative reading counts as not pulled.
    if (trigger) return v < 0.0f ? 0.0f : v / 32767.0f;
    // -32768 gives -1, -16384 gives -0.5 and 32767 gives 1. Dividing both sides by 32767 would
    // take the low end just past -1.
    return v < 0.0f ? v / 32768.0f : v / 32767.0f;
}

}  // namespace

// Only a reference is kept, so the model has to outlive this object.
SdlInput::SdlInput(Input& input) : input_(input) {}

SdlInput::~SdlInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    for (auto& [id, sensor] : sensors_) SDL_SensorClose(sensor);
}

// Size and scale are checked separately: a size with a zero edge keeps the last good one while a
// valid scale still takes effect, and the other way round.
void SdlInput::setWindowSize(int width, int height, float pixelScale) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
    if (std::isfinite(pixelScale) && pixelScale > 0.0f) pixelScale_ = pixelScale;
}

// Prefers live values from the window the event names, so a move to a display with another pixel
// density shows up in the next event's positions. The stored size and scale step in when the id is
// 0, SDL doesn't know the window or its size isn't positive.
SdlInput::Placement SdlInput::placement(uint32_t windowId) const {
    // Without SDL's video subsystem (tests) the lookup finds nothing.
    if (SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        if (w > 0 && h > 0) {
            // A window 800 points wide with a drawable 1600 pixels wide gives 2. The width alone
            // decides, since both directions share one scale; a drawable width of 0 falls back to
            // 1.
            const float scale = pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
            return {static_cast<float>(w), static_cast<float>(h), scale};
        }
    }
    return {static_cast<float>(width_), static_cast<float>(height_), pixelScale_};
}

// Sensors of other kinds and ones that fail to open are skipped, so 0 means that no accelerometer
// was opened.
int SdlInput::openAccelerometers() {
    int opened = 0;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (!sensor) continue;
        // The index i is only a place in SDL's current device list; update events name the
        // instance id, so that is the key.
        const SDL_SensorID id = SDL_SensorGetInstanceID(sensor);
        sensors_[id] = sensor;
        useAccelerometer(id);
        ++opened;
    }
    // Orientation events report changes, so the starting orientation of the first display has to
    // be read here.
    if (opened) orientationChanged(SDL_GetDisplayOrientation(0));
    return opened;
}

void SdlInput::orientationChanged(int sdlOrientation) {
    switch (sdlOrientation) {
        case SDL_ORIENTATION_PORTRAIT: input_.screenOrientation(ScreenOrientation::Portrait); return;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: input_.screenOrientation(ScreenOrientation::PortraitFlipped); return;
        case SDL_ORIENTATION_LANDSCAPE: input_.screenOrientation(ScreenOrientation::Landscape); return;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: input_.screenOrientation(ScreenOrientation::LandscapeFlipped); return;
        default: return;  // unknown: keep what we had
    }
}

// The index serves only to open the pad; everything after goes by the instance id, which stays
// with the pad while it is connected.
void SdlInput::controllerAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log::warning(std::string("Gamepad ") + std::to_string(deviceIndex) + " can't be opened: " + SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts how often a device is opened, so closing here gives back only this second open
    // and the stored handle keeps working.
    if (controllers_.count(id)) {
        SDL_GameControllerClose(controller);  // SDL announced it twice; keep the first handle
        return;
    }
    controllers_[id] = controller;
    // SDL may return null for the name, and a string can't be built from null.
    const char* name = SDL_GameControllerName(controller);
    log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    input_.gamepadConnected(id);
}

// The model hears of the removal even when the map holds no handle for this pad.
void SdlInput::controllerRemoved(int instance) {
    auto it = controllers_.find(instance);
    if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    input_.gamepadDisconnected(instance);
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL repeat the key-down; only real changes of state go through.
            if (e.key.repeat) return;
            input_.keyboardKey(keyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return;

        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // Position and movement share the scale: at 2 pixels per point a move of 5 points
            // arrives as 10 pixels.
            const float scale = placement(e.motion.windowID).scale;
            input_.mouseMotion(glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale,
                               glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)) * scale);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const float scale = placement(e.button.windowID).scale;
            input_.mouseButton(mouseButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                               glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale);
            return;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Placement p = placement(e.tfinger.windowID);
            // Fractions of the window become points first and pixels second: 0.5 across a window
            // 400 points wide at scale 2 is 400 pixels.
            const glm::vec2 at(e.tfinger.x * p.width * p.scale, e.tfinger.y * p.height * p.scale);
            // The device goes along with the finger id because an id only identifies a finger
            // within its own touch device.
            const int64_t device = e.tfinger.touchId;
            const int64_t finger = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN)
                input_.fingerDown(device, finger, at);
            else if (e.type == SDL_FINGERMOTION)
                input_.fingerMotion(device, finger, at);
            else
                input_.fingerUp(device, finger, at);
            return;
        }

        // The same field holds a device index when a pad is added but an instance id when it is
        // removed.
        case SDL_CONTROLLERDEVICEADDED: controllerAdded(e.cdevice.which); return;
        case SDL_CONTROLLERDEVICEREMOVED: controllerRemoved(e.cdevice.which); return;
        case SDL_CONTROLLERAXISMOTION: {
            const GamepadAxis axis = axisOf(e.caxis.axis);
            if (axis != GamepadAxis::Count)
                input_.gamepadAxisMotion(e.caxis.which, axis, axisValue(axis, e.caxis.value));
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            input_.gamepadButton(e.cbutton.which, buttonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            return;

        // Sensors not registered through openAccelerometers() or useAccelerometer() are ignored. A
        // device at rest and upright reads about (0, 9.8, 0), which becomes (0, -1, 0).
        case SDL_SENSORUPDATE:
            // SDL reports the push that holds the device up (+y when upright), in m/s^2; the
            // model wants where gravity pulls, in g.
            if (accelerometers_.count(e.sensor.which))
                input_.accelerometerReading(-glm::vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                            SDL_STANDARD_GRAVITY);
            return;

        case SDL_DISPLAYEVENT:
            if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION) orientationChanged(e.display.data1);
            return;

        case SDL_WINDOWEVENT:
            // The event carries only the size, so the current scale is passed back in; leaving it
            // out would reset it to the default of 1.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                setWindowSize(e.window.data1, e.window.data2, pixelScale_);
            // The releases of keys let go while another window has the focus may never arrive
            // here, and those keys would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
            return;

        default: return;
    }
}

// Letters, 1 to 9 and F1 to F12 are mapped by offset, which needs those KeyCode values to be
// consecutive and in SDL's order: the scancode of D is three past A and gives KeyCode::A + 3.
KeyCode SdlInput::keyOf(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
        // SDL places 0 after 9, so it can't join the range that starts at 1.
        case SDL_SCANCODE_0: return KeyCode::Digit0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        // Both enter keys give one KeyCode, so bindings can't tell them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // a phone's back button
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

}  // namespace engine
