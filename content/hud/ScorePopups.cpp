#include "content/hud/ScorePopups.h"

#include "content/hud/PanelWidgets.h"
#include "engine/core/SceneObject.h"
#include "game/hud/BL_DynamicScoreDisplayer.h"

namespace content::hud {

game::BL_DynamicScoreDisplayer& addScorePopups(engine::SceneObject& hudCanvas) {
    // Above the car in the chase views, clear of the dashboard along the bottom edge.
    engine::SceneObject& popups = rect(hudCanvas, "Near Miss Popups", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 140.0f},
                                       {600.0f, 120.0f});
    // Warm yellow in heavy type stands out from asphalt, sky and night alike.
    label(popups, "Near Miss Label", "+0", {300.0f, 60.0f}, {420.0f, 110.0f}, 84.0f,
          engine::ui::HorizontalAlign::Center, {1.0f, 0.80f, 0.12f, 1.0f});
    return popups.addComponent<game::BL_DynamicScoreDisplayer>();
}

}  // namespace content::hud
