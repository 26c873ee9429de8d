/*
 * Lofts the lower body, then the glasshouse, then adds the detail boxes, all into one vertex
 * array, and measures the result. Vertex counts taken between those steps tell the two shells
 * apart afterwards, so the order decides which vertices each collider box encloses. Lamp and
 * tailpipe places come from walking the lower body's sections inward from one end. Both shells
 * need at least one key, listed rear to front, because their ends are read directly.
 */
#include "content/cars/BodyBuilder.h"

#include <algorithm>

namespace content::cars {
namespace {

constexpr float kLampDepth = 0.04f;    // m, the glass box's depth; half of it stands proud
constexpr float kChaseHeight = 1.2f;   // m above the roof
constexpr float kChaseBehind = 4.5f;   // m behind the tail
constexpr float kHoodHeight = 0.35f;   // m above the bonnet
constexpr float kHoodAhead = 0.2f;     // m ahead of the windscreen's foot

// The range is half-open and must hold at least one point, since the first one seeds both corners.
engine::Bounds boundsOf(const std::vector<glm::vec3>& points, size_t from, size_t to) {
    engine::Bounds b{points[from], points[from]};
    for (size_t i = from; i < to; ++i) {
        b.min = glm::min(b.min, points[i]);
        b.max = glm::max(b.max, points[i]);
    }
    return b;
}

// The larger inset applies at every height, which keeps the test strict. With halfWidth 0.9 and
// insets 0.12 and 0.05, x may reach 0.9 - 0.14 = 0.76.
bool covers(const Section& s, float x, float y) {
    const float inset = std::max(s.topInset, s.bottomInset) + 0.02f;
    return std::abs(x) <= s.halfWidth - inset && y >= s.bottom + 0.02f && y <= s.top - 0.02f;
}

LampPlace place(const std::vector<LoftKey>& keys, const LampSpot& spot, bool front) {
    const float end = front ? keys.back().section.z : keys.front().section.z;
    // A spot that no section covers falls back to the end key's z, so the lamp still gets a place.
    const float z = endSurfaceZ(keys, spot.x, spot.y, front).value_or(end);
    const float out = front ? kLampDepth * 0.25f : -kLampDepth * 0.25f;
    return {{spot.x, spot.y, z + out}, {spot.glass.x, spot.glass.y, kLampDepth}};
}

LampLayout lampLayout(const BodyDesign& d, const engine::Bounds& bounds) {
    LampLayout l;
    l.headlight = place(d.lowerBody, d.lamps.headlight, true);
    l.frontIndicator = place(d.lowerBody, d.lamps.frontIndicator, true);
    l.brakeLight = place(d.lowerBody, d.lamps.brakeLight, false);
    l.rearIndicator = place(d.lowerBody, d.lamps.rearIndicator, false);
    l.reverseLight = place(d.lowerBody, d.lamps.reverseLight, false);
    const float tail = endSurfaceZ(d.lowerBody, d.lamps.exhaustX, d.lamps.exhaustY, false)
                           .value_or(d.lowerBody.front().section.z);
    l.exhaust = {d.lamps.exhaustX, d.lamps.exhaustY, tail - 0.05f};
    l.shadow = {bounds.size().x + 0.3f, bounds.size().z + 0.4f};
    return l;
}

}  // namespace

std::optional<float> endSurfaceZ(const std::vector<LoftKey>& keys, float x, float y, bool front) {
    if (keys.empty()) return std::nullopt;
    const float from = front ? keys.back().section.z : keys.front().section.z;
    const float to = front ? keys.front().section.z : keys.back().section.z;
    const float step = front ? -0.01f : 0.01f;
    // Walks in 1 cm steps from the chosen end towards the other, so the result can lie up to about
    // a centimetre inside the true surface.
    for (float z = from; front ? z >= to : z <= to; z += step)
        if (covers(sectionAt(keys, z), x, y)) return z;
    return std::nullopt;
}

BodyShape buildBodyShape(const BodyDesign& d) {
    BodyShape shape;
    const float axle = d.wheels.wheelbase * 0.5f;
    const float archRadius = d.wheels.radius + d.archClearance;
    LoftOptions lower;
    lower.arches = {{axle, d.wheels.radius, archRadius}, {-axle, d.wheels.radius, archRadius}};
    addLoft(shape.mesh, d.lowerBody, lower);
    // Everything before this index is lower body; the glasshouse runs from here to glassEnd, and
    // details follow it, outside both collider boxes.
    const size_t lowerEnd = shape.mesh.vertices.size();

    LoftOptions glass;
    glass.frontCap = Surface::Glass;
    glass.rearCap = Surface::Glass;
    addLoft(shape.mesh, d.glasshouse, glass);
    const size_t glassEnd = shape.mesh.vertices.size();

    for (const Detail& detail : d.details) {
        shape.mesh.addBox(detail.surface, detail.size, detail.center);
        if (detail.mirrored)
            shape.mesh.addBox(detail.surface, detail.size, {-detail.center.x, detail.center.y, detail.center.z});
    }

    const auto& v = shape.mesh.vertices;
    shape.bounds = boundsOf(v, 0, v.size());
    shape.lowerBox = boundsOf(v, 0, lowerEnd);
    shape.cabinBox = boundsOf(v, lowerEnd, glassEnd);
    // Needs shape.bounds already set, because the shadow is sized from it.
    shape.lamps = lampLayout(d, shape.bounds);

    const float windscreenFoot = d.glasshouse.back().section.z;
    const float hoodZ = windscreenFoot + kHoodAhead;
    // The bonnet height is sampled under the camera itself, not at the windscreen's foot, so a
    // sloping bonnet keeps the same clearance.
    shape.hoodCamera = {0.0f, sectionAt(d.lowerBody, hoodZ).top + kHoodHeight, hoodZ};
    shape.chaseCamera = {0.0f, shape.bounds.max.y + kChaseHeight, shape.bounds.min.z - kChaseBehind};
    return shape;
}

}  // namespace content::cars
