#include "engine/physics/VehicleSolver.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace engine::physics {
namespace {

// Below this ground speed reported slips are measured against it instead (m/s), so that a
// crawling car does not read as skidding.
constexpr float kSlipFloor = 1.0f;
// The same floor for the slip that sets the grip: small, so that a patch that is only just
// moving (a parked car on a slope) gets the grip of a sliding tyre.
constexpr float kGripFloor = 1e-3f;
// Share of a hard-stop overlap removed per step.
constexpr float kStopCorrection = 0.3f;

// The car's motion as the wheels see it during the solve.
struct BodyState {
    glm::vec3 v{0.0f}, w{0.0f}, com{0.0f};
    float invMass = 0.0f;
    glm::mat3 invInertia{0.0f};
    glm::vec3 linearFactor{1.0f}, angularFactor{1.0f};
    glm::vec3 impulse{0.0f}, angularImpulse{0.0f};  // everything applied so far

    glm::vec3 velocityAt(const glm::vec3& p) const { return v + glm::cross(w, p - com); }
    void apply(const glm::vec3& j, const glm::vec3& p) {
        const glm::vec3 aj = glm::cross(p - com, j);
        v += invMass * j * linearFactor;
        w += (invInertia * aj) * angularFactor;
        impulse += j;
        angularImpulse += aj;
    }
    // Velocity change at p along d per unit impulse along d.
    float inverseMass(const glm::vec3& d, const glm::vec3& p) const {
        const glm::vec3 r = p - com;
        const glm::vec3 dw = (invInertia * glm::cross(r, d)) * angularFactor;
        return invMass * glm::dot(d * linearFactor, d) + glm::dot(glm::cross(dw, r), d);
    }
};

glm::mat3 toGlm(const btMatrix3x3& m) {
    glm::mat3 r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r[c][row] = m[row][c];
    return r;
}

// Bullet's ray test for one shape, keeping the compound child or triangle that was hit.
struct ShapeRay : btCollisionWorld::ClosestRayResultCallback {
    ShapeRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int index = -1;
};

// The closest thing under a wheel that the car can stand on: not the car itself, not
// triggers, only layers the car's layer collides with. Boxes are intersected exactly; Bullet's
// general convex ray test can miss a large box or tilt its face normal, which at speed reads
// as suspension motion.
struct WheelRay : btBroadphaseRayCallback {
    WheelRay(const btVector3& from, const btVector3& to, const RigidBody& car, int layer)
        : from(from), to(to), car(&car), layer(layer) {
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (fraction <= 0.0f) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const Link* l = static_cast<const Link*>(o->getUserPointer());
        if (!l || l->kind == Link::Kind::Trigger) return true;
        if (l->kind == Link::Kind::Body && (l->body == car || l->body->attachedColliders().empty())) return true;
        if (!layersCollide(layer, l->object->layer())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            box(o, static_cast<const btBoxShape*>(shape));
            return true;
        }
        ShapeRay r(from, to);
        r.m_closestHitFraction = fraction;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), o, shape, o->getWorldTransform(),
                                        r);
        if (r.hasHit() && r.m_closestHitFraction < fraction)
            record(o, r.m_closestHitFraction, r.m_hitNormalWorld, r.index);
        return true;
    }

    // Slab test in the box's own frame.
    void box(const btCollisionObject* o, const btBoxShape* shape) {
        const btTransform inv = o->getWorldTransform().inverse();
        const btVector3 a = inv * from, d = inv.getBasis() * (to - from);
        const btVector3 half = shape->getHalfExtentsWithMargin();
        float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = 1;
        float side = 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(d[i]) < 1e-12f) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
            float s = -1.0f;  // the face entered: -half side when moving in +i
            if (t0 > t1) {
                std::swap(t0, t1);
                s = 1.0f;
            }
            if (t0 > enter) {
                enter = t0;
                axis = i;
                side = s;
            }
            leave = std::min(leave, t1);
        }
        if (enter > leave || leave < 0.0f || enter > 1.0f) return;
        if (enter < 0.0f) {
            // Starting inside: the nearest face the start point is under.
            float best = BT_LARGE_FLOAT;
            for (int i = 0; i < 3; ++i)
                for (float s : {-1.0f, 1.0f}) {
                    const float gap = half[i] - s * a[i];
                    if (gap < best) {
                        best = gap;
                        axis = i;
                        side = s;
                    }
                }
            enter = 0.0f;
        }
        if (enter >= fraction) return;
        btVector3 n(0, 0, 0);
        n[axis] = side;
        record(o, enter, o->getWorldTransform().getBasis() * n, -1);
    }

    void record(const btCollisionObject* o, float f, const btVector3& n, int i) {
        fraction = f;
        normal = n;
        object = o;
        index = i;
    }

    bool hasHit() const { return object != nullptr; }
    btVector3 point() const { return from.lerp(to, fraction); }

    btVector3 from, to;
    const RigidBody* car;
    int layer;
    float fraction = 1.0f;
    btVector3 normal{0, 1, 0};
    const btCollisionObject* object = nullptr;
    int index = -1;
};

}  // namespace

