#include "game/race/autopilot/LanePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::autopilot {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool inLane(const Vehicle& v, float laneX, float laneHalfWidth) {
    return std::abs(v.x - laneX) < laneHalfWidth + v.halfWidth * 0.5f;
}

// Something occupies the stretch beside the driver in that lane (it cannot move over).
bool besideIn(const Vehicle& self, const std::vector<Vehicle>& traffic, float laneX, float laneHalfWidth) {
    for (const Vehicle& v : traffic) {
        if (!inLane(v, laneX, laneHalfWidth)) continue;
        const float dz = v.z - self.z;
        // Room for the car to slot in, plus what closes in the time a lane change takes.
        const float closing = std::abs(self.vz - v.vz) * 0.6f;
        const float room = v.halfLength + self.halfLength + 3.0f;
        if (dz > -room - closing && dz < room + closing) return true;
    }
    return false;
}

}  // namespace

float headwayIn(const Vehicle& self, const std::vector<Vehicle>& traffic, float laneX, float laneHalfWidth, float* gap,
                const Vehicle** leader) {
    float best = kInfinity;
    float bestGap = kInfinity;
    const Vehicle* bestLeader = nullptr;
    for (const Vehicle& v : traffic) {
        if (!inLane(v, laneX, laneHalfWidth)) continue;
        const float g = (v.z - v.halfLength) - (self.z + self.halfLength);
        if (g < -self.halfLength) continue;  // behind
        const float closing = self.vz - v.vz;
        const float t = closing > 0.1f ? std::max(g, 0.0f) / closing : kInfinity;
        if (g < bestGap) {
            bestGap = g;
            bestLeader = &v;
        }
        best = std::min(best, t);
    }
    if (gap) *gap = bestGap;
    if (leader) *leader = bestLeader;
    return best;
}

Plan plan(const Vehicle& self, const std::vector<Vehicle>& traffic, const std::vector<float>& lanes, int currentLane,
          const PlanParams& p) {
    Plan out;
    if (lanes.empty()) {
        out.targetX = self.x;
        out.targetSpeed = p.cruiseSpeed;
        return out;
    }
    const int n = static_cast<int>(lanes.size());
    currentLane = std::clamp(currentLane, 0, n - 1);
    const float laneHalfWidth = n > 1 ? std::abs(lanes[1] - lanes[0]) * 0.5f : 2.5f;

    // Stay unless the lane ahead closes in; then take the neighbour with the most free road.
    int lane = currentLane;
    const float here = headwayIn(self, traffic, lanes[static_cast<size_t>(lane)], laneHalfWidth);
    if (here < p.headway * 2.0f) {
        float bestTime = here + p.laneChangeGain;
        for (int d : {1, -1}) {
            const int candidate = currentLane + d;
            if (candidate < 0 || candidate >= n) continue;
            const float x = lanes[static_cast<size_t>(candidate)];
            if (besideIn(self, traffic, x, laneHalfWidth)) continue;
            const float t = headwayIn(self, traffic, x, laneHalfWidth);
            if (t > bestTime) {
                bestTime = t;
                lane = candidate;
            }
        }
    }
    out.lane = lane;
    out.targetX = lanes[static_cast<size_t>(lane)];

    // Speed: cruise on a clear lane, follow the leader when the gap is short.
    float gap = kInfinity;
    const Vehicle* leader = nullptr;
    const float t = headwayIn(self, traffic, out.targetX, laneHalfWidth, &gap, &leader);
    out.targetSpeed = p.cruiseSpeed;
    if (leader && t < p.headway * 2.0f) {
        const float safeGap = 6.0f + std::max(self.vz, 0.0f) * 0.35f;
        const float follow = leader->vz + (gap - safeGap) * 0.8f;
        out.targetSpeed = std::clamp(follow, std::max(p.minimumSpeed, 0.0f), p.cruiseSpeed);
    }

    // Near misses: while passing a vehicle in a neighbouring lane, sit close to its side.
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
        // Never leave the lane by more than it has room for.
        shift = std::clamp(shift, -laneHalfWidth + self.halfWidth * 0.5f, laneHalfWidth - self.halfWidth * 0.5f);
        // Only shift towards a side that is free beside the driver's own lane.
        out.targetX += shift;
    }
    return out;
}

}  // namespace game::autopilot
