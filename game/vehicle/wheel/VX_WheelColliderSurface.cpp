// The wheel's per-step surface work: slip, skid marks, friction by ground material and the
// skid sound.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/TerrainSurface.h"
#include "game/vehicle/VX_Skidmarks.h"
#include "game/vehicle/VX_WheelCollider.h"

namespace game {

using engine::math::clamp01;
using engine::math::lerp;

namespace {

// Without settings, particles stay allowed.
bool particlesDisabled(const VX_Settings* s) { return s && s->dontUseAnyParticleEffects; }

// The surface the wheel stands on: the material name of the touched collider, or nothing in
// the air.
const std::string* touchedMaterial(bool grounded, const engine::WheelHit& hit) {
    // The null result makes the name search in Frictions match nothing.
    if (!grounded || !hit.collider) return nullptr;
    return &hit.collider->material().name;
}

}  // namespace

// Stores the slip values that Frictions and Audio read, so it has to run before them for both to
// work with this step's slip.
void VX_WheelCollider::SkidMarks() {
    engine::WheelHit hit;
    // In the air the slips come from a default hit and not from whatever the failed query left
    // behind.
    if (!groundHit(hit)) hit = engine::WheelHit{};
    wheelSlipAmountSideways = std::abs(hit.sidewaysSlip);
    wheelSlipAmountForward = std::abs(hit.forwardSlip);
    // Sideways 0.3 and forward 0.4 give 0.5.
    totalSlip = wheelSlipAmountSideways + wheelSlipAmountForward * 0.5f;
    // The slips are already stored, so friction and sound work without a skid mark manager.
    if (!skidmarks) return;

    const glm::vec3 velocity = rigid ? rigid->velocity() : glm::vec3(0.0f);
    // Forward slip needs twice the threshold: with startSlipValue 0.25, marks begin above 0.25
    // sideways or 0.5 forward.
    const bool sliding =
        wheelSlipAmountSideways > startSlipValue || wheelSlipAmountForward > 2.0f * startSlipValue;
    if (sliding && glm::length(velocity) > 1.0f) {
        // The mark is placed two steps of travel ahead: at 20 m/s and 0.02 s that is 0.8 m.
        const glm::vec3 at = hit.point + velocity * 2.0f * time().deltaTime();
        const float intensity = wheelSlipAmountForward * 0.5f + wheelSlipAmountSideways * 0.5f;
        // The returned value goes back in on the next call, linking consecutive marks; -1 below
        // breaks the link, so a new slide does not join the last one.
        lastSkidmark = skidmarks->AddSkidMark(at, hit.normal, intensity, lastSkidmark);
    } else {
        lastSkidmark = -1;
    }
}

// index must be valid in physicsFrictions(), as nothing is checked here. The stiffnesses are
// separate arguments so that Frictions can combine entry 0's damping, sound and particles with the
// wheel's own stiffness.
void VX_WheelCollider::applySurface(size_t index, float forwardStiffness, float sidewaysStiffness) {
    const auto& entry = physicsFrictions()[index];
    forwardFrictionCurve.stiffness = forwardStiffness;
    // The traction helper scales sideways grip only.
    sidewaysFrictionCurve.stiffness = sidewaysStiffness * tractionHelpedSidewaysStiffness;
    writeCurves();
    wheelCollider()->setWheelDampingRate(entry.damp);
    audioClip = entry.groundSound.get();
    // Friction, damping and sound are set by now, so the switch affects particles alone.
    if (particlesDisabled(VXSettings())) return;
    // allWheelParticles runs parallel to the friction entries; an entry beyond its end gets an
    // empty handle.
    emission = index < allWheelParticles.size() ? allWheelParticles[index] : engine::Handle<engine::ParticleSystem>{};
    if (emission) emission->emission = wheelSlipAmountSideways > entry.slip || wheelSlipAmountForward > entry.slip;
}

// Picks friction by the texture layers under the wheel object's position. Returns false when the
// mapping is off, the collider is not the terrain or no layer qualifies, which sends Frictions to
// its fallback.
bool VX_WheelCollider::applyTerrainSurface(const engine::WheelHit& hit) {
    const VX_GroundMaterials* ground = VXGroundMaterials();
    if (!ground || !ground->useTerrainSplatMapForGroundFrictions) return false;
    if (!hit.collider || hit.collider->material().name != ground->terrainPhysicMaterial) return false;
    const auto mix = TerrainSurface::GetTextureMix(scene(), transform().position());
    if (!mix) return false;
    bool matched = false;
    const auto& frictions = physicsFrictions();
    for (size_t layer = 0; layer < ground->terrainSplatMapIndex.size() && layer < mix->size(); ++layer) {
        // Only a layer with more than half the weight counts. An even 0.5/0.5 blend therefore
        // matches nothing.
        if ((*mix)[layer] <= 0.5f) continue;
        const auto entry = static_cast<size_t>(ground->terrainSplatMapIndex[layer]);
        if (entry >= frictions.size()) continue;
        applySurface(entry, frictions[entry].forwardStiffness, frictions[entry].sidewaysStiffness);
        matched = true;
    }
    return matched;
}

// Tries the touched material's name first, then the terrain layers, then the wheel's original
// stiffness, so friction is written on every call, even in the air.
void VX_WheelCollider::Frictions() {
    engine::WheelHit hit;
    const bool grounded = groundHit(hit);
    const std::string* material = touchedMaterial(grounded, hit);
    const auto& frictions = physicsFrictions();

    bool matched = false;
    // There is no break, so if two entries share a name the later one wins.
    for (size_t i = 0; material && i < frictions.size(); ++i) {
        if (frictions[i].groundMaterial != *material) continue;
        applySurface(i, frictions[i].forwardStiffness, frictions[i].sidewaysStiffness);
        matched = true;
    }
    if (!matched && grounded) matched = applyTerrainSurface(hit);
    if (!matched) {
        if (!frictions.empty()) {
            // Damping, sound and particles still come from entry 0 here.
            applySurface(0, orgForwardStiffness, orgSidewaysStiffness);
        } else {
            forwardFrictionCurve.stiffness = orgForwardStiffness;
            // The same factor as in applySurface, so the traction helper also works with an empty
            // table.
            sidewaysFrictionCurve.stiffness = orgSidewaysStiffness * tractionHelpedSidewaysStiffness;
            writeCurves();
        }
    }

    if (particlesDisabled(VXSettings())) return;
    // Overrides what applySurface just set: with entry slip 0.2, startSlipValue 0.25 and a slip of
    // 0.22, emission was switched on above and goes off here. It also stops particles of surfaces
    // the wheel has left.
    if (wheelSlipAmountSideways <= startSlipValue && wheelSlipAmountForward <= startSlipValue)
        for (auto& p : allWheelParticles)
            if (p) p->emission = false;
}

void VX_WheelCollider::Audio() {
    if (!audioSource) return;
    const VX_Settings* s = VXSettings();
    // Missing settings count as shared sources.
    if ((!s || s->useSharedAudioSources) && isSkidding()) return;

    engine::AudioSource& source = *audioSource;
    // At 0.02 s the rate is 0.1, so each step closes a tenth of the gap to the target volume.
    const float rate = time().deltaTime() * 5.0f;
    if (totalSlip <= startSlipValue) {
        source.setVolume(lerp(source.volume(), 0.0f, rate));
        // The fade only approaches zero, so the source is stopped once it is nearly silent.
        if (source.volume() <= 0.05f && source.isPlaying()) source.stop();
        return;
    }
    // audioClip was chosen by applySurface, so a change of ground changes the sound in mid-skid.
    if (source.clip() != audioClip) source.setClip(audioClip);
    if (!source.isPlaying() && source.clip()) source.play();  // a surface without a sound plays nothing
    const float bodySpeed = rigid ? glm::length(rigid->velocity()) : 0.0f;
    if (bodySpeed > 1.0f) {
        // With totalSlip 0.75 and startSlipValue 0.25 the target is 0.5; once the volume gets
        // there, the pitch is 0.9.
        const float target = lerp(0.0f, 1.0f, totalSlip - startSlipValue);
        source.setVolume(lerp(source.volume(), target, rate));
        source.setPitch(lerp(1.0f, 0.8f, source.volume()));
    } else {
        // A wheel slipping on a car that barely moves fades out, as does one without a rigid body.
        source.setVolume(lerp(source.volume(), 0.0f, rate));
    }
}

}  // namespace game
