/*
 * Places the race camera once per frame in lateUpdate, using the view requested by key or message
 * and the car speed smoothed in fixedUpdate. The car arrives through the spawn event or, failing
 * that, a scene search. With a car held, a frame either glides through the opening, runs the
 * current view or coasts on after the player's death. Each of those paths ends in bookkeeping,
 * which saves the positions the next frame's follow filter and coasting start from.
 */
#include "game/race/camera/BL_CarCamera.h"

#include <cmath>
#include <string_view>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/BL_PlayerHandler.h"
#include "game/race/camera/SmoothApproach.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/accessories/VX_HoodCamera.h"
#include "game/vehicle/accessories/VX_TPSCamera.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace game {

namespace {

// The first object of this name, hidden ones included (the mirrors start hidden).
engine::SceneObject* findIncludingHidden(const engine::Transform& from, std::string_view name) {
    for (engine::Transform* child : from.children()) {
        engine::SceneObject& o = child->object();
        // An object awaiting destruction is passed over, but its children are still searched.
        if (!o.destroyPending() && o.name() == name) return &o;
        if (engine::SceneObject* found = findIncludingHidden(*child, name)) return found;
    }
    return nullptr;
}

engine::SceneObject* findIncludingHidden(const engine::Scene& scene, std::string_view name) {
    for (engine::SceneObject* root : scene.roots()) {
        if (!root->destroyPending() && root->name() == name) return root;
        if (engine::SceneObject* found = findIncludingHidden(root->transform(), name)) return found;
    }
    return nullptr;
}

}  // namespace

void BL_CarCamera::ChangeCamera() { cameraSwitchCount = cameraSwitchCount >= 2 ? 0 : cameraSwitchCount + 1; }

// Stiffness is scaled by the frame time before filtering: in the Top view at 100 km/h it settles
// at 0.85 * 100 / 10 = 8.5, which a 0.02 s frame turns into 0.17.
glm::vec3 BL_CarCamera::SmoothApproach(const glm::vec3& pastPosition, const glm::vec3& pastTarget,
                                       const glm::vec3& target, float stiffness) const {
    const float dt = time().deltaTime();
    if (engine::math::approximately(dt, 0.0f)) return transform().position();
    return camera::smoothApproach(pastPosition, pastTarget, target, dt * stiffness);
}

void BL_CarCamera::onEnable() {
    spawned_ = {BL_PlayerHandler::OnPlayerSpawned, [this](BL_PlayerHandler* p) { onPlayerSpawned(p); }};
    died_ = {BL_PlayerHandler::OnPlayerDied, [this](BL_PlayerHandler*) { gameover = true; }};
}

void BL_CarCamera::onDisable() {
    spawned_.reset();
    died_.reset();
}

void BL_CarCamera::onPlayerSpawned(BL_PlayerHandler* player) {
    if (player) follow(player->object());
}

// Serves both the spawn event and the search in lateUpdate. A car without one of the camera points
// leaves that handle empty, and driveView then falls back to the Top view.
void BL_CarCamera::follow(engine::SceneObject& car) {
    playerCar = &car;
    playerRigid = car.getComponent<engine::RigidBody>();
    // The car announces itself while it wakes, before its children are active.
    hoodCam = car.getComponentInChildren<VX_HoodCamera>(true);
    tpsCam = car.getComponentInChildren<VX_TPSCamera>(true);
    mirrors = findIncludingHidden(scene(), kMirrorsName);
}

void BL_CarCamera::awake() {
    // The options menu's camera button reaches the camera by message.
    onMessage("ChangeCamera", [this](const engine::MessageArg&) { ChangeCamera(); });
}

void BL_CarCamera::start() {
    cam = getComponent<engine::Camera>();
    transform().setPositionAndRotation({2.0f, 1.0f, 55.0f}, engine::math::euler(0.0f, -40.0f, 0.0f));

    // The ears ride on their own child, placed every frame beside the car.
    if (auto* ears = getComponent<engine::AudioListener>()) engine().destroy(*ears);
    engine::SceneObject& listener = scene().createObject(kAudioListenerName, &object());
    listener.transform().setLocalPosition(glm::vec3(0.0f));
    listener.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    listener.addComponent<engine::AudioListener>();
    audioListener = &listener;

    if (const BL_GamePlayHandler* race = BL_GamePlayHandler::Instance();
        race && race->mode == BL_GamePlayHandler::Mode::Bomb)
        distance = kBombDistance;
}

