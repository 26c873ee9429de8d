/*
 * Gives interface tests an engine with one loaded scene, helpers that put interface components on
 * new objects, and a recorder for pointer events. makeButton() builds on makeImage(), which builds
 * on makeRect(), so one placement rule in canvas units serves all three. Pointer input goes from a
 * canvas point through at() to screen pixels and into UiInput; PointerLog components then write
 * what reaches them into the shared journal.
 */
#pragma once
// A live scene with helpers to build interface hierarchies and drive pointers at them, and a
// component that journals the pointer hooks it receives as "<tag>.<hook>".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace uitest {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Several logs can share one journal, which then shows the order of hooks across objects, such as
// "R.up", "R.exit", "L.enter".
class PointerLog : public engine::ComponentT<PointerLog> {
public:
    PointerLog(Journal journal, std::string tag) : journal_(std::move(journal)), tag_(std::move(tag)) {}
    void onPointerDown(const engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const engine::PointerEvent& e) override { note("up", e); }
    void onPointerEnter(const engine::PointerEvent& e) override { note("enter", e); }
    void onPointerExit(const engine::PointerEvent& e) override { note("exit", e); }
    void onPointerClick(const engine::PointerEvent& e) override { note("click", e); }
    void onDrag(const engine::PointerEvent& e) override { note("drag", e); }

    // Holds this log's events alone, so its indices match the journal's only while no other log
    // writes there.
    std::vector<engine::PointerEvent> events;

private:
    void note(const char* hook, const engine::PointerEvent& e) {
        journal_->push_back(tag_ + "." + hook);
        events.push_back(e);
    }
    Journal journal_;
    std::string tag_;
};

struct UiFixture : ::testing::Test {
    UiFixture() {
        // The base constructor runs first, so a derived fixture can create objects in its own
        // constructor.
        engine.registerScene(0, {"Interface", {}});
        engine.loadSceneNow(0);
    }

    engine::Scene& scene() { return engine.scene(); }
    engine::ui::UiInput& input() { return engine::ui::UiInput::of(engine); }

    engine::ui::Canvas& makeCanvas(int width = 1920, int height = 1080, const std::string& name = "Canvas") {
        auto& c = scene().createObject(name).addComponent<engine::ui::Canvas>();
        c.setTargetSize(width, height);
        return c;
    }

    // A child pinned to its parent's bottom-left corner, centred on `centre` (canvas units).
    engine::SceneObject& makeRect(const std::string& name, engine::SceneObject& parent, glm::vec2 centre,
                                  glm::vec2 size) {
        engine::SceneObject& o = scene().createObject(name, &parent);
        // Positions nest: a child at (300, 200) in a 600 x 400 panel centred on (400, 300) sits at
        // (400, 300) on the canvas, since the panel's corner is at (100, 100).
        o.addComponent<engine::ui::RectTransform>().place({0.0f, 0.0f}, centre, size);
        return o;
    }

    engine::ui::Image& makeImage(const std::string& name, engine::SceneObject& parent, glm::vec2 centre, glm::vec2 size,
                                 engine::Color color = {1, 1, 1, 1}) {
        auto& image = makeRect(name, parent, centre, size).addComponent<engine::ui::Image>();
        image.color = color;
        return image;
    }

    engine::ui::Button& makeButton(const std::string& name, engine::SceneObject& parent, glm::vec2 centre,
                                   glm::vec2 size = {200.0f, 100.0f}) {
        engine::SceneObject& o = makeImage(name, parent, centre, size).object();
        return o.addComponent<engine::ui::Button>();
    }

    // Screen pixels of a canvas point, for feeding the router.
    static glm::vec2 at(const engine::ui::Canvas& canvas, glm::vec2 canvasPoint) {
        return canvas.canvasToScreen(canvasPoint);
    }

    void tap(const engine::ui::Canvas& canvas, glm::vec2 canvasPoint, int pointer = engine::PointerEvent::kMouse) {
        // No frame runs between down and up. The canvas merely converts the point; the hit may go
        // to another canvas sorted above it.
        input().pointerDown(pointer, at(canvas, canvasPoint));
        input().pointerUp(pointer, at(canvas, canvasPoint));
    }

    engine::Engine engine;
    Journal journal = std::make_shared<std::vector<std::string>>();
};

}  // namespace uitest
