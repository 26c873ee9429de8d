#pragma once
// Box triggers against boxes. A trigger only needs to know whether it overlaps something,
// not Bullet's full contact manifold (up to eight clipped points, kept from step to step),
// and look-ahead volumes meet the boxes of the traffic around them every step. So a pair of
// boxes of which one is a trigger gets an overlap test by separating axes instead, and one
// contact point while they overlap; pairs of solid boxes keep Bullet's own algorithm.
//
// The boxes are taken with their collision margins, as Bullet's box-box test takes them,
// and count as touching up to a gap of `slack` (Bullet's kept contact points, too, count
// until the boxes are that far apart).
#include <btBulletCollisionCommon.h>

namespace engine::physics {

// Whether two boxes (world placements, half extents) overlap or lie within `slack` of each
// other; then `gap` is the largest separation along the axes tried (<= slack, negative
// while they overlap) and `normal` the axis it was found on, pointing from b towards a.
bool boxesTouch(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB, float slack,
                btVector3& normal, float& gap);

// Registered for box-box pairs in place of Bullet's box-box algorithm, which it still uses
// for pairs without a trigger.
class TriggerBoxesCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    TriggerBoxesCreateFunc(btCollisionAlgorithmCreateFunc* solid, float slack) : solid_(solid), slack_(slack) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

private:
    btCollisionAlgorithmCreateFunc* solid_;
    float slack_;
};

}  // namespace engine::physics
