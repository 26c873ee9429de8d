#pragma once
// The endless highway's segment templates and the road pool that recycles them.
//
// A segment is 100 m long along +z from its origin, with its centre line at x = 0:
//
//   |x| <= 10         asphalt (ground material "Asphalt", layer Road): four 3.75 m lanes
//                     centred at x = ±1.875 and ±5.625, dashed lines at ±3.75, a solid
//                     centre line, edge lines at ±7.5 and 2.5 m hard shoulders beyond
//   10 < |x| <= 12.5  shoulders (ground material "Shoulder", layer Road)
//   10.5..11.5        barrier trigger volumes with BL_BarrierCollisionProtector
//                     (Left at negative x, Right at positive x)
//   11.5..12.0        solid guard rails, 1.2 m high, so cars cannot leave the road
//
// Ground and rail colliders come in 50 m tiles (ray casts lose precision on very large
// boxes); each barrier volume is one trigger the length of the segment.
// Beside the road (content/road/Roadside.h): verges, fields, trees, buildings and street
// lamps on both templates; "Road_Segment_A" carries a sign gantry, "Road_Segment_B" an
// overpass. The look (dry, wet or snowy; lamps lit or not) follows the lighting variant.
namespace engine {
class Scene;
}
namespace game {
class BL_RoadPooling;
}

namespace content {

inline constexpr const char* kRoadSegmentA = "Road_Segment_A";
inline constexpr const char* kRoadSegmentB = "Road_Segment_B";
inline constexpr float kRoadSegmentLength = 100.0f;  // m
inline constexpr float kAsphaltHalfWidth = 10.0f;    // m
inline constexpr float kLaneWidth = 3.75f;          // m
inline constexpr float kLaneCentres[4] = {-1.5f * kLaneWidth, -0.5f * kLaneWidth, 0.5f * kLaneWidth, 1.5f * kLaneWidth};

// Registers the two segment templates in the look of a lighting variant (`dayOrNight`:
// 0 day, 1 night, 2 rain, 3 snow), replacing any registered before.
void registerRoad(int dayOrNight = 0);

// Adds an object "Road Pool" carrying a BL_RoadPooling that recycles copies of both
// segment templates, its chain starting at z = startZ. The templates are placed under
// the pool object and are deactivated once copied. The segments take the variant's look.
game::BL_RoadPooling& addRoadPool(engine::Scene& scene, float startZ = -100.0f, int dayOrNight = 0);

}  // namespace content
