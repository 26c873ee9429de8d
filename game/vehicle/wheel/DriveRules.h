#pragma once
// The per-wheel rules that turn the controller's drivetrain and aid state into torques:
// which wheels are driven and with what share, traction control, anti-lock braking and the
// service, hand and stability brakes. Plain functions so each rule can be checked alone;
// VX_WheelCollider applies them to its physics wheel.
#include <optional>

#include "game/vehicle/VX_CarControllerV3.h"

namespace game::wheel {

enum class WheelPlace { FrontLeft, FrontRight, RearLeft, RearRight, Other };

inline bool isFront(WheelPlace p) { return p == WheelPlace::FrontLeft || p == WheelPlace::FrontRight; }
inline bool isRear(WheelPlace p) { return p == WheelPlace::RearLeft || p == WheelPlace::RearRight; }

// This wheel's share of engineTorque (N m) under the drivetrain, or nothing when the
// drivetrain does not drive this wheel (its motor torque then keeps its last value).
// biasedRearPercent: percent of the torque sent to the rear axle with BIASED.
std::optional<float> driveShare(VX_CarControllerV3::WheelType drivetrain, WheelPlace place, float engineTorque,
                                float biasedRearPercent);

struct AidResult {
    float torque = 0.0f;  // N m after the aid
    bool acted = false;   // the aid changed something this call
};

// Traction control on a drive torque (N m). forwardSlip is the wheel's forward slip
// (negative while spinning up), rpm its spin. Below 100 rpm nothing happens.
AidResult tractionControl(float torque, float forwardSlip, float rpm, float strength, float engineTorque);

// Anti-lock braking on a brake torque (N m): the brake is released while the brake-weighted
// forward slip reaches the threshold.
AidResult antiLock(float brake, float forwardSlip, float threshold);

// Service brakes and handbrake for this wheel (N m), or nothing when this wheel gets no brake
// call this frame: while the handbrake is pulled only the two rear wheels brake, and every
// other wheel keeps the brake torque it had.
std::optional<float> serviceBrake(WheelPlace place, float brakeTorque, float brakePedal, float handbrake);

// Stability braking that replaces the service brake of this wheel (N m), or nothing.
// frontSlip and rearSlip are the axles' summed sideways slips (rad).
std::optional<float> stabilityBrake(WheelPlace place, float brakeTorque, float strength, bool underSteering,
                                    bool overSteering, float frontSlip, float rearSlip);

}  // namespace game::wheel
