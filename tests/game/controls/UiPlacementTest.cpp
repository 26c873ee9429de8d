// Moving an element onto a canvas point through parents that are scaled, turned or anchored
// elsewhere (the brake button takes the left button's place this way).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/UiPlacement.h"

namespace {

// Places a button under four differently set up parents and reads its canvas position back. Each
// pass creates a new parent and button; those of earlier passes stay in the scene but are not
// measured.
TEST(UiPlacement, LandsThePivotOnTheCanvasPointWhateverTheParents) {
    engine::Engine e;
    e.registerScene(0, {"Placement", {}});
    // The scene has to be registered and loaded before objects can be created in it.
    e.loadSceneNow(0);
    auto& canvas = e.scene().createObject("Canvas").addComponent<engine::ui::Canvas>();
    struct Case {
        glm::vec2 parentAnchor;
        float parentRotation;
        glm::vec2 parentScale;
    };
    // The first two rows differ only in the parent's anchor. In the last two the parent's axes no
    // longer match the canvas axes, so adding the canvas distance straight to the button's
    // anchored position would miss the target.
    for (Case c : {Case{{0, 0}, 0.0f, {1, 1}}, Case{{1, 0}, 0.0f, {1, 1}}, Case{{0.5f, 0.5f}, 30.0f, {1, 1}},
                   Case{{0, 1}, -90.0f, {2.0f, 0.5f}}}) {
        engine::SceneObject& parent = e.scene().createObject("Group", &canvas.object());
        auto& prt = parent.addComponent<engine::ui::RectTransform>();
        prt.place(c.parentAnchor, {50, -40}, {600, 400});
        prt.setLocalRotation(c.parentRotation);
        prt.setLocalScale(c.parentScale);
        engine::SceneObject& button = e.scene().createObject("Button", &parent);
        button.addComponent<engine::ui::RectTransform>().place({1, 1}, {-20, -30}, {100, 100});

        const glm::vec2 target{300.0f, 250.0f};
        game::moveToCanvasPosition(button, target);
        const glm::vec2 at = game::canvasPositionOf(button);
        EXPECT_NEAR(at.x, target.x, 1e-3f) << c.parentRotation;
        EXPECT_NEAR(at.y, target.y, 1e-3f) << c.parentRotation;
    }
}

}  // namespace
