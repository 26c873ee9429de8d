/*
 * Builds the pause canvas and connects its buttons to one BL_OptionsHandler. Clicks go through
 * handles to that handler or to a component on the clicked button, while a controls button uses
 * the caller's binding or a scene-wide message. The graphics and effects buttons also carry a
 * StateIndicator that reads the setting back, so their colours come from the stored state and not
 * from the click. The three panels are built first, hidden, and then handed to the handler.
 */
#include "content/hud/PausePanel.h"

#include <memory>
#include <string>

#include "content/hud/PanelWidgets.h"
#include "content/hud/StateIndicator.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Quality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/garage/BL_GraphicsLevel.h"
#include "game/garage/BL_ImageEffectsButtons.h"
#include "game/garage/BL_OptionsHandler.h"
#include "game/hud/BL_ButtonSound.h"

namespace content::hud {
namespace {

using engine::ui::HorizontalAlign;

// The options panel's rows: a caption on the left and three buttons.
constexpr float kCaptionX = 380.0f;
// With 360-wide buttons these centres leave 40 units between neighbours: the first ends at 980 and
// the second starts at 1020. Each row indexes this array, so it needs one entry per button.
constexpr float kColumnX[3] = {800.0f, 1200.0f, 1600.0f};
constexpr glm::vec2 kOptionSize{360.0f, kButtonHeight};

// Wraps a component for capture in callbacks that outlive the function building them.
template <class T>
engine::Handle<T> handle(T& t) {
    return engine::Handle<T>(&t);
}

// The pause button makes the same ResumeGame call as the menu's RESUME button, so one handler
// method answers both presses. Does nothing when the handle is empty.
void wirePauseButton(engine::ui::Button& b, engine::Handle<game::BL_OptionsHandler> handler) {
    b.onClick.subscribe([handler] {
        if (auto* h = handler.get()) h->ResumeGame();
    });
}

// Anchor and pivot are both the top-right corner, so the offset of -40 leaves a 40-unit margin on
// both sides whatever the parent's size.
void pauseButton(engine::SceneObject& parent, engine::Handle<game::BL_OptionsHandler> handler) {
    // Top-right corner, clear of the steering and pedal controls along the bottom.
    engine::SceneObject& o = rect(parent, "Pause Button", {1, 1}, {1, 1}, {-40.0f, -40.0f}, {150.0f, 150.0f});
    backing(o, kDimColor, 30.0f);
    auto& b = o.addComponent<engine::ui::Button>();
    o.addComponent<game::BL_ButtonSound>();
    engine::SceneObject& icon = rect(o, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70.0f, 80.0f});
    auto& image = icon.addComponent<engine::ui::Image>();
    image.shape = engine::ui::Shape::Pause;
    // Lets presses on the icon reach the button beneath it.
    image.raycastTarget = false;
    wirePauseButton(b, handler);
}

// The buttons are made without a callback because what a click does depends on `options`: either
// the caller's binding or the broadcast below, never both.
void controlsRow(engine::SceneObject& panel, float y, const PausePanelOptions& options) {
    label(panel, "Controls Caption", "CONTROLS", {kCaptionX, y}, {420.0f, 90.0f}, 46.0f, HorizontalAlign::Left);
    const std::pair<SteeringScheme, const char*> schemes[] = {
        {SteeringScheme::Buttons, "BUTTONS"}, {SteeringScheme::Tilt, "TILT"}, {SteeringScheme::Wheel, "WHEEL"}};
    for (size_t i = 0; i < 3; ++i) {
        const auto [scheme, caption] = schemes[i];
        engine::ui::Button& b = button(panel, std::string(caption) + " Button", caption, {kColumnX[i], y}, kOptionSize,
                                       nullptr, kQuietButtonColor);
        if (options.bindControlButton) {
            options.bindControlButton(b.object(), scheme);
            continue;
        }
        engine::Scene* scene = &panel.scene();
        // The init-capture copies the scheme, since it is a structured binding local to this loop
        // pass. The scene is captured as a plain pointer, so it must outlive the button.
        b.onClick.subscribe([scene, scheme = scheme] {
            // The loop runs over a local copy of the list, so a receiver that adds a root object
            // does not disturb the iteration.
            const std::vector<engine::SceneObject*> roots = scene->roots();
            for (engine::SceneObject* root : roots) root->broadcastMessage("ChangeController", static_cast<int>(scheme));
        });
    }
}

// Each button carries its own BL_GraphicsLevel holding the level it stands for; both the click and
// the indicator work through that component.
void graphicsRow(engine::SceneObject& panel, float y) {
    label(panel, "Graphics Caption", "GRAPHICS", {kCaptionX, y}, {420.0f, 90.0f}, 46.0f, HorizontalAlign::Left);
    using Level = game::BL_GraphicsLevel::graphicsLevel;
    const std::pair<Level, const char*> levels[] = {{Level::Low, "LOW"}, {Level::Medium, "MEDIUM"}, {Level::High, "HIGH"}};
    for (size_t i = 0; i < 3; ++i) {
        engine::ui::Button& b =
            button(panel, std::string(levels[i].second) + " Button", levels[i].second, {kColumnX[i], y}, kOptionSize,
                   nullptr, kQuietButtonColor);
        auto& level = b.object().addComponent<game::BL_GraphicsLevel>();
        level._graphicsLevel = levels[i].first;
        auto levelHandle = handle(level);
        b.onClick.subscribe([levelHandle] {
            if (auto* l = levelHandle.get()) l->OnClick();
        });
        // The chosen level is lit, whichever way it was set.
        auto& indicator = b.object().addComponent<StateIndicator>();
        // This is the image `button` added as its backing, so lighting the button recolours its
        // whole face. No caption is set, so the level's name stays as it is.
        indicator.image = b.object().getComponent<engine::ui::Image>();
        indicator.onColor = kButtonColor;
        indicator.offColor = kQuietButtonColor;
        indicator.state = [levelHandle] {
            game::BL_GraphicsLevel* l = levelHandle.get();
            if (!l) return false;
            // Compares renderer levels, not enum values: RendererLevel converts the button's level
            // to the scale Quality uses.
            const int current = l->engine().service<engine::Quality>().level();
            return current == game::BL_GraphicsLevel::RendererLevel(l->_graphicsLevel);
        };
    }
}

// `Switch` must derive from BL_ImageEffectsSwitch, because the handle below holds it by that base;
// this lets one function serve all three effects.
template <class Switch>
void effectButton(engine::SceneObject& panel, const char* caption, float x, float y) {
    engine::ui::Button& b =
        button(panel, std::string(caption) + " Button", caption, {x, y}, kOptionSize, nullptr, kQuietButtonColor);
    // The caption moves up to make room for the switch's state below it.
    if (engine::Transform* captionAt = b.object().transform().find("Caption")) {
        engine::SceneObject& captionObject = captionAt->object();
        captionObject.getComponent<engine::ui::Text>()->setFontSize(40.0f);
        auto* r = captionObject.getComponent<engine::ui::RectTransform>();
        // On a 140-tall button the caption's centre goes from 70 to 92, while the state text is
        // centred at 28 and reaches up to 48.
        r->setAnchoredPosition(r->anchoredPosition() + glm::vec2(0.0f, 22.0f));
    }
    auto& sw = b.object().addComponent<Switch>();
    engine::Handle<game::BL_ImageEffectsSwitch> swHandle(&sw);
    b.onClick.subscribe([swHandle] {
        if (auto* s = swHandle.get()) s->OnClick();
    });
    // Starts empty; the indicator writes ON or OFF here at its first late update.
    engine::ui::Text& state = label(b.object(), "State", "", {kOptionSize.x * 0.5f, 28.0f}, {kOptionSize.x, 40.0f}, 30.0f,
                                    HorizontalAlign::Center, kFigureColor);
    auto& indicator = b.object().addComponent<StateIndicator>();
    indicator.image = b.object().getComponent<engine::ui::Image>();
    indicator.onColor = kButtonColor;
    indicator.offColor = kQuietButtonColor;
    indicator.caption = &state;
    // Tests the handle before using it, so a missing switch reads as off.
    indicator.state = [swHandle] { return swHandle && swHandle->isOn(); };
}

void effectsRow(engine::SceneObject& panel, float y) {
    label(panel, "Effects Caption", "EFFECTS", {kCaptionX, y}, {420.0f, 90.0f}, 46.0f, HorizontalAlign::Left);
    effectButton<game::BL_ImageEffects_Bloom>(panel, "BLOOM", kColumnX[0], y);
    effectButton<game::BL_ImageEffects_LensFlare>(panel, "FLARES", kColumnX[1], y);
    effectButton<game::BL_ImageEffects_Lights>(panel, "LIGHTS", kColumnX[2], y);
    // The switches take effect when the race camera is next made.
    label(panel, "Effects Note", "Effects apply from the next race", {1200.0f, y - 115.0f}, {1200.0f, 60.0f}, 32.0f,
          HorizontalAlign::Center, {0.75f, 0.8f, 0.9f, 1.0f});
}

}  // namespace

