#pragma once
// Running the game in a window: renderer, interface, input and sound output around the
// engine's loop.
namespace engine {
class Engine;
}

namespace app {
struct Options;

// Returns the process exit code: 0 ran; 1 no display (one clear line printed); 2 the
// screenshot or statistics could not be written; 3 a bad --size or --quality value.
int runInWindow(engine::Engine& engine, const Options& options);
}  // namespace app
