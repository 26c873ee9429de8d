#pragma once
// A car's exhaust: smoke from the particle system on this object that follows speed and
// throttle, and optional backfire flames (a second particle system with a light under it,
// and a popping sound) when lifting off at high revolutions or while boosting. The exhaust
// removes itself when the vehicle settings switch particle effects off.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace engine {
class ParticleSystem;
class Light;
class AudioSource;
}  // namespace engine

namespace game {

class VX_CarControllerV3;

class VX_Exhaust : public engine::ComponentT<VX_Exhaust> {
public:
    static constexpr const char* kFlameSoundName = "Exhaust Flame AudioSource";

    CachedAsset<VX_Settings> VXSettingsInstance;
    engine::Handle<VX_CarControllerV3> carController;  // found at start
    engine::Handle<engine::ParticleSystem> particle;   // smoke, on this object
    float emissionRate = 0.0f;                         // smoke particles per second, as last set
    engine::Handle<engine::ParticleSystem> flame;      // authored, optional
    engine::Handle<engine::Light> flameLight;          // the first light under the flame
    float flameTime = 0.0f;                            // s the current burst has lasted
    engine::Handle<engine::AudioSource> flameSource;   // backfire pops, made at start with a flame
    engine::Color flameColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color boostFlameColor{0.0f, 0.0f, 1.0f, 1.0f};
    bool previewFlames = false;  // flames whenever the engine runs
    // Metres of smoke per unit of the smoke rule's start size: the smoke art's own scale.
    // The rule's sizes read as a thin puff and a thick cloud relative to each other; a car's
    // smoke system draws them at a scale that suits its body (1: the sizes as metres).
    float smokeSizeScale = 1.0f;

    VX_Settings* VXSettings() const { return VXSettingsInstance.get(); }

    void start() override;
    void update() override;

private:
    void Smoke();
    void Flame();
    void FlamesOff();
};

}  // namespace game
