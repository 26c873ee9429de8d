/*
 * Owns one SDL window with its GL context and turns SDL's event queue into engine events. open()
 * starts the video driver, sets the GL attributes, creates the window, then the context, and each
 * step relies on the one before. A failure on the way destroys the half-built Window, whose
 * destructor undoes just what was started. Afterwards pollEvents() passes each event to the raw
 * listeners and then to handle(), which keeps the state flags and raises an engine event only when
 * a flag or the drawable size really changes.
 */
#include <epoxy/gl.h>

#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"

namespace engine::platform {

std::optional<WindowSize> parseWindowSize(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<WindowSize> {
        if (error) *error = "window size '" + std::string(text) + "': " + why;
        return std::nullopt;
    };
    const size_t x = text.find_first_of("xX");
    // A separator at either end leaves a side without digits, as in "x720" or "1280x".
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size())
        return fail("expected WIDTHxHEIGHT, e.g. 1280x720");
    auto number = [](std::string_view s, int& out) {
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // from_chars stops at the first character it can't use, so the end check is what rejects
        // "720p". It also rejects "64x64x64", which splits at the first x and leaves "64x64" as
        // the height. A minus sign does parse; the range check below turns it down.
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    WindowSize size;
    if (!number(text.substr(0, x), size.width) || !number(text.substr(x + 1), size.height))
        return fail("expected WIDTHxHEIGHT with whole numbers, e.g. 1280x720");
    if (size.width < 64 || size.height < 64 || size.width > 16384 || size.height > 16384)
        return fail("each side must be within 64..16384");
    return size;
}

namespace {

std::string sdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown SDL error";
}

// Drivers without a real screen: nothing to fit the window to.
bool virtualDriver(const std::string& d) { return d == "offscreen" || d == "dummy"; }

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        const std::string msg = "cannot open a window: " + why;
        log::error(msg);
        if (error) *error = msg;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdlError());

    // The constructor is private, so make_unique can't be used. From here on an early return runs
    // ~Window, which balances the video start above.
    std::unique_ptr<Window> w(new Window());
    w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (options.inputDevices) {
        for (Uint32 sub : {static_cast<Uint32>(SDL_INIT_GAMECONTROLLER), static_cast<Uint32>(SDL_INIT_SENSOR)}) {
            // Each subsystem is started by itself so that one failing doesn't cost the other; the
            // bits kept are the ones the destructor quits.
            if (SDL_InitSubSystem(sub) == 0)
                w->inputSubsystems_ |= sub;
            else
                log::info(std::string("window: no ") + (sub == SDL_INIT_SENSOR ? "sensors" : "game controllers") +
                          " (" + sdlError() + "); carrying on without them");
        }
    }

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both. The reset drops values left by an earlier window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    WindowSize size = options.size;
    // One bad side replaces both: 800x0 opens at 1280x720.
    if (size.width <= 0 || size.height <= 0) size = {1280, 720};
    SDL_Rect usable{};
    if (!virtualDriver(w->driver_) && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Each side is cut separately, without keeping the proportions: 1920x1000 on a usable area
        // of 1600x1200 becomes 1600x1000.
        const WindowSize fitted{std::min(size.width, usable.w), std::min(size.height, usable.h)};
        if (!(fitted == size))
            log::info("window: " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                      " does not fit the display; opening at " + std::to_string(fitted.width) + "x" +
                      std::to_string(fitted.height));
        size = fitted;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                  size.height, flags);
    if (!w->window_) return fail(sdlError());  // ~Window releases the video subsystem
    w->fullscreen_ = options.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("no OpenGL 3.3 core context: " + sdlError());
    if (SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_)) != 0)
        return fail("cannot use the OpenGL context: " + sdlError());
    // epoxy gives the version as ten times the major plus the minor, so 3.3 is 33 and 21 is
    // reported as 2.1. It asks the current context, hence the place after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33)
        return fail("OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));

    const int interval = options.uncapped ? 0 : 1;
    if (SDL_GL_SetSwapInterval(interval) == 0) {
        w->vsync_ = interval == 1;
    } else {
        w->vsync_ = false;
        log::info(std::string("window: the driver does not take vsync ") + (options.uncapped ? "off" : "on") +
                  " (" + sdlError() + "); carrying on " + (options.uncapped ? "with its default" : "without it"));
    }
    // Taken as the starting point, so a first size event that merely repeats the opening size
    // raises nothing.
    w->lastDrawable_ = w->drawableSize();
    return w;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem they live in.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (inputSubsystems_) SDL_QuitSubSystem(inputSubsystems_);
    // Needs no test: a Window is only constructed once the video start has succeeded. SDL counts
    // starts per subsystem, so this releases one start and leaves another window's video running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A copy of the list: a listener may add or remove listeners.
        const auto listeners = listeners_;
        // Because of the copy, a listener removed during this event still receives it, and one
        // added now first hears the next event.
        for (const auto& [id, fn] : listeners) fn(e);
        handle(e);
    }
    // quit_ is never cleared, so once closing is asked for, every later call returns false too.
    // The rest of the queue is still handled first.
    return !quit_;
}

void Window::handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        if (!quit_) {
            quit_ = true;
            onQuit.raise();
        }
        return;
    }
    // Events of other windows stop here, though the raw listeners have already seen them.
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL can send both events for a single resize; comparing with lastDrawable_ lets
        // onResized through once, and not at all if the pixel size stayed the same.
        case SDL_WINDOWEVENT_RESIZED: {
            const WindowSize d = drawableSize();
            if (!(d == lastDrawable_)) {
                lastDrawable_ = d;
                onResized.raise(d.width, d.height);
            }
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focused_) {
                focused_ = false;
                onFocusLost.raise();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused_) {
                focused_ = true;
                onFocusGained.raise();
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) {
                minimized_ = true;
                onMinimized.raise();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back straight to maximised, so that ends the minimised state
        // as well.
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimized_) {
                minimized_ = false;
                onRestored.raise();
            }
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Closing the last window usually brings SDL_QUIT as well; whichever comes first sets
            // quit_, and onQuit is raised once.
            if (!quit_) {
                quit_ = true;
                onQuit.raise();
            }
            break;
        default: break;
    }
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

bool Window::makeCurrent() { return SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0; }

WindowSize Window::size() const {
    WindowSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

WindowSize Window::drawableSize() const {
    WindowSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

float Window::pixelScale() const {
    const WindowSize s = size(), d = drawableSize();
    // 2560 drawable pixels over 1280 points give 2. A zero width falls back to 1 instead of
    // dividing by it.
    return s.width > 0 ? static_cast<float>(d.width) / static_cast<float>(s.width) : 1.0f;
}

bool Window::setFullscreen(bool on) {
    if (on == fullscreen_) return true;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("window: cannot ") + (on ? "go fullscreen" : "leave fullscreen") + ": " + sdlError());
        return false;
    }
    // Changed only after SDL agreed, so a failed switch can be tried again and toggleFullscreen()
    // still starts from the real state.
    fullscreen_ = on;
    return true;
}

int Window::addEventListener(EventListener listener) {
    // Ids count up from 1 and aren't reused after a removal, so an old id can't remove a newer
    // listener.
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void Window::removeEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

}  // namespace engine::platform
