#pragma once
// The figures of every traffic vehicle, in the order of the default mix.
#include <vector>

#include "content/traffic/TrafficFigures.h"

namespace content::traffic {

const std::vector<TrafficFigures>& trafficCatalogue();

}  // namespace content::traffic
