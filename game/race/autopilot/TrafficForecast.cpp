#include "game/race/autopilot/TrafficForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

bool coversSideways(const Track& t, float xMin, float xMax) { return t.reachMin < xMax && xMin < t.reachMax; }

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

    for (size_t i = 0; i < n; ++i) {
        const Vehicle& v = traffic[i];
        Track& t = out[i];
        const float dir = v.vz < -0.5f ? -1.0f : 1.0f;  // oncoming traffic looks towards -z
        const float speed = std::abs(v.vz);
        // The nearest vehicle in its path ahead, and when it will come into sight (traffic
        // holding its speed meanwhile).
        float seenAt = std::numeric_limits<float>::infinity();
        float seenDistance = 0.0f;
        const float sightHalf = v.halfWidth * kSightWidth;
        for (size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const Vehicle& o = traffic[j];
            if (!coversSideways(out[j], std::min(t.reachMin, v.x - sightHalf), std::max(t.reachMax, v.x + sightHalf))) continue;
            const float ahead = (o.z - v.z) * dir;
            if (ahead <= 0.0f) continue;
            const float gap = ahead - o.halfLength - v.halfLength * kSightLengths;
            const float closing = speed - o.vz * dir;
            const float when = gap <= 0.0f ? 0.0f : (closing > 0.1f ? gap / closing : std::numeric_limits<float>::infinity());
            if (when < seenAt) {
                seenAt = when;
                seenDistance = std::max(ahead - closing * when, 0.0f);
            }
        }
        const bool held = seenAt <= 0.0f;  // something is in sight now: it stays slow
        // Brakes to a crawl once it sees something; a held-back vehicle with nothing in
        // sight may pull away again at any moment.
        const float cruiseGuess = std::max(speed / 0.8f, 10.0f);  // it cruises at 0.8 of its top when free
        const float crawl = std::min(speed, cruiseGuess * std::clamp((seenDistance - 10.0f) / 50.0f, 0.0f, 1.0f));
        const float pullAway = v.braking && !held && !v.hazard ? std::max(speed, kTrafficCruise) : speed;
        const float pull = 1.0f - std::exp(-kSpeedPull * kForecastStep);
        const float coast = std::exp(-kCoastRate * kForecastStep);
        float zs = v.z, zf = v.z, vs = speed, vf = speed;
        t.zSlow[0] = zs;
        t.zFast[0] = zf;
        t.vSlow[0] = vs * dir;
        t.vFast[0] = vf * dir;
        for (int k = 1; k <= kForecastSteps; ++k) {
            const float time = static_cast<float>(k) * kForecastStep;
            float nvs, nvf;
            if (v.hazard) {
                nvs = vs * coast * coast;
                nvf = vf * coast;
            } else {
                nvs = time > seenAt ? vs + (crawl - vs) * pull : vs;
                nvf = vf + (pullAway - vf) * pull;
            }
            zs += (vs + nvs) * 0.5f * kForecastStep * dir;
            zf += (vf + nvf) * 0.5f * kForecastStep * dir;
            vs = nvs;
            vf = nvf;
            // Along +z: the slow envelope is the one that lags behind for forward traffic.
            t.zSlow[static_cast<size_t>(k)] = dir > 0.0f ? zs : zf;
            t.zFast[static_cast<size_t>(k)] = dir > 0.0f ? zf : zs;
            t.vSlow[static_cast<size_t>(k)] = (dir > 0.0f ? vs : vf) * dir;
            t.vFast[static_cast<size_t>(k)] = (dir > 0.0f ? vf : vs) * dir;
        }
    }
    return out;
}

}  // namespace game::autopilot
