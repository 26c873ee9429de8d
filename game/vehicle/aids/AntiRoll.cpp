// Anti-roll bars across each axle and anti-pitch bars along each side: a wheel that
// travels further than its partner pushes the partner's corner down and its own up.
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"
#include "game/vehicle/aids/AntiRollBar.h"
#include "game/vehicle/aids/WheelTravel.h"

namespace game {
namespace {

// The defaults describe a missing wheel as fully extended and off the ground.
struct BarEnd {
    engine::WheelCollider* wheel = nullptr;
    float travel = 1.0f;
    bool grounded = false;
};

BarEnd barEnd(const engine::Handle<VX_WheelCollider>& w) {
    BarEnd end;
    end.wheel = w ? w->wheelCollider() : nullptr;
    if (end.wheel) {
        end.travel = aids::WheelTravel(*end.wheel);
        end.grounded = end.wheel->isGrounded();
    }
    return end;
}

// The force acts at the wheel's position rather than the centre of mass, so it also rolls or
// pitches the body. A negative force pushes the corner down.
void push(engine::RigidBody& body, const engine::WheelCollider& wheel, float force) {
    if (force == 0.0f) return;
    const engine::Transform& t = wheel.transform();
    body.addForceAtPosition(t.up() * force, t.position());
}

void applyBar(engine::RigidBody& body, const BarEnd& a, const BarEnd& b, float stiffness) {
    // With travels 0.8 and 0.5, both wheels grounded and stiffness 1000, f is 300: a gets -300 and
    // b gets +300.
    const aids::BarForces f = aids::AntiRollForces(a.travel, a.grounded, b.travel, b.grounded, stiffness);
    push(body, *a.wheel, f.a);
    push(body, *b.wheel, f.b);
}

}  // namespace

void VX_CarControllerV3::AntiRollBars() {
    if (!rigid) return;
    const BarEnd fl = barEnd(FrontLeftWheelCollider), fr = barEnd(FrontRightWheelCollider);
    const BarEnd rl = barEnd(RearLeftWheelCollider), rr = barEnd(RearRightWheelCollider);
    // applyBar dereferences both wheels without a test, so one missing wheel turns off all four
    // bars.
    if (!fl.wheel || !fr.wheel || !rl.wheel || !rr.wheel) return;
    applyBar(*rigid, fl, fr, antiRollFrontHorizontal);
    applyBar(*rigid, rl, rr, antiRollRearHorizontal);
    // The side bars reuse the travels read above, so each wheel enters its two bars with the same
    // figure.
    applyBar(*rigid, fl, rl, antiRollVertical);
    applyBar(*rigid, fr, rr, antiRollVertical);
}

}  // namespace game
