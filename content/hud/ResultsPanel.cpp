/*
 * Lays out the results screen as a stack of rows and hands its texts to a BL_GameOverPanel.
 * `slidingRow` places a row and links its animation to the one made before it, so the order of the
 * calls in `buildResultsPanel` is also the order of play. `tallyRow` and `figure` fill the rows
 * and return the texts that the panel will write to. The buttons look up the race handler when
 * clicked.
 */
#include "content/hud/ResultsPanel.h"

#include <string>

#include "content/hud/PanelWidgets.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/BL_ButtonSlideAnimation.h"
#include "game/hud/BL_CountAnimation.h"
#include "game/hud/BL_GameOverPanel.h"
#include "game/race/BL_GamePlayHandler.h"

namespace content::hud {
namespace {

using Slide = game::BL_ButtonSlideAnimation::SlideFrom;
using engine::ui::HorizontalAlign;

// Rows are laid out in a 1920x1080 frame centred on the canvas, each anchored to the
// frame's edge on the side it slides in from with its pivot on the far side, so the
// start position of its slide is beyond that screen edge on any aspect ratio.
constexpr glm::vec2 kFrame{1920.0f, 1080.0f};
constexpr glm::vec2 kRowSize{1100.0f, 100.0f};
constexpr float kRowLeft = (kFrame.x - kRowSize.x) * 0.5f;

// Adds a row whose resting rectangle is centred at `centreY` in the frame, whichever side it comes
// from. `previous` is both input and output: the new slide waits for it and then replaces it, so
// callers pass the same variable from row to row, starting with null.
engine::SceneObject& slidingRow(engine::SceneObject& frame, const std::string& name, Slide from, float centreY,
                                glm::vec2 size, game::BL_ButtonSlideAnimation*& previous) {
    const float left = (kFrame.x - size.x) * 0.5f;
    engine::SceneObject* row = nullptr;
    switch (from) {
        case Slide::Left: row = &rect(frame, name, {0, 0}, {1, 0.5f}, {left + size.x, centreY}, size); break;
        // `at` counts from the right edge to the row's left side: a 1100-wide row has left = 410,
        // so 410 - 1920 = -1510, which puts that side at 410. The Left case reaches the same place
        // by its right side, at 1510.
        case Slide::Right: row = &rect(frame, name, {1, 0}, {0, 0.5f}, {left - kFrame.x, centreY}, size); break;
        case Slide::Top:
            // Measured down from the top edge to the row's bottom: centre 900 and height 180 give
            // 900 - 90 - 1080 = -270, so the bottom rests at 810.
            row = &rect(frame, name, {0.5f, 1}, {0.5f, 0}, {0, centreY - size.y * 0.5f - kFrame.y}, size);
            break;
        // Here the row's top is placed: centre 110 and height 150 put it at 185.
        case Slide::Buttom: row = &rect(frame, name, {0.5f, 0}, {0.5f, 1}, {0, centreY + size.y * 0.5f}, size); break;
    }
    auto& slide = row->addComponent<game::BL_ButtonSlideAnimation>();
    slide.slideFrom = from;
    slide.playWhenThisEnds = previous;
    previous = &slide;
    return *row;
}

// Centres the text vertically by reading the row's height, so the row must already have its
// RectTransform, as those from `slidingRow` do. `counts` adds the counting animation, used for the
// money figures but not for the tallies.
engine::ui::Text& figure(engine::SceneObject& row, const std::string& name, float centreX, float width, float fontSize,
                         bool counts, HorizontalAlign align = HorizontalAlign::Right) {
    engine::ui::Text& t =
        label(row, name, "0", {centreX, row.getComponent<engine::ui::RectTransform>()->sizeDelta().y * 0.5f},
              {width, 90.0f}, fontSize, align, kFigureColor);
    if (counts) t.object().addComponent<game::BL_CountAnimation>();
    return t;
}

// The two texts of a row that change from run to run. They belong to the row's objects; these
// pointers only carry them to the panel's fields.
struct TallyRow {
    engine::ui::Text* tally;
    engine::ui::Text* money;
};

// Columns are measured from the row's left side. The right-aligned tally ends at 730 and the unit
// starts at 735, so the unit stays beside the number however many digits it has.
TallyRow tallyRow(engine::SceneObject& frame, const char* name, const char* caption, const char* unit, Slide from,
                  float centreY, game::BL_ButtonSlideAnimation*& previous) {
    engine::SceneObject& row = slidingRow(frame, name, from, centreY, kRowSize, previous);
    backing(row, {1.0f, 1.0f, 1.0f, 0.07f}, 18.0f);
    label(row, "Caption", caption, {270.0f, 50.0f}, {480.0f, 90.0f}, 46.0f, HorizontalAlign::Left);
    engine::ui::Text& tally = figure(row, "Tally", 620.0f, 220.0f, 50.0f, false);
    label(row, "Unit", unit, {775.0f, 50.0f}, {80.0f, 90.0f}, 34.0f, HorizontalAlign::Left);
    engine::ui::Text& money = figure(row, "Money", 975.0f, 210.0f, 52.0f, true);
    return {&tally, &money};
}

// Read at each click and not stored, so the panel can be built before a race handler exists; with
// none, a click does nothing.
game::BL_GamePlayHandler* race() { return game::BL_GamePlayHandler::Instance(); }

}  // namespace

game::BL_GameOverPanel& buildResultsPanel(engine::SceneObject& gameoverCanvas) {
    // Keeps a Canvas or RectTransform that is already there and adds what is lacking, before any
    // child is laid out against it.
    if (!gameoverCanvas.getComponent<engine::ui::Canvas>()) gameoverCanvas.addComponent<engine::ui::Canvas>();
    gameoverCanvas.getComponent<engine::ui::Canvas>()->sortOrder = kResultsSortOrder;
    if (!gameoverCanvas.getComponent<engine::ui::RectTransform>())
        gameoverCanvas.addComponent<engine::ui::RectTransform>();

    // Hidden from the start: its labels wake (and take their resting places) when shown.
    engine::SceneObject& content = fill(gameoverCanvas, "Content");
    content.setActive(false);
    // The backdrop also keeps presses off the pause menu underneath.
    backing(content, kDimColor, 0.0f);
    engine::SceneObject& card = rect(content, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1300.0f, 1000.0f});
    // Opaque: the pause menu the freeze opens sits underneath and must not show through.
    backing(card, {kPanelColor.r, kPanelColor.g, kPanelColor.b, 1.0f}, 36.0f);
    engine::SceneObject& frame = rect(content, "Rows", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kFrame);

