// The synthesized clips: every clip the assets name is there, levels stay within full scale,
// loops run on from their end into their start, one-shots start and end silent, the
// synthesis gives the same samples every time, and each sound has the character its name
// promises (measured on its spectrum).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/sounds/Families.h"
#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "game/race/settings/FreshSettingsAssets.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

engine::ClipPtr registered(const std::string& name) {
    content::registerContent();
    return engine::ClipRegistry::instance().find(name);
}

// ---- Measuring ---------------------------------------------------------------------------

// One channel of a clip, from `start` seconds for `seconds`.
std::vector<float> channel(const engine::AudioClip& clip, int c, float start = 0.0f, float seconds = 1e9f) {
    std::vector<float> out;
    const int first = static_cast<int>(start * static_cast<float>(clip.sampleRate));
    const double wanted = static_cast<double>(seconds) * clip.sampleRate;
    const int last = static_cast<int>(std::min<double>(clip.frames(), first + wanted));
    for (int f = std::max(0, first); f < last; ++f) out.push_back(clip.samples[static_cast<size_t>(f * clip.channels + c)]);
    return out;
}

// Power at one frequency of a Hann-windowed stretch (Goertzel).
float power(const std::vector<float>& x, float hz, int rate) {
    const float coefficient = 2.0f * std::cos(kTwoPi * hz / static_cast<float>(rate));
    float s1 = 0.0f, s2 = 0.0f;
    const float n = static_cast<float>(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        const float w = 0.5f - 0.5f * std::cos(kTwoPi * static_cast<float>(i) / n);
        const float s0 = w * x[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The strongest frequency in [lo, hi]: a search in 10 Hz steps, refined to 1 Hz.
float dominantHz(const std::vector<float>& x, float lo, float hi, int rate = 44100) {
    auto strongest = [&](float from, float to, float step) {
        float best = from, bestPower = -1.0f;
        for (float f = from; f <= to; f += step)
            if (const float p = power(x, f, rate); p > bestPower) bestPower = p, best = f;
        return best;
    };
    const float coarse = strongest(lo, hi, 10.0f);
    return strongest(std::max(lo, coarse - 10.0f), std::min(hi, coarse + 10.0f), 1.0f);
}

// The share of the power between lo and hi, of all between 20 Hz and 20 kHz.
float bandShare(const std::vector<float>& x, float lo, float hi, int rate = 44100) {
    float band = 0.0f, total = 0.0f;
    for (float f = 20.0f; f < 20000.0f; f += 25.0f) {
        const float p = power(x, f, rate);
        total += p;
        if (f >= lo && f <= hi) band += p;
    }
    return total > 0.0f ? band / total : 0.0f;
}

// Power-weighted mean frequency: how bright a sound is.
float centroidHz(const std::vector<float>& x, int rate = 44100) {
    float weighted = 0.0f, total = 0.0f;
    for (float f = 20.0f; f < 12000.0f; f += 25.0f) {
        const float p = power(x, f, rate);
        weighted += p * f;
        total += p;
    }
    return total > 0.0f ? weighted / total : 0.0f;
}

// How far each sample lies from what a 12th-order linear predictor fitted to the whole
// clip expects from the samples before it, reading the clip as a loop (so the first
// samples are predicted from the last ones).
std::vector<float> predictionErrors(const std::vector<float>& x) {
    constexpr int kOrder = 12;
    const size_t n = x.size();
    std::vector<double> r(kOrder + 1, 0.0);
    for (int lag = 0; lag <= kOrder; ++lag)
        for (size_t i = 0; i < n; ++i) r[static_cast<size_t>(lag)] += static_cast<double>(x[i]) * x[(i + static_cast<size_t>(lag)) % n];
    // Levinson-Durbin: a[1..p] minimise the prediction error.
    std::vector<double> a(kOrder + 1, 0.0), previous;
    double error = r[0] + 1e-12;
    for (int k = 1; k <= kOrder; ++k) {
        double acc = r[static_cast<size_t>(k)];
        for (int j = 1; j < k; ++j) acc -= a[static_cast<size_t>(j)] * r[static_cast<size_t>(k - j)];
        const double reflection = acc / error;
        previous = a;
        a[static_cast<size_t>(k)] = reflection;
        for (int j = 1; j < k; ++j) a[static_cast<size_t>(j)] = previous[static_cast<size_t>(j)] - reflection * previous[static_cast<size_t>(k - j)];
        error *= 1.0 - reflection * reflection;
    }
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        double predicted = 0.0;
        for (int j = 1; j <= kOrder; ++j) predicted += a[static_cast<size_t>(j)] * x[(i + n - static_cast<size_t>(j)) % n];
        out[i] = static_cast<float>(std::abs(x[i] - predicted));
    }
    return out;
}

float rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return x.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

// ---- Which clips are which -----------------------------------------------------------------

const std::vector<std::string> kCars = {"Car_Hatchback", "Car_Sedan", "Car_Coupe", "Car_Muscle",
                                        "Car_SUV",       "Car_Supercar", "Car_Bomb"};

// Clips the game plays looping.
std::set<std::string> loopNames() {
    std::set<std::string> loops = {"Car_Horn", "Siren", "Reverse_Whine", "Brake_Squeal", "NOS_Hiss", "Turbo_Whistle",
                                   "Wind", "Rain", "Skid_Asphalt", "Roll_Shoulder", "Roll_Grass", "UI_Counting",
                                   "Music_Race_1", "Music_Race_2", "Music_Menu_1", "Traffic_Engine",
                                   "Traffic_Engine_Heavy"};
    for (const std::string& car : kCars)
        for (const char* part : {"_On", "_Off", "_Idle"}) loops.insert("Engine_" + car + part);
    return loops;
}

// Every clip name the shipped settings assets refer to.
std::vector<std::string> namesInAssets() {
    content::registerContent();  // the assets resolve layer names the content registers
    testsupport::FreshSettingsAssets fresh;
    engine::Resources::setRoot(BRISKLANE_ASSET_DIR);
    const auto* game = game::BL_BrisklaneProperties::Instance();
    const auto* vehicle = game::VX_Settings::Instance();
    const auto* grounds = game::VX_GroundMaterials::Instance();
    engine::Resources::setRoot({});
    std::vector<std::string> names;
    if (!game || !vehicle || !grounds) return names;
    auto add = [&](const std::vector<engine::ClipRef>& refs) {
        for (const auto& r : refs) names.push_back(r.name);
    };
    add(game->mainMenuClips);
    add(game->gameplayClips);
    add({game->buttonClickAudioClip, game->nearMissAudioClip, game->labelSlideAudioClip, game->countingPointsAudioClip,
         game->bombTimerAudioClip, game->sirenAudioClip});
    add(vehicle->gearShiftingClips);
    add(vehicle->crashClips);
    add(vehicle->blowoutClip);
    add(vehicle->exhaustFlameClips);
    add({vehicle->reversingClip, vehicle->windClip, vehicle->brakeClip, vehicle->indicatorClip, vehicle->NOSClip,
         vehicle->turboClip});
    for (const auto& f : grounds->frictions) names.push_back(f.groundSound.name);
    return names;
}

// ---- Tests ---------------------------------------------------------------------------------

TEST(Sounds, EveryClipTheAssetsNameIsRegisteredAndHoldsSound) {
    const std::vector<std::string> names = namesInAssets();
    ASSERT_GE(names.size(), 25u) << "the shipped assets loaded";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        const engine::ClipPtr clip = registered(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length(), 0.02f);
    }
}

TEST(Sounds, EveryClipIsFiniteWithinFullScaleAudibleAndMonoUnlessMusic) {
    content::registerContent();
    const auto& clips = engine::ClipRegistry::instance();
    ASSERT_GE(clips.size(), 50u);
    for (const std::string& name : clips.names()) {
        SCOPED_TRACE(name);
        const auto clip = clips.find(name);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, name.rfind("Music_", 0) == 0 ? 2 : 1) << "positional sounds must be mono";
        float peak = 0.0f;
        bool finite = true;
        for (float x : clip->samples) finite = finite && std::isfinite(x), peak = std::max(peak, std::abs(x));
        EXPECT_TRUE(finite);
        EXPECT_LE(peak, 0.95f) << "headroom below full scale";
        EXPECT_GE(peak, 0.3f) << "loud enough to hear";
    }
}

