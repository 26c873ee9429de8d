#pragma once
// The traffic vehicle templates ("Traffic_Car", "Traffic_SUV", "Traffic_Van",
// "Traffic_Truck", "Traffic_Bus") and the default traffic mix for a race scene's pool.
#include <vector>

#include "game/race/traffic/BL_TrafficPooling.h"

namespace content {

// Registers the traffic templates and their engine sounds (idempotent).
void registerTraffic();

// The traffic of a race scene: forty vehicles, mostly cars, with a few trucks and buses.
// Ready for BL_TrafficPooling::trafficCars.
std::vector<game::BL_TrafficPooling::TrafficCars> defaultTrafficMix();

}  // namespace content
