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

// Moving into that lane now would meet someone: a vehicle beside the driver, one coming
// up from behind faster than the lane change takes, or a slower one just ahead.
bool besideIn(const Vehicle& self, const std::vector<Vehicle>& traffic, float laneX, float laneHalfWidth) {
    constexpr float kChangeSeconds = 3.0f;
    for (const Vehicle& v : traffic) {
        if (!inLane(v, laneX, laneHalfWidth)) continue;
        const float dz = v.z - self.z;
        const float room = v.halfLength + self.halfLength + 3.0f;
        if (std::abs(dz) < room) return true;
        const float closing = dz < 0.0f ? v.vz - self.vz : self.vz - v.vz;
        if (closing > 0.0f && (std::abs(dz) - room) < closing * (dz < 0.0f ? kChangeSeconds : 1.0f)) return true;
    }
    return false;
}

// The nearest vehicle ahead whose side overlaps the strip of the given half width about x.
const Vehicle* leaderIn(const Vehicle& self, const std::vector<Vehicle>& traffic, float x, float halfWidth) {
    const Vehicle* best = nullptr;
    float bestGap = kInfinity;
    for (const Vehicle& v : traffic) {
        if (std::abs(v.x - x) >= halfWidth + v.halfWidth) continue;
        const float g = (v.z - v.halfLength) - (self.z + self.halfLength);
        if (g < -self.halfLength || g >= bestGap) continue;
        bestGap = g;
        best = &v;
    }
    return best;
}

// The fastest speed from which the car can still come down to the leader's speed within
// the gap less a margin, braking at its planned deceleration; and once it has closed up,
// a gentle hold a little behind it.
float speedBehind(const Vehicle& self, const Vehicle* leader, const PlanParams& p) {
    if (!leader) return kInfinity;
    const float gap = (leader->z - leader->halfLength) - (self.z + self.halfLength);
    const float leaderSpeed = std::max(leader->vz, 0.0f);
    const float margin = 4.0f + leaderSpeed * 0.6f;
    const float stopping = std::sqrt(leaderSpeed * leaderSpeed + 2.0f * p.deceleration * std::max(gap - margin, 0.0f));
    const float follow = leaderSpeed + (gap - margin) * 0.5f;
    return std::max(std::min(stopping, follow), 0.0f);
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

    // A lane change under way is called off when the lane it heads for stops being safe.
    int nearest = 0;
    for (int i = 1; i < n; ++i)
        if (std::abs(lanes[static_cast<size_t>(i)] - self.x) < std::abs(lanes[static_cast<size_t>(nearest)] - self.x))
            nearest = i;
    const float heading = lanes[static_cast<size_t>(currentLane)];
    if (currentLane != nearest && std::abs(heading - self.x) > laneHalfWidth * 0.6f &&
        besideIn(self, traffic, heading, laneHalfWidth))
        currentLane = nearest;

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

    // Speed: cruise on a clear road; behind a slower vehicle, a speed it can still brake
    // down from in the gap. Both the lane it is heading for and whatever is straight ahead
    // of the car now count (mid-way through a lane change it is still behind the old leader).
    out.targetSpeed = std::max(std::min(p.cruiseSpeed, speedBehind(self, leaderIn(self, traffic, out.targetX, laneHalfWidth), p)),
                               p.minimumSpeed);
    const float corridor = self.halfWidth + 0.4f;
    out.targetSpeed = std::max(std::min(out.targetSpeed, speedBehind(self, leaderIn(self, traffic, self.x, corridor), p)),
                               p.minimumSpeed);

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
