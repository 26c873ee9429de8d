#pragma once
// The game's authored content: layer names, templates (cars, effects), sound clips and
// the scenes of the build. Assets name these by name; registering them once at
// start-up makes every reference resolve.
namespace engine {
class Engine;
}

namespace content {

// Layers the content uses (also named in the authored assets).
constexpr int kTrafficCarsLayer = 8;
constexpr int kPlayerLayer = 9;
constexpr int kRoadLayer = 10;
constexpr int kTrafficVolumeLayer = 11;  // traffic vehicles' look-ahead volumes

// Build indices.
constexpr int kMainMenuScene = 0;
constexpr int kRaceDayScene = 1;
constexpr int kRaceNightScene = 2;
constexpr int kRaceRainScene = 3;
constexpr int kRaceSnowScene = 4;
constexpr int kShowcaseScene = 5;  // the renderer's showcase

// Registers layer names, templates and clips (idempotent).
void registerContent();
// Registers the build's scenes with an engine.
void registerScenes(engine::Engine& engine);

}  // namespace content
