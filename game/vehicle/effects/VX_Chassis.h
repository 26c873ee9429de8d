#pragma once
// The lean of a car's body. With the joint rig (the default) the body shell hangs on a
// sprung joint over the car's frame and leans by itself; its colliders are handed to the
// car body first, so the car still collides with its full shape. Without the rig the
// shell is turned every physics step by a few degrees that follow the car's pitch and yaw
// rates.
//
// The component sits on the controller's `chassis` object (the controller adds it).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class VX_CarControllerV3;

class VX_Chassis : public engine::ComponentT<VX_Chassis> {
public:
    static constexpr const char* kCollidersName = "Colliders";

    CachedAsset<VX_Settings> VXSettingsInstance;
    engine::Handle<engine::RigidBody> mainRigid;  // the car body
    float chassisVerticalLean = 4.0f;             // copied from the car at start
    float chassisHorizontalLean = 4.0f;
    float horizontalLean = 0.0f;  // degrees, current roll
    float verticalLean = 0.0f;    // degrees, current pitch

    // The rig's own body, while the joint rig is in use.
    engine::RigidBody* rigBody() const;
    bool usesJointRig() const { return !legacy_ && rigBody() != nullptr; }

    VX_Settings* VXSettings() const { return VXSettingsInstance.get(); }

    // One step of the rig-less lean, t the step length in seconds.
    void LegacyChassis(float t);

    void awake() override;
    void start() override;
    void onEnable() override;
    void fixedUpdate() override;

private:
    bool BuildJointRig(VX_CarControllerV3& car, const VX_Settings& settings);
    void HandCollidersToBody(engine::SceneObject& carRoot);
    engine::Routine ReEnable();

    engine::Handle<engine::RigidBody> rigBody_;
    bool legacy_ = false;
};

}  // namespace game