// Bullet's ray test against a convex shape converges on the hit point but leaves the normal of
// a flat face tilted by up to a few milliradians, which at 80 m/s reads as a compression
// speed of decimetres per second. For boxes the face normal is exact and cheap.
glm::vec3 VehicleSolver::exactNormal(const Collider& c, const glm::vec3& point, const glm::vec3& fallback) {
    const btCollisionShape* shape = c.runtime_->shape.get();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return fallback;
    const glm::vec3 half = toGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    const glm::quat r = c.worldRotation();
    const glm::vec3 local = glm::inverse(r) * (point - c.worldCenter());
    int axis = 0;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = std::abs(local[i]) / std::max(half[i], 1e-6f);
        if (d > best) {
            best = d;
            axis = i;
        }
    }
    glm::vec3 n(0.0f);
    n[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
    return r * n;
}

namespace {

struct Wheel {
    WheelCollider* wheel;
    bool grounded = false;
    glm::vec3 up{0.0f}, top{0.0f}, point{0.0f}, normal{0.0f}, fwd{0.0f}, side{0.0f}, app{0.0f};
    glm::vec3 groundVelocity{0.0f};
    btRigidBody* groundBody = nullptr;  // a dynamic body under the wheel takes the reaction
    Collider* groundCollider = nullptr;
    float travel = 0.0f, overTravel = 0.0f;
    float springForce = 0.0f;
    float cosLoad = 1.0f;
    float kStop = 0.0f, kForward = 0.0f, kSide = 0.0f;
    float inertia = 1.0f;
    // Per sub-step.
    float spinStart = 0.0f, brakeCap = 0.0f;
    float jForward = 0.0f, jSide = 0.0f, jStop = 0.0f;
    float muForward = 0.0f, muSide = 0.0f;
    float loadSum = 0.0f;   // N s over the step, for the reported force
    glm::vec3 given{0.0f};  // impulse this wheel gave the car
};

// Shares of the car's mass per wheel: the least-squares split that balances the car's
// weight and its moments about the centre of mass over the wheels' ground positions.
void sprungMasses(const std::vector<Wheel>& wheels, const glm::quat& carRotation, const glm::vec3& com, float mass,
                  std::vector<float>& out) {
    const size_t n = wheels.size();
    out.assign(n, n ? mass / static_cast<float>(n) : 0.0f);
    if (n < 2) return;
    const glm::quat inv = glm::inverse(carRotation);
    std::vector<glm::vec2> p(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 l = inv * (wheels[i].top - com);
        p[i] = {l.x, l.z};
    }
    // Normal equations of A m = (M, 0, 0), rows 1, x, z.
    glm::dmat3 aat(0.0);
    for (size_t i = 0; i < n; ++i) {
        const glm::dvec3 row(1.0, p[i].x, p[i].y);
        aat += glm::outerProduct(row, row);
    }
    std::vector<double> m(n, 0.0);
    if (std::abs(glm::determinant(aat)) > 1e-9) {
        const glm::dvec3 y = glm::inverse(aat) * glm::dvec3(mass, 0.0, 0.0);
        for (size_t i = 0; i < n; ++i) m[i] = y.x + y.y * p[i].x + y.z * p[i].y;
    } else {
        // Wheels on one line (a bike, or all on one axle): balance along the line only.
        double sz = 0, szz = 0;
        for (size_t i = 0; i < n; ++i) {
            sz += p[i].y;
            szz += static_cast<double>(p[i].y) * p[i].y;
        }
        const double det = static_cast<double>(n) * szz - sz * sz;
        if (std::abs(det) < 1e-9) return;
        const double a = mass * szz / det, b = -mass * sz / det;
        for (size_t i = 0; i < n; ++i) m[i] = a + b * p[i].y;
    }
    double total = 0.0;
    for (double& x : m) total += (x = std::max(0.0, x));
    if (total <= 0.0) return;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(m[i] * mass / total);
}

}  // namespace

