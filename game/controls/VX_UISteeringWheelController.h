#pragma once
// An on-screen steering wheel turned with a finger. Pressing the wheel remembers the
// finger's angle around the wheel's centre; every frame the change of that angle turns
// the wheel (clockwise positive, up to steeringWheelMaximumsteerAngle either way), and a
// released wheel springs back by steeringWheelResetPosSpeed degrees per frame. `input`
// is the turn as a share of the limit in steps of 0.01, for the touch panel.
//
// Angles are measured in canvas space (reference pixels, y up), the space of the
// pointer events and of the wheel's rectangle. One finger holds the wheel at a time;
// the wheel lets go when that finger's drag ends or when it lifts (a tap without any
// movement does not leave the wheel held). On a desktop the keys turn it through
// SteerWithKeys (see VX_DesktopControls).
//
// Works only while the settings ask for the wheel, with a canvas group on the wheel's
// image; the pointer callbacks go on the event trigger of the wheel's object.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/vehicle/settings/CachedAsset.h"
#include "game/vehicle/settings/VX_Settings.h"

namespace engine::ui {
class Image;
class RectTransform;
class CanvasGroup;
class EventTrigger;
}  // namespace engine::ui

namespace game {

class VX_UISteeringWheelController : public engine::ComponentT<VX_UISteeringWheelController> {
public:
    // Degrees per second the keys turn the wheel (full lock in about a third of a second,
    // like a touch button's rise).
    static constexpr float kKeyTurnSpeed = 810.0f;

    CachedAsset<VX_Settings> VXSettingsInstance;
    engine::Handle<engine::SceneObject> steeringWheelGameObject;
    engine::Handle<engine::ui::Image> steeringWheelTexture;  // the image on this object
    float input = 0.0f;                                      // -1..1
    float steeringWheelAngle = 0.0f;                         // degrees, positive to the right
    float steeringWheelMaximumsteerAngle = 270.0f;           // degrees
    float steeringWheelResetPosSpeed = 20.0f;                // degrees per frame
    float steeringWheelCenterDeadZoneRadius = 5.0f;          // canvas units
    engine::Handle<engine::ui::RectTransform> steeringWheelRect;
    engine::Handle<engine::ui::CanvasGroup> steeringWheelCanvasGroup;
    float steeringWheelTempAngle = 0.0f;  // finger angle of the previous frame, degrees
    float steeringWheelNewAngle = 0.0f;   // finger angle of this frame, degrees
    bool steeringWheelPressed = false;
    glm::vec2 steeringWheelCenter{0.0f};    // canvas space
    glm::vec2 steeringWheelTouchPos{0.0f};  // canvas space
    engine::Handle<engine::ui::EventTrigger> eventTrigger;

    void SteeringWheelInit();
    void SteeringWheelEventsInit();
    void SteeringWheelControlling();
    float GetSteeringWheelInput() const;
    bool isSteeringWheelPressed() const { return steeringWheelPressed; }

    // The desktop's steering: -1 (left), 0 or 1 (right) this frame. While keys steer and
    // no finger holds the wheel, it turns towards that lock at kKeyTurnSpeed.
    void SteerWithKeys(float direction) { keySteer_ = direction; }

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    void pressed(const engine::PointerEvent& e);
    void moved(const engine::PointerEvent& e);
    void released(const engine::PointerEvent& e);
    float fingerAngle(const glm::vec2& at) const;

    static constexpr int kNoPointer = -1000;
    int pointer_ = kNoPointer;  // the pointer holding the wheel
    float keySteer_ = 0.0f;
};

}  // namespace game
