/*
 * Checks a tyre friction curve and evaluates it piece by piece: rise, fall, then flat tail.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>
#include <initializer_list>

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::abs(slip);
    if (!std::isfinite(s)) return asymptoteValue * stiffness;
    float v;
    // The strict comparisons keep both divisors above zero, even when slips are zero or equal.
    // With the default curve, slip 0.2 gives t = 0.5 and a grip of 0.75.
    if (s < extremumSlip) {
        const float t = s / extremumSlip;
        v = extremumValue * t * (2.0f - t);
    } else if (s < asymptoteSlip) {
        const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        v = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    } else {
        // Slip exactly at the extremum lands here when the asymptote is not beyond it, and still
        // gets the peak.
        v = s <= extremumSlip ? extremumValue : asymptoteValue;
    }
    return v * stiffness;
}

bool WheelFrictionCurve::valid() const {
    for (float x : {extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness})
        if (!std::isfinite(x) || x < 0.0f) return false;
    return true;
}

}  // namespace engine