void VehicleSolver::step(PhysicsWorld& world, RigidBody& car, const std::vector<WheelCollider*>& list, float dt) {
    btRigidBody* rb = car.bullet();
    if (!rb || list.empty()) return;
    const bool simulate = !car.isKinematic() && rb->isActive();
    if (!car.isKinematic() && !rb->isActive()) return;  // asleep: nothing changes

    BodyState st;
    st.com = toGlm(rb->getCenterOfMassPosition());
    st.invMass = rb->getInvMass();
    st.invInertia = toGlm(rb->getInvInertiaTensorWorld());
    st.linearFactor = toGlm(rb->getLinearFactor());
    st.angularFactor = toGlm(rb->getAngularFactor());
    const glm::vec3 v0 = toGlm(rb->getLinearVelocity());
    const glm::vec3 w0 = toGlm(rb->getAngularVelocity());
    // The motion the car would have at the end of the step without its wheels: gravity and the
    // forces added by game code act during the world step.
    st.v = v0 + dt * (toGlm(rb->getTotalForce()) * st.invMass + toGlm(rb->getGravity()) * st.linearFactor);
    st.w = w0 + dt * (st.invInertia * toGlm(rb->getTotalTorque())) * st.angularFactor;
    const float g = glm::length(toGlm(rb->getGravity()));
    const int layer = car.object().layer();
    btCollisionWorld& cw = world.bullet();

    std::vector<Wheel> wheels;
    wheels.reserve(list.size());
    for (WheelCollider* wc : list) {
        if (!wc->isActiveAndEnabled()) continue;
        Wheel w{wc};
        const Transform& t = wc->transform();
        const glm::quat q = t.rotation();
        w.up = q * glm::vec3(0, 1, 0);
        w.top = t.transformPoint(wc->center_);
        w.fwd = math::angleAxis(wc->steerAngle_, w.up) * (q * glm::vec3(0, 0, 1));
        w.inertia = 0.5f * wc->mass_ * wc->radius_ * wc->radius_;
        wheels.push_back(w);
    }
    if (wheels.empty()) return;
    std::vector<float> sprung;
    sprungMasses(wheels, toGlm(rb->getOrientation()), st.com, car.kinematic_ ? 0.0f : car.mass(), sprung);

    for (size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = wheels[i];
        WheelCollider& wc = *w.wheel;
        auto& rt = *wc.runtime_;
        rt.sprungMass = sprung[i];
        const float r = wc.radius_, travelMax = wc.suspensionDistance_;
        // The ray is cast where the wheel will be at the end of this step (at 300 km/h a 50 Hz
        // step covers 1.67 m; casting where it is now would leave the car running ahead of its
        // wheels). It starts one radius above the top of travel so that ground above the top
        // (over-travel) is still seen.
        const glm::vec3 topVelocity = v0 + glm::cross(w0, w.top - st.com);
        const glm::vec3 ahead = w.top + topVelocity * dt;
        const btVector3 from = toBt(ahead + w.up * r);
        const btVector3 to = toBt(ahead - w.up * (travelMax + r));
        WheelRay ray(from, to, car, layer);
        cw.getBroadphase()->rayTest(from, to, ray);
        w.grounded = ray.hasHit();
        rt.grounded = w.grounded;
        if (!w.grounded) continue;
        const float along = ray.fraction * (travelMax + 2.0f * r);
        const float s = along - 2.0f * r;  // wheel centre below the top of travel
        w.travel = std::clamp(s, 0.0f, travelMax);
        w.overTravel = std::max(0.0f, -s);
        w.normal = glm::normalize(toGlm(ray.normal));
        rt.groundPoint = toGlm(ray.point());
        const Link* l = static_cast<const Link*>(ray.object->getUserPointer());
        w.groundCollider = ContactTracker::colliderAt(*l, ray.index);
        if (w.groundCollider) w.normal = exactNormal(*w.groundCollider, rt.groundPoint, w.normal);
        w.cosLoad = std::max(0.0f, glm::dot(w.up, w.normal));
        rt.groundNormal = w.normal;
        // The contact under the wheel as it is now, on the ground plane found ahead.
        const glm::vec3 centre = w.top - w.up * s;
        w.point = centre - w.normal * glm::dot(centre - rt.groundPoint, w.normal);
        if (l->kind == Link::Kind::Body) {
            const btRigidBody* gb = l->body->bullet();
            w.groundVelocity = toGlm(gb->getLinearVelocity() +
                                     gb->getAngularVelocity().cross(toBt(w.point) - gb->getCenterOfMassPosition()));
            if (!l->body->isKinematic()) w.groundBody = l->body->bullet();
        }
        // Tyre directions on the ground.
        w.fwd = w.fwd - w.normal * glm::dot(w.fwd, w.normal);
        const float fl = glm::length(w.fwd);
        if (fl < 1e-4f) {
            w.grounded = false;  // wheel standing on its tread edge against a wall: no tyre
            rt.grounded = false;
            continue;
        }
        w.fwd /= fl;
        w.side = glm::normalize(glm::cross(w.normal, w.fwd));
        w.app = w.point + w.up * wc.forceAppPointDistance_;

        // Spring and damper, from the motion before this step (not the predicted one: gravity
        // must not look like compression).
        const float compression = travelMax - w.travel;
        // Compression speed: how fast the top of travel closes on the ground plane, measured
        // along the ground normal (the car's speed along the road is no compression, even
        // with the strut tilted by pitch or roll).
        const float rate = -glm::dot(topVelocity - w.groundVelocity, w.normal) / std::max(w.cosLoad, 0.2f);
        const SuspensionSpring& sp = wc.spring_;
        w.springForce = std::max(
            0.0f, sprung[i] * g + sp.spring * (compression - sp.targetPosition * travelMax) + sp.damper * rate);
        if (simulate) {
            w.kStop = 1.0f / std::max(st.inverseMass(w.normal, w.top), 1e-9f);
            w.kForward = 1.0f / std::max(st.inverseMass(w.fwd, w.app), 1e-9f);
            w.kSide = 1.0f / std::max(st.inverseMass(w.side, w.app), 1e-9f);
        }
    }

    if (simulate) {
        const float speed = glm::length(v0);
        const int substeps = std::clamp(wheels.front().wheel->substepsFor(speed), 1, 32);
        const float h = dt / static_cast<float>(substeps);
        for (int sub = 0; sub < substeps; ++sub) {
            for (Wheel& w : wheels) {
                WheelCollider& wc = *w.wheel;
                auto& rt = *wc.runtime_;
                // Drive and wheel damping change the spin before the tyre acts.
                float spin = rt.spin + wc.motorTorque_ * h / w.inertia;
                spin /= 1.0f + wc.dampingRate_ * h / w.inertia;
                w.brakeCap = wc.brakeTorque_ * h;
                w.jForward = w.jSide = w.jStop = 0.0f;
                if (!w.grounded) {
                    rt.spin = math::moveTowards(spin, 0.0f, w.brakeCap / w.inertia);
                    continue;
                }
                w.spinStart = spin;
                rt.spin = spin;
                st.apply(w.up * (w.springForce * h), w.top);
                w.given += w.up * (w.springForce * h);
            }
            // Grip for this sub-step. Sideways the patch responds slowly (through the car's
            // mass), so the grip is the curve at the slip angle the patch would have without
            // tyre forces. Along the tyre the light wheel settles within a fraction of a step,
            // so the tyre holds up to its peak until it slid last sub-step, then follows the
            // curve. Both share one combined slip (each in units of its extremum slip): a tyre
            // sliding one way has little grip left for the other.
            for (Wheel& w : wheels) {
                if (!w.grounded) continue;
                WheelCollider& wc = *w.wheel;
                const WheelFrictionCurve& fc = wc.forward_;
                const WheelFrictionCurve& sc = wc.sideways_;
                const glm::vec3 vp = st.velocityAt(w.app) - w.groundVelocity;
                const float ground = std::max(std::abs(glm::dot(vp, w.fwd)), kGripFloor);
                const float ns = std::abs(std::atan2(glm::dot(vp, w.side), ground)) / std::max(sc.extremumSlip, 1e-4f);
                const float nf = std::abs(wc.runtime_->gripSlip) / std::max(fc.extremumSlip, 1e-4f);
                const float rho = std::sqrt(nf * nf + ns * ns);
                if (rho <= 1.0f) {
                    w.muForward = fc.evaluate(fc.extremumSlip) * std::sqrt(std::max(0.0f, 1.0f - ns * ns));
                    w.muSide = rho > 1e-9f ? sc.evaluate(rho * sc.extremumSlip) * ns / rho : 0.0f;
                } else {
                    w.muForward = fc.evaluate(rho * fc.extremumSlip) * nf / rho;
                    w.muSide = sc.evaluate(rho * sc.extremumSlip) * ns / rho;
                }
            }
            for (int sweep = 0; sweep < kSweeps; ++sweep)
                for (Wheel& w : wheels) {
                    if (!w.grounded) continue;
                    WheelCollider& wc = *w.wheel;
                    auto& rt = *wc.runtime_;
                    const float r = wc.radius_;
                    // Hard stop: the top of travel may not close on the ground (along its normal).
                    if (w.overTravel > 0.0f || w.travel <= 0.0f) {
                        const float vn = glm::dot(st.velocityAt(w.top) - w.groundVelocity, w.normal);
                        const float bias = kStopCorrection * w.overTravel * w.cosLoad / dt;
                        const float next = std::max(0.0f, w.jStop + w.kStop * (bias - vn));
                        st.apply(w.normal * (next - w.jStop), w.top);
                        w.given += w.normal * (next - w.jStop);
                        w.jStop = next;
                    }
                    const float load = w.springForce * h * w.cosLoad + w.jStop;  // N s along the normal
                    const float limF = w.muForward * load, limS = w.muSide * load;

                    const glm::vec3 vp = st.velocityAt(w.app) - w.groundVelocity;
                    float js = std::clamp(w.jSide - glm::dot(vp, w.side) * w.kSide, -limS, limS);

                    const float vf = glm::dot(vp, w.fwd);
                    const float brakeSpin = w.brakeCap / w.inertia;  // the most the brake can take off
                    float jf = w.jForward;
                    bool locked = false;
                    if (w.brakeCap > 0.0f) {
                        // Can the brake hold the wheel still while the tyre stops the patch?
                        const float tryF = std::clamp(jf - vf * w.kForward, -limF, limF);
                        if (std::abs(w.inertia * w.spinStart - r * tryF) <= w.brakeCap) {
                            jf = tryF;
                            locked = true;
                        }
                    }
                    if (!locked) {
                        // Rolling: the tyre impulse moves the patch and turns the wheel until the
                        // wheel's surface meets the ground; the slipping brake takes its share.
                        const float spinNow = math::moveTowards(w.spinStart - r * jf / w.inertia, 0.0f, brakeSpin);
                        const float delta = -(vf - r * spinNow) / (1.0f / w.kForward + r * r / w.inertia);
                        jf = std::clamp(jf + delta, -limF, limF);
                    }
                    // The brake only ever slows the wheel, down to a stop.
                    rt.spin = math::moveTowards(w.spinStart - r * jf / w.inertia, 0.0f, brakeSpin);
                    const glm::vec3 tyre = w.fwd * (jf - w.jForward) + w.side * (js - w.jSide);
                    st.apply(tyre, w.app);
                    w.given += tyre;
                    w.jForward = jf;
                    w.jSide = js;
                }
            // The next sub-step's grip needs only the grip slip; the reported slips are those
            // at the end of the step.
            const bool last = sub + 1 == substeps;
            for (Wheel& w : wheels) {
                if (!w.grounded) continue;
                auto& rt = *w.wheel->runtime_;
                const glm::vec3 vp = st.velocityAt(w.app) - w.groundVelocity;
                const float vf = glm::dot(vp, w.fwd);
                if (last) {
                    const float ground = std::max(std::abs(vf), kSlipFloor);
                    rt.forwardSlip = (vf - w.wheel->radius_ * rt.spin) / ground;
                    rt.sidewaysSlip = std::atan2(glm::dot(vp, w.side), ground);
                }
                rt.gripSlip = (vf - w.wheel->radius_ * rt.spin) / std::max(std::abs(vf), kGripFloor);
                w.loadSum += w.springForce * h + w.jStop;
            }
        }
        // Everything the wheels did goes to the car as one impulse and one angular impulse;
        // dynamic ground takes the reaction.
        rb->applyCentralImpulse(toBt(st.impulse));
        rb->applyTorqueImpulse(toBt(st.angularImpulse));
        for (const Wheel& w : wheels)
            if (w.groundBody && w.grounded) {
                w.groundBody->applyImpulse(toBt(-w.given), toBt(w.point) - w.groundBody->getCenterOfMassPosition());
                w.groundBody->activate();
            }
    }

    for (Wheel& w : wheels) {
        auto& rt = *w.wheel->runtime_;
        rt.spinAngle = std::fmod(rt.spinAngle + rt.spin * dt * math::kRadToDeg, 360.0f);
        if (!w.grounded) {
            rt.forwardSlip = rt.sidewaysSlip = rt.gripSlip = 0.0f;
            continue;
        }
        WheelHit& hit = rt.hit;
        hit.point = w.point;
        hit.normal = w.normal;
        hit.forwardDir = w.fwd;
        hit.sidewaysDir = w.side;
        hit.force = simulate ? w.loadSum / dt : w.springForce;
        hit.forwardSlip = rt.forwardSlip;
        hit.sidewaysSlip = rt.sidewaysSlip;
        hit.collider = w.groundCollider;
    }
}

}  // namespace engine::physics
