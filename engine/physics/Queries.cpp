/*
 * Answers ray, sphere-sweep and overlap questions about a scene with colliders and hit records
 * instead of raw Bullet objects. A query checks its input first, then fetches the scene's physics
 * world and brings it up to date, and then runs one Bullet test with a callback object that
 * collects the results. The callbacks share one filter, which works in two stages: a cheap test
 * per Bullet object before the exact test, then a mask test on the particular collider that was
 * hit. Refused input logs an error and gives the same empty answer as finding nothing.
 */
#include "engine/physics/Queries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics {
namespace {

// Rays and sweeps need finite end points.
constexpr float kFarthest = 1.0e5f;

// The user pointer is null for an object without a link, such as the temporary probe of an overlap
// query, so callers test the result or rely on an earlier test.
const Link* linkOf(const btCollisionObject* o) { return static_cast<const Link*>(o->getUserPointer()); }

// Both stages are needed because one body can carry colliders on different layers: the body passes
// if one of them is in the mask, and the collider actually hit is tested again afterwards.
struct Filter {
    LayerMask mask;
    QueryTriggers triggers;

    // Whether an object may hold anything the query sees (exact checks happen per collider).
    bool object(const btCollisionObject* o) const {
        const Link* l = linkOf(o);
        if (!l) return false;
        // Triggers are ruled out here and nowhere else; collider() below looks at the mask alone
        // and relies on this test having run first.
        if (l->kind == Link::Kind::Trigger && triggers == QueryTriggers::Ignore) return false;
        if (l->kind == Link::Kind::Body) {
            for (const Collider* c : l->body->attachedColliders())
                if (mask.contains(c->object().layer())) return true;
            // A body without attached colliders ends here too, so it can't be hit.
            return false;
        }
        return mask.contains(l->object->layer());
    }
    // The collider hit (compound child by index), or null when the mask rules it out.
    Collider* collider(const btCollisionObject* o, int index) const {
        const Link* l = linkOf(o);
        if (!l) return nullptr;
        Collider* c = ContactTracker::colliderAt(*l, index);
        return c && mask.contains(c->object().layer()) ? c : nullptr;
    }
};

// Writes unit and length only when it returns true. An infinite maxDistance is accepted and cut to
// kFarthest: direction (0, 0, 2) with infinity gives unit (0, 0, 1) and length 100000. A distance
// of 0 is valid and logs nothing; the callers then return no hit.
bool validRay(const char* what, const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit,
              float& length) {
    const float dl = glm::length(direction);
    // The negated comparison also refuses a NaN length, which a plain dl <= 1e-12f would let
    // through.
    if (!finite(origin) || !finite(direction) || !(dl > 1e-12f) || std::isnan(maxDistance) || maxDistance < 0.0f) {
        log::error(std::string(what) +
                   " refused: origin and direction must be finite, direction non-zero, "
                   "distance >= 0");
        return false;
    }
    unit = direction / dl;
    length = std::min(maxDistance, kFarthest);
    return true;
}

// Null when the scene has no physics world, which callers treat as nothing to hit. The sync has to
// come before the Bullet test, or the query would see objects where they stood before game code
// moved them.
PhysicsWorld* worldOf(Scene& scene, QueryTriggers triggers) {
    PhysicsWorld* w = scene.findModule<PhysicsWorld>();
    if (w) w->sync(triggers == QueryTriggers::Collide);
    return w;
}

// The collider must not be null, since its body is read here. A triangle of -1 means the hit has
// no triangle to report.
RaycastHit makeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance, int triangle) {
    RaycastHit h;
    h.point = toGlm(point);
    h.normal = glm::normalize(toGlm(normal));
    h.distance = distance;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.triangleIndex = triangle;
    return h;
}

// Works in two modes. For the nearest hit it lowers m_closestHitFraction, so Bullet drops whatever
// lies farther along the ray; with all set the fraction stays at its starting value and the hits
// behind the first one are reported too.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const Filter& f, const btVector3& from, const btVector3& to, bool all)
        : filter(f), from(from), to(to), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet uses this one field for the triangle of a mesh and for the child number of a
        // compound; a plain convex shape has no shape info and gives -1.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = filter.collider(r.m_collisionObject, index);
        // Returning the fraction unchanged lets the ray pass through a collider outside the mask
        // and still find what is behind it.
        if (!c) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 p = from.lerp(to, r.m_hitFraction);
        // The fraction runs from 0 to 1 over the whole ray: 0.2 on a ray of length 50 is a
        // distance of 10.
        const float d = (to - from).length() * r.m_hitFraction;
        // On a body the index is a compound child, so it is not passed on as a triangle number.
        const bool mesh = linkOf(r.m_collisionObject)->kind != Link::Kind::Body;
        RaycastHit h = makeHit(c, p, n, d, mesh && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        m_collisionObject = r.m_collisionObject;
        if (all) {
            // One hit per collider: keep its nearest.
            auto it = std::find_if(hits.begin(), hits.end(), [c](const RaycastHit& x) { return x.collider == c; });
            if (it == hits.end())
                hits.push_back(h);
            else if (h.distance < it->distance)
                *it = h;
            // Not lowered here, because a shorter ray would lose the colliders farther away.
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, h);
        return r.m_hitFraction;
    }

    Filter filter;
    btVector3 from, to;
    bool all;
    std::vector<RaycastHit> hits;
};

