#pragma once
// Picture tests: one hidden 320x180 window with a GL context, shared by every test
// that draws (opened on first use, closed after the last test), and an engine with an
// empty scene per test. Tests skip, saying why, where no GL context can be made.
//
// Run them with SDL_VIDEODRIVER=offscreen (or under Xvfb) and ASAN_OPTIONS=detect_leaks=0:
// Mesa and libdbus leak a little at exit and nothing can suppress it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace rendertest {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 180;

class GlContext {
public:
    // The shared context, current; null when none can be made (see whyNot()).
    static GlContext* get();
    static const std::string& whyNot();
    static void close();

    engine::platform::Window& window() { return *window_; }
    engine::Renderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<engine::platform::Window> window_;
    std::unique_ptr<engine::Renderer> renderer_;
};

// Colour channels compared in 0..255 steps.
inline bool near(const engine::Color& a, const engine::Color& b, float steps = 3.0f) {
    const float t = steps / 255.0f;
    return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}
inline std::string str(const engine::Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b));
    return buf;
}
inline engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

struct RenderFixture : ::testing::Test {
    void SetUp() override {
        gl = GlContext::get();
        if (!gl) GTEST_SKIP() << "no GL context: " << GlContext::whyNot();
        engine.registerScene(0, {"Picture", {}});
        engine.loadSceneNow(0);
        // No bloom, full resolution: colours come out exactly as shaded.
        engine.service<engine::Quality>().setLevel(2);
    }

    engine::Scene& scene() { return engine.scene(); }
    engine::RenderSettings& look() { return scene().module<engine::RenderSettings>(); }

    // A camera at `position` looking along +z (60 degrees vertical field of view).
    engine::Camera& addCamera(const glm::vec3& position = glm::vec3(0.0f), const std::string& name = "Camera") {
        engine::SceneObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        return o.addComponent<engine::Camera>();
    }
    // An unlit material: its colour comes out as given (before fog).
    static engine::MaterialPtr flat(const engine::Color& c, engine::BlendMode blend = engine::BlendMode::Opaque) {
        auto m = engine::makeMaterial(c);
        m->lit = false;
        m->blend = blend;
        return m;
    }
    engine::SceneObject& addBox(const glm::vec3& position, const glm::vec3& size, engine::MaterialPtr material,
                                const std::string& name = "Box") {
        engine::SceneObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<engine::MeshRenderer>(engine::makeBox(size), std::move(material));
        return o;
    }
    // A quad facing the camera (-z) at `position`.
    engine::SceneObject& addQuad(const glm::vec3& position, float size, engine::MaterialPtr material,
                                 const std::string& name = "Quad") {
        engine::SceneObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<engine::MeshRenderer>(engine::makeQuad(size, size), std::move(material));
        return o;
    }

    engine::Image draw() {
        gl->renderer().render(engine, kWidth, kHeight);
        return gl->renderer().capture();
    }
    // The sky's colour through the middle of pixel (x, y) of a 60-degree camera at the
    // origin looking along +z.
    engine::Color skyAt(int x, int y) {
        const float t = std::tan(glm::radians(30.0f));
        const float nx = (static_cast<float>(x) + 0.5f) / kWidth * 2.0f - 1.0f;
        const float ny = 1.0f - (static_cast<float>(y) + 0.5f) / kHeight * 2.0f;
        const float aspect = static_cast<float>(kWidth) / kHeight;
        return look().skyColor(glm::vec3(nx * t * aspect, ny * t, 1.0f));
    }

    GlContext* gl = nullptr;
    engine::Engine engine;
};

}  // namespace rendertest
