#include "engine/physics/TriggerBoxes.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>

#include <cmath>
#include <limits>
#include <new>

namespace engine::physics {
namespace {

// Added to every |cosine| between the boxes' axes, so that near-parallel edges neither
// produce a cross axis of no length nor let rounding open a gap that is not there.
constexpr float kParallel = 1e-6f;

// One trigger box and one box: a single contact point while they touch, none otherwise.
class TriggerBoxesAlgorithm : public btActivatingCollisionAlgorithm {
public:
    TriggerBoxesAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, float slack)
        : btActivatingCollisionAlgorithm(info, body0, body1), slack_(slack) {
        const btCollisionObject* o0 = body0->getCollisionObject();
        const btCollisionObject* o1 = body1->getCollisionObject();
        if (m_dispatcher->needsCollision(o0, o1)) manifold_ = m_dispatcher->getNewManifold(o0, o1);
    }
    ~TriggerBoxesAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold_) return;
        result->setPersistentManifold(manifold_);
        // Nothing is kept from the last step: the pair touches now or it does not.
        manifold_->clearManifold();
        const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
        const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
        const btTransform& t0 = body0->getWorldTransform();
        const btTransform& t1 = body1->getWorldTransform();
        btVector3 normal;
        float gap = 0.0f;
        if (!boxesTouch(t0, box0->getHalfExtentsWithMargin(), t1, box1->getHalfExtentsWithMargin(), slack_, normal, gap))
            return;
        // Between the two centres, on body 1 (the point on body 0 lies `gap` along the normal).
        result->addContactPoint(normal, (t0.getOrigin() + t1.getOrigin()) * 0.5f, gap);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
    float slack_;
};

// The dispatcher keeps algorithms in a pool sized for Bullet's own.
static_assert(sizeof(TriggerBoxesAlgorithm) <= sizeof(btBoxBoxCollisionAlgorithm));

}  // namespace

bool boxesTouch(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB, float slack,
                btVector3& normal, float& gap) {
    const btVector3 d = b.getOrigin() - a.getOrigin();
    // Most pairs the broadphase offers are well apart: their bounding spheres already say so.
    const float reachBoth = halfA.length() + halfB.length() + slack;
    if (d.length2() > reachBoth * reachBoth) return false;
    const btMatrix3x3& basisA = a.getBasis();
    const btMatrix3x3& basisB = b.getBasis();
    const btVector3 axisA[3] = {basisA.getColumn(0), basisA.getColumn(1), basisA.getColumn(2)};
    const btVector3 axisB[3] = {basisB.getColumn(0), basisB.getColumn(1), basisB.getColumn(2)};
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = axisA[i].dot(axisB[j]);
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    const float t[3] = {d.dot(axisA[0]), d.dot(axisA[1]), d.dot(axisA[2])};

    gap = -std::numeric_limits<float>::infinity();
    // `along` is the centres' distance along the axis (b minus a); the normal points from b to a.
    auto apart = [&](float along, float reach, const btVector3& axis, float length) {
        const float separation = (std::abs(along) - reach) / length;
        if (separation > slack) return true;
        if (separation > gap) {
            gap = separation;
            normal = axis * ((along > 0.0f ? -1.0f : 1.0f) / length);
        }
        return false;
    };
    for (int i = 0; i < 3; ++i) {
        const float reach = halfA[i] + halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
        if (apart(t[i], reach, axisA[i], 1.0f)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float reach = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j] + halfB[j];
        if (apart(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j], reach, axisB[j], 1.0f)) return false;
    }
    // Edge against edge: the axes across one edge of each box.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btVector3 axis = axisA[i].cross(axisB[j]);
            const float length = axis.length();
            if (length < 1e-4f) continue;  // parallel edges: the face axes have decided
            const float reach =
                halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j] + halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
            if (apart(t[i2] * r[i1][j] - t[i1] * r[i2][j], reach, axis, length)) return false;
        }
    }
    return true;
}

btCollisionAlgorithm* TriggerBoxesCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                      const btCollisionObjectWrapper* body0,
                                                                      const btCollisionObjectWrapper* body1) {
    if (body0->getCollisionObject()->hasContactResponse() && body1->getCollisionObject()->hasContactResponse())
        return solid_->CreateCollisionAlgorithm(info, body0, body1);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxesAlgorithm));
    return new (memory) TriggerBoxesAlgorithm(info, body0, body1, slack_);
}

}  // namespace engine::physics
