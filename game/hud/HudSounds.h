#pragma once
// The interface sounds of the HUD and the results panel. They ignore the listener's
// global pause and master volume: they belong to screens shown while the game is frozen
// and must be heard even with the game's sound faded out.
#include "engine/assets/Registry.h"

namespace engine {
class AudioSource;
class SceneObject;
class Scene;
}  // namespace engine

namespace game::hud {

// A one-shot of the clip from a new source on `owner`, named after the clip, volume 1,
// removed once played. Null when the clip is not registered (nothing to play).
engine::AudioSource* playOneShot(engine::SceneObject& owner, const engine::ClipRef& clip);

// The source that plays the clip for the whole screen: the one on the scene object named
// after the clip when there is one, else a new one on the main camera's object (or on
// `fallbackOwner` without a camera), volume 1, removed after its clip's length. Null
// when the clip is not registered.
engine::AudioSource* sharedSource(engine::SceneObject& fallbackOwner, const engine::ClipRef& clip, bool loop,
                                  bool playNow);

// The main camera's object, or null.
engine::SceneObject* mainCameraObject(engine::Scene& scene);

}  // namespace game::hud
