/*
 * Brings a traffic vehicle to life and handles the events that change its state: timers, pool
 * messages, vehicles seen ahead and crashes. Creation finds the body's box, measures it, builds a
 * look-ahead trigger from it and then assigns layers, in that order because each step uses the one
 * before. The event handlers mostly just set fields such as distance, changingLines, signalsOn and
 * immobilized. The physics and frame steps read those fields to drive, steer and light the
 * vehicle.
 */
#include "game/race/traffic/BL_TrafficCar.h"

#include <bit>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/traffic/BL_TrafficPooling.h"
#include "game/race/traffic/LookAheadVolume.h"
#include "game/vehicle/VX_CreateAudioSource.h"

namespace game {
namespace {

// The layer of a one-layer mask, or -1 for an empty one.
int layerOf(engine::LayerMask mask) { return mask.bits ? std::countr_zero(mask.bits) : -1; }

// Recurses through the whole subtree, so a child that needs another layer must be given it
// afterwards.
void setLayerOfHierarchy(engine::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children()) setLayerOfHierarchy(child->object(), layer);
}

}  // namespace

// The lookup is repeated while the handle is empty, so the race handler may appear later than the
// vehicle. Callers must be ready for null.
BL_GamePlayHandler* BL_TrafficCar::raceController() {
    if (!BL_GamePlayHandlerInstance) BL_GamePlayHandlerInstance = BL_GamePlayHandler::Instance();
    return BL_GamePlayHandlerInstance.get();
}

BL_TrafficPooling* BL_TrafficCar::pool() {
    if (!BL_TrafficPoolingInstance) BL_TrafficPoolingInstance = BL_TrafficPooling::Instance();
    return BL_TrafficPoolingInstance.get();
}

// Without a race handler this is false, and the vehicle steers and changes lanes as in one-way
// traffic.
bool BL_TrafficCar::twoWay() {
    const BL_GamePlayHandler* race = raceController();
    return race && race->mode == BL_GamePlayHandler::Mode::TwoWay;
}

void BL_TrafficCar::awake() {
    // These names must match the strings passed to invokeRepeating in start() and to sendMessage
    // by the pool.
    onMessage("ChangeLines", [this](const engine::MessageArg&) { ChangeLines(); });
    onMessage("SpeedUp", [this](const engine::MessageArg&) { SpeedUp(); });
    onMessage("OnReAligned", [this](const engine::MessageArg&) { OnReAligned(); });

    setUpBody();
    makeLampsVisualOnly();
    distance = kNoVehicleAhead;
    // The search has to run before buildTriggerVolume adds a second box under this object, or it
    // might pick up the look-ahead volume as the body.
    if (!bodyCollider) bodyCollider = getComponentInChildren<engine::BoxCollider>(true);
    // Uses the world scale: a box 4 long at scale 1 gives 2 m. Without a box halfLength stays 0,
    // which onTriggerStay takes as not measured.
    if (const engine::BoxCollider* body = bodyCollider.get())
        halfLength = body->size().z * body->transform().lossyScale().z * 0.5f;
    buildTriggerVolume();

    const BL_GamePlayHandler* race = raceController();
    headlightsOn = race && (race->dayOrNight == BL_GamePlayHandler::DayOrNight::Night ||
                            race->dayOrNight == BL_GamePlayHandler::DayOrNight::Rainy);

    if (engine::AudioSource* source = VX_CreateAudioSource::NewAudioSource(
            object(), kEngineSoundName, 2.0f, 5.0f, 1.0f, engineSound, true, true, false)) {
        source->setPitch(1.5f);
        engineSoundSource = source;
    }
    // Keeps the authored speed apart, because OnReAligned draws a new maximumSpeed from it for
    // each life. Drawing from maximumSpeed itself would make a reused vehicle faster every time.
    _maximumSpeed = maximumSpeed;
    putOnLayers();
}

void BL_TrafficCar::setUpBody() {
    rigid = getComponent<engine::RigidBody>();
    engine::RigidBody* body = rigid.get();
    if (!body) {
        engine::log::error("Traffic vehicle '" + object().name() + "' has no rigid body; it will not move");
        return;
    }
    body->setDrag(1.0f);
    body->setAngularDrag(4.0f);
    body->setMaxAngularVelocity(2.5f);
    using C = engine::BodyConstraints;
    // Leaves the body free to slide over the ground plane and to turn about the vertical axis,
    // which steering needs. Height stays as placed, and the vehicle can't pitch or roll.
    body->setConstraints(C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ);
}

// The lamps are for show: they light nothing in the scene (the renderer skips disabled
// lights), so forty vehicles' worth of lamps cost no light slots. Their intensity still
// follows the vehicle's state and drives the glow of the lamp's own mesh.
void BL_TrafficCar::makeLampsVisualOnly() {
    std::vector<engine::Light*> lamps;
    object().getComponentsInChildren(lamps, true);
    for (engine::Light* lamp : lamps) {
        lamp->renderMode = engine::LightRenderMode::ForceVertex;
        lamp->setEnabled(false);
    }
    // Later intensity writes touch a glow only when the value changes, so a glow that starts out
    // of step with its lamp would stay so without this.
    matchGlowsToLamps();
}

