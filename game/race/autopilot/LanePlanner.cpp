#include "game/race/autopilot/LanePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::autopilot {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How far ahead and how finely the driver imagines each manoeuvre.
constexpr float kHorizon = 3.2f;  // s
constexpr float kStep = 0.2f;     // s
// Air kept around the car in the imagined futures.
constexpr float kSideAir = 0.25f;  // m
constexpr float kEndAir = 1.5f;    // m
// Sideways speed of a lane change, as the car manages it at speed.
constexpr float kSideSpeed = 1.6f;  // m/s

// Accelerations tried for each lane: flat out, hold, lift, brake, brake hard.
constexpr float kAccelerations[] = {3.0f, 0.0f, -2.5f, -5.0f, -8.0f};

bool inLane(const Vehicle& v, float laneX, float laneHalfWidth) {
    return std::abs(v.x - laneX) < laneHalfWidth + v.halfWidth * 0.5f;
}

// How an imagined manoeuvre turns out: when it first comes too close to traffic (infinite
// when never), how close it comes at worst (negative: overlapping), and its end speed.
struct Outcome {
    float contact = kInfinity;
    float closest = kInfinity;
    float endSpeed = 0.0f;
};

// The driver steers towards targetX at a steady acceleration; traffic holds its speed.
Outcome imagine(const Vehicle& self, const std::vector<Vehicle>& traffic, float targetX, float acceleration,
                const PlanParams& p) {
    Outcome out;
    float x = self.x, z = self.z, v = std::max(self.vz, 0.0f);
    const float top = std::max(p.cruiseSpeed, v);
    for (float t = kStep; t <= kHorizon + 1e-4f; t += kStep) {
        v = std::clamp(v + acceleration * kStep, 0.0f, top);
        z += v * kStep;
        x += std::clamp(targetX - x, -kSideSpeed * kStep, kSideSpeed * kStep);
        for (const Vehicle& o : traffic) {
            const float side = std::abs(o.x - x) - (o.halfWidth + self.halfWidth + kSideAir);
            const float along = std::abs(o.z + o.vz * t - z) - (o.halfLength + self.halfLength + kEndAir);
            const float separation = std::max(side, along);
            // Later moments weigh less: the traffic will not hold its speed for ever.
            out.closest = std::min(out.closest, separation + t);
            if (separation < 0.0f && std::isinf(out.contact)) out.contact = t;
        }
    }
    out.endSpeed = v;
    return out;
}

// The free road (m) between the driver's nose and the nearest vehicle ahead in a lane;
// infinite for a clear lane.
float gapAhead(const Vehicle& self, const std::vector<Vehicle>& traffic, float laneX, float laneHalfWidth) {
    float best = kInfinity;
    for (const Vehicle& v : traffic) {
        if (!inLane(v, laneX, laneHalfWidth)) continue;
        const float g = (v.z - v.halfLength) - (self.z + self.halfLength);
        if (g >= -self.halfLength) best = std::min(best, g);  // vehicles behind do not count
    }
    return best;
}

}  // namespace

Plan plan(const Vehicle& self, const std::vector<Vehicle>& traffic, const std::vector<float>& lanes, int currentLane,
          const PlanParams& p) {
    Plan out;
    out.targetX = self.x;
    out.targetSpeed = p.cruiseSpeed;
    if (lanes.empty()) return out;
    const int n = static_cast<int>(lanes.size());
    const float laneHalfWidth = n > 1 ? std::abs(lanes[1] - lanes[0]) * 0.5f : 2.5f;
    // Choices are made from where the car is: the lane it is in, or the one it is moving
    // into once it is past half-way there.
    int nearest = 0;
    for (int i = 1; i < n; ++i)
        if (std::abs(lanes[static_cast<size_t>(i)] - self.x) < std::abs(lanes[static_cast<size_t>(nearest)] - self.x))
            nearest = i;
    currentLane = std::abs(std::clamp(currentLane, 0, n - 1) - nearest) <= 1 ? std::clamp(currentLane, 0, n - 1) : nearest;
    const int base = nearest;

    // Every lane within one of the held lane, at every acceleration, imagined a few seconds
    // ahead: the best is the one that stays clear longest, then the fastest, then the one
    // that changes nothing (steadiness), with a little time headway demanded on top.
    float bestScore = -kInfinity;
    for (int lane = std::max(0, base - 1); lane <= std::min(n - 1, base + 1); ++lane) {
        const float x = lanes[static_cast<size_t>(lane)];
        const float gap = gapAhead(self, traffic, x, laneHalfWidth);
        for (float a : kAccelerations) {
            const Outcome o = imagine(self, traffic, x, a, p);
            // Clear futures first; among doomed ones, the latest and least deep contact.
            float score = std::isinf(o.contact) ? 1000.0f : o.contact * 100.0f + std::min(o.closest, 0.0f) * 20.0f;
            score += std::min(o.endSpeed, p.cruiseSpeed) * 2.0f;
            if (o.endSpeed < p.minimumSpeed) score -= (p.minimumSpeed - o.endSpeed) * 6.0f;
            if (lane != currentLane) score -= 6.0f;
            // Free road ahead in the lane, in seconds at the end speed (up to the headway wanted).
            score += std::min(gap / std::max(o.endSpeed, 5.0f), p.headway * 2.0f) * 4.0f;
            if (score > bestScore) {
                bestScore = score;
                out.lane = lane;
                out.targetX = x;
                out.targetSpeed = a > 0.0f ? p.cruiseSpeed : std::max(self.vz + a * 0.8f, 0.0f);
                if (a == 0.0f) out.targetSpeed = std::max(self.vz, p.minimumSpeed);
            }
        }
    }
    out.targetSpeed = std::min(out.targetSpeed, p.cruiseSpeed);

    // Near misses: while passing a vehicle in a neighbouring lane, sit close to its side,
    // when the imagined path there stays as clear as the lane's centre.
    if (p.hunting > 0.0f) {
        const float air = 2.0f - 1.4f * std::clamp(p.hunting, 0.0f, 1.0f);
        float shift = 0.0f;
        for (const Vehicle& v : traffic) {
            const float dz = v.z - self.z;
            if (dz < -v.halfLength || dz > v.halfLength + 18.0f) continue;
            const float dx = v.x - out.targetX;
            if (std::abs(dx) < laneHalfWidth || std::abs(dx) > laneHalfWidth * 3.0f) continue;  // not a neighbour
            const float wanted = (std::abs(dx) - (v.halfWidth + self.halfWidth + air)) * (dx > 0 ? 1.0f : -1.0f);
            if (std::abs(wanted) > std::abs(shift)) shift = wanted;
        }
        shift = std::clamp(shift, -laneHalfWidth + self.halfWidth * 0.5f, laneHalfWidth - self.halfWidth * 0.5f);
        // Only from a settled position in the lane, and only when the close path stays clear.
        const bool settled = std::abs(self.x - out.targetX) < 0.5f;
        if (shift != 0.0f && settled) {
            const float a = out.targetSpeed >= self.vz ? 0.0f : -2.5f;
            if (std::isinf(imagine(self, traffic, out.targetX + shift, a, p).contact)) out.targetX += shift;
        }
    }
    return out;
}

}  // namespace game::autopilot
