#pragma once
// A driver for the player's car: it writes the inputs the touch controls write (gas,
// brake, handbrake, steering; the touch panel stands aside while it drives), keeps to
// lanes, overtakes, passes close beside traffic for near misses, chases speed, escapes
// jams along the hard shoulder and, in bomb mode, keeps the bomb charged. It is the demo
// driver of headless runs, the test driver and the benchmark load. Seeded: the same seed
// and the same road give the same drive. Its road sense is LanePlanner's.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "game/race/autopilot/LanePlanner.h"

namespace engine {
class RigidBody;
}

namespace game {

class VX_CarControllerV3;
class BL_PlayerHandler;
class VX_MobileButtons;

class Autopilot : public engine::ComponentT<Autopilot> {
public:
    // Lane centres of the shipped highway, by increasing x (3.75 m lanes about x = 0).
    static const std::vector<float>& defaultLanes();

    float skill = 1.0f;          // 0..1: reaction time, headway, how close it passes traffic
    float cruiseKmh = 0.0f;      // wanted speed; 0 chooses it from the car's top speed and the skill
    std::uint64_t seed = 1;      // its own random source (hesitations, lane preferences)
    std::vector<float> lanes;    // empty: the traffic pool's lanes, else the shipped highway's
    bool shoulders = true;       // may pass a jam along the hard shoulder (at a skill of 0.5 or more)

    // What it decided last (for reports and tests).
    autopilot::Plan lastPlan;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void measureCar();
    std::vector<autopilot::Vehicle> senseTraffic() const;
    autopilot::PlanParams planParams() const;
    float wantedSpeedKmh() const;
    void steerTowards(float targetX, float dt);
    void holdSpeed(float targetSpeed, float dt);

    engine::Handle<VX_CarControllerV3> car_;
    engine::Handle<BL_PlayerHandler> player_;
    engine::Handle<engine::RigidBody> body_;
    engine::Random random_;
    bool started_ = false;  // measured the car and found its lane
    int lane_ = 0;          // the lane it holds; -1 and lanes.size() are the hard shoulders
    std::vector<engine::Handle<VX_MobileButtons>> sidelined_;
    float thinkTimer_ = 0.0f;
    float steer_ = 0.0f;
    float gas_ = 0.0f;
    float brake_ = 0.0f;
    float halfWidth_ = 0.9f;   // m, the car's footprint
    float halfLength_ = 2.2f;  // m
};

}  // namespace game
