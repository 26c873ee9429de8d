#pragma once
// The road patch a headlight paints: tint from the lamp and the scene's lighting, reach and
// spread from the lamp's range. Plain functions for BL_HeadlightProjector.
#include "engine/core/Color.h"

namespace game::beam {

// The lamp's colour times its intensity, a faint 0.05 of it by day and 0.25 otherwise
// (night, rain, snow, or no race scene at all). The lamp's alpha is kept: the beam is drawn
// additively (colour x alpha), so scaling alpha as well would square the share and leave a
// night beam at a few hundredths of the lamp, invisible on the road.
engine::Color beamColor(const engine::Color& lampColor, float intensity, bool daylight);

// A range of 50 m or less gives a short, wide patch (10 m, 40 degrees); 200 m or more a
// long, narrow one (40 m, 30 degrees); linear in between.
struct Reach {
    float farClip = 0.0f;      // m
    float fieldOfView = 0.0f;  // degrees
};
Reach beamReach(float lampRange);

}  // namespace game::beam
