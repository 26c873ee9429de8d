#pragma once
// Feeds SDL's events into the Input model. The window hands every event it polls to
// handle(); events SDL makes up from other devices are dropped, so nothing counts twice:
// mouse events made from touches (the fingers are pointers already) and touch events made
// from the mouse. Positions are in the renderer's pixels (see setWindowSize).
//
// The window initialises SDL with SDL_INIT_GAMECONTROLLER (pads are opened here as SDL
// announces them, through its game-controller mapping) and, on devices with one,
// SDL_INIT_SENSOR followed by openAccelerometers(). Keys are physical keys (scancodes),
// so the bindings sit in the same place on every keyboard layout.
#include <cstdint>
#include <map>
#include <set>

#include "engine/core/KeyCode.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace engine {

class Input;

class SdlInput {
public:
    explicit SdlInput(Input& input);
    ~SdlInput();  // closes the pads and sensors it opened
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event);

    // Positions reach the model in the pixels the renderer draws (the draw list's and the
    // interface's units). SDL reports the mouse in the window's points and fingers as 0..1
    // of the window; both are scaled with the size of the window the event names when SDL
    // knows it, otherwise with this size (points) and pixel scale (drawable pixels per
    // point). Size-change events keep the size up to date.
    void setWindowSize(int width, int height, float pixelScale = 1.0f);

    // Opens every accelerometer SDL knows of (after SDL_INIT_SENSOR) and reads the
    // display's orientation, which display events then keep up to date; returns how many.
    int openAccelerometers();
    // Takes the updates of this sensor instance as accelerometer readings.
    void useAccelerometer(int32_t sensorInstance) { accelerometers_.insert(sensorInstance); }

    // The key of an SDL scancode; None for keys the game has no name for.
    static KeyCode keyOf(int scancode);

private:
    struct Placement {
        float width, height;  // points
        float scale;          // pixels per point
    };
    Placement placement(uint32_t windowId) const;
    void orientationChanged(int sdlOrientation);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int instance);

    Input& input_;
    int width_ = 0;
    int height_ = 0;
    float pixelScale_ = 1.0f;
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id
    std::set<int32_t> accelerometers_;
    std::map<int32_t, _SDL_Sensor*> sensors_;
};

}  // namespace engine
