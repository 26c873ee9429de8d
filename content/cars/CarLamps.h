#pragma once
// The standard lamp set, exhaust and blob shadow of a drivable car, sized from its body:
//
//   <car>
//     Headlight Left/Right          spot light, VX_Light (head), VX_LightEmission
//       Glass                       the glowing lamp glass
//       Headlight Beam              projector with BL_HeadlightProjector
//       Flare                       lens flare with BL_LensFlare
//     Brake Light Left/Right        red point light, VX_Light (brake), glass (red glow), flare
//     Reverse Light Left/Right      white point light, VX_Light (reverse), glass
//     Indicator Front/Rear Left/Right  amber point light, VX_Light (indicator), glass
//     Exhaust                       smoke particles, VX_Exhaust
//       Exhaust Flame               flame particles
//         Flame Light               the flame's glow
//     Blob Shadow                   blob shadow with BL_ShadowRotConst
//
// Call it while the car's template is being built, before the vehicle controller wakes: the
// controller lists the car's lamps when it is created.
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
}

namespace content::cars {

// The lower body box the lamps sit on, in the car root's space: centred on x = 0 and
// z = 0, +z forward, its bottom `bottom` above the root's origin (the ground).
struct CarBody {
    glm::vec3 size{1.7f, 0.7f, 4.0f};  // m: width, height, length
    float bottom = 0.25f;              // m
};

// What addCarLamps made; the pointers are the new objects (they live as long as the car).
struct CarLampSet {
    std::vector<engine::SceneObject*> headlights;     // left, right
    std::vector<engine::SceneObject*> brakeLights;    // left, right
    std::vector<engine::SceneObject*> reverseLights;  // left, right
    std::vector<engine::SceneObject*> indicators;     // front left, front right, rear left, rear right
    engine::SceneObject* exhaust = nullptr;
    engine::SceneObject* shadow = nullptr;
};

CarLampSet addCarLamps(engine::SceneObject& carRoot, const CarBody& body);

}  // namespace content::cars
