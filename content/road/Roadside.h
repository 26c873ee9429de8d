#pragma once
// Everything beside and above the road of one segment: grass verges and fields out to the
// fog, trees, buildings, street lamps, and the segment's landmark (a sign gantry or an
// overpass). Static scenery is merged into a few meshes by material, so a segment costs a
// handful of draw calls whatever it holds.
//
// Across x from the centre line (both sides): rails end at 12 m, the shoulder at 12.5 m;
// lamp poles stand at 12.9 m, the verge runs to 24 m and the field to 450 m (past the
// fog's end in every variant, so the land never visibly stops). Nothing crosses the
// segment's ends at z = 0 and 100 m, so segments join in any order without seams.
#include <cstdint>

namespace engine {
class SceneObject;
}

namespace content {

struct RoadLook;

enum class Landmark {
    SignGantry,  // direction boards over both carriageways
    Overpass,    // a bridge crossing the highway on piers outside the rails
};

inline constexpr float kLandmarkZ[2] = {50.0f, 25.0f};  // m into the segment, by Landmark
// m: the overpass deck's underside and the sign boards' lower edge, well above the Top
// view's camera (8.5 m), so the camera passes under them instead of through them.
inline constexpr float kOverheadClearance = 10.4f;

void buildRoadside(engine::SceneObject& root, const RoadLook& look, Landmark landmark, std::uint64_t seed);

}  // namespace content
