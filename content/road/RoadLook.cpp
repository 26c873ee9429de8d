#include "content/road/RoadLook.h"

namespace content {
namespace {

const RoadLook kLooks[4] = {
    // Day: dry grey asphalt, summer grass.
    {{0.18f, 0.18f, 0.20f, 1}, 0.0f, 0.3f, {0.42f, 0.38f, 0.30f, 1}, {0.36f, 0.52f, 0.24f, 1},
     {0.42f, 0.55f, 0.28f, 1}, {0.16f, 0.38f, 0.16f, 1}, {0.22f, 0.46f, 0.20f, 1}, {0.36f, 0.26f, 0.18f, 1},
     {1.0f, 1.0f, 1.0f, 1}, {0.22f, 0.28f, 0.36f, 1}, false, false},
    // Night: the same land in moonlight; lamps and windows glow.
    {{0.16f, 0.16f, 0.18f, 1}, 0.05f, 0.4f, {0.36f, 0.33f, 0.27f, 1}, {0.28f, 0.40f, 0.22f, 1},
     {0.24f, 0.34f, 0.20f, 1}, {0.12f, 0.28f, 0.14f, 1}, {0.16f, 0.34f, 0.17f, 1}, {0.30f, 0.22f, 0.16f, 1},
     {0.8f, 0.8f, 0.85f, 1}, {1.0f, 0.82f, 0.48f, 1}, true, true},
    // Rain: dark wet asphalt that mirrors the grey sky; soaked, darker greens.
    {{0.05f, 0.055f, 0.065f, 1}, 0.28f, 0.9f, {0.26f, 0.24f, 0.20f, 1}, {0.26f, 0.38f, 0.20f, 1},
     {0.30f, 0.40f, 0.24f, 1}, {0.12f, 0.28f, 0.14f, 1}, {0.16f, 0.33f, 0.17f, 1}, {0.24f, 0.18f, 0.13f, 1},
     {0.78f, 0.8f, 0.84f, 1}, {0.20f, 0.24f, 0.30f, 1}, false, false},
    // Snow: cleared asphalt, white verges and fields, snow on the crowns.
    {{0.20f, 0.205f, 0.22f, 1}, 0.08f, 0.5f, {0.62f, 0.63f, 0.66f, 1}, {0.90f, 0.92f, 0.95f, 1},
     {0.93f, 0.95f, 0.98f, 1}, {0.14f, 0.28f, 0.18f, 1}, {0.90f, 0.93f, 0.97f, 1}, {0.30f, 0.24f, 0.20f, 1},
     {0.92f, 0.93f, 0.96f, 1}, {0.22f, 0.28f, 0.36f, 1}, false, false},
};

}  // namespace

const RoadLook& roadLook(int dayOrNight) { return kLooks[dayOrNight >= 1 && dayOrNight < 4 ? dayOrNight : 0]; }

}  // namespace content