// Keeps the nearest hit of a moving shape. The length must be that of the sweep handed to Bullet,
// since it turns the hit fraction into a distance.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const Filter& f, float length) : filter(f), length(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = filter.collider(r.m_hitCollisionObject, index);
        // Bullet may report several contacts in no order of distance; a farther one must not
        // replace a nearer one. An equal fraction does replace the earlier hit.
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const bool mesh = linkOf(r.m_hitCollisionObject)->kind != Link::Kind::Body;
        // Despite its name, m_hitPointLocal holds a world position in a sweep. The distance is how
        // far the shape's centre travelled, not how far away the contact point is: fraction 0.25
        // of a 20 m sweep gives 5.
        hit = makeHit(c, r.m_hitPointLocal, n, length * r.m_hitFraction,
                      mesh && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    Filter filter;
    float length;
    RaycastHit hit;
    bool found = false;
};

// Gathers each collider once, in the order Bullet visits them. Results come in two ways: straight
// from needsCollision for boxes that are certain to overlap, and from addSingleResult for contacts
// Bullet has computed.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(const Filter& f) : filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.object(o)) return false;
        // A body made of one box lying wholly inside an axis-aligned query box overlaps it for
        // certain: take it as found (in the same place of the traversal) and skip Bullet's
        // contact generation for it. Everything else gets the exact test.
        if (Collider* c = insideQueryBox(o)) {
            if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            // False here means "already counted", not "rejected": it stops Bullet from generating
            // contacts for this object.
            return false;
        }
        return true;
    }

    // Returns the collider when the overlap is certain, and null when the exact test must decide.
    // The link is not tested for null, so filter.object() has to accept the object first.
    Collider* insideQueryBox(const btCollisionObject* o) const {
        if (!axisAligned) return nullptr;
        const Link* l = linkOf(o);
        if (l->kind != Link::Kind::Body || l->body->attachedColliders().size() != 1) return nullptr;
        // The body is its collider's shape, or a compound of it alone.
        const btCollisionShape* child = o->getCollisionShape();
        // Becomes the world placement of the box itself; for a compound the child's own offset is
        // added below.
        btTransform at = o->getWorldTransform();
        if (child->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto* compound = static_cast<const btCompoundShape*>(child);
            if (compound->getNumChildShapes() != 1) return nullptr;
            child = compound->getChildShape(0);
            at = at * compound->getChildTransform(0);
        }
        Collider* c = l->body->attachedColliders().front();
        // The shape must carry this very collider as its user pointer, so the bounds measured
        // below belong to the collider that gets reported.
        if (child->getShapeType() != BOX_SHAPE_PROXYTYPE || child->getUserPointer() != c ||
            !filter.mask.contains(c->object().layer()))
            return nullptr;
        btVector3 lo, hi;
        // These are the world-axis bounds of a possibly turned box. They enclose it, so if they
        // fit inside the query box, the box does too.
        child->getAabb(at, lo, hi);
        // Well clear of the query box's faces, so no rounding can put it on the boundary.
        for (int i = 0; i < 3; ++i)
            if (!(lo[i] - queryMin[i] > kInsideClearance && queryMax[i] - hi[i] > kInsideClearance)) return nullptr;
        return c;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap. Bullet also reports points of shapes that are merely
        // close, so gaps above 1 mm don't count as overlap.
        if (cp.getDistance() > 1e-3f) return 0;
        // The query object has no link; the other side is the scene's.
        const bool firstIsQuery = linkOf(w0->getCollisionObject()) == nullptr;
        // Bullet may pass the pair in either order, so the scene's side is picked by its link, and
        // the index must be taken from the same side.
        const btCollisionObjectWrapper* w = firstIsQuery ? w1 : w0;
        const int index = firstIsQuery ? index1 : index0;
        const Collider* leaf = static_cast<const Collider*>(w->getCollisionShape()->getUserPointer());
        Collider* c = filter.collider(w->getCollisionObject(), index);
        // On a body, the collider named by the touched shape itself wins over the one found by
        // index. It then needs its own mask test, because only the indexed one has been through
        // the filter.
        if (leaf && leaf != c && linkOf(w->getCollisionObject())->kind == Link::Kind::Body)
            c = filter.mask.contains(leaf->object().layer()) ? const_cast<Collider*>(leaf) : nullptr;
        // One pair can yield several contact points, hence the search before adding.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    // With a query face at x = 2, a box reaching x = 1.9 is taken at once (gap 0.1), while one
    // reaching 1.97 (gap 0.03) goes to the exact test.
    static constexpr float kInsideClearance = 0.05f;  // m

    Filter filter;
    // Set for an axis-aligned box query: its corners (the shortcut above applies only then).
    bool axisAligned = false;
    btVector3 queryMin{0, 0, 0}, queryMax{0, 0, 0};
    // Mutable because needsCollision is const in Bullet's interface but already adds results.
    mutable std::vector<Collider*> found;
};

