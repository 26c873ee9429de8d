#pragma once
// An engine with an empty scene, a listener at the origin and helpers to make clips and
// sources and to read back the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace audiotest {

// A clip of `seconds` at 100 samples per second, so lengths like 0.5 s are exact.
inline engine::ClipPtr makeClip(float seconds, const std::string& name = "tone") {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 100;
    clip->samples.assign(static_cast<size_t>(std::lround(seconds * 100.0f)), 0.25f);
    return clip;
}

struct AudioFixture : ::testing::Test {
    AudioFixture() {
        engine.registerScene(0, {"Empty", {}});
        engine.loadSceneNow(0);
        ears = &scene().createObject("Ears");
        ears->addComponent<engine::AudioListener>();
    }
    engine::Scene& scene() { return engine.scene(); }
    engine::AudioSystem& audio() { return engine.service<engine::AudioSystem>(); }

    // A stopped source (playOnAwake off) with this clip at a position.
    engine::AudioSource& makeSource(const std::string& name, engine::ClipPtr clip,
                                    const glm::vec3& position = glm::vec3(0.0f)) {
        engine::SceneObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        auto& s = o.addComponent<engine::AudioSource>();
        s.playOnAwake = false;
        s.setClip(std::move(clip));
        return s;
    }

    // The voice of a source's clip (not its one-shots) in this frame's mix, if heard.
    std::optional<engine::Voice> voiceOf(const engine::AudioSource& s) const {
        for (const engine::Voice& v : engine.findService<engine::AudioSystem>()->mix())
            if (v.source == &s && !v.oneShot) return v;
        return std::nullopt;
    }

    engine::Engine engine;
    engine::SceneObject* ears = nullptr;
};

}  // namespace audiotest
