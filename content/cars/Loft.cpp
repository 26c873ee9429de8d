#include "content/cars/Loft.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace content::cars {
namespace {

using engine::math::lerp;

// Which part of the outline an edge of the ring belongs to.
enum class Part { Bottom, Side, Corner, Top };

struct Ring {
    std::vector<glm::vec2> points;  // (x, y), round the section: bottom centre, up the right, over, down the left
    std::vector<Part> edges;        // edges[i] joins points[i] and points[i + 1] (the last closes the ring)
};

Section blend(const Section& a, const Section& b, float t) {
    return {lerp(a.z, b.z, t),           lerp(a.bottom, b.bottom, t),         lerp(a.top, b.top, t),
            lerp(a.halfWidth, b.halfWidth, t), lerp(a.shoulder, b.shoulder, t), lerp(a.topInset, b.topInset, t),
            lerp(a.bottomInset, b.bottomInset, t), lerp(a.radius, b.radius, t)};
}

void arc(std::vector<glm::vec2>& out, const glm::vec2& centre, float radius, float fromDeg, float toDeg, int segments) {
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::radians(lerp(fromDeg, toDeg, static_cast<float>(i) / static_cast<float>(segments)));
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
}

// The right half from the bottom centre to the top centre, then the left half mirrored.
// Every section gives the same number of points, so neighbouring rings join point to point.
Ring ringOf(const Section& s, int segments) {
    const float height = std::max(s.top - s.bottom, 0.01f);
    const float top = std::min(s.radius, height * 0.45f);
    const float low = std::min(s.radius * 0.5f, height * 0.25f);
    const float wTop = std::max(s.halfWidth - s.topInset, top + 0.01f);
    const float wLow = std::max(s.halfWidth - s.bottomInset, low + 0.01f);
    const float shoulderY = s.bottom + height * engine::math::clamp01(s.shoulder);

    std::vector<glm::vec2> right{{0.0f, s.bottom}};
    std::vector<Part> parts{Part::Bottom};
    arc(right, {wLow - low, s.bottom + low}, low, -90.0f, 0.0f, segments);
    parts.insert(parts.end(), static_cast<size_t>(segments), Part::Bottom);
    parts.push_back(Part::Side);
    // The shoulder; a section without one (a glasshouse, widest at its foot) runs
    // straight from corner to corner.
    if (shoulderY > s.bottom + low && shoulderY < s.top - top)
        right.push_back({s.halfWidth, shoulderY});
    else
        right.push_back({0.5f * (wLow + wTop), lerp(s.bottom + low, s.top - top, 0.5f)});
    parts.push_back(Part::Side);
    arc(right, {wTop - top, s.top - top}, top, 0.0f, 90.0f, segments);
    parts.insert(parts.end(), static_cast<size_t>(segments), Part::Corner);
    right.push_back({0.0f, s.top});
    parts.push_back(Part::Top);

    Ring ring{right, parts};
    // Mirrored, from just left of the top centre down to just left of the bottom centre;
    // each edge mirrors the right's edge between the same two heights.
    for (size_t i = right.size() - 2; i >= 1; --i) {
        ring.points.push_back({-right[i].x, right[i].y});
        ring.edges.push_back(parts[i]);
    }
    ring.edges.push_back(parts[0]);  // back to the bottom centre
    return ring;
}

Surface surfaceOf(const BandLook& look, Part part) {
    switch (part) {
        case Part::Bottom: return look.bottom;
        case Part::Side: return look.side;
        case Part::Corner: return look.corner;
        case Part::Top: return look.top;
    }
    return look.side;
}

float archTop(const std::vector<Arch>& arches, float z) {
    float y = -1.0f;
    for (const Arch& a : arches) {
        const float dz = z - a.z;
        if (std::abs(dz) < a.radius) y = std::max(y, a.centreY + std::sqrt(a.radius * a.radius - dz * dz));
    }
    return y;
}

// The stations: every key, a fan of points over each arch, and enough in between to keep
// gaps under the limit.
std::vector<float> stationsOf(const std::vector<LoftKey>& keys, const LoftOptions& o) {
    const float rear = keys.front().section.z;
    const float front = keys.back().section.z;
    std::vector<float> z;
    for (const LoftKey& k : keys) z.push_back(k.section.z);
    for (const Arch& a : o.arches)
        for (int i = 0; i <= o.archSamples; ++i) {
            const float share = static_cast<float>(i) / static_cast<float>(std::max(o.archSamples, 1));
            const float at = a.z - a.radius * std::cos(engine::math::kPi * share);
            if (at > rear && at < front) z.push_back(at);
        }
    std::sort(z.begin(), z.end());
    std::vector<float> merged;
    for (float v : z)
        if (merged.empty() || v - merged.back() > 0.02f) merged.push_back(v);
    std::vector<float> out;
    for (size_t i = 0; i + 1 < merged.size(); ++i) {
        const float gap = merged[i + 1] - merged[i];
        const int pieces = std::max(1, static_cast<int>(std::ceil(gap / o.maxStationGap)));
        for (int p = 0; p < pieces; ++p) out.push_back(merged[i] + gap * static_cast<float>(p) / static_cast<float>(pieces));
    }
    out.push_back(merged.back());
    return out;
}

const BandLook& lookAt(const std::vector<LoftKey>& keys, float z) {
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        if (z < keys[i + 1].section.z) return keys[i].look;
    return keys[keys.size() - 2].look;
}

// Closes one end with a fan round its centre, on vertices of its own so the face
// shades flat against the rounded sides.
void addCap(BodyMeshData& mesh, const Ring& ring, float z, Surface surface, bool facesForward) {
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : ring.points) centre += p;
    centre /= static_cast<float>(ring.points.size());
    const unsigned c = mesh.addVertex({centre.x, centre.y, z});
    const auto first = static_cast<unsigned>(mesh.vertices.size());
    for (const glm::vec2& p : ring.points) mesh.addVertex({p.x, p.y, z});
    const auto n = static_cast<unsigned>(ring.points.size());
    auto& list = mesh.of(surface);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned a = first + i, b = first + (i + 1) % n;
        if (facesForward)
            list.insert(list.end(), {c, a, b});
        else
            list.insert(list.end(), {c, b, a});
    }
}

}  // namespace

