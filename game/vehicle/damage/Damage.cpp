// Body damage: collecting the body meshes and their undamaged shape, the spark pool,
// the contact handler that plays the crash sound, fires sparks and dents the body, and
// the repair that eases the vertices back.
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_CreateAudioSource.h"
#include "game/vehicle/controller/SettingsOrDefault.h"
#include "game/vehicle/damage/DeformMesh.h"
#include "game/vehicle/damage/VX_DeformableMesh.h"

namespace game {
namespace {

// True for a model itself and for anything below it in the hierarchy; unset models are skipped.
bool insideAny(const engine::SceneObject& o, const std::vector<engine::Handle<engine::SceneObject>>& models) {
    for (const auto& m : models)
        if (m && (m.get() == &o || o.transform().isChildOf(m->transform()))) return true;
    return false;
}

void playCrashSound(VX_CarControllerV3& car) {
    const VX_Settings& s = SettingsOrDefault(car);
    // With no clips there is nothing to pick, and the index below would have no valid value.
    if (s.crashClips.empty()) return;
    const int pick = car.engine().random().range(0, static_cast<int>(s.crashClips.size()));
    car.crashSound = VX_CreateAudioSource::NewAudioSource(car.object(), "Crash Sound AudioSource", 5.0f, 20.0f,
                                                          s.maxCrashSoundVolume,
                                                          s.crashClips[static_cast<size_t>(pick)].get(), false,
                                                          true, true);
}

}  // namespace

engine::TemplateRef VX_CarControllerV3::contactSparkle() const { return SettingsOrDefault(*this).contactParticles; }

// Keeps a list of meshes that is already filled; otherwise collects those outside the four corner
// wheels. The undamaged shape has to be recorded here, before the first dent, because both the
// dent limit and the repair measure against it.
void VX_CarControllerV3::DamageInit() {
    if (deformableMeshFilters.empty()) {
        std::vector<VX_DeformableMesh*> meshes;
        object().getComponentsInChildren(meshes, true);
        const std::vector<engine::Handle<engine::SceneObject>> wheels{
            FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform};
        for (VX_DeformableMesh* m : meshes)
            if (!insideAny(m->object(), wheels)) deformableMeshFilters.emplace_back(m);
    }
    LoadOriginalMeshData();

    auto spark = contactSparkle().get();
    // Without a spark template the pool stays empty; dents and crash sounds still work.
    if (!spark || !*spark) return;
    for (int i = 0; i < maximumContactSparkle; ++i) {
        engine::SceneObject& copy = scene().instantiate(*spark, transform().position(), glm::quat(1, 0, 0, 0),
                                                        allContactParticles.get());
        if (auto* particles = copy.getComponentInChildren<engine::ParticleSystem>(true)) {
            particles->emission = false;
            contactSparkeList.emplace_back(particles);
        }
    }
}

// Records the vertices as they are now as the undamaged shape. An unset mesh gets an empty entry,
// so index i means the same mesh in both lists.
void VX_CarControllerV3::LoadOriginalMeshData() {
    originalMeshData.clear();
    for (const auto& m : deformableMeshFilters) originalMeshData.push_back({m ? m->vertices() : std::vector<glm::vec3>{}});
}

void VX_CarControllerV3::CollisionParticles(const glm::vec3& contactPoint) {
    for (const auto& spark : contactSparkeList) {
        if (!spark) continue;
        if (spark->isPlaying()) return;
        spark->transform().setPosition(contactPoint);
        spark->emission = true;
        spark->play();
    }
}

// Works through rising thresholds: the raw impact speed decides on the sound and sparks, then the
// part of it that counts as a dent decides on the damage. A hit can therefore be heard and spark
// without denting.
void VX_CarControllerV3::onCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) return;
    if (glm::length(collision.relativeVelocity) < minimumCollisionForce) return;
    const engine::ContactPoint& first = collision.contacts.front();

    const engine::SceneObject* own = first.thisCollider ? &first.thisCollider->object() : nullptr;
    // The sound is left out only when the car's touching collider sits on this object's parent.
    // The null test matters for a car without a parent, where both sides are null and the sound
    // should still play.
    if (own != object().parent() || own == nullptr) playCrashSound(*this);
    if (!useDamage) return;

    CollisionParticles(first.point);
    // Weakens hits along the car's up axis, so landing on the wheels does not crush the body. At
    // 10 m/s, a normal along up leaves 0, one with a dot product of 0.6 leaves 4, and a purely
    // sideways one keeps 10.
    const glm::vec3 v = collision.relativeVelocity * (1.0f - std::abs(glm::dot(transform().up(), first.normal)));
    // 1 for a square hit, near 0 for a graze. With a remaining speed of 8 and a cos of 0.5 the
    // force is 4, which a minimumCollisionForce of 5 rejects.
    const float cos = std::abs(glm::dot(first.normal, engine::math::normalizedOrZero(v)));
    if (glm::length(v) * cos < minimumCollisionForce) return;

    // Marks the body as dented; otherwise Damage would return at once when a repair is asked for.
    repaired = false;
    // Turns speed into dent depth in the car's own frame: 25 m/s with a multiplier of 1 gives 0.5.
    localVector = transform().inverseTransformDirection(v) * damageMultiplier / 50.0f;
    // Indexing originalMeshData by mesh below needs lists of equal length, so a changed mesh list
    // is recorded again with its present shape as the undamaged one.
    if (originalMeshData.size() != deformableMeshFilters.size()) LoadOriginalMeshData();

    damage::DentShape shape{localVector, cos, damageRadius, randomizeVertices, maximumDamage, rot};
    for (size_t i = 0; i < deformableMeshFilters.size(); ++i) {
        VX_DeformableMesh* mesh = deformableMeshFilters[i].get();
        if (!mesh) continue;
        std::vector<glm::vec3> contactsLocal;
        // Vertices are mesh-local, so the contact points must be too before distances are
        // compared.
        for (const auto& c : collision.contacts) contactsLocal.push_back(mesh->transform().inverseTransformPoint(c.point));
        std::vector<glm::vec3> vertices = mesh->vertices();
        damage::DeformMesh(vertices, originalMeshData[i].meshVerts, contactsLocal, shape);
        mesh->setVertices(std::move(vertices));
    }
}

// Runs one step of the repair per call while repairNow is set. It assumes the job is done, and any
// vertex still too far away takes that back; repairNow clears only once a whole pass finds none.
void VX_CarControllerV3::Damage() {
    if (repaired || !repairNow) return;
    repaired = true;
    if (originalMeshData.size() != deformableMeshFilters.size()) LoadOriginalMeshData();
    // Moves each vertex by a share of the gap that remains, so the repair slows as it nears the
    // end. At 0.02 s per frame the share is 0.04, and a gap of 0.1 closes by 0.004.
    const float share = time().deltaTime() * 2.0f;
    for (size_t i = 0; i < deformableMeshFilters.size(); ++i) {
        VX_DeformableMesh* mesh = deformableMeshFilters[i].get();
        if (!mesh) continue;
        std::vector<glm::vec3> vertices = mesh->vertices();
        const auto& original = originalMeshData[i].meshVerts;
        for (size_t j = 0; j < vertices.size() && j < original.size(); ++j) {
            vertices[j] += (original[j] - vertices[j]) * share;
            // Since easing alone never quite arrives, a gap below this distance counts as repaired
            // and is left as it is.
            if (glm::length(original[j] - vertices[j]) >= minimumVertDistanceForDamagedMesh) repaired = false;
        }
        mesh->setVertices(std::move(vertices));
    }
    if (repaired) repairNow = false;
}

}  // namespace game
