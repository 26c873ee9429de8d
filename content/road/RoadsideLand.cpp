/*
 * Builds one segment's land: ground strips, trees and buildings, each mirrored to both sides by a
 * sign s of -1, then 1. The ground depends on the look alone, while trees and buildings draw their
 * places and sizes from the caller's random generator. buildRoadside passes the same generator to
 * addTrees and then addBuildings, so adding or removing a draw in the trees also moves the
 * buildings.
 */
#include <algorithm>

#include "content/road/RoadsideParts.h"

namespace content::roadside {
namespace {

constexpr float kSegment = 100.0f;     // m
constexpr float kShoulderEdge = 12.5f; // m
constexpr float kVergeEdge = 24.0f;    // m
constexpr float kFieldEdge = 450.0f;   // m, beyond every variant's fog end

engine::Color scaled(const engine::Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
engine::Color tinted(const engine::Color& a, const engine::Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a}; }

// A low-poly tree: a trunk and two stacked six-sided cones.
void tree(ShapeBuilder& land, const RoadLook& look, const glm::vec3& at, float height, float shade) {
    // The crown starts at 80% of the trunk, so no gap shows, and its two cones overlap and end
    // exactly at `height`. For 10 m: trunk 3 m, lower cone from 2.4 to 7.34 m, upper cone from
    // 5.44 to 10 m.
    const float trunk = height * 0.3f;
    land.box(at + glm::vec3(0.0f, trunk * 0.5f, 0.0f), {0.35f, trunk, 0.35f}, look.trunk);
    const float crown = height - trunk * 0.8f;
    const float r = height * 0.28f;
    land.cone(at + glm::vec3(0.0f, trunk * 0.8f, 0.0f), r, crown * 0.65f, 6, scaled(look.treeCrown, shade));
    land.cone(at + glm::vec3(0.0f, trunk * 0.8f + crown * 0.4f, 0.0f), r * 0.72f, crown * 0.6f, 6,
              scaled(look.treeCrownTop, shade));
}

}  // namespace

void addGround(ShapeBuilder& ground, const RoadLook& look) {
    for (float s : {-1.0f, 1.0f}) {
        // Each strip runs from the inner edge outwards: x0 < x1 either side.
        const auto strip = [&](float inner, float outer, float y, const engine::Color& c) {
            // For s = -1 the verge's 12.5 and 24 become -12.5 and -24, which min and max put back
            // in ascending order.
            ground.ground(std::min(s * inner, s * outer), std::max(s * inner, s * outer), 0.0f, kSegment, y, c);
        };
        strip(kShoulderEdge, kVergeEdge, -0.03f, look.verge);
        strip(kVergeEdge, kFieldEdge, -0.05f, look.field);
    }
}

void addTrees(ShapeBuilder& land, const RoadLook& look, engine::Random& random, const KeepOut& keepOut) {
    for (float s : {-1.0f, 1.0f}) {
        // A loose row along the verge, then scattered groves further out.
        for (float z = 4.0f; z < kSegment - 4.0f; z += random.range(7.0f, 13.0f)) {
            // A default KeepOut (0 to 0) blocks nothing here, as z - 3 is at least 1. The overpass
            // band of 17 to 33 m drops trees with z between 14 and 36.
            if (keepOut.covers(z - 3.0f, z + 3.0f)) continue;
            const float x = s * random.range(16.5f, 22.0f);
            tree(land, look, {x, -0.03f, z}, random.range(6.0f, 9.5f), random.range(0.85f, 1.1f));
        }
        // Nine tries a side, not nine trees: one that lands in the band is dropped, not drawn
        // again. The 4 m margin at the segment's ends exceeds the widest crown radius, 12 * 0.28 =
        // 3.36 m, so no crown crosses a seam.
        for (int i = 0; i < 9; ++i) {
            const float z = random.range(4.0f, kSegment - 4.0f);
            if (keepOut.covers(z - 3.0f, z + 3.0f)) continue;
            const float x = s * random.range(28.0f, 55.0f);
            tree(land, look, {x, -0.05f, z}, random.range(7.0f, 12.0f), random.range(0.8f, 1.05f));
        }
    }
}

void addBuildings(ShapeBuilder& land, ShapeBuilder& windows, const RoadLook& look, engine::Random& random,
                  const KeepOut& keepOut) {
    static const engine::Color kWalls[] = {
        {0.72f, 0.70f, 0.66f, 1}, {0.62f, 0.56f, 0.50f, 1}, {0.55f, 0.60f, 0.66f, 1}, {0.78f, 0.74f, 0.62f, 1}};
    const engine::Color roof = tinted({0.30f, 0.30f, 0.32f, 1}, look.buildingTint);
    for (float s : {-1.0f, 1.0f}) {
        // Gives two or three sites a side before the keep-out test. The step of at least 34 m
        // exceeds the greatest depth of 20 m, so neighbours cannot overlap.
        for (float z = random.range(8.0f, 20.0f); z < kSegment - 12.0f; z += random.range(34.0f, 50.0f)) {
            const float depth = random.range(12.0f, 20.0f);  // along z
            // Cut off 2 m before the segment's end: z = 85 with depth 20 ends at 98, not 105. As z
            // stays below 88, at least 10 m of depth remains.
            const float z0 = z, z1 = std::min(z + depth, kSegment - 2.0f);
            if (keepOut.covers(z0 - 2.0f, z1 + 2.0f)) continue;
            const float width = random.range(14.0f, 28.0f);  // along x
            const float inner = random.range(70.0f, 150.0f);
            const int floors = random.rangeInclusive(2, 9);
            const float height = 3.4f * static_cast<float>(floors) + 1.0f;
            const float cx = s * (inner + width * 0.5f);
            // The index must stay within 0 to 3, so the bound has to change along with the number
            // of wall colours.
            const engine::Color wall = tinted(kWalls[random.range(0, 4)], look.buildingTint);
            // Lowered by 0.05 so that the base meets the field strip's height.
            land.box({cx, height * 0.5f - 0.05f, (z0 + z1) * 0.5f}, {width, height, z1 - z0}, wall);
            land.box({cx, height + 0.3f, (z0 + z1) * 0.5f}, {width * 0.9f, 0.6f, (z1 - z0) * 0.9f}, roof);
            // One band of windows per floor on the faces the driver sees: the one towards the
            // road and the one towards oncoming view (-z).
            const float roadFace = s * inner - s * 0.05f;
            for (int f = 0; f < floors; ++f) {
                const float y0 = 1.3f + 3.4f * static_cast<float>(f), y1 = y0 + 1.4f;
                // Set 5 cm in front of the wall so the two surfaces do not fight for the same
                // depth. White vertices leave the colour to the window material.
                windows.quad({roadFace, y0, z0 + 1.0f}, {roadFace, y0, z1 - 1.0f}, {roadFace, y1, z1 - 1.0f},
                             {roadFace, y1, z0 + 1.0f}, {-s, 0.0f, 0.0f}, {1, 1, 1, 1});
                const float fx0 = s * (inner + 1.0f), fx1 = s * (inner + width - 1.0f);
                windows.quad({fx0, y0, z0 - 0.05f}, {fx1, y0, z0 - 0.05f}, {fx1, y1, z0 - 0.05f},
                             {fx0, y1, z0 - 0.05f}, {0.0f, 0.0f, -1.0f}, {1, 1, 1, 1});
            }
        }
    }
}

}  // namespace content::roadside
