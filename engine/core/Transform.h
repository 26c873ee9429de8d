#pragma once
// Placement of a scene object: local position, rotation and scale relative to its
// parent, the world placement derived from them (cached, recomputed when dirty), and
// the parent/child hierarchy with its child order.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner), stamp_(newStamp()) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // World placement.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 eulerAngles() const;  // degrees, z-x-y order
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    // Local placement.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);

    // Directions of the object's axes in world space.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void setForward(const glm::vec3& direction);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;  // rotation only
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 transformVector(const glm::vec3& local) const;  // rotation and scale
    glm::vec3 inverseTransformVector(const glm::vec3& world) const;

    // This object's position in the space of one of its ancestors, composed from the local
    // placements in between, so no world matrix is brought up to date (the same as
    // ancestor.inverseTransformPoint(position()), which it falls back to for a non-ancestor).
    glm::vec3 positionIn(const Transform& ancestor) const;

    void translate(const glm::vec3& delta, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy. With worldPositionStays the world placement is kept; otherwise the
    // local values are kept and the world placement follows the new parent.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& child(int index) const { return *children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;

    // Changes whenever the world placement of this object changes (its own or an
    // ancestor's); physics uses it to notice teleports. It is the newest placement stamp on
    // the way up to the root: setting a placement takes a stamp newer than any before, so
    // moving an object costs the same however many objects hang below it.
    std::uint64_t version() const {
        std::uint64_t v = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->stamp_);
        return v;
    }
    // The stamp of this object's own placement alone: version() is the newest of these on the
    // way up, so a caller that already knows the parent's version() need not walk further.
    std::uint64_t ownStamp() const { return stamp_; }
    // Bumped only when this object's own local placement is set or its parent changes, not
    // when an ancestor moves: what lies between an object and an ancestor changed only if
    // one of these did on the way up.
    unsigned localVersion() const { return localVersion_; }
    // Bumped when this object's local scale is set or its parent changes.
    unsigned scaleVersion() const { return scaleVersion_; }

private:
    // Placement stamps are taken from one process-wide count, so a stamp is never reused,
    // whichever scene an object is in.
    static std::uint64_t newStamp();

    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    void placementChanged();  // the local placement or the parent changed
    void refresh() const;
    void detachFromParent();

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    std::uint64_t stamp_;                    // when its own placement or parent was last set
    mutable std::uint64_t worldVersion_ = 0;  // version() the cached world placement was worked out at
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    unsigned localVersion_ = 0;
    unsigned scaleVersion_ = 0;
};

}  // namespace engine
