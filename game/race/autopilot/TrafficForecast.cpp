#include "game/race/autopilot/TrafficForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/race/traffic/Following.h"

namespace game::autopilot {
namespace {

// A vehicle pulls its speed towards the one it wants at this rate (1/s): it can brake
// from cruising to a crawl within a second.
constexpr float kSpeedPull = 3.0f;
// It sees from its own rear to three of its lengths beyond its front, half as wide
// again as itself, and then slows the more the nearer that is (to a stop at 10 m).
constexpr float kSightLengths = 7.0f;  // half lengths ahead of its centre
constexpr float kSightWidth = 1.5f;
// The speed a held-back vehicle may pull away to (m/s): the fastest traffic cruises so.
constexpr float kTrafficCruise = 28.0f;
// Sideways speed of a lane change per unit of forward speed (sin 5 degrees).
constexpr float kSignalDrift = 0.087f;
// A vehicle that has crashed coasts to a stop within a second or two.
constexpr float kCoastRate = 1.0f;  // 1/s

float direction(const Vehicle& v) { return v.vz < -0.5f ? -1.0f : 1.0f; }  // oncoming traffic looks towards -z

// The centre of the lane a vehicle at x signalling to `side` is heading for.
float laneSignalledTo(float x, int side, const std::vector<float>& lanes) {
    float best = x;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (float lane : lanes) {
        const float d = (lane - x) * static_cast<float>(side);
        if (d > 0.5f && d < bestDistance) {
            bestDistance = d;
            best = lane;
        }
    }
    return best;
}

}  // namespace

std::vector<Track> forecast(const std::vector<Vehicle>& traffic, const std::vector<float>& lanes) {
    const size_t n = traffic.size();
    std::vector<Track> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vehicle& v = traffic[i];
        Track& t = out[i];
        t.halfLength = v.halfLength;
        const float spin = v.hazard ? 0.5f : 0.0f;  // a crashed vehicle may be turned across its lane
        const float half = v.halfWidth + spin;
        float to = v.x;
        // A signalling vehicle turns 5 degrees towards the next lane; before it has turned
        // it drifts at least as fast as it already does.
        float drift = 0.0f;
        if (v.signal != 0 && !v.hazard) {
            to = laneSignalledTo(v.x, v.signal, lanes);
            drift = std::max(std::abs(v.vx), std::abs(v.vz) * kSignalDrift);
        }
        for (int k = 0; k <= kForecastSteps; ++k) {
            const float moved = std::min(std::abs(to - v.x), drift * static_cast<float>(k) * kForecastStep);
            const float x = v.x + (to >= v.x ? moved : -moved);
            t.xMin[static_cast<size_t>(k)] = x - half;
            t.xMax[static_cast<size_t>(k)] = x + half;
        }
        t.reachMin = std::min(v.x, to) - half;
        t.reachMax = std::max(v.x, to) + half;
    }

    // What each vehicle will have in sight first, and when (traffic holding its speed
    // meanwhile); n: nothing.
    std::vector<size_t> leaders(n, n);
    std::vector<float> seenAt(n, std::numeric_limits<float>::infinity());
    // The sideways reach of every vehicle side by side: the pass below compares each with all.
    std::vector<float> reachMin(n), reachMax(n);
    for (size_t j = 0; j < n; ++j) {
        reachMin[j] = out[j].reachMin;
        reachMax[j] = out[j].reachMax;
    }
    for (size_t i = 0; i < n; ++i) {
        const Vehicle& v = traffic[i];
        const float dir = direction(v);
        const float sightHalf = v.halfWidth * kSightWidth;
        const float from = std::min(out[i].reachMin, v.x - sightHalf), to = std::max(out[i].reachMax, v.x + sightHalf);
        for (size_t j = 0; j < n; ++j) {
            if (j == i || !(reachMin[j] < to && from < reachMax[j])) continue;  // not in its way sideways
            const Vehicle& o = traffic[j];
            const float ahead = (o.z - v.z) * dir;
            if (ahead <= 0.0f) continue;
            const float gap = ahead - o.halfLength - v.halfLength * kSightLengths;
            const float closing = std::abs(v.vz) - o.vz * dir;
            const float when =
                gap <= 0.0f ? 0.0f : (closing > 0.1f ? gap / closing : std::numeric_limits<float>::infinity());
            if (when < seenAt[i]) {
                seenAt[i] = when;
                leaders[i] = j;
            }
        }
    }

    // Leaders first, so that a follower's braking can be reckoned from where its leader goes.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return traffic[a].z * direction(traffic[a]) > traffic[b].z * direction(traffic[b]);
    });
    const float pull = 1.0f - std::exp(-kSpeedPull * kForecastStep);
    const float coast = std::exp(-kCoastRate * kForecastStep);
    for (size_t i : order) {
        const Vehicle& v = traffic[i];
        Track& t = out[i];
        const float dir = direction(v);
        const float speed = std::abs(v.vz);
        const Track* lead = leaders[i] < n ? &out[leaders[i]] : nullptr;
        const float standstill =
            game::traffic::standstillGap(v.halfLength, lead ? traffic[leaders[i]].halfLength : 0.0f);
        const bool held = seenAt[i] <= 0.0f;  // something is in sight now: it stays slow
        // Braking: once it sees its leader, its wanted speed falls with the distance, to a
        // stop 10 m (centre to centre) behind it, or with the bumpers clear of each other for
        // long vehicles. Pulling away: a held-back vehicle with nothing in sight may go again
        // at any moment; a free one may still be settling.
        const float cruiseGuess = std::max(speed / 0.8f, 10.0f);  // it cruises at 0.8 of its top when free
        const float pullAway = v.braking && !held ? std::max(speed, kTrafficCruise) : speed * 1.1f + 0.5f;
        float zs = v.z * dir, zf = v.z * dir, vs = speed, vf = speed;  // along its own heading
        auto store = [&](size_t k) {
            // Along +z the slow envelope is the lagging one for forward traffic.
            t.zSlow[k] = (dir > 0.0f ? zs : zf) * dir;
            t.zFast[k] = (dir > 0.0f ? zf : zs) * dir;
            t.vSlow[k] = (dir > 0.0f ? vs : vf) * dir;
            t.vFast[k] = (dir > 0.0f ? vf : vs) * dir;
        };
        store(0);
        for (size_t k = 1; k <= static_cast<size_t>(kForecastSteps); ++k) {
            const float time = static_cast<float>(k) * kForecastStep;
            float nvs, nvf;
            if (v.hazard) {
                nvs = vs * coast * coast;
                nvf = vf * coast;
            } else {
                float wanted = vs;
                if (lead && time > seenAt[i]) {
                    const float leadAlong = (dir > 0.0f ? lead->zSlow[k - 1] : lead->zFast[k - 1]) * dir;
                    wanted = std::min(vs, cruiseGuess * std::clamp((leadAlong - zs - standstill) / 50.0f, 0.0f, 1.0f));
                }
                nvs = vs + (wanted - vs) * pull;
                nvf = vf + (pullAway - vf) * pull;
            }
            zs += (vs + nvs) * 0.5f * kForecastStep;
            zf += (vf + nvf) * 0.5f * kForecastStep;
            if (lead) {
                const float leadAlong = (dir > 0.0f ? lead->zSlow[k] : lead->zFast[k]) * dir;
                zs = std::min(zs, std::max(leadAlong - standstill, zs - nvs * kForecastStep));
            }
            vs = nvs;
            vf = nvf;
            store(k);
        }
    }
    return out;
}

}  // namespace game::autopilot
