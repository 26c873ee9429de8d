#include "game/race/autopilot/LanePlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "game/race/autopilot/TrafficForecast.h"

namespace game::autopilot {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The driver's own future is imagined twice as finely as the traffic's, so that no
// vehicle slips through between two moments even at a high closing speed.
constexpr float kSubStep = kForecastStep * 0.5f;
constexpr int kSubSteps = kForecastSteps * 2;
// Air kept around the car in the imagined futures.
constexpr float kSideAir = 0.3f;  // m
constexpr float kEndAir = 1.0f;   // m
// What is wanted at the end of the imagined future: room to stop behind the vehicle ahead
// after a moment's reaction, and this long before a faster vehicle behind arrives.
constexpr float kReaction = 0.4f;      // s
constexpr float kStopMargin = 3.0f;    // m
constexpr float kFollowerTime = 2.5f;  // s

// Accelerations tried for each lane, as shares of what it counts on: flat out, hold,
// lift, brake, brake hard.
constexpr float kAccelerationShares[] = {1.0f, 0.0f, -0.25f, -0.6f, -1.0f};

// Sideways speed the car manages at a forward speed (m/s): little when crawling. It
// reaches the wanted sideways speed at about this rate (1/s), slowing as it nears the
// target.
float sideSpeed(float v) { return std::min(2.3f, 0.28f * v + 0.1f); }
constexpr float kSideResponse = 4.0f;
constexpr float kSideApproach = 2.5f;

// How an imagined manoeuvre turns out.
struct Outcome {
    float contact = kInfinity;  // s until the car first comes too close to a vehicle
    float severity = 0.0f;      // m/s closing speed at that moment
    float brush = kInfinity;    // s until it enters road a signalling vehicle is heading for
    float closest = kInfinity;  // m, the least air to any vehicle on the way
    float endSpeed = 0.0f;
    float endX = 0.0f;
    float endZ = 0.0f;
};

float at(const std::array<float, kForecastSteps + 1>& values, int sub) {
    const size_t k = static_cast<size_t>(sub / 2);
    if (sub % 2 == 0) return values[k];
    return (values[k] + values[std::min(k + 1, static_cast<size_t>(kForecastSteps))]) * 0.5f;
}

// Air beyond this counts the same in the ranking: a future is not better for passing 5 m
// rather than 3 m from everything.
constexpr float kAirCounted = 3.0f;  // m

// Where a vehicle's envelope stands at one of the driver's imagined moments.
struct Moment {
    float rear, front;  // m along the road: its rear when it brakes, its front when it pulls away
    float xMin, xMax;   // m, the road its body covers
    float vSlow, vFast;
};

// The traffic's envelopes at every imagined moment, worked out once per plan: the same
// traffic is met by every lane and acceleration tried, some twenty futures.
struct Traffic {
    size_t count = 0;
    std::vector<Moment> moments;           // [sub-step - 1][vehicle]
    std::vector<float> reachMin, reachMax;  // m, all the road a vehicle may cover sideways
    std::vector<float> rearmost, foremost;  // m, the least rear and the greatest front over the horizon
    std::vector<float> leftmost, rightmost;  // m, the least xMin and the greatest xMax over the horizon
    mutable std::vector<size_t> near;        // room for the vehicles one imagined future may meet

