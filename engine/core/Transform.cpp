/*
 * Stores placement as local values and derives the world matrix and rotation on demand. Setters
 * write the local values, world setters after converting them through the parent, and then call
 * placementChanged for a fresh stamp. On the next read, refresh compares the newest stamp up to
 * the root with the one its cache was built at, and rebuilds only if they differ, bringing the
 * parent up to date on the way. setParent relinks the child lists and finally lets the owner
 * update its scene and active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::uint64_t Transform::newStamp() {
    static std::atomic<std::uint64_t> stamps{0};
    // The first stamp is 1, so a new transform never matches the initial worldVersion_ of 0 and
    // its first refresh builds the cache. Relaxed order is enough, as the count only has to give
    // unique, rising numbers and guards no other data.
    return stamps.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::placementChanged() {
    ++localVersion_;
    ++owner_->scene().placementChanges_;
    // Every object below now reads a newer version() and works out its world placement
    // again when next asked; none of them needs to be visited now.
    stamp_ = newStamp();
}

void Transform::refresh() const {
    const std::uint64_t version = this->version();
    // An object stamped 5 under a parent stamped 9 has version 9, so a cache built at 5 is stale
    // although the object itself was not touched.
    if (version == worldVersion_) return;
    // translate * rotate * scale, written out: the columns are the rotated axes times their
    // scales, then the position. Placements are affine (bottom row 0 0 0 1), so the product
    // with the parent's matrix leaves out the terms that row would only multiply by zero;
    // the sums that remain are the full product's, in the same order.
    if (parent_ && localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f)) {
        // Only offset from the parent (a body box, a lamp): the axes are the parent's, and
        // the products with unit axes above would only add zeros to them.
        const glm::mat4& p = parent_->localToWorldMatrix();
        const glm::vec3 p0(p[0]), p1(p[1]), p2(p[2]), p3(p[3]);
        for (int i = 0; i < 3; ++i) world_[i] = p[i];
        world_[3] = glm::vec4(p0 * localPosition_.x + p1 * localPosition_.y + p2 * localPosition_.z + p3, 1.0f);
        worldRotation_ = glm::normalize(parent_->rotation());
        worldVersion_ = version;
        return;
    }
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const glm::vec3 axes[3] = {r[0] * localScale_.x, r[1] * localScale_.y, r[2] * localScale_.z};
    if (parent_) {
        const glm::mat4& p = parent_->localToWorldMatrix();
        const glm::vec3 p0(p[0]), p1(p[1]), p2(p[2]), p3(p[3]);
        for (int i = 0; i < 3; ++i) world_[i] = glm::vec4(p0 * axes[i].x + p1 * axes[i].y + p2 * axes[i].z, 0.0f);
        world_[3] = glm::vec4(p0 * localPosition_.x + p1 * localPosition_.y + p2 * localPosition_.z + p3, 1.0f);
        // Normalized at each level so that rounding errors do not build up down a deep hierarchy.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        for (int i = 0; i < 3; ++i) world_[i] = glm::vec4(axes[i], 0.0f);
        world_[3] = glm::vec4(localPosition_, 1.0f);
        worldRotation_ = localRotation_;
    }
    worldVersion_ = version;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    refresh();
    return world_;
}

// Inverted anew on each call, not cached; a caller converting many points can keep the matrix.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::setPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    placementChanged();
}

glm::quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& q) {
    // World rotation is parent * local, so local is inverse(parent) * world: under a parent turned
    // 90 degrees about y, a world turn of 120 about y is stored as 30.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    placementChanged();
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    // One stamp and one counted change cover both values, where the two separate setters would
    // take two.
    placementChanged();
}

glm::vec3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(math::euler(degrees)); }

// Multiplies the local scales per axis and ignores rotations between them. Under a parent scaled
// (2,1,1), a child turned 90 degrees about z still reports (2,1,1), though its x axis lies along
// the parent's unscaled y.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    placementChanged();
}

void Transform::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    placementChanged();
}

glm::vec3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(math::euler(degrees)); }

void Transform::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++scaleVersion_;
    placementChanged();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::setForward(const glm::vec3& direction) { setRotation(math::lookRotation(direction)); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}
// The w of 0 drops the matrix's position column, so the vector is turned and scaled but not
// shifted; transformPoint passes 1 to include it.
glm::vec3 Transform::transformVector(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}
glm::vec3 Transform::inverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 0.0f));
}

// Each round takes p from one level's space into its parent's by scale, rotation, then offset. The
// ancestor test comes before that step, so the ancestor's own placement stays out: (1,0,0) under
// an unrotated middle object at (0,2,0) with scale 3 gives (3,2,0).
glm::vec3 Transform::positionIn(const Transform& ancestor) const {
    if (this == &ancestor) return glm::vec3(0.0f);
    glm::vec3 p = localPosition_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &ancestor) return p;
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    }
    return ancestor.inverseTransformPoint(position());
}

void Transform::translate(const glm::vec3& delta, Space space) {
    // In Self space delta is turned but not scaled, so (0,0,1) moves one world unit forward even
    // at scale 5.
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat r = math::euler(eulerDegrees);
    // A turn multiplied on the right is about the object's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat r = math::angleAxis(degrees, axis);
    // The offset from the point is turned and added back, and the facing turns with it: from
    // (2,0,0), 180 degrees about y around (1,0,0) ends at the origin.
    setPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Within a millionth of a unit the offset gives no usable direction, so the present rotation
    // stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->isChildOf(*this))) return;  // would make a cycle
    // Read before the relink, because all three are derived through parent_.
    glm::vec3 p = position();
    glm::quat q = rotation();
    glm::vec3 s = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Dividing by the parent's scale keeps the product: a world scale of 6 under a parent of 2
        // is stored as 3. An axis where the parent's scale is 0 cannot be divided and takes the
        // world value.
        localScale_ = glm::vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                                ps.z != 0 ? s.z / ps.z : s.z);
    }
    ++scaleVersion_;
    placementChanged();
    // Comes last because it reads the new parent and may wake or disable components, which should
    // find the links and local values finished.
    owner_->onParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_->rootIndex();
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) {
        owner_->setRootIndex(index);
        return;
    }
    auto& s = parent_->children_;
    // Removed first, so index is the final place among the others: in A, B, C, moving A to 2 gives
    // B, C, A.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// Relies on the clamp in setSiblingIndex, which turns this oversized index into the last place.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// An empty path gives this transform. Each name takes the first match in child order with no going
// back, so "a/b" fails if the first "a" has no "b", even when a later "a" has one. A trailing
// slash changes nothing.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace engine
