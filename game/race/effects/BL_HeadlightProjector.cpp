/*
 * Passes the lamp's state through the two HeadlightBeam functions into the projector: start()
 * resolves the handles once, then each lateUpdate() switches, tints and sizes the beam from the
 * lamp's current values.
 */
#include "game/race/effects/BL_HeadlightProjector.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/effects/HeadlightBeam.h"

namespace game {

void BL_HeadlightProjector::start() {
    gpHandler = BL_GamePlayHandler::Instance();
    projector = getComponent<engine::Projector>();
    headlight = getComponentInParent<engine::Light>(true);
}

void BL_HeadlightProjector::lateUpdate() {
    if (!projector) return;
    // Each beam is tinted on its own.
    if (!ownMaterial_ && projector->material) {
        // The material is held by shared pointer, so tinting it in place would recolour every
        // other holder; the flag limits this to one copy per component.
        projector->material = std::make_shared<engine::Material>(*projector->material);
        ownMaterial_ = true;
    }
    const bool lit = headlight && headlight->isActiveAndEnabled();
    projector->setEnabled(lit);
    // While the lamp is off, tint and reach keep their last values; both are rewritten on the next
    // lit frame.
    if (!lit) return;

    const bool daylight = gpHandler && gpHandler->dayOrNight == BL_GamePlayHandler::DayOrNight::Day;
    const engine::Color tint = beam::beamColor(headlight->color, headlight->intensity(), daylight);
    if (projector->material) projector->material->color = tint;
    else projector->color = tint;
    const beam::Reach reach = beam::beamReach(headlight->range());
    projector->farClip = reach.farClip;
    projector->fieldOfView = reach.fieldOfView;
}

}  // namespace game
