/*
 * Turns a finger's movement around the wheel image into a steering angle, and that angle into an
 * input between -1 and 1. Pointer events only record who holds the wheel and where; the per-frame
 * update does the turning, rotates the image and then derives the input. A finger takes precedence
 * over key steering, and with neither the wheel returns to the middle. Setup has to come before
 * the first turning step, which needs the wheel's rectangle and canvas group.
 */
#include "game/controls/VX_UISteeringWheelController.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/SettingsOrDefaults.h"

namespace game {

using engine::ui::PointerEventType;

void VX_UISteeringWheelController::awake() { steeringWheelTexture = getComponent<engine::ui::Image>(); }

void VX_UISteeringWheelController::update() {
    if (!SettingsOrDefaults(VXSettingsInstance).useSteeringWheelForSteering) return;
    // Setup waits until the wheel scheme is in use. Once the rectangle is stored it does not run
    // again, which would add the pointer handlers a second time.
    if (!steeringWheelRect && steeringWheelTexture) SteeringWheelInit();
    SteeringWheelControlling();
    input = GetSteeringWheelInput();
}

void VX_UISteeringWheelController::onDisable() {
    // A wheel left marked as pressed would refuse the next finger, since pressed returns early
    // while it is held.
    steeringWheelPressed = false;
    pointer_ = kNoPointer;
    input = 0.0f;
}

void VX_UISteeringWheelController::SteeringWheelInit() {
    engine::ui::Image* image = steeringWheelTexture.get();
    if (!image) return;
    engine::SceneObject& wheel = image->object();
    steeringWheelGameObject = wheel;
    steeringWheelRect = wheel.getComponent<engine::ui::RectTransform>();
    steeringWheelCanvasGroup = wheel.getComponent<engine::ui::CanvasGroup>();
    if (steeringWheelRect) steeringWheelCenter = steeringWheelRect->position();
    SteeringWheelEventsInit();
}

void VX_UISteeringWheelController::SteeringWheelEventsInit() {
    engine::SceneObject* wheel = steeringWheelGameObject.get();
    if (!wheel) return;
    engine::ui::EventTrigger* trigger = wheel->getComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = &wheel->addComponent<engine::ui::EventTrigger>();
    eventTrigger = trigger;
    engine::Handle<VX_UISteeringWheelController> self(this);
    trigger->add(PointerEventType::Down, [self](const engine::PointerEvent& e) {
        if (self) self->pressed(e);
    });
    trigger->add(PointerEventType::Drag, [self](const engine::PointerEvent& e) {
        if (self) self->moved(e);
    });
    // A drag can finish with both EndDrag and Up; whichever comes second no longer matches the
    // stored pointer and is ignored.
    trigger->add(PointerEventType::EndDrag, [self](const engine::PointerEvent& e) {
        if (self) self->released(e);
    });
    trigger->add(PointerEventType::Up, [self](const engine::PointerEvent& e) {
        if (self) self->released(e);
    });
}

void VX_UISteeringWheelController::pressed(const engine::PointerEvent& e) {
    if (steeringWheelPressed) return;  // a second finger does not take the wheel over
    // The centre is taken again at each press, so a canvas that grew with the window
    // since the wheel was set up still turns about the wheel's present centre.
    if (steeringWheelRect) steeringWheelCenter = steeringWheelRect->position();
    pointer_ = e.pointerId;
    steeringWheelPressed = true;
    steeringWheelTouchPos = e.position;
    // Taking the finger's present angle as the reference keeps the wheel from jumping to the
    // finger; only movement after the press turns it.
    steeringWheelTempAngle = fingerAngle(e.position);
}

void VX_UISteeringWheelController::moved(const engine::PointerEvent& e) {
    if (steeringWheelPressed && e.pointerId == pointer_) steeringWheelTouchPos = e.position;
}

void VX_UISteeringWheelController::released(const engine::PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    steeringWheelPressed = false;
    pointer_ = kNoPointer;
}

// Measures from straight up without telling left from right; the caller works out the side from
// the x position.
float VX_UISteeringWheelController::fingerAngle(const glm::vec2& at) const {
    const glm::vec2 v = at - steeringWheelCenter;
    return engine::math::angle(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(v, 0.0f));
}

void VX_UISteeringWheelController::SteeringWheelControlling() {
    engine::SceneObject* wheel = steeringWheelGameObject.get();
    if (!steeringWheelCanvasGroup || !steeringWheelRect ||
        !SettingsOrDefaults(VXSettingsInstance).useSteeringWheelForSteering) {
        if (wheel) wheel->setActive(false);
        return;
    }
    // The frame that shows the wheel again does nothing else; turning starts on the next one.
    if (wheel && !wheel->activeSelf()) {
        wheel->setActive(true);
        return;
    }

    const float limit = steeringWheelMaximumsteerAngle;
    if (steeringWheelPressed) {
        steeringWheelNewAngle = fingerAngle(steeringWheelTouchPos);
        // Close to the centre a tiny movement swings the angle widely, so it is not applied there.
        // The reference below still follows the finger, so leaving the zone adds no sudden jump.
        if (glm::length(steeringWheelTouchPos - steeringWheelCenter) > steeringWheelCenterDeadZoneRadius) {
            const float change = steeringWheelNewAngle - steeringWheelTempAngle;
            // Moving away from the top is clockwise on the right half and anticlockwise on the
            // left. Going from 30 to 50 degrees therefore adds 20 on the right and subtracts 20 on
            // the left.
            steeringWheelAngle += steeringWheelTouchPos.x > steeringWheelCenter.x ? change : -change;
        }
        steeringWheelAngle = engine::math::clamp(steeringWheelAngle, -limit, limit);
        steeringWheelTempAngle = steeringWheelNewAngle;
    } else if (keySteer_ != 0.0f) {
        // A full key press aims at the limit and a half press at half of it; the wheel travels
        // there at kKeyTurnSpeed, scaled by frame time.
        const float target = engine::math::clamp(keySteer_, -1.0f, 1.0f) * limit;
        steeringWheelAngle = engine::math::moveTowards(steeringWheelAngle, target, kKeyTurnSpeed * time().deltaTime());
    } else if (!engine::math::approximately(steeringWheelAngle, 0.0f)) {
        // The return takes one fixed step per frame. A remainder smaller than the step goes
        // straight to 0, as another full step would carry the wheel past the middle: with a step
        // of 10, 25 goes to 15, 5 and 0.
        if (std::abs(steeringWheelAngle) < steeringWheelResetPosSpeed) {
            steeringWheelAngle = 0.0f;
            return;  // the image follows on the next frame
        }
        steeringWheelAngle -= engine::math::sign(steeringWheelAngle) * steeringWheelResetPosSpeed;
    }
    steeringWheelRect->setRotation(-steeringWheelAngle);
}

float VX_UISteeringWheelController::GetSteeringWheelInput() const {
    // A zero limit would make the division below meaningless, so it counts as no steering.
    // Otherwise the result is rounded to hundredths: an angle of 100 with a limit of 270 gives
    // 37.04, then 37, then 0.37.
    if (steeringWheelMaximumsteerAngle == 0.0f) return 0.0f;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(steeringWheelAngle / steeringWheelMaximumsteerAngle * 100.0f) / 100.0f;
}

}  // namespace game
