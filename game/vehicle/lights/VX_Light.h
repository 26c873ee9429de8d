#pragma once
// One car lamp: a headlight, brake light, reverse light or indicator. Every frame it reads
// the car's light switches and inputs and fades its light towards what they ask for. Lamps
// start dark. Indicators share the car's indicator timer (the controller advances it; the
// lamps restart it every second) and one tick sound per car.
//
// Optional companions on the lamp: a trail drawn behind it while it is lit, and, when the
// vehicle settings ask for it, a projected light pattern.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace engine {
class Light;
class Projector;
class TrailRenderer;
class AudioSource;
}  // namespace engine

namespace game {

class VX_Light : public engine::ComponentT<VX_Light> {
public:
    enum class LightType : int32_t { HeadLight = 0, BrakeLight = 1, ReverseLight = 2, Indicator = 3 };
    using IndicatorsOn = VX_CarControllerV3::IndicatorsOn;

    static constexpr const char* kIndicatorSoundName = "Indicator Sound AudioSource";

    CachedAsset<VX_Settings> VXSettingsInstance;
    engine::Handle<VX_CarControllerV3> carController;  // found at start
    engine::Handle<engine::Light> _light;              // the light on this object, found at start
    engine::Handle<engine::Projector> projector;       // optional projected light pattern
    LightType lightType = LightType::HeadLight;
    float inertia = 1.0f;                                 // speed factor of intensity changes
    engine::Handle<engine::TrailRenderer> trailRenderer;  // found at start, optional
    IndicatorsOn indicatorsOn = IndicatorsOn::Off;        // copy of the car's indicator switch
    engine::Handle<engine::AudioSource> indicatorSound;   // indicators only: the car's tick

    VX_Settings* VXSettings() const { return VXSettingsInstance.get(); }
    engine::ClipPtr indicatorClip() const;

    // Moves the lamp's intensity towards `input` (see lamps::fadeIntensity); the second form
    // also sets the light's range (m) and full spot angle (degrees) at once.
    void Lighting(float input);
    void Lighting(float input, float range, float spotAngle);
    // Per-frame steps.
    void Projectors();
    void TrailRenderers();
    void Indicators();

    void start() override;
    void update() override;

private:
    void SetUpProjector(const VX_Settings& settings);
    void SetUpIndicatorSound();
    void HeadLight();
};

}  // namespace game
