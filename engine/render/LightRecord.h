#pragma once
// A light as the surface shaders read it (see lightAt in gl/Shaders.cpp), worked out on
// the CPU once per pass so that each pixel runs the same few operations for every kind
// of light, without branches:
//   position: xyz and w = 1 for a lamp; the direction towards the light and w = 0 for a
//             directional one
//   color:    rgb x intensity
//   spot:     the direction a spot light shines along (zero for other lights)
//   params:   x = 1 / range^2 (0: no fall-off), y and z: the cone's smoothstep from the
//             outer to the inner angle as dot(-toLight, spot) * y + z (0 and 1: no cone)
// A zero record adds no light.
#include <glm/glm.hpp>

namespace engine {

class Light;

struct LightRecord {
    glm::vec4 position{0.0f};
    glm::vec4 color{0.0f};
    glm::vec4 spot{0.0f};
    glm::vec4 params{0.0f};
};

LightRecord lightRecord(const Light& light);

// What the shaders' lightAt adds at point p with unit normal n: the same formula on the
// CPU, for tests and for anything that needs to know how lit a point is.
glm::vec3 lightArriving(const LightRecord& record, const glm::vec3& p, const glm::vec3& n);

}  // namespace engine