void BL_CarCamera::update() {
    const engine::Input* input = engine().findService<engine::Input>();
    const VX_Settings* settings = VX_Settings::Instance();
    if (input && settings && input->getKeyDown(settings->changeCameraKB)) ChangeCamera();
}

void BL_CarCamera::fixedUpdate() {
    const engine::RigidBody* body = playerRigid.get();
    if (!body) return;
    const float dt = time().deltaTime();
    // Each step closes dt * 1.5 of the gap: at 0.02 s, a jump from 0 to 100 km/h first shows as 3.
    // The chase views scale their stiffness by this value, so smoothing it keeps a sudden stop
    // from loosening the follow at once.
    speed = engine::math::lerp(speed, glm::length(body->velocity()) * engine::math::kKmhPerMs, dt * 1.5f);
}

void BL_CarCamera::lateUpdate() {
    if (!playerCar) {
        // No spawn announcement heard (the car came first): take the scene's car.
        if (auto* car = scene().findObjectOfType<VX_CarControllerV3>()) follow(car->object());
        // The camera stays put this frame; a car just found is followed from the next one.
        return;
    }
    // Checked every frame, so a body added or replaced after follow ran is still picked up.
    if (auto* body = playerCar->getComponent<engine::RigidBody>(); playerRigid.get() != body) playerRigid = body;
    if (!cam) cam = getComponent<engine::Camera>();

    const float dt = time().deltaTime();
    if (!playerRigid || time().timeSinceLevelLoad() < kOpeningSeconds) {
        transform().translate({0.0f, 0.0f, kOpeningGlideSpeed * dt}, engine::Space::World);
        // Keeps the saved camera position level with the glide. Without this, the first chase
        // frame would filter from a stale place.
        bookkeeping();
        return;
    }
    // Eases towards the goal left by the previous frame's view, as driveView sets the new one
    // further down.
    if (engine::Camera* c = cam.get())
        c->setFieldOfView(engine::math::lerp(c->fieldOfView(), targetFieldOfView, dt * 3.0f));

    if (!gameover) {
        driveView(dt);
    } else if (time().timeScale() >= 1.0f) {
        // Repeats the distance moved in the previous frame, which bookkeeping then measures again,
        // so the pace carries itself on: 0.5 m last frame gives 0.5 m now. Backward motion counts
        // as zero. A frame skipped because time runs slower measures no movement, which ends the
        // glide.
        transform().translate({0.0f, 0.0f, std::max(currentT, 0.0f)}, engine::Space::World);
    }
    // Copied after the view has run, so a request shows from the next frame. This also picks up
    // the reset to 0 made by driveView's fallback, and the range check keeps the cast within the
    // three modes.
    if (cameraSwitchCount >= 0 && cameraSwitchCount <= 2) cameraMode = static_cast<CameraMode>(cameraSwitchCount);
    bookkeeping();
}

// Must run after the camera has moved, since it records where this frame ended.
void BL_CarCamera::bookkeeping() {
    const glm::vec3 p = transform().position();
    if (engine::SceneObject* ears = audioListener.get(); ears && playerCar)
        ears->transform().setPosition({playerCar->transform().position().x, p.y, p.z});
    pastFollowerPosition = p;
    pastTargetPosition = targetPosition;
    // Taken before oldT is overwritten; the other way round it would come out as 0.
    currentT = p.z - oldT;
    oldT = p.z;
}

void BL_CarCamera::setMirrorsShown(bool shown) {
    // Touches the object only when its state differs, so a view may call this every frame; a scene
    // without mirrors is ignored.
    if (engine::SceneObject* m = mirrors.get(); m && m->activeSelf() != shown) m->setActive(shown);
}

}  // namespace game
