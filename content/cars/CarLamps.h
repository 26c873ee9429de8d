#pragma once
// The standard lamp set, exhaust and blob shadow of a drivable car, placed where its body
// has them:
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

// A lamp of the right-hand pair, in the car root's space (+z forward, +x right); its twin
// on the left mirrors it.
struct LampPlace {
    glm::vec3 at{0.6f, 0.7f, 2.0f};      // m, the glass's centre on the body's surface
    glm::vec3 glass{0.3f, 0.1f, 0.04f};  // m, size of the glass box
};

struct LampLayout {
    LampPlace headlight;
    LampPlace brakeLight{{0.6f, 0.8f, -2.0f}, {0.3f, 0.1f, 0.04f}};
    LampPlace reverseLight{{0.3f, 0.6f, -2.0f}, {0.12f, 0.08f, 0.04f}};
    LampPlace frontIndicator{{0.8f, 0.65f, 2.0f}, {0.08f, 0.06f, 0.04f}};
    LampPlace rearIndicator{{0.8f, 0.75f, -2.0f}, {0.08f, 0.06f, 0.04f}};
    glm::vec3 exhaust{0.5f, 0.3f, -2.05f};  // m, the tailpipe's end (right-hand side or centre)
    glm::vec2 shadow{2.0f, 4.4f};           // m, width and length of the blob shadow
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

CarLampSet addCarLamps(engine::SceneObject& carRoot, const LampLayout& layout);

}  // namespace content::cars