// Creates a new canvas on each call. The order matters at the end: the handler can be given its
// three panels only once they exist.
game::BL_OptionsHandler& buildPausePanel(engine::Scene& scene, const PausePanelOptions& options) {
    engine::SceneObject& canvasObject = scene.createObject("Pause Canvas");
    canvasObject.addComponent<engine::ui::Canvas>().sortOrder = kPauseSortOrder;
    canvasObject.addComponent<engine::ui::RectTransform>();
    auto& handler = canvasObject.addComponent<game::BL_OptionsHandler>();
    // Callbacks capture this handle instead of a reference and check it at each click.
    const engine::Handle<game::BL_OptionsHandler> h(&handler);

    // An existing button takes precedence: `pauseButtonParent` is then ignored.
    if (options.existingPauseButton)
        wirePauseButton(*options.existingPauseButton, h);
    else
        pauseButton(options.pauseButtonParent ? *options.pauseButtonParent : canvasObject, h);

    // Dimmed backdrop: it also keeps presses off the race controls behind the menu.
    engine::SceneObject& menu = fill(canvasObject, "Paused Menu");
    backing(menu, kDimColor, 0.0f);
    label(menu, "Title", "PAUSED", {960.0f, 900.0f}, {1000.0f, 140.0f}, 110.0f);
    menu.setActive(false);

    // A fixed 1920 by 1080 frame centred on the canvas, so the button positions below keep their
    // spacing when the canvas has another shape.
    engine::SceneObject& buttons = rect(canvasObject, "Paused Buttons", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                        {1920.0f, 1080.0f});
    button(buttons, "Resume Button", "RESUME", {960.0f, 680.0f}, {720.0f, 170.0f}, [h] {
        if (auto* o = h.get()) o->ResumeGame();
    });
    const char* captions[4] = {"RESTART", "MAIN MENU", "OPTIONS", "CAMERA"};
    const std::function<void(game::BL_OptionsHandler&)> actions[4] = {
        [](game::BL_OptionsHandler& o) { o.RestartGame(); },
        [](game::BL_OptionsHandler& o) { o.MainMenu(); },
        [](game::BL_OptionsHandler& o) { o.OptionsMenu(true); },
        [](game::BL_OptionsHandler& o) { o.ChangeCamera(); },
    };
    for (int i = 0; i < 4; ++i) {
        // Gives centres 285, 735, 1185 and 1635. At 420 wide the buttons stand 30 apart with 75
        // free at either end of the frame.
        const float x = 285.0f + 450.0f * static_cast<float>(i);
        // `act` is a copy because the `actions` array is gone once this function returns.
        button(buttons, std::string(captions[i]) + " Button", captions[i], {x, 440.0f}, {420.0f, 150.0f},
               [h, act = actions[i]] {
                   if (auto* o = h.get()) act(*o);
               },
               kQuietButtonColor);
    }
    buttons.setActive(false);

    engine::SceneObject& optionsMenu = fill(canvasObject, "Options Menu");
    backing(optionsMenu, kDimColor, 0.0f);
    // Another centred reference frame; the card and the rows are its children, so the row
    // coordinates count from the frame's corner and not from the card's.
    engine::SceneObject& panel = rect(optionsMenu, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1920.0f, 1080.0f});
    engine::SceneObject& card = rect(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1700.0f, 960.0f});
    backing(card, kPanelColor, 36.0f);
    label(panel, "Title", "OPTIONS", {560.0f, 910.0f}, {800.0f, 110.0f}, 80.0f, HorizontalAlign::Left);
    button(panel, "Back Button", "BACK", {1600.0f, 910.0f}, kOptionSize, [h] {
        if (auto* o = h.get()) o->OptionsMenu(false);
    });
    // Rows are 200 apart and buttons 140 tall, leaving 60 between them; the effects note fits
    // under the last row.
    controlsRow(panel, 720.0f, options);
    graphicsRow(panel, 520.0f);
    effectsRow(panel, 320.0f);
    optionsMenu.setActive(false);

    handler.pausedMenu = menu;
    handler.pausedButtons = buttons;
    handler.optionsMenu = optionsMenu;
    return handler;
}

}  // namespace content::hud
