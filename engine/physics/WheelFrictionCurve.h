#pragma once
// A tyre's friction against slip: the grip coefficient (force = value x load) rises from
// (0, 0) to (extremumSlip, extremumValue) with a flat tangent there, eases to
// (asymptoteSlip, asymptoteValue) and stays flat beyond. Stiffness multiplies every value;
// surfaces change it at run time.
//
// Rise: value = extremumValue * t * (2 - t), t = slip / extremumSlip (a parabola: linear at
// first, flat at the peak). Fall: a smoothstep from the extremum to the asymptote.
namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // The grip coefficient at this slip (its sign is ignored), stiffness included.
    float evaluate(float slip) const;
    // Every number finite, slips and values >= 0.
    bool valid() const;

    friend bool operator==(const WheelFrictionCurve&, const WheelFrictionCurve&) = default;
};

}  // namespace engine
