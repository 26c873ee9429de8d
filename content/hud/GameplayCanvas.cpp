#include "content/hud/GameplayCanvas.h"

#include "content/hud/HudParts.h"
#include "content/hud/HudWidgets.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/VX_DashboardInputs.h"
#include "game/controls/VX_DesktopControls.h"
#include "game/controls/VX_MobileButtons.h"
#include "game/controls/VX_UIDashboardDisplay.h"

namespace content::hud {
namespace {

template <class T>
T& ensure(engine::SceneObject& o) {
    if (T* t = o.getComponent<T>()) return *t;
    return o.addComponent<T>();
}

// A round 120-unit button in the top-right corner.
engine::ui::Button& cornerButton(engine::Scene& scene, engine::SceneObject& parent, const char* name, float x) {
    engine::SceneObject& o = element(scene, name, parent, {1.0f, 1.0f}, {x, -100.0f}, {150.0f, 150.0f});
    shapeOn(o, engine::ui::Shape::Circle, kPanelColor, true);
    return o.addComponent<engine::ui::Button>();
}

}  // namespace

GameplayCanvas buildGameplayCanvas(engine::Scene& scene, engine::SceneObject& gameplayCanvas) {
    GameplayCanvas made;
    ensure<engine::ui::RectTransform>(gameplayCanvas);
    made.canvas = ensure<engine::ui::Canvas>(gameplayCanvas);
    auto& readouts = ensure<game::VX_UIDashboardDisplay>(gameplayCanvas);
    made.readouts = readouts;

    // Drawn in child order: gauges and read-outs first, the controls on top of them.
    made.gauges = buildGauges(scene, gameplayCanvas, readouts);
    buildReadouts(scene, gameplayCanvas, readouts);
    game::VX_MobileButtons& panel = buildTouchControls(scene, gameplayCanvas);
    made.touchPanel = panel;
    made.desktopControls = panel.getComponent<game::VX_DesktopControls>();

    engine::ui::Button& pause = cornerButton(scene, gameplayCanvas, "Pause Button", -100.0f);
    icon(scene, pause.object(), engine::ui::Shape::Pause, {0, 0}, {56, 56});
    made.pauseButton = pause;
    engine::ui::Button& camera = cornerButton(scene, gameplayCanvas, "Camera Button", -270.0f);
    icon(scene, camera.object(), engine::ui::Shape::Ring, {0, 0}, {58, 58}).setThickness(10.0f);
    icon(scene, camera.object(), engine::ui::Shape::Circle, {0, 0}, {22, 22});
    made.cameraButton = camera;

    // The read-outs learn their panels' resting places now that the texts are wired; the
    // race then begins with the panels out of sight.
    readouts.FindPanels();
    readouts.HidePanels();
    return made;
}

}  // namespace content::hud
