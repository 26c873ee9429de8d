/*
 * A click plays the clip on the main camera's object and keeps the source that comes back; when
 * none does, clickSound keeps its earlier value.
 */
#include "game/hud/BL_ButtonSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/hud/HudSounds.h"
#include "game/race/settings/BL_BrisklaneProperties.h"

namespace game {

void BL_ButtonSound::onPointerClick(const engine::PointerEvent&) {
    engine::SceneObject* camera = hud::mainCameraObject(scene());
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    if (!camera || !props) return;
    if (engine::AudioSource* source = hud::playOneShot(*camera, props->buttonClickAudioClip)) clickSound = source;
}

}  // namespace game
