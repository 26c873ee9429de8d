#pragma once
// One anti-roll (or anti-pitch) bar between wheels a and b: the difference of their
// suspension travels times the stiffness pushes a's corner down and b's up (N, along each
// wheel's up axis). A wheel off the ground gets no force but still loads its partner.
namespace game::aids {

struct BarForces {
    float a = 0.0f;  // N along wheel a's up axis
    float b = 0.0f;  // N along wheel b's up axis
};

inline BarForces AntiRollForces(float travelA, bool groundedA, float travelB, bool groundedB, float stiffness) {
    const float f = (travelA - travelB) * stiffness;
    return {groundedA ? -f : 0.0f, groundedB ? f : 0.0f};
}

}  // namespace game::aids
