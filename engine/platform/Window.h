#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (functions through epoxy).
//
// The first window fits the display: a requested size larger than the display's
// usable area is shrunk to it. The window is resizable and high-DPI aware: size() is
// in the desktop's points, drawableSize() in the pixels the renderer draws. Vsync is
// on unless the options ask for an uncapped frame rate; a driver that refuses either
// setting is noted in one log line and the window carries on.
//
// Events: pollEvents() drains SDL's queue once per frame. Window changes reach the
// game as engine events (resized, focus lost/gained, minimised/restored, quit);
// every raw SDL event also goes to the listeners added with addEventListener, which
// is how the input backend sees keys, pointers, touches and gamepads. Backends that
// listen include <SDL.h> themselves; this header only names the type.
//
// Without a display (no X server, no usable video driver) open() fails with a clear
// message instead of crashing; the game can then run headlessly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace engine::platform {

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// "1280x720" (also "1280X720"); each side 64..16384. Nothing, with the reason in
// `error`, for anything else.
std::optional<WindowSize> parseWindowSize(std::string_view text, std::string* error = nullptr);

struct WindowOptions {
    std::string title = "Brisklane";
    WindowSize size{1280, 720};
    bool fullscreen = false;  // desktop fullscreen
    bool uncapped = false;    // vsync off
    bool hidden = false;      // for tests and measuring runs that only need the pictures
    // Also starts SDL's game controllers and sensors for the input backend (SdlInput);
    // where they cannot start, one log line and the window opens without them.
    bool inputDevices = true;
};

class Window {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    // Opens the window and makes its GL context current. Null, with the reason in
    // `error` and one error line in the log, when there is no display or no GL 3.3.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event; returns false once the window was asked to close.
    bool pollEvents();
    // Shows the frame just drawn.
    void swap();
    // Makes this window's GL context the current one (after another window took over).
    bool makeCurrent();

    WindowSize size() const;
    WindowSize drawableSize() const;
    // Drawable pixels per point (2 on a high-DPI screen).
    float pixelScale() const;

    bool fullscreen() const { return fullscreen_; }
    // Returns whether the switch worked (the window stays as it was otherwise, with a log line).
    bool setFullscreen(bool on);
    bool toggleFullscreen() { return setFullscreen(!fullscreen_); }
    bool vsync() const { return vsync_; }
    bool minimized() const { return minimized_; }
    bool focused() const { return focused_; }
    bool quitRequested() const { return quit_; }
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    const std::string& driver() const { return driver_; }

    Event<int, int> onResized;  // drawable pixels
    Event<> onFocusLost;
    Event<> onFocusGained;
    Event<> onMinimized;
    Event<> onRestored;
    Event<> onQuit;

    // Every SDL event, before the window reacts to it. Returns an id for removal.
    int addEventListener(EventListener listener);
    void removeEventListener(int id);

    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    void handle(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string driver_;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool quit_ = false;
    WindowSize lastDrawable_;
    uint32_t inputSubsystems_ = 0;  // SDL subsystems started for input, released with the window
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 0;
};

}  // namespace engine::platform
