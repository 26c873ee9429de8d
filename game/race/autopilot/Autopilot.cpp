#include "game/race/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Queries.h"
#include "engine/physics/RigidBody.h"
#include "game/controls/VX_MobileButtons.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/traffic/BL_TrafficCar.h"
#include "game/race/traffic/BL_TrafficPooling.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace game {
namespace {

constexpr float kKmh = 3.6f;
// Traffic is looked for from a little behind the car to well beyond braking distance.
constexpr float kLookBehind = 60.0f;
constexpr float kLookAhead = 180.0f;
// The asphalt reaches this far either side of the centre line; a car beyond it is put
// back on the road by the player's recovery check.
constexpr float kAsphaltHalfWidth = 10.0f;
// The slowest it plans to drive: a car below 5 km/h counts as stuck and is put back.
constexpr float kCrawlSpeed = 2.5f;  // m/s

// What a traffic vehicle's lamps show.
void readLamps(const BL_TrafficCar& car, autopilot::Vehicle& v) {
    using Signals = BL_TrafficCar::SignalsOn;
    v.hazard = car.signalsOn == Signals::All;
    v.signal = car.signalsOn == Signals::Left ? -1 : car.signalsOn == Signals::Right ? 1 : 0;
    v.braking = car.brakingOn;
}

}  // namespace

const std::vector<float>& Autopilot::defaultLanes() {
    static const std::vector<float> lanes{-5.625f, -1.875f, 1.875f, 5.625f};
    return lanes;
}

void Autopilot::awake() {
    car_ = getComponentInParent<VX_CarControllerV3>(true);
    player_ = getComponentInParent<BL_PlayerHandler>(true);
    body_ = getComponentInParent<engine::RigidBody>(true);
    random_.seed(seed);
    // The scene's lane markers, as the traffic uses them; else the shipped highway's.
    if (lanes.empty())
        if (const BL_TrafficPooling* pool = BL_TrafficPooling::Instance())
            for (const auto& marker : pool->lines)
                if (marker) lanes.push_back(marker->transform().position().x);
    if (lanes.empty()) lanes = defaultLanes();
}

void Autopilot::onEnable() {
    // The autopilot takes the wheel from the touch panel, which would otherwise write its
    // released buttons over these inputs before the wheels read them.
    std::vector<VX_MobileButtons*> panels;
    scene().findObjectsOfType(panels);
    for (VX_MobileButtons* panel : panels) {
        if (!panel->enabled()) continue;
        panel->setEnabled(false);
        sidelined_.emplace_back(panel);
    }
}

void Autopilot::onDisable() {
    for (auto& panel : sidelined_)
        if (auto* p = panel.get()) p->setEnabled(true);
    sidelined_.clear();
}

// The car's footprint from its solid box colliders (body and cabin), for the air it keeps.
void Autopilot::measureCar() {
    std::vector<engine::BoxCollider*> boxes;
    car_->object().getComponentsInChildren(boxes, true);
    bool any = false;
    engine::Bounds all;
    for (const engine::BoxCollider* box : boxes) {
        if (box->isTrigger()) continue;
        const engine::Bounds b = box->bounds();
        all = any ? engine::Bounds{glm::min(all.min, b.min), glm::max(all.max, b.max)} : b;
        any = true;
    }
    if (!any) return;
    halfWidth_ = all.extents().x;
    halfLength_ = all.extents().z;
}

std::vector<autopilot::Vehicle> Autopilot::senseTraffic() const {
    std::vector<autopilot::Vehicle> out;
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    if (!props) return out;
    const glm::vec3 p = transform().position();
    const float midZ = p.z + (kLookAhead - kLookBehind) * 0.5f;
    const glm::vec3 half{16.0f, 6.0f, (kLookAhead + kLookBehind) * 0.5f};
    for (engine::Collider* c : engine::physics::overlapBox(scene(), {0.0f, p.y, midZ}, half, glm::quat(1, 0, 0, 0),
                                                           props->trafficCarsLayer, engine::QueryTriggers::Ignore)) {
        const engine::Bounds b = c->bounds();
        autopilot::Vehicle v;
        v.x = b.center().x;
        v.z = b.center().z;
        v.halfWidth = b.extents().x;
        v.halfLength = b.extents().z;
        if (engine::RigidBody* rb = c->attachedRigidbody()) {
            v.vz = rb->velocity().z;
            v.vx = rb->velocity().x;
        }
        if (const auto* car = c->getComponentInParent<BL_TrafficCar>(true)) readLamps(*car, v);
        out.push_back(v);
    }
    return out;
}

autopilot::PlanParams Autopilot::planParams() const {
    autopilot::PlanParams params;
    params.cruiseSpeed = wantedSpeedKmh() / kKmh;
    params.headway = engine::math::lerp(3.5f, 2.2f, skill);
    params.hunting = skill;
    params.deceleration = engine::math::lerp(8.0f, 12.0f, skill);
    params.crawlSpeed = kCrawlSpeed;
    if (const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance())
        params.nearMissSpeed = static_cast<float>(props->_minimumSpeedForGainScore) / kKmh + 1.0f;
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    if (race && race->mode == BL_GamePlayHandler::Mode::Bomb && player_ && player_->bombTriggered && cruiseKmh <= 0.0f)
        params.minimumSpeed = (BL_PlayerHandler::kBombArmingSpeed + 8.0f) / kKmh;
    // A skilled driver escapes a jam along the hard shoulder, when there is room for the car.
    if (shoulders && skill >= 0.5f && lanes.size() > 1) {
        const float edge = std::max(std::abs(lanes.front()), std::abs(lanes.back())) + std::abs(lanes[1] - lanes[0]) * 0.5f;
        if (kAsphaltHalfWidth - edge >= 2.0f * halfWidth_ + 0.4f) params.shoulderX = (edge + kAsphaltHalfWidth) * 0.5f;
    }
    return params;
}

