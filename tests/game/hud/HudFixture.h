#pragma once
// A live scene for the HUD and results components: an in-memory store, the game
// properties loaded afresh (tests may change their values), a main camera with the
// listener, and the interface clips registered for as long as the fixture lives (those
// the content does not register yet get a short test tone of their own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/assets/Registry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "tests/game/race/settings/FreshSettingsAssets.h"

namespace hudtest {

inline constexpr float kDt = 1.0f / 60.0f;

// A clip under `name` while the guard lives, unless one is registered already.
class ClipGuard {
public:
    explicit ClipGuard(std::string name, float seconds = 0.25f) : name_(std::move(name)) {
        auto& clips = engine::ClipRegistry::instance();
        if (clips.contains(name_)) return;
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name_;
        clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(clip->sampleRate)), 0.25f);
        clips.add(name_, clip);
        added_ = true;
    }
    ~ClipGuard() {
        if (added_) engine::ClipRegistry::instance().remove(name_);
    }
    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

private:
    std::string name_;
    bool added_ = false;
};

struct HudFixture : ::testing::Test {
    HudFixture() {
        content::registerContent();
        prefs = &engine.setService(engine::SettingsStore::openInMemory());
        engine.registerScene(0, {"Hud", {}});
        engine.loadSceneNow(0);
        props = game::BL_BrisklaneProperties::Instance();
        camera = &scene().createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        camera->addComponent<engine::AudioListener>();
    }

    engine::Scene& scene() { return engine.scene(); }
    engine::AudioSystem& audio() { return engine.service<engine::AudioSystem>(); }
    // Runs real seconds at the frame rate, whatever the time scale.
    void runSeconds(float seconds) { engine.runFrames(static_cast<int>(seconds / kDt + 0.5f), kDt); }

    // The voices heard right now that play this clip.
    std::vector<engine::Voice> voicesOf(const std::string& clip) const {
        std::vector<engine::Voice> out;
        for (const engine::Voice& v : engine.findService<engine::AudioSystem>()->mix())
            if (v.clip && v.clip->name == clip) out.push_back(v);
        return out;
    }

    testsupport::FreshSettingsAssets freshAssets;
    ClipGuard nearMiss{"UI_NearMiss"}, slide{"UI_LabelSlide"}, counting{"UI_Counting", 0.5f}, click{"UI_ButtonClick"};
    engine::Engine engine;
    engine::SettingsStore* prefs = nullptr;
    game::BL_BrisklaneProperties* props = nullptr;
    engine::SceneObject* camera = nullptr;
};

}  // namespace hudtest
