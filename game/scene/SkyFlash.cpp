/*
 * Brightens five scene-wide render colours on enable and puts back the saved copies on disable,
 * with raised_ pairing the two.
 */
#include "game/scene/SkyFlash.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"

namespace game {
namespace {

// Alpha stays that of c. The cap loses information: 0.9 raised by 0.3 gives 1.0, and subtracting
// 0.3 would leave 0.7, so restoring needs saved copies.
engine::Color raised(const engine::Color& c, const engine::Color& by) {
    return {std::min(1.0f, c.r + by.r), std::min(1.0f, c.g + by.g), std::min(1.0f, c.b + by.b), c.a};
}

}  // namespace

void SkyFlash::onEnable() {
    // A second raise would save the already brightened colours as the originals.
    if (raised_) return;
    auto& rs = scene().module<engine::RenderSettings>();
    saved_ = {rs.skyTop, rs.skyHorizon, rs.skyBottom, rs.fogColor, rs.ambientLight};
    rs.skyTop = raised(rs.skyTop, tint);
    rs.skyHorizon = raised(rs.skyHorizon, tint);
    rs.skyBottom = raised(rs.skyBottom, tint);
    rs.fogColor = raised(rs.fogColor, tint);
    rs.ambientLight = raised(rs.ambientLight, tint);
    raised_ = true;
}

void SkyFlash::onDisable() {
    if (!raised_) return;
    auto& rs = scene().module<engine::RenderSettings>();
    rs.skyTop = saved_.skyTop;
    rs.skyHorizon = saved_.skyHorizon;
    rs.skyBottom = saved_.skyBottom;
    rs.fogColor = saved_.fogColor;
    rs.ambientLight = saved_.ambientLight;
    raised_ = false;
}

}  // namespace game
