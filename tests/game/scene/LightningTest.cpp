// Lightning's routine, watched frame by frame on a fixed clock with a seeded random source:
// how long the flash stays dark and lit, when its thunder starts, which clips are played,
// and what happens without clips or after re-enabling.
#include "game/scene/Lightning.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr float kDt = 0.01f;     // s per frame
constexpr float kSlack = 0.025f;  // s: a wait ends on the first frame past it

engine::ClipPtr clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->samples.assign(500, 0.1f);  // half a second
    return c;
}

struct Flash {
    double on = 0.0, off = -1.0;  // s since enabling; off < 0: still lit
    std::vector<std::pair<double, std::string>> thunder;  // start times and clip names
};

// A scene with a listener, a dark flash object and a Lightning (set up, not yet awake).
struct Storm {
    explicit Storm(bool withSoundSource = true) {
        engine.registerScene(0, {"Storm", {}});
        engine.loadSceneNow(0);
        engine::Scene& scene = engine.scene();
        scene.createObject("Listener").addComponent<engine::AudioListener>();
        flash = &scene.createObject("Flash");
        flash->setActive(false);
        stormObject = &scene.createObject("Lightning");
        stormObject->setActive(false);  // set up before it wakes
        if (withSoundSource) stormObject->addComponent<engine::AudioSource>().playOnAwake = false;
        lightning = &stormObject->addComponent<game::Lightning>();
        lightning->lightning = flash;
        lightning->Thunder = {clip("Thunder A"), clip("Thunder B")};
    }

    // Runs the storm for `seconds` from now, recording each flash and each new one-shot.
    void run(double seconds) {
        auto& audio = engine.service<engine::AudioSystem>();
        for (double end = clock + seconds; clock < end;) {
            engine.frame(kDt);
            clock += kDt;
            const bool lit = flash->activeSelf();
            if (lit && (flashes.empty() || flashes.back().off >= 0.0)) flashes.push_back({clock, -1.0, {}});
            if (!lit && !flashes.empty() && flashes.back().off < 0.0) flashes.back().off = clock;
            for (const engine::Voice& v : audio.mix()) {
                if (!v.oneShot || !heard.insert(v.id).second) continue;
                ASSERT_FALSE(flashes.empty()) << "thunder without a flash";
                flashes.back().thunder.emplace_back(clock, v.clip->name);
            }
        }
    }
    void start(std::uint64_t seed) {
        engine.random().seed(seed);
        stormObject->setActive(true);
    }

    engine::Engine engine;
    engine::SceneObject* flash = nullptr;
    engine::SceneObject* stormObject = nullptr;
    game::Lightning* lightning = nullptr;
    double clock = 0.0;
    std::vector<Flash> flashes;
    std::set<uint64_t> heard;
};

TEST(Lightning, FlashesStayWithinTheirBoundsAndEachPlaysOneThunderBeforeItEnds) {
    struct Case {
        const char* what;
        float offMin, offMax, onMin, onMax;
        std::uint64_t seed;
    } cases[] = {
        {"defaults", 5.0f, 30.0f, 0.05f, 0.1f, 3},
        {"defaults, another seed", 5.0f, 30.0f, 0.05f, 0.1f, 11},
        {"short dark, long afterglow", 1.0f, 2.0f, 0.5f, 0.8f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Storm s;  // a fresh storm per case
        s.lightning->offMin = c.offMin;
        s.lightning->offMax = c.offMax;
        s.lightning->onMin = c.onMin;
        s.lightning->onMax = c.onMax;
        s.start(c.seed);
        s.run(400.0);
        ASSERT_GE(s.flashes.size(), 10u);
        std::set<std::string> clipsHeard;
        double darkFrom = 0.0;
        for (const Flash& f : s.flashes) {
            if (f.off < 0.0) break;  // the run ended during this flash
            EXPECT_GE(f.on - darkFrom, c.offMin - kSlack);
            EXPECT_LE(f.on - darkFrom, c.offMax + kSlack);
            const double lit = f.off - f.on;
            EXPECT_GE(lit, game::Lightning::kThunderDelayMin + c.onMin - kSlack);
            EXPECT_LE(lit, game::Lightning::kThunderDelayMax + c.onMax + kSlack);
            ASSERT_EQ(f.thunder.size(), 1u) << "one thunder per flash";
            EXPECT_GE(f.thunder[0].first - f.on, game::Lightning::kThunderDelayMin - kSlack);
            EXPECT_LE(f.thunder[0].first - f.on, game::Lightning::kThunderDelayMax + kSlack);
            EXPECT_GE(f.off - f.thunder[0].first, c.onMin - kSlack);
            EXPECT_LE(f.off - f.thunder[0].first, c.onMax + kSlack);
            clipsHeard.insert(f.thunder[0].second);
            darkFrom = f.off;
        }
        EXPECT_EQ(clipsHeard, (std::set<std::string>{"Thunder A", "Thunder B"})) << "clips are picked at random";
    }
}

TEST(Lightning, TheSameSeedGivesTheSameStorm) {
    std::vector<Flash> first;
    {
        Storm s;
        s.start(42);
        s.run(120.0);
        first = s.flashes;
    }
    Storm again;
    again.start(42);
    again.run(120.0);
    ASSERT_EQ(first.size(), again.flashes.size());
    ASSERT_FALSE(first.empty());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_DOUBLE_EQ(first[i].on, again.flashes[i].on);
        EXPECT_DOUBLE_EQ(first[i].off, again.flashes[i].off);
    }
}

TEST(Lightning, WithoutThunderClipsItLogsOnceAndKeepsFlashing) {
    Storm s;
    s.lightning->Thunder.clear();
    engine::LogCapture log;
    s.start(7);
    s.run(200.0);
    EXPECT_GE(s.flashes.size(), 6u);
    for (const Flash& f : s.flashes) EXPECT_TRUE(f.thunder.empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("no thunder clips"));
}

TEST(Lightning, WithoutASoundSourceItLogsOnceAndKeepsFlashing) {
    Storm s(false);
    engine::LogCapture log;
    s.start(7);
    s.run(200.0);
    EXPECT_GE(s.flashes.size(), 6u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("no sound source"));
}

TEST(Lightning, EnablingAgainRunsOneRoutineNotTwo) {
    Storm s;
    s.start(9);
    for (int i = 0; i < 5; ++i) {
        s.run(3.0);  // within the first darkness (at least 5 s)
        s.lightning->setEnabled(false);
        s.lightning->setEnabled(true);
    }
    s.run(300.0);
    ASSERT_GE(s.flashes.size(), 8u);
    for (size_t i = 1; i < s.flashes.size(); ++i)
        EXPECT_GE(s.flashes[i].on - s.flashes[i - 1].off, s.lightning->offMin - kSlack) << "flash " << i;
    for (const Flash& f : s.flashes) EXPECT_LE(f.thunder.size(), 1u);
}

}  // namespace