void BL_TrafficCar::buildTriggerVolume() {
    const engine::BoxCollider* body = bodyCollider.get();
    if (!body) {
        engine::log::error("Traffic vehicle '" + object().name() + "' has no box collider; it cannot see ahead");
        return;
    }
    const engine::Transform& bodyPlace = body->transform();
    // Being a child makes the volume move with the vehicle. It also lets the pool find the
    // volume's owner and leave that vehicle out of its own clipping test.
    engine::SceneObject& volume = scene().createObject(kTriggerVolumeName, &object());
    // The centre of a box's world bounds is its own centre, whatever its rotation.
    volume.transform().setPositionAndRotation(bodyPlace.transformPoint(body->center()), bodyPlace.rotation());
    volume.transform().setLocalScale(bodyPlace.localScale());
    const traffic::LookAheadBox box = traffic::lookAheadBox(body->size());
    auto& trigger = volume.addComponent<engine::BoxCollider>(box.size, box.center);
    trigger.setTrigger(true);
    triggerCollider = trigger;
}

void BL_TrafficCar::putOnLayers() {
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    // The mask must name exactly one layer, for example bits 0b1000 for layer 3, since
    // onTriggerStay compares the whole mask with a single layer.
    const int trafficLayer = props ? layerOf(props->trafficCarsLayer) : -1;
    if (trafficLayer < 0) {
        engine::log::error("The traffic layer is not known; traffic vehicles keep their layers");
        return;
    }
    // The hierarchy goes first because it includes the look-ahead volume, whose own layer is set
    // after it and would otherwise be overwritten.
    setLayerOfHierarchy(object(), trafficLayer);
    if (engine::BoxCollider* trigger = triggerCollider.get()) {
        const int volumeLayer = engine::layers::fromName(kTriggerVolumeLayerName);
        if (volumeLayer < 0)
            engine::log::error("No layer is named TrafficCarVolume; look-ahead volumes stay on the traffic layer");
        else
            trigger->object().setLayer(volumeLayer);
    }
}

void BL_TrafficCar::start() {
    invokeRepeating("SpeedUp", kSpeedUpInterval, kSpeedUpInterval);
    engine::Random& random = engine().random();
    // Each vehicle draws its own delay and period, so they don't all change lanes together. A
    // delay of 20 and a period of 30 give requests at 20, 50 and 80 s.
    const int firstDelay = random.rangeInclusive(kLaneChangeMinSeconds, kLaneChangeMaxSeconds);
    const int repeat = random.rangeInclusive(kLaneChangeMinSeconds, kLaneChangeMaxSeconds);
    invokeRepeating("ChangeLines", static_cast<float>(firstDelay), static_cast<float>(repeat));
}

// Only records the wish. changeLane carries it out in the physics step, or drops it when there is
// no lane on that side.
void BL_TrafficCar::ChangeLines() {
    if (changingLines != ChangingLines::Straight) return;
    changingLines = engine().random().range(0, 2) == 0 ? ChangingLines::Left : ChangingLines::Right;
}

// onTriggerStay is what shortens distance, and nothing reports a vehicle leaving the volume, so
// without this reset a vehicle would go on braking for one that has gone. If it is still ahead,
// the next contact restores the values.
void BL_TrafficCar::SpeedUp() {
    distance = kNoVehicleAhead;
    aheadHalfLength = 0.0f;
}

void BL_TrafficCar::OnReAligned() {
    immobilized = false;
    spawnProtection = 0.0f;
    if (engine::RigidBody* body = rigid.get()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    signalsOn = SignalsOn::Off;
    changingLines = ChangingLines::Straight;
    // An authored 10 m/s gives a cruising speed between 10 and 15 m/s for this life.
    maximumSpeed = engine().random().range(_maximumSpeed, _maximumSpeed * 1.5f);
    distance = kNoVehicleAhead;
    aheadHalfLength = 0.0f;
}

void BL_TrafficCar::onTriggerStay(engine::Collider& other) {
    // Only solid traffic counts: the player's car, other look-ahead volumes and scenery
    // never slow a vehicle down.
    if (other.isTrigger()) return;
    const BL_BrisklaneProperties* props = BL_BrisklaneProperties::Instance();
    if (!props || props->trafficCarsLayer != engine::LayerMask::of(other.object().layer())) return;
    // Measured from origin to origin, which is why both half lengths matter. With origins at the
    // centres, 12 m apart and half lengths 2 and 3, the space between the bodies is 7 m.
    distance = glm::distance(transform().position(), other.object().transform().position());
    // A vehicle ahead is measured as it measures itself (its body box along its length);
    // anything else on the traffic layer by its box in the world.
    const auto* ahead = other.getComponentInParent<BL_TrafficCar>(true);
    aheadHalfLength = ahead && ahead->halfLength > 0.0f ? ahead->halfLength : other.bounds().size().z * 0.5f;
}

void BL_TrafficCar::onCollisionEnter(const engine::Collision&) {
    // Contacts in the first half second after placement are ignored. A crash then lasts until
    // OnReAligned: steering stops and desiredSpeed fades to zero.
    if (immobilized || spawnProtection < kSpawnProtection) return;
    immobilized = true;
    signalsOn = SignalsOn::All;
}

}  // namespace game
