#pragma once
// Scenes for looking at and measuring the renderer:
// - the showcase: a lit, fogged road stretch with a few boxes, exhaust smoke, a camera,
//   a sun and two point lights;
// - a race-sized scene: 20 road segments, 41 cars of about 2,000 triangles each made
//   of boxes (the traffic moves), 8 lights and 2 particle systems, with a camera
//   following the first car.
#include "engine/core/Scene.h"

namespace content::showcase {

struct SceneSummary {
    int renderers = 0;
    int triangles = 0;  // in all meshes, drawn or not
    int lights = 0;
    int particleSystems = 0;
};

SceneSummary buildShowcase(engine::Scene& scene);
SceneSummary buildRaceSizedScene(engine::Scene& scene);

}  // namespace content::showcase
