#pragma once
// `brisklane race --headless ...`: the real race scene through the real loop, driven by
// the autopilot, as fast as the CPU allows; writes a JSON report of the run.
namespace engine {
class Engine;
}

namespace app {
struct Options;

// Returns the process exit code: 0 the report was written; 2 it could not be; 3 a
// run's scene-object count drifted after its first minute and --steady-objects was given.
int runHeadlessRace(engine::Engine& engine, const Options& options);
}  // namespace app
