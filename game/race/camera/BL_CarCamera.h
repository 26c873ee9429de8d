#pragma once
// The race camera. Three views of the player's car: a high chase view centred on the
// road (Top), a low chase view behind the car (TPS, at the car's VX_TPSCamera point)
// and a bonnet view (FPS, at its VX_HoodCamera point). The chase views follow their
// target with a smooth-approach filter whose stiffness grows with the car's speed; the
// field of view eases towards each view's own. A child "Audio Listener" carries the
// scene's ears level with the car sideways, at the camera's height and distance. For
// the opening 1.5 s the camera glides forward; after the run it glides on at its last
// pace until the game freezes.
//
// Expects a Camera on its own object (tag the object "MainCamera").
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/vehicle/accessories/VX_HoodCamera.h"
#include "game/vehicle/accessories/VX_TPSCamera.h"

namespace engine {
class SceneObject;
class RigidBody;
class Camera;
}  // namespace engine

namespace game {

class BL_PlayerHandler;

class BL_CarCamera : public engine::ComponentT<BL_CarCamera> {
public:
    enum class CameraMode { Top = 0, TPS = 1, FPS = 2 };

    static constexpr const char* kAudioListenerName = "Audio Listener";
    static constexpr const char* kMirrorsName = "Mirrors";
    static constexpr float kOpeningSeconds = 1.5f;  // the opening glide, before following
    static constexpr float kOpeningGlideSpeed = 3.0f;  // m/s along +z
    static constexpr float kBombDistance = 10.0f;

    CameraMode cameraMode = CameraMode::Top;
    engine::Handle<engine::SceneObject> audioListener;
    int cameraSwitchCount = 0;  // the requested view, 0..2; becomes cameraMode every frame
    engine::Handle<VX_HoodCamera> hoodCam;
    engine::Handle<VX_TPSCamera> tpsCam;
    float targetFieldOfView = 50.0f;  // degrees
    float topFOV = 48.0f;
    float tpsFOV = 55.0f;
    float fpsFOV = 65.0f;
    engine::Handle<engine::SceneObject> playerCar;
    engine::Handle<engine::RigidBody> playerRigid;
    bool gameover = false;
    engine::Handle<engine::Camera> cam;
    glm::vec3 targetPosition{0.0f, 0.0f, 50.0f};
    glm::vec3 pastFollowerPosition{0.0f};
    glm::vec3 pastTargetPosition{0.0f};
    float distance = 8.0f;  // m, Top view: behind the target along the view direction
    float height = 8.5f;    // m, Top view: camera height
    float rotation = 30.0f;  // degrees, Top view pitch (TPS: a quarter of it)
    float currentT = 0.0f;   // m the camera moved along z in the previous frame
    float oldT = 0.0f;       // the camera's z at the end of the previous frame
    float speed = 0.0f;      // km/h, the car's, smoothed
    engine::Handle<engine::SceneObject> mirrors;

    // Requests the next view: 0, 1, 2, then 0 again.
    void ChangeCamera();
    // The follow filter for this frame: the camera's own position when no time passes.
    glm::vec3 SmoothApproach(const glm::vec3& pastPosition, const glm::vec3& pastTargetPosition,
                             const glm::vec3& targetPosition, float speed) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

private:
    void follow(engine::SceneObject& car);
    void onPlayerSpawned(BL_PlayerHandler* player);
    void driveView(float dt);
    void topView(float dt);
    void tpsView(float dt);
    void fpsView(float dt);
    void turnTowards(const glm::quat& goal, float dt);
    float followStiffness() const;
    void setMirrorsShown(bool shown);
    void bookkeeping();

    engine::Subscription<BL_PlayerHandler*> spawned_;
    engine::Subscription<BL_PlayerHandler*> died_;
};

}  // namespace game