float Autopilot::wantedSpeedKmh() const {
    const VX_CarControllerV3* car = car_.get();
    const float top = car ? car->maxspeed : 180.0f;
    float kmh = cruiseKmh > 0.0f ? cruiseKmh : top * engine::math::lerp(0.6f, 0.92f, skill);
    // The bomb arms only above 80 km/h: get there first, whatever the cruise speed.
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    const BL_PlayerHandler* player = player_.get();
    if (race && race->mode == BL_GamePlayHandler::Mode::Bomb && player && !player->bombTriggered)
        kmh = std::max(kmh, BL_PlayerHandler::kBombArmingSpeed + 15.0f);
    return kmh;
}

void Autopilot::lateUpdate() {
    VX_CarControllerV3* car = car_.get();
    engine::RigidBody* body = body_.get();
    if (!car || !body) return;
    const float dt = time().deltaTime();
    if (dt <= 0.0f) return;

    const glm::vec3 p = transform().position();
    if (!started_) {
        started_ = true;
        measureCar();
        // Start in the lane nearest the car.
        lane_ = 0;
        for (size_t i = 1; i < lanes.size(); ++i)
            if (std::abs(lanes[i] - p.x) < std::abs(lanes[static_cast<size_t>(lane_)] - p.x)) lane_ = static_cast<int>(i);
    }

    // A less skilled driver looks up less often, and sometimes a little late. The most
    // skilled one looks up some thirteen times a second: each look imagines twenty-odd
    // futures four seconds long, and looking more often changes no outcome at these speeds.
    thinkTimer_ -= dt;
    if (thinkTimer_ <= 0.0f) {
        const float interval = engine::math::lerp(0.45f, 0.075f, skill);
        thinkTimer_ = interval * random_.range(0.7f, 1.3f);

        autopilot::Vehicle self;
        self.x = p.x;
        self.z = p.z;
        self.vz = body->velocity().z;
        self.vx = body->velocity().x;
        self.halfWidth = halfWidth_;
        self.halfLength = halfLength_;
        const autopilot::PlanParams params = planParams();
        lastPlan = autopilot::plan(self, senseTraffic(), lanes, lane_, params);
        lane_ = lastPlan.lane;
    }
    steerTowards(lastPlan.targetX, dt);
    holdSpeed(lastPlan.targetSpeed, dt);
}

void Autopilot::steerTowards(float targetX, float dt) {
    VX_CarControllerV3* car = car_.get();
    const glm::vec3 v = body_->velocity();
    const glm::vec3 forward = transform().forward();
    const float heading = std::atan2(forward.x, forward.z);  // radians, + to the right
    const float forwardSpeed = std::max(std::abs(v.z), 3.0f);

    // Wanted sideways speed towards the target, turned into a wanted heading.
    const float maxSide = engine::math::lerp(2.0f, 3.5f, skill);
    const float side = std::clamp((targetX - transform().position().x) * 3.0f, -maxSide, maxSide);
    const float wantedHeading = std::atan2(side, forwardSpeed);
    // Steering lock shrinks with speed on this car model; ask for more at speed.
    const float gain = 4.0f + forwardSpeed * 0.2f;
    const float steer = std::clamp((wantedHeading - heading) * gain - v.x * 0.02f, -1.0f, 1.0f);
    // Smoothed here and written whole, as a finger on the controls would hold them.
    steer_ = engine::math::moveTowards(steer_, steer, dt * 10.0f);
    car->steerInput = steer_;
}

void Autopilot::holdSpeed(float targetSpeed, float dt) {
    VX_CarControllerV3* car = car_.get();
    const float v = body_->velocity().z;
    const float error = targetSpeed - v;  // m/s
    const float gas = std::clamp(error * 0.4f + 0.15f, 0.0f, 1.0f);
    const float brake = error < -0.5f ? std::clamp(-error * 0.35f, 0.0f, 1.0f) : 0.0f;
    // The pedal does not brake at a crawl (the car creeps on instead); there the
    // handbrake holds it back, short of the speed at which it would count as stuck.
    const float pedalBrakesAbove = car->minimumSpeed / kKmh + 0.5f;
    const float handbrake = v < pedalBrakesAbove && v > kCrawlSpeed + 0.5f && error < -0.3f ? 1.0f : 0.0f;
    gas_ = engine::math::moveTowards(gas_, brake > 0.0f || handbrake > 0.0f ? 0.0f : gas, dt * 8.0f);
    brake_ = engine::math::moveTowards(brake_, brake, dt * 8.0f);
    car->gasInput = gas_;
    car->brakeInput = brake_;
    car->handbrakeInput = handbrake;
    car->boostInput = 1.0f;
}

}  // namespace game
