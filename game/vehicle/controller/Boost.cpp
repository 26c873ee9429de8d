// Nitrous and turbo. Nitrous drains while boosting and refills three seconds after the
// boost ends; its torque effect comes only through _boostInput. The turbo's pressure
// follows throttle and revolutions and drives only its whistle, blow-off and gauge.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/audio/SourceHelpers.h"
#include "game/vehicle/controller/SettingsOrDefault.h"

namespace game {

using engine::math::clamp;
using engine::math::lerp;

void VX_CarControllerV3::PlayRandomBlowOff() {
    const auto& clips = SettingsOrDefault(*this).blowoutClip;
    // The list must not be empty, because pick indexes it directly; this also relies on the
    // integer range leaving out its upper end.
    if (!blowSound || clips.empty()) return;
    const int pick = engine().random().range(0, static_cast<int>(clips.size()));
    blowSound->setClip(clips[static_cast<size_t>(pick)].get());
    carsound::playIfIdle(blowSound);
}

void VX_CarControllerV3::NOS() {
    if (!useNOS) return;
    CreateNitrousSources();
    const float step = time().fixedDeltaTime();
    // Boost needs more than 5 left, so the store drains to about 5 and never empties here.
    if (boostInput > 1.5f && _gasInput() >= 0.8f && NoS > 5.0f) {
        NoS -= NoSConsumption * step;
        NoSRegenerateTime = 0.0f;
        carsound::playIfIdle(NOSSound);
        return;
    }
    // Refilling runs at two thirds of the drain rate: with consumption 25 and a 0.02 s step, 0.5
    // is used and about 0.33 regained per step.
    if (NoS < 100.0f && NoSRegenerateTime > 3.0f) NoS += step * NoSConsumption / 1.5f;
    NoSRegenerateTime += step;
    // A source still playing here means the boost has just ended, so the blow-off sounds once.
    if (NOSSound && NOSSound->isPlaying()) {
        NOSSound->stop();
        PlayRandomBlowOff();
    }
}

void VX_CarControllerV3::Turbo() {
    if (!useTurbo) return;
    CreateTurboSource();
    const float step = time().fixedDeltaTime();
    const float revShare = maxEngineRPM > 0.0f ? engineRPM / maxEngineRPM : 0.0f;
    // The tenth power keeps pressure low until near full throttle or revs: throttle 0.8 alone
    // gives about 3.2, full throttle 30.
    const float target = clamp(std::pow(_gasInput(), 10.0f) * 30.0f + std::pow(revShare, 10.0f) * 30.0f, 0.0f, 30.0f);
    turboBoost = lerp(turboBoost, target, step * 10.0f);
    if (!turboSound) return;

    // The volume still holds the earlier, lagging pressure, so this detects falling pressure. It
    // must come before setVolume.
    if (turboBoost >= 25.0f && turboBoost < turboSound->volume() * 30.0f && blowSound && !blowSound->isPlaying())
        PlayRandomBlowOff();
    turboSound->setVolume(lerp(turboSound->volume(), turboBoost / 30.0f, step * 5.0f));
    turboSound->setPitch(lerp(clamp(turboSound->pitch(), 2.0f, 3.0f), 2.0f * turboBoost / 30.0f, step * 5.0f));
}

}  // namespace game
