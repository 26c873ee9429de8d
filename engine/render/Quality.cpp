/*
 * Holds the table of quality presets and the choice of one of them. Text from outside goes through
 * parseLevel(), which refuses what it does not know, while setLevel() pulls any number into range
 * and announces real changes. effective() combines the chosen preset with the separately kept
 * pixel light count, and surfaceShading() turns a preset and a material's values into the
 * highlight and reflection to use.
 */
#include "engine/render/Quality.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Rows are in level order, and kLevels bounds the index into them, so the two must change
// together. Values are positional: a new field needs its place in every row.
const std::vector<QualityPreset>& presets() {
    // name, pixel lights, vertex lights, blob shadows, particle share, bloom, flares, render scale, mipmaps,
    // specular, reflections, lowest adaptive render scale, rough materials' highlight per pixel,
    // rough materials' reflections
    static const std::vector<QualityPreset> p = {
        {"Fastest", 0, 2, false, 0.25f, false, false, 0.5f, false, false, false, 0.0f, false, false},
        {"Fast", 0, 4, true, 0.5f, false, false, 0.75f, false, false, false, 0.0f, false, false},
        {"Simple", 1, 4, true, 0.5f, false, false, 1.0f, true, true, false, 0.0f, false, false},
        {"Good", 2, 4, true, 0.75f, false, false, 1.0f, true, true, true, 0.6f, false, false},
        {"Beautiful", 4, 4, true, 1.0f, true, true, 1.0f, true, true, true, 0.0f, true, true},
        {"Fantastic", 8, 4, true, 1.0f, true, true, 1.0f, true, true, true, 0.0f, true, true},
    };
    return p;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters, as tolower is undefined for negative values other than
    // EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// A smoothness exactly at the limit counts as rough. With "Good", a rough shiny surface gets a
// per-vertex highlight and no reflection; with "Beautiful" it gets a per-pixel highlight, and a
// reflection if its strength is above zero.
SurfaceShading surfaceShading(const QualityPreset& preset, float smoothness, float reflection) {
    const bool rough = smoothness <= kRoughSmoothness;
    SurfaceShading s;
    if (preset.specular && smoothness > 0.0f)
        s.highlight = rough && !preset.roughPixelHighlight ? Highlight::PerVertex : Highlight::PerPixel;
    s.reflection = preset.reflections && reflection > 0.0f && (!rough || preset.roughReflections);
    return s;
}

const QualityPreset& Quality::preset(int level) {
    return presets()[static_cast<size_t>(std::clamp(level, 0, kLevels - 1))];
}

std::vector<std::string> Quality::names() {
    std::vector<std::string> out;
    for (const QualityPreset& p : presets()) out.push_back(p.name);
    return out;
}

std::optional<int> Quality::parseLevel(std::string_view text) {
    const std::string t = lower(text);
    // These words map to "Fast", "Good" and "Fantastic"; they are fixed numbers, so reordering the
    // table changes their meaning.
    if (t == "low") return 1;
    if (t == "medium") return 3;
    if (t == "high") return 5;
    if (t.size() == 1 && t[0] >= '0' && t[0] < '0' + kLevels) return t[0] - '0';
    for (int i = 0; i < kLevels; ++i)
        if (lower(presets()[static_cast<size_t>(i)].name) == t) return i;
    return std::nullopt;
}

void Quality::setLevel(int level) {
    if (level < 0 || level >= kLevels) {
        const int clamped = std::clamp(level, 0, kLevels - 1);
        log::warning("quality level " + std::to_string(level) + " is not within 0-5; using " +
                     std::to_string(clamped) + " (" + preset(clamped).name + ")");
        level = clamped;
    }
    // Compared after clamping, so an out-of-range request that lands on the current level logs a
    // warning but raises no event.
    if (level == level_) return;
    // Stored before the event is raised, so listeners that read the level see the new one.
    level_ = level;
    changed.raise(level_);
}

void Quality::setPixelLightCount(int count) { pixelLights_ = std::max(0, count); }

QualityPreset Quality::effective() const {
    // Works on a copy, leaving the shared table untouched.
    QualityPreset p = current();
    p.pixelLights = pixelLightCount();
    return p;
}

}  // namespace engine
