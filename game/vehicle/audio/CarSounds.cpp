// The car's sounds: the sources made at set-up, the three engine layers, wind, brake
// squeal, horn or siren, the reverse whine, and the on-demand nitrous and turbo sources.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/WheelCollider.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/settings/Prefs.h"
#include "game/race/settings/StoredValueCodec.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/VX_WheelCollider.h"
#include "game/vehicle/audio/SourceHelpers.h"
#include "game/vehicle/controller/SettingsOrDefault.h"

namespace game {
namespace {

using engine::math::clamp;
using engine::math::lerp;
using Source = engine::Handle<engine::AudioSource>;

// Mind the argument order when calling: near distance, far distance, volume, and after the clip
// the loop flag before the play-now flag.
engine::AudioSource* make(VX_CarControllerV3& car, const char* name, float minDistance, float maxDistance,
                          float volume, engine::ClipPtr clip, bool loop, bool playNow) {
    return VX_CreateAudioSource::NewAudioSource(car.object(), name, minDistance, maxDistance, volume,
                                                std::move(clip), loop, playNow, false);
}

// A missing wheel reads as 0, so the squeal is then worked out from the other front wheel alone.
float brakeTorqueOf(const engine::Handle<VX_WheelCollider>& w) {
    const engine::WheelCollider* wheel = w ? w->wheelCollider() : nullptr;
    return wheel ? wheel->brakeTorque() : 0.0f;
}

// A missing wheel reads as standing still, which silences the squeal.
float rpmOf(const engine::Handle<VX_WheelCollider>& w) {
    const engine::WheelCollider* wheel = w ? w->wheelCollider() : nullptr;
    return wheel ? wheel->rpm() : 0.0f;
}

}  // namespace

// ---- Clips ---------------------------------------------------------------------------------

std::vector<engine::ClipRef> VX_CarControllerV3::gearShiftingClips() const { return SettingsOrDefault(*this).gearShiftingClips; }
// Returned by value, so each call copies the whole list.
std::vector<engine::ClipRef> VX_CarControllerV3::crashClips() const { return SettingsOrDefault(*this).crashClips; }
engine::ClipPtr VX_CarControllerV3::reversingClip() const { return SettingsOrDefault(*this).reversingClip.get(); }
engine::ClipPtr VX_CarControllerV3::windClip() const { return SettingsOrDefault(*this).windClip.get(); }
engine::ClipPtr VX_CarControllerV3::brakeClip() const { return SettingsOrDefault(*this).brakeClip.get(); }
engine::ClipPtr VX_CarControllerV3::NOSClip() const { return SettingsOrDefault(*this).NOSClip.get(); }
engine::ClipPtr VX_CarControllerV3::turboClip() const { return SettingsOrDefault(*this).turboClip.get(); }

// Null when there are no properties or no siren clip is set; the horn source is then made without
// a clip, and playIfIdle leaves it silent.
engine::ClipPtr VX_CarControllerV3::sirenClip() const {
    const BL_BrisklaneProperties* properties = BL_BrisklaneProperties::Instance();
    return properties ? properties->sirenAudioClip.get() : nullptr;
}

// ---- Sources -------------------------------------------------------------------------------

void VX_CarControllerV3::SoundsInitialize() {
    // The engine layers loop from the start at volume 0. ApplyEngineSound then only has to move
    // their volume and pitch.
    engineSoundOn = make(*this, "Engine Sound On AudioSource", 5, 50, 0, engineClipOn, true, true);
    engineSoundOff = make(*this, "Engine Sound Off AudioSource", 5, 25, 0, engineClipOff, true, true);
    engineSoundIdle = make(*this, "Engine Sound Idle AudioSource", 5, 25, 0, engineClipIdle, true, true);
    // Made stopped, unlike its neighbours, because ReverseSound starts and stops it with the
    // driving direction.
    reversingSound = make(*this, "Reverse Sound AudioSource", 1, 10, 0, reversingClip(), true, false);
    windSound = make(*this, "Wind Sound AudioSource", 1, 10, 0, windClip(), true, true);
    brakeSound = make(*this, "Brake Sound AudioSource", 1, 10, 0, brakeClip(), true, true);

    // The siren setting is stored per car under the object's name, so a renamed object no longer
    // finds its entry and gets the horn. It is read only here; a later change does not swap the
    // clip by itself.
    const bool sirenFitted =
        StoredValueCodec::getBool(Prefs(engine()), object().name() + "SirenAttached", false);
    hornSound = make(*this, "Horn/Siren Sound AudioSource", 5, 50, 1, sirenFitted ? sirenClip() : hornClip, true, false);

    // NOS and Turbo call the same creators on each step, so a car that gains either feature later
    // still gets its sources.
    if (useNOS) CreateNitrousSources();
    if (useTurbo) CreateTurboSource();
}

// Can be called repeatedly, as each source is made only while its handle is empty.
void VX_CarControllerV3::CreateNitrousSources() {
    if (!NOSSound) NOSSound = make(*this, "NOS Sound AudioSource", 5, 10, 1, NOSClip(), true, false);
    // The blow-off source is shared with the turbo, and whichever feature comes first makes it. It
    // has no clip yet because PlayRandomBlowOff sets one before each playback.
    if (!blowSound) blowSound = make(*this, "NOS Blow", 1, 10, 1, nullptr, false, false);
}

void VX_CarControllerV3::CreateTurboSource() {
    if (!turboSound) {
        turboSound = make(*this, "Turbo Sound AudioSource", 0.1f, 0.5f, 0, turboClip(), true, true);
        // The filter belongs inside the guard: Turbo calls this on every step, and outside it
        // another filter would be requested each time.
        VX_CreateAudioSource::NewHighPassFilter(turboSound.get(), 10000.0f, 10);
    }
    if (!blowSound) blowSound = make(*this, "NOS Blow", 1, 10, 1, nullptr, false, false);
}

// ---- Per frame -----------------------------------------------------------------------------

void VX_CarControllerV3::Sounds() {
    const VX_Settings& s = SettingsOrDefault(*this);
    if (windSound) {
        // The volume grows with speed: 150 km/h gives half of maxWindSoundVolume.
        windSound->setVolume(lerp(0.0f, s.maxWindSoundVolume, speed / 300.0f));
        // A new random pitch each frame makes the loop flutter like wind instead of holding one
        // tone.
        windSound->setPitch(engine().random().range(0.9f, 1.0f));
    }
    if (brakeSound) {
        float volume = 0.0f;
        // Squeal is heard only in forward drive. The test on brakeTorque also guards the division
        // below.
        if (direction == 1 && brakeTorque > 0.0f) {
            const float b = engine::math::clamp01((brakeTorqueOf(FrontLeftWheelCollider) +
                                                   brakeTorqueOf(FrontRightWheelCollider)) / (2.0f * brakeTorque));
            // The wheel's turning rate fades the squeal out as the car comes to rest. With
            // brakeTorque 2000, 1000 on each front wheel and 25 rpm, b and w are both 0.5, so the
            // volume is a quarter of the maximum.
            const float w = lerp(0.0f, 1.0f, rpmOf(FrontLeftWheelCollider) / 50.0f);
            volume = lerp(0.0f, s.maxBrakeSoundVolume, b * w);
        }
        brakeSound->setVolume(volume);
    }
    // The high-beam flag also sounds the horn or siren. Both helpers check the playing state
    // first, so calling them each frame does not restart the loop.
    if (highBeamHeadLightsOn)
        carsound::playIfIdle(hornSound);
    else
        carsound::stopIfPlaying(hornSound);
}

// Gearbox calls this at the end of every step, so the whine follows speed without a call from the
// gear change itself.
void VX_CarControllerV3::ReverseSound() {
    if (!reversingSound) return;
    if (direction == -1) {
        carsound::playIfIdle(reversingSound);
        // One figure serves as volume and pitch: at 30 km/h both are 0.5.
        const float volume = lerp(0.0f, 1.0f, speed / 60.0f);
        reversingSound->setVolume(volume);
        reversingSound->setPitch(volume);
        return;
    }
    carsound::stopIfPlaying(reversingSound);
    reversingSound->setVolume(0.0f);
    reversingSound->setPitch(0.0f);
}

// ---- Engine layers (called by each driven wheel after it sets its torque) ------------------

void VX_CarControllerV3::ApplyEngineSound(float /*input*/) {
    // The layers are mixed as a set, so the car has no engine sound unless all three sources
    // exist.
    if (!engineSoundOn || !engineSoundOff || !engineSoundIdle) return;
    // The physics step length, as the layers were tuned against it.
    const float follow = time().fixedDeltaTime() * 50.0f;
    // Restarts the layers after a shut-down has stopped them. At a 0.02 s step follow is 1 and a
    // pitch reaches its target in one call; at 0.01 s it covers half the gap.
    if (engineRunning) {
        for (const Source* layer : {&engineSoundOn, &engineSoundOff, &engineSoundIdle}) carsound::playIfIdle(*layer);
    } else {
        engineSoundOn->setPitch(lerp(engineSoundOn->pitch(), 0.0f, follow));
        engineSoundOff->setPitch(lerp(engineSoundOff->pitch(), 0.0f, follow));
        engineSoundIdle->setPitch(lerp(engineSoundOff->pitch(), 0.0f, follow));
        // The layers stop only when all three pitches are down to 0.1; until then the call carries
        // on into the mix below.
        if (engineSoundOn->pitch() <= 0.1f && engineSoundOff->pitch() <= 0.1f && engineSoundIdle->pitch() <= 0.1f) {
            for (const Source* layer : {&engineSoundOn, &engineSoundOff, &engineSoundIdle}) carsound::stopIfPlaying(*layer);
            return;
        }
    }
    // The pitch is scaled to a fixed 7000 rpm, not to the car's own maxEngineRPM: 3500 rpm lands
    // midway between the two pitch limits on every car.
    const float p = lerp(minEngineSoundPitch, maxEngineSoundPitch, engineRPM / 7000.0f);
    const float gas = _gasInput();

    // The lower limit keeps this layer faintly present with the throttle closed.
    engineSoundOn->setVolume(clamp(gas, minEngineSoundVolume, maxEngineSoundVolume));
    engineSoundOn->setPitch(lerp(engineSoundOn->pitch(), p, follow));
    // Uses the idle volume left by the previous call, since the idle layer is set further down.
    // With gas 0.3 and idle at 0.2 the result is 0.5 before the limits, so the two layers do not
    // add up at low revs.
    engineSoundOff->setVolume(
        clamp((1.0f - gas) - engineSoundIdle->volume(), minEngineSoundVolume, maxEngineSoundVolume));
    engineSoundOff->setPitch(lerp(engineSoundOff->pitch(), p, follow));
    // The idle layer fades out by half of maxEngineRPM: with a maximum of 7000, 1750 rpm gives
    // half volume. Without a maximum the share is 1 and the layer is silent.
    const float idleShare = maxEngineRPM > 0.0f ? engineRPM / (maxEngineRPM * 0.5f) : 1.0f;
    engineSoundIdle->setVolume(lerp(maxEngineSoundVolume, 0.0f, idleShare));
    engineSoundIdle->setPitch(lerp(engineSoundIdle->pitch(), p, follow));
}

}  // namespace game