std::vector<LoftKey> keysOf(const std::vector<Section>& shape, const std::vector<Band>& bands) {
    std::vector<float> zs;
    for (const Section& s : shape) zs.push_back(s.z);
    for (const Band& b : bands)
        if (b.fromZ > shape.front().z && b.fromZ < shape.back().z) zs.push_back(b.fromZ);
    std::sort(zs.begin(), zs.end());
    std::vector<LoftKey> shapeKeys;
    for (const Section& s : shape) shapeKeys.push_back({s, {}});
    std::vector<LoftKey> keys;
    for (float z : zs) {
        if (!keys.empty() && z - keys.back().section.z < 1e-4f) continue;
        LoftKey k{sectionAt(shapeKeys, z), {}};
        k.section.z = z;
        for (const Band& b : bands)
            if (b.fromZ <= z + 1e-4f) k.look = b.look;
        keys.push_back(k);
    }
    return keys;
}

Section sectionAt(const std::vector<LoftKey>& keys, float z) {
    if (z <= keys.front().section.z) return keys.front().section;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Section& a = keys[i].section;
        const Section& b = keys[i + 1].section;
        if (z <= b.z) return blend(a, b, b.z > a.z ? (z - a.z) / (b.z - a.z) : 1.0f);
    }
    return keys.back().section;
}

void addLoft(BodyMeshData& mesh, const std::vector<LoftKey>& keys, const LoftOptions& options) {
    if (keys.size() < 2) return;
    const std::vector<float> stations = stationsOf(keys, options);
    std::vector<Ring> rings;
    std::vector<unsigned> firstVertex;
    for (float z : stations) {
        Section s = sectionAt(keys, z);
        s.z = z;
        const float arch = archTop(options.arches, z);
        if (arch > s.bottom) s.bottom = std::min(arch, s.top - 0.06f);
        rings.push_back(ringOf(s, options.cornerSegments));
        firstVertex.push_back(static_cast<unsigned>(mesh.vertices.size()));
        for (const glm::vec2& p : rings.back().points) mesh.addVertex({p.x, p.y, z});
    }
    const auto n = static_cast<unsigned>(rings.front().points.size());
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        const BandLook& look = lookAt(keys, 0.5f * (stations[i] + stations[i + 1]));
        for (unsigned j = 0; j < n; ++j) {
            const unsigned next = (j + 1) % n;
            // Rear ring i, forward ring i + 1; round the ring from j to next.
            mesh.addQuad(surfaceOf(look, rings[i].edges[j]), firstVertex[i] + j, firstVertex[i] + next,
                         firstVertex[i + 1] + next, firstVertex[i + 1] + j);
        }
    }
    addCap(mesh, rings.front(), stations.front(), options.rearCap, false);
    addCap(mesh, rings.back(), stations.back(), options.frontCap, true);
}

}  // namespace content::cars