TEST(Sounds, LoopsRunOnFromTheirEndIntoTheirStartWithoutAGap) {
    for (const std::string& name : loopNames()) {
        SCOPED_TRACE(name);
        const engine::ClipPtr clip = registered(name);
        ASSERT_TRUE(clip);
        for (int c = 0; c < clip->channels; ++c) {
            const std::vector<float> x = channel(*clip, c);
            ASSERT_GT(x.size(), 4410u);
            // Across the seam the signal is as predictable from its past as anywhere else: a
            // jump or a kink (a tone that does not finish its cycle) stands out.
            const std::vector<float> residual = predictionErrors(x);
            constexpr size_t kSeam = 16;
            const float atSeam = *std::max_element(residual.begin(), residual.begin() + kSeam);
            const float elsewhere = *std::max_element(residual.begin() + kSeam, residual.end());
            EXPECT_LE(atSeam, 1.5f * elsewhere + 1e-4f);
            // And the level does not dip there: the 2 ms across the seam are no quieter than
            // the quietest moments elsewhere.
            constexpr size_t kWindow = 88;
            std::vector<float> levels;
            for (size_t at = kWindow; at + kWindow <= x.size(); at += kWindow)
                levels.push_back(rms({x.begin() + static_cast<long>(at), x.begin() + static_cast<long>(at + kWindow)}));
            const auto quiet = levels.begin() + static_cast<long>(levels.size() / 100);
            std::nth_element(levels.begin(), quiet, levels.end());
            std::vector<float> seam(x.end() - kWindow / 2, x.end());
            seam.insert(seam.end(), x.begin(), x.begin() + kWindow / 2);
            EXPECT_GE(rms(seam), 0.5f * *quiet);
        }
    }
}

