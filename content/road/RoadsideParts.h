#pragma once
// The pieces buildRoadside puts together, each adding its shapes to the segment's merged
// meshes. Positions are in the segment's space (z = 0..100 m along the road).
#include "content/road/RoadLook.h"
#include "content/road/ShapeBuilder.h"
#include "engine/core/Random.h"

namespace engine {
class SceneObject;
}

namespace content::roadside {

// A band along z that trees and buildings keep out of (under an overpass).
struct KeepOut {
    float z0 = 0.0f, z1 = 0.0f;
    bool covers(float z0Other, float z1Other) const { return z1Other > z0 && z0Other < z1; }
};

void addGround(ShapeBuilder& ground, const RoadLook& look);
void addTrees(ShapeBuilder& land, const RoadLook& look, engine::Random& random, const KeepOut& keepOut);
// Bodies go into `land`, window bands into `windows`.
void addBuildings(ShapeBuilder& land, ShapeBuilder& windows, const RoadLook& look, engine::Random& random,
                  const KeepOut& keepOut);
void addSignGantry(ShapeBuilder& land, float z);
void addOverpass(ShapeBuilder& land, float z);
// Poles into `land`, lamp heads into `heads`, and, when the look lights them, a light per
// lamp under `root` and a pool of light on the road into `pools`.
void addStreetLamps(engine::SceneObject& root, ShapeBuilder& land, ShapeBuilder& heads, engine::Mesh& pools,
                    const RoadLook& look);

}  // namespace content::roadside