    // Null for the first row, so the header's slide waits for no other.
    game::BL_ButtonSlideAnimation* previous = nullptr;
    engine::SceneObject& header = slidingRow(frame, "Score", Slide::Top, 900.0f, {1100.0f, 180.0f}, previous);
    label(header, "Title", "RUN OVER", {550.0f, 135.0f}, {1000.0f, 80.0f}, 64.0f);
    label(header, "Caption", "SCORE", {300.0f, 45.0f}, {400.0f, 80.0f}, 44.0f);
    engine::ui::Text& score = label(header, "Figure", "0", {700.0f, 45.0f}, {400.0f, 80.0f}, 60.0f,
                                    HorizontalAlign::Left, kFigureColor);
    score.object().addComponent<game::BL_CountAnimation>();

    // Rows sit 115 apart and are 100 tall, leaving gaps of 15. Sides alternate between left and
    // right.
    const TallyRow distance = tallyRow(frame, "Distance", "DISTANCE", "KM", Slide::Left, 720.0f, previous);
    const TallyRow nearMiss = tallyRow(frame, "Near Misses", "NEAR MISSES", "", Slide::Right, 605.0f, previous);
    const TallyRow overspeed = tallyRow(frame, "High Speed", "HIGH SPEED", "S", Slide::Left, 490.0f, previous);
    const TallyRow opposite = tallyRow(frame, "Oncoming Lane", "ONCOMING LANE", "S", Slide::Right, 375.0f, previous);

    engine::SceneObject& totalRow = slidingRow(frame, "Total", Slide::Left, 255.0f, {1100.0f, 110.0f}, previous);
    backing(totalRow, {1.0f, 0.82f, 0.25f, 0.16f}, 18.0f);
    label(totalRow, "Caption", "EARNED", {270.0f, 55.0f}, {480.0f, 90.0f}, 52.0f, HorizontalAlign::Left);
    // The wider total ends at 935 + 145 = 1080, the same right edge as the money column above (975
    // + 105).
    engine::ui::Text& total = figure(totalRow, "Money", 935.0f, 290.0f, 64.0f, true);

    engine::SceneObject& buttons = slidingRow(frame, "Buttons", Slide::Buttom, 110.0f, {1100.0f, 150.0f}, previous);
    // The two buttons span 70 to 530 and 570 to 1030, so the pair is centred in the 1100-wide row.
    button(buttons, "Restart Button", "RESTART", {300.0f, 75.0f}, {460.0f, 150.0f}, [] {
        if (auto* r = race()) r->RestartGame();
    });
    button(buttons, "Main Menu Button", "MAIN MENU", {800.0f, 75.0f}, {460.0f, 150.0f}, [] {
        if (auto* r = race()) r->MainMenu();
    }, kQuietButtonColor);

    // Each tally goes with the money text of the same row; a mismatched pair would show one
    // category's earnings beside another's count.
    auto& panel = gameoverCanvas.addComponent<game::BL_GameOverPanel>();
    panel.Content = content;
    panel.totalScore = &score;
    panel.totalMoney = &total;
    panel.totalDistance = distance.tally;
    panel.totalNearMiss = nearMiss.tally;
    panel.totalOverspeed = overspeed.tally;
    panel.totalOppositeDirection = opposite.tally;
    panel.totalDistanceMoney = distance.money;
    panel.totalNearMissMoney = nearMiss.money;
    panel.totalOverspeedMoney = overspeed.money;
    panel.totalOppositeDirectionMoney = opposite.money;
    // Done last, so a canvas that arrives inactive is switched on only when the panel has all its
    // fields set.
    gameoverCanvas.setActive(true);
    return panel;
}

}  // namespace content::hud