    explicit Traffic(const std::vector<const Track*>& tracks) : count(tracks.size()) {
        moments.resize(count * kSubSteps);
        reachMin.reserve(count);
        reachMax.reserve(count);
        for (const Track* o : tracks) {
            reachMin.push_back(o->reachMin);
            reachMax.push_back(o->reachMax);
        }
        rearmost.assign(count, kInfinity);
        foremost.assign(count, -kInfinity);
        leftmost.assign(count, kInfinity);
        rightmost.assign(count, -kInfinity);
        for (int s = 1; s <= kSubSteps; ++s)
            for (size_t i = 0; i < count; ++i) {
                const Track* o = tracks[i];
                moments[static_cast<size_t>(s - 1) * count + i] = {at(o->zSlow, s) - o->halfLength,
                                                                   at(o->zFast, s) + o->halfLength,
                                                                   at(o->xMin, s),
                                                                   at(o->xMax, s),
                                                                   at(o->vSlow, s),
                                                                   at(o->vFast, s)};
                rearmost[i] = std::min(rearmost[i], at(o->zSlow, s) - o->halfLength);
                foremost[i] = std::max(foremost[i], at(o->zFast, s) + o->halfLength);
                leftmost[i] = std::min(leftmost[i], at(o->xMin, s));
                rightmost[i] = std::max(rightmost[i], at(o->xMax, s));
            }
    }
    const Moment* atStep(int sub) const { return moments.data() + static_cast<size_t>(sub - 1) * count; }
};

// The driver steers towards targetX at a steady acceleration.
Outcome imagine(const Vehicle& self, const Traffic& traffic, float targetX, float acceleration, float topSpeed,
                const PlanParams& p) {
    Outcome out;
    // The car's own future first: where it is and how fast at each moment.
    std::array<float, kSubSteps + 1> xs{}, zs{}, vs{};
    float x = self.x, z = self.z, v = std::max(self.vz, 0.0f), vx = self.vx;
    const float top = std::max(topSpeed, v);
    const float floor = std::min(p.crawlSpeed, v);
    float xLow = x, xHigh = x;
    for (int s = 1; s <= kSubSteps; ++s) {
        const float nv = std::clamp(v + acceleration * kSubStep, floor, top);
        z += (v + nv) * 0.5f * kSubStep;
        v = nv;
        const float side = sideSpeed(v);
        const float wantedVx = std::clamp((targetX - x) * kSideApproach, -side, side);
        vx += (wantedVx - vx) * std::min(kSideResponse * kSubStep, 1.0f);
        x += vx * kSubStep;
        xs[static_cast<size_t>(s)] = x;
        zs[static_cast<size_t>(s)] = z;
        vs[static_cast<size_t>(s)] = v;
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
    }
    out.endSpeed = v;
    out.endX = x;
    out.endZ = z;

    // Vehicles that stay beyond the counted air along the road (the car only moves forward)
    // or sideways, and never reach into the road the car covers, are never near it.
    const float hw = self.halfWidth;
    std::vector<size_t>& near = traffic.near;
    near.clear();
    for (size_t i = 0; i < traffic.count; ++i) {
        const bool farAlong = traffic.rearmost[i] - (z + self.halfLength) >= kAirCounted ||
                              (self.z - self.halfLength) - traffic.foremost[i] >= kAirCounted;
        const bool farSideways = (traffic.leftmost[i] - (xHigh + hw) >= kAirCounted ||
                                  (xLow - hw) - traffic.rightmost[i] >= kAirCounted) &&
                                 !(xLow - hw - kSideAir < traffic.reachMax[i] && traffic.reachMin[i] < xHigh + hw + kSideAir);
        if (!farAlong && !farSideways) near.push_back(i);
    }
    if (near.empty()) return out;

    for (int s = 1; s <= kSubSteps; ++s) {
        const float t = static_cast<float>(s) * kSubStep;
        x = xs[static_cast<size_t>(s)];
        z = zs[static_cast<size_t>(s)];
        v = vs[static_cast<size_t>(s)];
        const float left = x - hw - kSideAir, right = x + hw + kSideAir;
        const Moment* moment = traffic.atStep(s);
        for (size_t i : near) {
            const Moment& o = moment[i];
            const float along = std::max(o.rear - (z + self.halfLength), (z - self.halfLength) - o.front);
            // Far along the road it is neither touched nor brushed, and its air counts in full.
            if (along >= kAirCounted) continue;
            const float sideways = std::max(o.xMin - (x + hw), (x - hw) - o.xMax);
            out.closest = std::min(out.closest, std::max(along, sideways));
            if (along >= kEndAir) continue;
            if (left < o.xMax && o.xMin < right) {
                if (std::isinf(out.contact)) {
                    out.contact = t;
                    const bool behindIt = z < (o.rear + o.front) * 0.5f;
                    out.severity = std::max(behindIt ? v - o.vSlow : o.vFast - v, 0.0f);
                }
            } else if (left < traffic.reachMax[i] && traffic.reachMin[i] < right && std::isinf(out.brush)) {
                out.brush = t;
            }
        }
        // A doomed future is ranked by its first contact alone: the rest is not looked at.
        if (!std::isinf(out.contact)) break;
    }
    return out;
}

// Where the imagined future ends: the room ahead beyond what stopping needs (m, negative
// when short) and how soon a faster vehicle behind would arrive (s).
struct Ending {
    float freeAhead = kInfinity;    // m between the nose and the nearest vehicle ahead
    float stopShortfall = 0.0f;     // m missing to stop behind it
    float followerArrives = kInfinity;
};

Ending judgeEnding(const Vehicle& self, const std::vector<const Track*>& traffic, const Outcome& o, const PlanParams& p) {
    Ending e;
    const size_t k = kForecastSteps;
    const float left = o.endX - self.halfWidth - kSideAir, right = o.endX + self.halfWidth + kSideAir;
    float aheadSpeed = 0.0f;
    for (const Track* t : traffic) {
        if (!(left < t->xMax[k] && t->xMin[k] < right)) continue;
        const float rear = t->zSlow[k] - t->halfLength;
        const float front = t->zFast[k] + t->halfLength;
        const float gapAhead = rear - (o.endZ + self.halfLength);
        if (gapAhead >= -self.halfLength && gapAhead < e.freeAhead) {
            e.freeAhead = gapAhead;
            aheadSpeed = std::max(t->vSlow[k], 0.0f);
        }
        const float gapBehind = (o.endZ - self.halfLength) - front;
        const float closing = t->vFast[k] - o.endSpeed;
        if (gapBehind >= -self.halfLength && closing > 0.0f)
            e.followerArrives = std::min(e.followerArrives, std::max(gapBehind, 0.0f) / closing);
    }
    if (!std::isinf(e.freeAhead)) {
        const float v = o.endSpeed;
        const float braking = v > aheadSpeed ? (v * v - aheadSpeed * aheadSpeed) / (2.0f * p.deceleration) : 0.0f;
        e.stopShortfall = std::max(braking + v * kReaction + kStopMargin - e.freeAhead, 0.0f);
    }
    return e;
}

float score(const Outcome& o, const Ending& e, bool changesLane, bool shoulder, const PlanParams& p) {
    // The shoulder costs about eight m/s of speed: it is taken only past a jam.
    float s = 0.0f;
    // Clear futures first; among doomed ones the latest and gentlest contact.
    if (!std::isinf(o.contact)) s -= 1000.0f - 120.0f * o.contact + 50.0f * o.severity;
    if (!std::isinf(o.brush)) s -= 250.0f - 40.0f * o.brush;
    s += std::min(o.endSpeed, p.cruiseSpeed) * 3.0f;
    if (o.endSpeed < p.minimumSpeed) s -= (p.minimumSpeed - o.endSpeed) * 15.0f;
    const float freeTime = e.freeAhead / std::max(o.endSpeed, 5.0f);
    s += std::min(freeTime, p.headway * 2.0f) * 4.0f;
    s -= e.stopShortfall * 4.0f;
    if (e.followerArrives < kFollowerTime) s -= (kFollowerTime - e.followerArrives) * 40.0f;
    s += std::min(o.closest, kAirCounted) * 2.0f;  // more air, all else being equal
    if (changesLane) s -= 8.0f;
    if (shoulder) s -= 25.0f;
    return s;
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
    // Slots: the lanes, and the hard shoulders beyond them (-1 and n) when they may be used.
    const bool shoulders = p.shoulderX > 0.0f;
    const int first = shoulders ? -1 : 0, last = shoulders ? n : n - 1;
    auto slotX = [&](int slot) {
        return slot < 0 ? -p.shoulderX : slot >= n ? p.shoulderX : lanes[static_cast<size_t>(slot)];
    };
    // Choices are made from where the car is: the slot it is in, or the one it is moving
    // into once it is past half-way there.
    int nearest = first;
    for (int i = first + 1; i <= last; ++i)
        if (std::abs(slotX(i) - self.x) < std::abs(slotX(nearest) - self.x)) nearest = i;
    currentLane = std::clamp(currentLane, first, last);
    if (std::abs(currentLane - nearest) > 1) currentLane = nearest;

    const std::vector<Track> forecasts = forecast(traffic, lanes);
    // Only vehicles the car could meet within the horizon: not those it cannot reach ahead,
    // nor those behind that cannot catch it up.
    const float horizon = static_cast<float>(kForecastSteps) * kForecastStep;
    const float topSpeed = std::max(self.vz, 0.0f) + p.acceleration * horizon;
    const float reachAhead = self.z + self.halfLength + topSpeed * horizon +
                             topSpeed * topSpeed / (2.0f * p.deceleration) + 20.0f;  // and room to stop beyond
    const float reachBehind = self.z - self.halfLength - p.crawlSpeed * horizon;
    std::vector<const Track*> tracks;
    tracks.reserve(forecasts.size());
    for (const Track& t : forecasts) {
        const bool aheadOfReach = t.zSlow[0] - t.halfLength > reachAhead;
        const bool leftBehind = t.zFast[kForecastSteps] + t.halfLength < reachBehind - kEndAir;
        if (!aheadOfReach && !leftBehind) tracks.push_back(&t);
    }
    const Traffic sampled(tracks);

    // The lanes first; the hard shoulders only when no lane offers a clear future at
    // more than a jam's speed.
    float best = -kInfinity;
    float bestInLane = -kInfinity;
    bool laneFlows = false;  // the best future in a lane stays clear above a jam's speed
    auto consider = [&](int slot) {
        const float x = slotX(slot);
        const bool shoulder = slot < 0 || slot >= n;
        const float top = shoulder ? std::min(p.cruiseSpeed, std::max(p.shoulderSpeed, p.minimumSpeed)) : p.cruiseSpeed;
        for (float share : kAccelerationShares) {
            const float a = share >= 0.0f ? share * p.acceleration : share * p.deceleration;
            const Outcome o = imagine(self, sampled, x, a, top, p);
            const Ending e = judgeEnding(self, tracks, o, p);
            const float s = score(o, e, slot != currentLane, shoulder, p);
            if (!shoulder && s > bestInLane) {
                bestInLane = s;
                laneFlows = std::isinf(o.contact) && o.endSpeed > std::max(p.jamSpeed, p.minimumSpeed);
            }
            if (s > best) {
                best = s;
                out.lane = slot;
                out.targetX = x;
                out.acceleration = a;
                out.clear = std::isinf(o.contact);
                out.targetSpeed = a > 0.0f   ? top
                                  : a == 0.0f ? self.vz
                                              : std::max(self.vz + a * 0.8f, p.crawlSpeed);
            }
        }
    };
    const int from = std::max(first, nearest - 1), to = std::min(last, nearest + 1);
    for (int slot = std::max(0, from); slot <= std::min(n - 1, to); ++slot) consider(slot);
    // In a jam the nearer shoulder is worth crossing a crawling lane or two for. Once on
    // it (or on the way), it stays a choice, so that the car does not swing back and forth
    // as a lane seems to flow and then not.
    const auto onShoulder = [&](int slot) { return slot < 0 || slot >= n; };
    if (shoulders && (!laneFlows || onShoulder(currentLane) || onShoulder(nearest)))
        consider(onShoulder(currentLane) ? currentLane : self.x <= 0.0f ? -1 : n);
    out.targetSpeed = std::min(out.targetSpeed, p.cruiseSpeed);

    // Near misses: while passing a vehicle in a neighbouring lane fast enough for it to
    // count, sit close to its side, when the close path stays as clear.
    const bool inLane = out.lane >= 0 && out.lane < n;
    if (p.hunting > 0.0f && inLane && out.clear && self.vz > p.nearMissSpeed) {
        const float air = 2.0f - 1.4f * std::clamp(p.hunting, 0.0f, 1.0f);
        float shift = 0.0f;
        for (const Vehicle& v : traffic) {
            const float dz = v.z - self.z;
            if (dz < -v.halfLength || dz > v.halfLength + 18.0f) continue;
            const float dx = v.x - out.targetX;
            if (std::abs(dx) < laneHalfWidth || std::abs(dx) > laneHalfWidth * 3.0f) continue;  // not a neighbour
            // Not beside one that is about to change lanes or has crashed.
            if (v.hazard || v.signal != 0) continue;
            const float wanted = (std::abs(dx) - (v.halfWidth + self.halfWidth + air)) * (dx > 0 ? 1.0f : -1.0f);
            if (std::abs(wanted) > std::abs(shift)) shift = wanted;
        }
        shift = std::clamp(shift, -laneHalfWidth + self.halfWidth * 0.5f, laneHalfWidth - self.halfWidth * 0.5f);
        // Only from a settled position in the lane, and only when the close path stays clear.
        const bool settled = std::abs(self.x - out.targetX) < 0.5f;
        if (shift != 0.0f && settled) {
            const Outcome o = imagine(self, sampled, out.targetX + shift, std::min(out.acceleration, 0.0f), p.cruiseSpeed, p);
            if (std::isinf(o.contact) && std::isinf(o.brush)) out.targetX += shift;
        }
    }
    return out;
}

}  // namespace game::autopilot