TEST(Sounds, OneShotsStartAndEndSilent) {
    content::registerContent();
    const std::set<std::string> loops = loopNames();
    int checked = 0;
    for (const std::string& name : engine::ClipRegistry::instance().names()) {
        if (loops.count(name)) continue;
        SCOPED_TRACE(name);
        const auto clip = registered(name);
        EXPECT_LT(std::abs(clip->samples.front()), 0.01f);
        EXPECT_LT(std::abs(clip->samples.back()), 0.01f);
        EXPECT_LE(clip->length(), 6.0f);
        ++checked;
    }
    EXPECT_GE(checked, 15);
}

TEST(Sounds, TheSynthesisGivesTheSameSamplesEveryTime) {
    for (auto family : {content::sounds::surfaceLoops, content::sounds::vehicleEvents}) {
        const content::sounds::Clips first = family(), second = family();
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i]->samples, second[i]->samples) << first[i]->name;
    }
}

TEST(Sounds, TheSirenWailsBetweenItsTwoTones) {
    const engine::ClipPtr siren = registered("Siren");
    ASSERT_TRUE(siren);
    float lowest = 1e9f, highest = 0.0f;
    for (float t = 0.0f; t + 0.05f <= siren->length(); t += 0.1f) {
        const float hz = dominantHz(channel(*siren, 0, t, 0.05f), 400.0f, 2000.0f);
        lowest = std::min(lowest, hz);
        highest = std::max(highest, hz);
    }
    EXPECT_NEAR(lowest, 650.0f, 60.0f);
    EXPECT_NEAR(highest, 1500.0f, 60.0f);
}