// boxHalf: for an axis-aligned box query, its half extents (enables the inside shortcut).
std::vector<Collider*> overlap(Scene& scene, btCollisionShape& shape, const btTransform& at, const Filter& f,
                               const btVector3* boxHalf = nullptr) {
    PhysicsWorld* w = worldOf(scene, f.triggers);
    if (!w) return {};
    // The probe lives on the stack and is never added to the world; its user pointer stays null,
    // which is how the callback tells it from scene objects.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback cb(f);
    // Compared exactly: even a slight turn, or one of 90 degrees, leaves the shortcut off and
    // costs speed, not correctness.
    if (boxHalf && at.getBasis() == btMatrix3x3::getIdentity()) {
        cb.axisAligned = true;
        cb.queryMin = at.getOrigin() - *boxHalf;
        cb.queryMax = at.getOrigin() + *boxHalf;
    }
    w->bullet().contactTest(&probe, cb);
    return cb.found;
}

}  // namespace

// Nearest hit along the ray. On false, out keeps what it held before, so callers must check the
// result before reading it.
bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& out,
             LayerMask mask, QueryTriggers triggers) {
    glm::vec3 unit;
    float length;
    if (!validRay("Raycast", origin, direction, maxDistance, unit, length)) return false;
    PhysicsWorld* w = worldOf(scene, triggers);
    if (!w || length <= 0.0f) return false;
    const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
    RayCallback cb({mask, triggers}, from, to, false);
    w->bullet().rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    out = cb.hits.front();
    return true;
}

bool raycast(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
             QueryTriggers triggers) {
    RaycastHit ignored;
    return raycast(scene, origin, direction, maxDistance, ignored, mask, triggers);
}

// One hit per collider, nearest first; colliders at equal distance come in no fixed order.
std::vector<RaycastHit> raycastAll(Scene& scene, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   LayerMask mask, QueryTriggers triggers) {
    glm::vec3 unit;
    float length;
    if (!validRay("RaycastAll", origin, direction, maxDistance, unit, length)) return {};
    PhysicsWorld* w = worldOf(scene, triggers);
    if (!w || length <= 0.0f) return {};
    const btVector3 from = toBt(origin), to = toBt(origin + unit * length);
    RayCallback cb({mask, triggers}, from, to, true);
    w->bullet().rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.hits;
}

// Nearest hit of a sphere moved along the ray, with out left untouched on false. Unlike
// overlapSphere, a radius of 0 is refused.
bool sphereCast(Scene& scene, const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& out,
                float maxDistance, LayerMask mask, QueryTriggers triggers) {
    glm::vec3 unit;
    float length;
    if (!validRay("SphereCast", origin, direction, maxDistance, unit, length)) return false;
    if (!std::isfinite(radius) || radius <= 0.0f) {
        log::error("SphereCast refused: radius must be finite and > 0");
        return false;
    }
    PhysicsWorld* w = worldOf(scene, triggers);
    if (!w || length <= 0.0f) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + unit * length));
    SweepCallback cb({mask, triggers}, length);
    w->bullet().convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.found) return false;
    out = cb.hit;
    return true;
}

// A radius of 0 is allowed and acts as a point query, with the sphere raised to 0.0001 so that
// Bullet gets a real shape.
std::vector<Collider*> overlapSphere(Scene& scene, const glm::vec3& center, float radius, LayerMask mask,
                                     QueryTriggers triggers) {
    if (!finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        log::error("OverlapSphere refused: centre must be finite and radius >= 0");
        return {};
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    return overlap(scene, sphere, btTransform(btQuaternion::getIdentity(), toBt(center)), {mask, triggers});
}

std::vector<Collider*> overlapBox(Scene& scene, const glm::vec3& center, const glm::vec3& halfExtents,
                                  const glm::quat& rotation, LayerMask mask, QueryTriggers triggers) {
    if (!finite(center) || !finite(halfExtents) || !finite(rotation) ||
        glm::any(glm::lessThan(halfExtents, glm::vec3(0.0f)))) {
        log::error("OverlapBox refused: centre, extents and rotation must be finite, extents >= 0");
        return {};
    }
    // Flat or empty boxes are valid input; each half extent is raised to at least 0.0001.
    const glm::vec3 half = glm::max(halfExtents, glm::vec3(1e-4f));
    btBoxShape box(toBt(half));
    // The margin must stay small against the thinnest side: half extents (1, 0.1, 2) give 0.2 *
    // 0.1 = 0.02, while a thinnest side of 0.5 is capped at 0.04.
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    const btVector3 extents = toBt(half);
    // The extents are the raised ones, matching the shape. An all-zero rotation passes the check
    // above and normalises to no rotation.
    return overlap(scene, box, toBt(center, glm::normalize(rotation)), {mask, triggers}, &extents);
}

}  // namespace engine::physics
