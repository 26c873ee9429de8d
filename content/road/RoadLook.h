#pragma once
// The colours and surfaces a road segment is built with in each lighting variant: dry or
// wet asphalt, green or snowy verges and trees, and whether lamps and windows glow.
#include "engine/core/Color.h"

namespace content {

struct RoadLook {
    engine::Color asphalt;
    float asphaltReflection;   // share of the sky the asphalt mirrors (wet: high)
    float asphaltSmoothness;   // the sun's highlight on it
    engine::Color shoulder;
    engine::Color verge;       // the strip of grass beside the rails
    engine::Color field;       // the ground out to the fog
    engine::Color treeCrown;
    engine::Color treeCrownTop;  // the crown's upper cone (snow lies on it in winter)
    engine::Color trunk;
    engine::Color buildingTint;  // multiplies the buildings' own colours
    engine::Color windows;       // lit at night: the windows' glow
    bool lampsLit;             // street lamps shine and paint light pools on the road
    bool windowsLit;
};

// `dayOrNight`: 0 day, 1 night, 2 rain, 3 snow (anything else: day).
const RoadLook& roadLook(int dayOrNight);

}  // namespace content