TEST(Sounds, TonalSoundsSitAtTheirPitch) {
    struct Case {
        const char* name;
        float searchLo, searchHi, expectedHz, tolerance;
    };
    const Case cases[] = {
        {"Car_Horn", 300.0f, 460.0f, 405.0f, 5.0f},  // the low horn of the pair...
        {"Car_Horn", 460.0f, 700.0f, 507.0f, 5.0f},  // ...and the high one, a third above
        {"Reverse_Whine", 200.0f, 5000.0f, 900.0f, 10.0f},
        {"Turbo_Whistle", 1000.0f, 15000.0f, 5500.0f, 50.0f},
        {"Brake_Squeal", 500.0f, 10000.0f, 3100.0f, 100.0f},
        // Engines: the firing note of four, six and ten cylinders.
        {"Engine_Car_Hatchback_On", 50.0f, 150.0f, 95.0f, 3.0f},
        {"Engine_Car_Coupe_On", 80.0f, 200.0f, 130.0f, 3.0f},
        {"Engine_Car_Supercar_On", 140.0f, 320.0f, 210.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::ClipPtr clip = registered(c.name);
        ASSERT_TRUE(clip);
        EXPECT_NEAR(dominantHz(channel(*clip, 0, 0.0f, 0.25f), c.searchLo, c.searchHi), c.expectedHz, c.tolerance);
    }
}

TEST(Sounds, NoisySoundsKeepToTheirBands) {
    struct Case {
        const char* name;
        float start, seconds, lo, hi, minShare;
    };
    const Case cases[] = {
        {"Skid_Asphalt", 0.0f, 0.3f, 700.0f, 4000.0f, 0.8f},  // a squeal, not a hiss
        {"Thunder", 0.0f, 0.15f, 1000.0f, 20000.0f, 0.5f},    // it cracks first...
        {"Thunder", 1.0f, 0.5f, 20.0f, 200.0f, 0.8f},         // ...then rumbles low
        {"NOS_Hiss", 0.0f, 0.3f, 2500.0f, 20000.0f, 0.8f},
        {"Roll_Shoulder", 0.0f, 0.3f, 20.0f, 4000.0f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.start));
        const engine::ClipPtr clip = registered(c.name);
        ASSERT_TRUE(clip);
        EXPECT_GE(bandShare(channel(*clip, 0, c.start, c.seconds), c.lo, c.hi), c.minShare);
    }
}

TEST(Sounds, EnginesAreBrighterOnThrottleThanOffIt) {
    for (const std::string& car : kCars) {
        SCOPED_TRACE(car);
        const engine::ClipPtr on = registered("Engine_" + car + "_On"), off = registered("Engine_" + car + "_Off");
        ASSERT_TRUE(on && off);
        EXPECT_GT(centroidHz(channel(*on, 0, 0.0f, 0.25f)), 1.3f * centroidHz(channel(*off, 0, 0.0f, 0.25f)));
    }
}

TEST(Sounds, TicksAreShort) {
    for (const char* name : {"Indicator_Tick", "UI_ButtonClick", "Bomb_Tick"}) {
        SCOPED_TRACE(name);
        const engine::ClipPtr clip = registered(name);
        ASSERT_TRUE(clip);
        float peak = 0.0f;
        for (float x : clip->samples) peak = std::max(peak, std::abs(x));
        int lastLoud = 0;  // the last frame above -40 dB of the peak
        for (int i = 0; i < clip->frames(); ++i)
            if (std::abs(clip->samples[static_cast<size_t>(i)]) > 0.01f * peak) lastLoud = i;
        EXPECT_LT(static_cast<float>(lastLoud) / static_cast<float>(clip->sampleRate), 0.1f);
    }
}

}  // namespace
