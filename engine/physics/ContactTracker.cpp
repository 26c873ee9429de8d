/*
 * Keeps a list of touching collider pairs across world steps and reports how it changes. collect()
 * must run after the step: it clears the touched flags, then sets them again from the manifolds,
 * creating pairs as needed. dispatch() compares those flags with each pair's history to choose
 * between enter, stay and exit. Removing a collider or collision object marks its pairs dead and
 * queues copies for their exits; during a dispatch the erasing is put off, because callbacks can
 * cause such removals while the list is being walked.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics {
namespace {

const Link* linkOf(const btCollisionObject* o) { return static_cast<const Link*>(o->getUserPointer()); }

// Velocity of a body's point just before the step (zero for static geometry).
glm::vec3 preVelocity(const RigidBody* b, const glm::vec3& p) {
    return b ? ContactTracker::preStepVelocity(*b, p) : glm::vec3(0.0f);
}

// Every distinct object that hears about a side: the collider's and its body's.
template <class Fn>
void forEachReceiver(Collider* collider, RigidBody* body, Fn&& fn) {
    SceneObject* first = collider ? &collider->object() : nullptr;
    SceneObject* second = body ? &body->object() : nullptr;
    // A collider on the body's own object would otherwise have its components called twice.
    if (second == first) second = nullptr;
    for (SceneObject* o : {first, second}) {
        if (!o) continue;
        // Indexed, with the size read again each round, because a callback may change the
        // component list.
        for (size_t i = 0; i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->isActiveAndEnabled()) fn(*c);
        }
    }
}

}  // namespace

// Only body links have children to choose from. With three children, index 2 gives the third,
// while -1 or 7 falls back to the first; a body without children gives null.
Collider* ContactTracker::colliderAt(const Link& link, int index) {
    if (link.kind != Link::Kind::Body) return link.collider;
    const auto& children = link.body->attachedColliders();
    if (children.empty()) return nullptr;
    return index >= 0 && static_cast<size_t>(index) < children.size() ? children[static_cast<size_t>(index)]
                                                                      : children.front();
}

glm::vec3 ContactTracker::preStepVelocity(const RigidBody& b, const glm::vec3& p) { return b.preStepPointVelocity(p); }

size_t ContactTracker::KeyHash::operator()(const Key& k) const {
    const auto h = std::hash<const void*>{};
    return h(k.a) * 31u ^ h(k.b);
}

ContactTracker::Key ContactTracker::key(const Collider* a, const Collider* b) {
    // std::less orders unrelated pointers reliably, so both orders of two colliders give one key.
    return std::less<const Collider*>{}(a, b) ? Key{a, b} : Key{b, a};
}

void ContactTracker::collect(btDispatcher& dispatcher) {
    // Pairs not touched again below are taken by dispatch() as parted. The relative velocity is
    // not reset, so an exit carries the last one measured.
    for (Pair& p : pairs_) {
        p.touched = false;
        p.points.clear();
    }
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const Link* l0 = linkOf(o0);
        const Link* l1 = linkOf(o1);
        if (!l0 || !l1) continue;
        const bool trigger = l0->kind == Link::Kind::Trigger || l1->kind == Link::Kind::Trigger;
        Pair* pair = nullptr;
        const Collider* last0 = nullptr;
        const Collider* last1 = nullptr;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet can keep points whose surfaces are slightly apart: a gap of 0.005 still
            // counts as touching, 0.012 does not.
            if (pt.getDistance() >= kTouchDistance) continue;
            Collider* c0 = colliderAt(*l0, pt.m_index0);
            Collider* c1 = colliderAt(*l1, pt.m_index1);
            if (!c0 || !c1) continue;
            // One manifold can cover several children of a compound, so the pair is looked up
            // again whenever a collider differs from the previous point's.
            if (!pair || c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                const Key k = key(c0, c1);
                auto it = index_.find(k);
                if (it == index_.end()) {
                    // The size before the push is the new pair's position: with 3 pairs stored it
                    // gets index 3.
                    index_.emplace(k, pairs_.size());
                    Pair fresh;
                    fresh.objectA = o0;
                    fresh.objectB = o1;
                    fresh.keyA = c0;
                    fresh.keyB = c1;
                    fresh.colliderA = c0;
                    fresh.colliderB = c1;
                    fresh.bodyA = l0->body;
                    fresh.bodyB = l1->body;
                    fresh.trigger = trigger;
                    pairs_.push_back(std::move(fresh));
                    pair = &pairs_.back();
                } else {
                    pair = &pairs_[it->second];
                }
            }
            // A later manifold may list the two sides the other way round. Bullet's normal points
            // towards the manifold's first body, so it is negated then to keep pointing at the
            // pair's side A.
            const bool swapped = pair->keyA != c0;
            const glm::vec3 at = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            if (!pair->touched) {
                const RigidBody* ba = pair->bodyA.get();
                const RigidBody* bb = pair->bodyB.get();
                // Uses the pair's own bodies, so a swapped manifold needs no sign change. The
                // first touching point of the step decides: A at +3 and B at -2 along an axis give
                // -5.
                pair->relativeVelocity = preVelocity(bb, at) - preVelocity(ba, at);
                pair->touched = true;
                pair->awake = o0->isActive() || o1->isActive();
            }
            // Trigger callbacks get only the other collider, so touched and awake are all such a
            // pair needs.
            if (trigger) continue;
            pair->points.push_back(Point{at, toGlm(swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB),
                                         pt.getDistance(), pt.getAppliedImpulse()});
        }
    }
}

void ContactTracker::compact() {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.dead; }), pairs_.end());
    index_.clear();
    // Erasing shifts positions, so the whole index is remade: if pair 1 of 0, 1, 2 goes, pair 2
    // becomes 1. The keys are only compared as pointers, never dereferenced.
    for (size_t i = 0; i < pairs_.size(); ++i) index_.emplace(key(pairs_[i].keyA, pairs_[i].keyB), i);
}

void ContactTracker::dispatch() {
    dispatching_ = true;
    // Moved to a local list so that exits queued by these callbacks do not disturb the loop; they
    // wait for the next dispatch.
    std::vector<Pair> exits = std::move(exits_);
    exits_.clear();
    for (const Pair& p : exits) send(p, Phase::Exit);
    bool removed = false;
    // Callbacks may take colliders out of the world; that only marks their pairs dead until
    // the loop is over. New pairs only appear in collect().
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (pairs_[i].dead) {
            removed = true;
            continue;
        }
        if (!pairs_[i].touched) {
            removed = true;
            // Marked before the call, so a callback that removes the same collider does not queue
            // a second exit.
            pairs_[i].dead = true;
            send(pairs_[i], Phase::Exit);
            continue;
        }
        if (pairs_[i].fresh) {
            // Cleared before the call, so if the enter callback removes the collider,
            // forgetWhere() still queues the matching exit.
            pairs_[i].fresh = false;
            send(pairs_[i], Phase::Enter);
        } else if (pairs_[i].awake) {
            send(pairs_[i], Phase::Stay);
        }
    }
    dispatching_ = false;
    if (removed) compact();
}

template <class Match>
void ContactTracker::forgetWhere(Match&& match) {
    bool removed = false;
    for (Pair& p : pairs_) {
        if (p.dead || !match(p)) continue;
        // A pair whose enter was never sent ends silently.
        if (!p.fresh) {
            exits_.push_back(p);
            // The queued exit then reports no contacts and a zero impulse.
            exits_.back().points.clear();
        }
        p.dead = true;
        removed = true;
    }
    // While dispatching, the loop and send() still refer into pairs_, so erasing here would pull
    // the entries from under them.
    if (removed && !dispatching_) compact();
}

// Ends the pairs of every child in a compound, whereas the collider version leaves the pairs of
// its siblings alone.
void ContactTracker::forget(const btCollisionObject* object) {
    forgetWhere([object](const Pair& p) { return p.objectA == object || p.objectB == object; });
}

void ContactTracker::forget(const Collider* collider) {
    forgetWhere([collider](const Pair& p) { return p.keyA == collider || p.keyB == collider; });
}

void ContactTracker::clear() {
    pairs_.clear();
    index_.clear();
    exits_.clear();
}

void ContactTracker::send(const Pair& pair, Phase phase) {
    if (pair.trigger) {
        // Each side hears about the other side's collider.
        auto call = [phase](Component& c, Collider& other) {
            switch (phase) {
                case Phase::Enter:
                    c.onTriggerEnter(other);
                    break;
                case Phase::Stay:
                    c.onTriggerStay(other);
                    break;
                case Phase::Exit:
                    c.onTriggerExit(other);
                    break;
            }
        };
        if (Collider* other = pair.colliderB.get())
            forEachReceiver(pair.colliderA.get(), pair.bodyA.get(), [&](Component& c) { call(c, *other); });
        if (Collider* other = pair.colliderA.get())
            forEachReceiver(pair.colliderB.get(), pair.bodyB.get(), [&](Component& c) { call(c, *other); });
        return;
    }
    auto call = [phase](Component& c, const Collision& collision) {
        switch (phase) {
            case Phase::Enter:
                c.onCollisionEnter(collision);
                break;
            case Phase::Stay:
                c.onCollisionStay(collision);
                break;
            case Phase::Exit:
                c.onCollisionExit(collision);
                break;
        }
    };
    // The handles are read anew for side B, since callbacks for side A may have destroyed
    // something.
    for (int side = 0; side < 2; ++side) {
        const bool isA = side == 0;
        Collider* self = (isA ? pair.colliderA : pair.colliderB).get();
        RigidBody* selfBody = (isA ? pair.bodyA : pair.bodyB).get();
        Collider* other = (isA ? pair.colliderB : pair.colliderA).get();
        RigidBody* otherBody = (isA ? pair.bodyB : pair.bodyA).get();
        // A body that outlives its collider still hears the event; the side is skipped only when
        // both are gone.
        if (!self && !selfBody) continue;
        Collision c;
        c.collider = other;
        c.rigidbody = otherBody;
        c.object = otherBody ? &otherBody->object() : (other ? &other->object() : nullptr);
        // The stored value is B minus A, which is already other minus self for side A: -5 there
        // becomes +5 for side B.
        c.relativeVelocity = isA ? pair.relativeVelocity : -pair.relativeVelocity;
        c.contacts.reserve(pair.points.size());
        for (const Point& p : pair.points) {
            ContactPoint cp;
            cp.point = p.point;
            cp.normal = isA ? p.normalOnA : -p.normalOnA;
            cp.thisCollider = self;
            cp.otherCollider = other;
            cp.separation = p.separation;
            c.contacts.push_back(cp);
            // Sums the impulses along the contact normals: 2 and 3 with A's normal (0,1,0) give
            // (0,5,0) for A and (0,-5,0) for B.
            c.impulse += cp.normal * p.impulse;
        }
        forEachReceiver(self, selfBody, [&](Component& comp) { call(comp, c); });
    }
}

}  // namespace engine::physics
