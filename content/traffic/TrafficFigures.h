#pragma once
// The figures that make one traffic vehicle: its size, mass, cruising speed, looks and
// engine note. The traffic builder turns them into a template's hierarchy.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace content::traffic {

// A box of the vehicle's model, in the root's space (metres), with the role of its colour.
struct ModelBox {
    enum class Paint { Body, Glass, Trim };
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    Paint paint = Paint::Body;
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
    float wheelRadius = 0.32f;        // m
    float wheelbase = 2.6f;           // m, front to rear axle
    float lampHeight = 0.7f;          // m above the road
    const char* engineClip = "";      // registered name of the looping engine sound
    std::vector<ModelBox> model;      // the boxes drawn for the body
};

}  // namespace content::traffic
