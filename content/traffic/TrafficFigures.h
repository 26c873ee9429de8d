#pragma once
// The figures that make one traffic vehicle: its size, mass, cruising speed, looks and
// engine note. The traffic builder turns them into a template's hierarchy.
#include <vector>

#include <glm/glm.hpp>

#include "content/cars/BodyDesign.h"
#include "engine/core/Color.h"

namespace content::traffic {

// One lofted part of the vehicle's shell (lower body, glasshouse, cargo box, window band,
// roof), in the root's space (metres, +z forward, the ground at y = 0).
struct ShellPart {
    std::vector<cars::LoftKey> keys;  // rear to front
    bool wheelArches = false;         // the wheels' arches are cut into its bottom
    cars::Surface frontCap = cars::Surface::Paint;
    cars::Surface rearCap = cars::Surface::Paint;
};

struct TrafficFigures {
    const char* name = "";            // the template name, also the root object's name
    glm::vec3 size{1.8f, 1.45f, 4.4f};  // m, overall width, height and length
    // m from the road to the body collider's bottom: clear of the road (a contact would count
    // as a crash) yet below the player cars' centres of mass, where their near-miss and
    // high-beam rays start.
    float groundClearance = 0.08f;
    float mass = 1300.0f;             // kg
    float cruisingSpeed = 22.0f;      // m/s, the authored maximumSpeed
    engine::Color bodyColor{0.8f, 0.8f, 0.8f, 1.0f};
    engine::Color trimColor{0.15f, 0.15f, 0.16f, 1.0f};  // bumpers, grilles; a lorry's box
    float wheelRadius = 0.32f;        // m
    float wheelbase = 2.6f;           // m, front to rear axle
    float lampHeight = 0.7f;          // m above the road
    const char* engineClip = "";      // registered name of the looping engine sound
    // The shell, lower body first: the lamps sit on its ends.
    std::vector<ShellPart> shell;
    std::vector<cars::Detail> details;  // boxes: bumpers, grilles, mirrors
};

}  // namespace content::traffic
