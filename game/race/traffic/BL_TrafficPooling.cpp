/*
 * Keeps a fixed set of traffic vehicles circulating around the main camera. Start creates every
 * copy inactive; once the race has started, each update checks their z against a window around the
 * camera and re-places those outside it in a random lane ahead. A re-placed vehicle is woken,
 * moved, told to start a new life and then parked again if it overlaps active traffic. Parked
 * vehicles stay in the list and get another try when their position falls outside the window.
 */
#include "game/race/traffic/BL_TrafficPooling.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSingleton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/traffic/BL_TrafficCar.h"

namespace game {
namespace {
engine::SceneSingleton<BL_TrafficPooling> g_instance;

glm::vec3 closestPointOf(const engine::Bounds& b, const glm::vec3& p) { return glm::clamp(p, b.min, b.max); }
}  // namespace

BL_TrafficPooling* BL_TrafficPooling::Instance() { return g_instance.get(); }

// Without a race handler the race counts as not started, so traffic waits.
bool BL_TrafficPooling::animateNow() const {
    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    return race && race->gameStarted;
}

void BL_TrafficPooling::start() {
    if (engine::Camera* camera = engine::Camera::main(engine())) reference = camera->object();
    // A missing camera or an empty lane list doesn't stop the pool from being created; update and
    // ReAlignTraffic check both again and do nothing.
    if (!reference) engine::log::error("The traffic pool has no main camera to measure from; traffic stays parked");
    if (lines.empty()) engine::log::error("The traffic pool has no lanes; traffic stays parked");
    createPool();
}

void BL_TrafficPooling::createPool() {
    for (const TrafficCars& entry : trafficCars) {
        const auto recipe = entry.trafficCar.get();
        if (!recipe) {
            engine::log::error("Traffic template '" + entry.trafficCar.name + "' is not registered");
            // One unresolved template costs only its own vehicles, and the remaining entries are
            // still created.
            continue;
        }
        for (int i = 0; i < entry.frequence; ++i) {
            engine::SceneObject& copy = scene().instantiate(*recipe);
            if (auto* car = copy.getComponent<BL_TrafficCar>())
                _trafficCars.emplace_back(car);
            else
                engine::log::error("Traffic template '" + entry.trafficCar.name + "' has no BL_TrafficCar");
            // A copy without the traffic component is parked too. It isn't in _trafficCars, so
            // update never wakes it.
            copy.setActive(false);
        }
    }
}

void BL_TrafficPooling::update() {
    if (!animateNow() || !reference || lines.empty()) return;
    const float referenceZ = reference->transform().position().z;
    for (size_t i = 0; i < _trafficCars.size(); ++i) {
        BL_TrafficCar* car = _trafficCars[i].get();
        if (!car) continue;
        const float z = car->transform().position().z;
        // True when the vehicle is more than kRecycleBehind behind the camera or more than
        // kRecycleAhead in front of it. The active state isn't checked, which is how parked
        // vehicles first reach the road.
        if (z + kRecycleBehind < referenceZ || referenceZ < z - kRecycleAhead) ReAlignTraffic(*car);
    }
}

void BL_TrafficPooling::ReAlignTraffic(BL_TrafficCar& realignableObject) {
    if (!reference || lines.empty()) return;
    engine::SceneObject& vehicle = realignableObject.object();
    if (!vehicle.activeSelf()) vehicle.setActive(true);

    engine::Random& random = engine().random();
    const int lane = random.range(0, static_cast<int>(lines.size()));
    // Must name the lane whose marker gives x below, because changeLane counts its target lane
    // from this index.
    realignableObject.currentLine = lane;
    const engine::SceneObject* marker = lines[static_cast<size_t>(lane)].get();
    engine::Transform& t = vehicle.transform();
    // An empty marker leaves the vehicle at its present x.
    const float x = marker ? marker->transform().position().x : t.position().x;
    // The upper bound of range is exclusive, hence the + 1. Distances are whole metres.
    const float ahead = static_cast<float>(random.range(kPlaceMinAhead, kPlaceMaxAhead + 1));
    t.setPosition({x, t.position().y, reference->transform().position().z + ahead});

    const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
    // In two-way mode the side of x = 0 decides the heading: a lane at x = -3 faces back towards
    // the player, one at x = 3 faces forward, and x = 0 counts as oncoming.
    const bool oncoming = race && race->mode == BL_GamePlayHandler::Mode::TwoWay && x <= 0.0f;
    t.setRotation(oncoming ? engine::math::euler(0.0f, 180.0f, 0.0f) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Sent after the move and before the clipping test, so even a vehicle that is parked again has
    // its speed, signals and crash state reset.
    vehicle.sendMessage("OnReAligned");
    if (const engine::BoxCollider* volume = realignableObject.triggerCollider.get(); volume && CheckIfClipping(*volume))
        vehicle.setActive(false);
}

bool BL_TrafficPooling::CheckIfClipping(const engine::BoxCollider& trafficCarBound) const {
    // The volume's transform sits at the centre of the body's box, while its collider may lie
    // further ahead. Clamping gives the point of the volume nearest that centre: a centre at z = 0
    // and a volume from z = 2 to 12 give z = 2.
    const glm::vec3 at = trafficCarBound.transform().position();
    const glm::vec3 point = closestPointOf(trafficCarBound.bounds(), at);
    // The point test alone lets a long vehicle land with its body in a short one's rear
    // (its centre behind the other's volume); bodies that overlap count as clipping too.
    const auto* owner = trafficCarBound.getComponentInParent<BL_TrafficCar>(true);
    const engine::BoxCollider* ownBody = owner ? owner->bodyCollider.get() : nullptr;
    for (const auto& handle : _trafficCars) {
        const BL_TrafficCar* other = handle.get();
        // Parked vehicles take up no road, so they can't block a placement.
        if (!other || !other->object().activeInHierarchy()) continue;
        // Skips the vehicle being placed, which is active by now and would otherwise clip with
        // itself.
        if (trafficCarBound.transform().isChildOf(other->transform())) continue;
        const engine::BoxCollider* volume = other->triggerCollider.get();
        if (volume && volume->bounds().contains(point)) return true;
        const engine::BoxCollider* body = other->bodyCollider.get();
        // Compares world-aligned bounds, and needs a body box on both vehicles; otherwise only the
        // point test above decides.
        if (ownBody && body && ownBody->bounds().intersects(body->bounds())) return true;
    }
    return false;
}

}  // namespace game
