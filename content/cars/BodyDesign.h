#pragma once
// What one body style is made of, in the car root's space (metres; origin on the ground
// midway between the axles, +z forward, +x right): the painted lower body from bumper to
// bumper, the glasshouse on top of it, a few boxes of detail (grille, bumpers, mirrors,
// wing), where its lamps sit, and the wheels its arches are cut for. The body builder
// turns a design into the dentable mesh, the lamp places and the camera points.
#include <vector>

#include <glm/glm.hpp>

#include "content/cars/BodyMesh.h"
#include "content/cars/Loft.h"

namespace content::cars {

struct WheelLayout {
    float wheelbase = 2.5f;  // m, front to rear axle (the axles sit at ±wheelbase / 2)
    float track = 1.5f;      // m, left to right wheel centre
    float radius = 0.31f;    // m
};

struct Detail {
    Surface surface = Surface::Trim;
    glm::vec3 size{0.1f};
    glm::vec3 center{0.0f};
    bool mirrored = false;  // a pair: this one on the right (x > 0) and its mirror on the left
};

// A lamp of the right-hand pair (its mirror goes on the left): across and up the body's
// end; the builder finds where that end's surface is.
struct LampSpot {
    float x = 0.5f;          // m from the centre line, > 0
    float y = 0.7f;          // m above the ground
    glm::vec2 glass{0.3f, 0.1f};  // m, width and height of the lamp glass
};

struct LampSpots {
    LampSpot headlight{0.6f, 0.7f, {0.35f, 0.12f}};
    LampSpot frontIndicator{0.78f, 0.62f, {0.08f, 0.06f}};
    LampSpot brakeLight{0.6f, 0.85f, {0.3f, 0.1f}};
    LampSpot rearIndicator{0.75f, 0.75f, {0.08f, 0.06f}};
    LampSpot reverseLight{0.3f, 0.6f, {0.12f, 0.08f}};
    float exhaustX = 0.5f;  // m, the tailpipe's side offset
    float exhaustY = 0.3f;  // m above the ground
};

struct BodyDesign {
    const char* style = "";          // "Hatchback", "Sedan", ...
    WheelLayout wheels;
    float archClearance = 0.05f;     // m between the tyre and its arch
    std::vector<LoftKey> lowerBody;  // rear to front
    std::vector<LoftKey> glasshouse; // rear to front; its rear end may reach the body's tail
    std::vector<Detail> details;
    LampSpots lamps;
};

}  // namespace content::cars
