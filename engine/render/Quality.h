#pragma once
// Quality levels 0-5, each a named preset of what the renderer may spend: per-pixel
// lights, blob shadows, the share of particles emitted, bloom, lens flares, the scale
// of the 3D picture relative to the window (the interface is always drawn at full
// size; "Good" lets it adapt to the machine), texture filtering, and the sun's highlight
// and sky reflections on materials. The Quality service holds the current level; the
// renderer and particle systems read it every frame, so a change applies at once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct QualityPreset {
    std::string name;
    int pixelLights = 0;         // per-pixel lights besides the sun
    int vertexLights = 0;        // per-vertex lights after those
    bool blobShadows = false;
    float particleShare = 1.0f;  // 0..1 of each system's emission and capacity
    bool bloom = false;
    bool lensFlares = false;
    float renderScale = 1.0f;    // 0.25..1 of the window's pixels for the 3D picture
    bool mipmaps = true;         // trilinear textures; off: bilinear without mip levels
    bool specular = true;        // the sun's highlight on smooth materials
    bool reflections = true;     // materials' sky reflection
    // Above 0: the 3D picture's scale adapts between this and renderScale to hold 60
    // frames per second (see ResolutionScale); 0: it stays at renderScale.
    float minRenderScale = 0.0f;
    // Rough materials (see kRoughSmoothness): asphalt, ground, grass, concrete. Their
    // highlight is broad and faint and they cover most of the picture, so the cheaper
    // levels work it out per vertex and leave their sky reflection out.
    bool roughPixelHighlight = true;  // off: the highlight per vertex
    bool roughReflections = true;
};

// Materials at or below this smoothness count as rough.
inline constexpr float kRoughSmoothness = 0.3f;

enum class Highlight { None, PerVertex, PerPixel };

// How a lit material is shaded at a level: whether and where the sun's highlight is
// worked out (given a sun), and whether it reflects the sky.
struct SurfaceShading {
    Highlight highlight = Highlight::None;
    bool reflection = false;
};
SurfaceShading surfaceShading(const QualityPreset& preset, float smoothness, float reflection);

class Quality {
public:
    static constexpr int kLevels = 6;
    // The presets "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic".
    static const QualityPreset& preset(int level);
    static std::vector<std::string> names();
    // A level from a name: "low", "medium", "high" (levels 1, 3 and 5), a preset's name
    // (any case) or a digit 0-5. Nothing for anything else.
    static std::optional<int> parseLevel(std::string_view text);

    int level() const { return level_; }
    const QualityPreset& current() const { return preset(level_); }
    // Levels outside 0-5 are clamped with a log line. Raises changed when the level changes.
    void setLevel(int level);
    Event<int> changed;

    // The count of per-pixel lights besides the sun: the level's, unless a game option has
    // set its own (which then holds across level changes). Negative counts are clamped to 0.
    int pixelLightCount() const { return pixelLights_ >= 0 ? pixelLights_ : current().pixelLights; }
    void setPixelLightCount(int count);
    void clearPixelLightCount() { pixelLights_ = -1; }
    // The current level's preset with the light count above: what the renderer uses.
    QualityPreset effective() const;

private:
    int level_ = 3;
    int pixelLights_ = -1;  // -1: the level's own
};

}  // namespace engine
