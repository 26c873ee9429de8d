#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/MeshWriter.h"

namespace engine::ui {

namespace {

using Points = std::vector<glm::vec2>;

float cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Triangles in target pixels, each vertex with its coverage.
struct Mesh {
    struct V {
        glm::vec2 p;
        float coverage;
    };
    std::vector<V> vertices;
    std::vector<uint32_t> indices;

    uint32_t add(const glm::vec2& p, float coverage) {
        vertices.push_back({p, coverage});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
};

// Drops repeated points (and a closing point equal to the first) so every edge has a direction.
Points tidy(const Points& in, bool closed) {
    Points out;
    for (const glm::vec2& p : in)
        if (out.empty() || glm::distance(out.back(), p) > 1e-4f) out.push_back(p);
    if (closed && out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-4f) out.pop_back();
    return out;
}

// Per-vertex normals for offsetting a polyline by half a unit: the mean of the adjacent edge
// normals, lengthened at corners like a mitre (at most twice).
Points vertexNormals(const Points& pts, bool closed, float side) {
    const size_t n = pts.size();
    Points edges(closed ? n : n - 1);
    for (size_t i = 0; i < edges.size(); ++i) {
        const glm::vec2 e = pts[(i + 1) % n] - pts[i];
        const float len = glm::length(e);
        edges[i] = len > 0.0f ? side * glm::vec2(e.y, -e.x) / len : glm::vec2(0.0f);
    }
    Points out(n);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 a, b;
        if (closed) {
            a = edges[(i + n - 1) % n];
            b = edges[i];
        } else {
            a = i > 0 ? edges[i - 1] : edges[0];
            b = i < n - 1 ? edges[i] : edges[n - 2];
        }
        glm::vec2 m = (a + b) * 0.5f;
        const float d2 = glm::dot(m, m);
        if (d2 > 1e-6f) m *= std::min(1.0f / d2, 4.0f);
        out[i] = m;
    }
    return out;
}

// Splits the cap of a convex polygon between its vertices i and j (counted along the
// outline; vertex k is mesh vertex first + step * (k mod n)) in halves until only triangles remain.
void splitCap(Mesh& mesh, uint32_t first, uint32_t step, uint32_t n, uint32_t i, uint32_t j) {
    if (j - i < 2) return;
    const uint32_t m = (i + j) / 2;
    mesh.tri(first + step * (i % n), first + step * (m % n), first + step * (j % n));
    splitCap(mesh, first, step, n, i, m);
    splitCap(mesh, first, step, n, m, j);
}

// A convex polygon's inside as one large triangle and its three caps halved again and
// again, so every triangle stays wide. A software rasteriser shades each 4x4 block a
// triangle touches; a centre fan's slivers all meet in the middle, where the blocks are
// shaded once per sliver.
void fillConvex(Mesh& mesh, uint32_t first, uint32_t step, uint32_t n) {
    const uint32_t a = n / 3, b = (2 * n) / 3;
    mesh.tri(first, first + step * a, first + step * b);
    splitCap(mesh, first, step, n, 0, a);
    splitCap(mesh, first, step, n, a, b);
    splitCap(mesh, first, step, n, b, n);
}

// A polygon filled with an anti-aliased fringe outside its outline when aa is set: a
// convex one by wide triangles, any other as a fan from `centre` (it must be star-shaped
// around it).
void fan(Mesh& mesh, const Points& outline, const glm::vec2& centre, bool aa, bool convex = false) {
    const Points pts = tidy(outline, true);
    const size_t n = pts.size();
    if (n < 3) return;
    const uint32_t c = convex ? 0 : mesh.add(centre, 1.0f);
    const auto count = static_cast<uint32_t>(n);
    if (!aa) {
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        for (const glm::vec2& p : pts) mesh.add(p, 1.0f);
        if (convex) {
            fillConvex(mesh, first, 1, count);
            return;
        }
        for (uint32_t i = 0; i < n; ++i) mesh.tri(c, first + i, first + static_cast<uint32_t>((i + 1) % n));
        return;
    }
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) area += cross(pts[i], pts[(i + 1) % n]);
    const Points normals = vertexNormals(pts, true, area >= 0.0f ? 1.0f : -1.0f);
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        mesh.add(pts[i] - normals[i] * 0.5f, 1.0f);
        mesh.add(pts[i] + normals[i] * 0.5f, 0.0f);
    }
    if (convex) fillConvex(mesh, first, 2, count);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t j = static_cast<uint32_t>((i + 1) % n);
        if (!convex) mesh.tri(c, first + 2 * i, first + 2 * j);
        mesh.quad(first + 2 * i, first + 2 * j, first + 2 * j + 1, first + 2 * i + 1);
    }
}

// The area between two parallel polylines of equal length (a ring, an arc, a stroke), with
// anti-aliased fringes along both.
void band(Mesh& mesh, const Points& outer, const Points& inner, bool closed) {
    const size_t n = outer.size();
    if (n < 2 || inner.size() != n) return;
    Points no = vertexNormals(outer, closed, 1.0f);
    Points ni = vertexNormals(inner, closed, 1.0f);
    // Each fringe faces away from the other line.
    const size_t probe = n / 2;
    if (glm::dot(no[probe], outer[probe] - inner[probe]) < 0.0f)
        for (glm::vec2& v : no) v = -v;
    if (glm::dot(ni[probe], inner[probe] - outer[probe]) < 0.0f)
        for (glm::vec2& v : ni) v = -v;
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        mesh.add(outer[i] + no[i] * 0.5f, 0.0f);
        mesh.add(outer[i] - no[i] * 0.5f, 1.0f);
        mesh.add(inner[i] - ni[i] * 0.5f, 1.0f);
        mesh.add(inner[i] + ni[i] * 0.5f, 0.0f);
    }
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const auto a = first + static_cast<uint32_t>(4 * s);
        const auto b = first + static_cast<uint32_t>(4 * ((s + 1) % n));
        for (uint32_t k = 0; k < 3; ++k) mesh.quad(a + k, b + k, b + k + 1, a + k + 1);
    }
}

// Both sides of a stroke of the given width along a centre line.
void offsetLine(const Points& line, float width, bool closed, Points& outer, Points& inner) {
    const Points pts = tidy(line, closed);
    outer.clear();
    inner.clear();
    if (pts.size() < 2) return;
    const Points normals = vertexNormals(pts, closed, 1.0f);
    for (size_t i = 0; i < pts.size(); ++i) {
        outer.push_back(pts[i] + normals[i] * width);
        inner.push_back(pts[i] - normals[i] * width);
    }
}

Points ellipse(const glm::vec2& c, const glm::vec2& radius, int segments) {
    Points pts;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        pts.emplace_back(c.x + radius.x * std::cos(a), c.y + radius.y * std::sin(a));
    }
    return pts;
}

// Enough segments for a full circle of this radius in pixels to look round: each chord
// strays at most kArcError pixels from the arc (r (1 - cos(pi / n)) <= e, so
// n >= pi / acos(1 - e / r)), well inside the one-pixel anti-aliased edge. Fewer, longer
// edges than a fixed length per segment: a software rasteriser pays for every thin fringe
// triangle, and a gauge's ring had 768 of them.
constexpr float kArcError = 0.2f;

int segmentsFor(float radiusPixels, int lo, int hi) {
    float n = 0.0f;  // tiny or not a number: the fewest
    if (std::isfinite(radiusPixels) && radiusPixels > kArcError) {
        const float step = std::acos(1.0f - kArcError / radiusPixels);  // half the angle per segment
        n = step > 0.0f ? std::ceil(math::kPi / step) : static_cast<float>(hi);  // clamped as a float: no overflow
    }
    return static_cast<int>(std::clamp(std::isfinite(n) ? n : 0.0f, static_cast<float>(lo), static_cast<float>(hi)));
}

struct HalfPlane {
    glm::vec2 n;
    float d;  // keeps n . p <= d
};
using Region = std::vector<HalfPlane>;

// The convex pieces of the filled part, in local space; empty: everything.
std::vector<Region> fillRegions(FillMethod method, bool reversed, float amount, float radialStart, const Rect& r) {
    if (amount >= 1.0f) return {};
    switch (method) {
        case FillMethod::Horizontal:
            return {{reversed ? HalfPlane{{-1.0f, 0.0f}, -(r.max().x - amount * r.width())}
                              : HalfPlane{{1.0f, 0.0f}, r.min.x + amount * r.width()}}};
        case FillMethod::Vertical:
            return {{reversed ? HalfPlane{{0.0f, -1.0f}, -(r.max().y - amount * r.height())}
                              : HalfPlane{{0.0f, 1.0f}, r.min.y + amount * r.height()}}};
        case FillMethod::Radial: break;
    }
    const glm::vec2 c = r.center();
    const float sweep = amount * 360.0f;
    const float startCcw = 90.0f - radialStart;  // maths angle of the start direction
    const float from = reversed ? startCcw : startCcw - sweep;
    auto dir = [](float deg) { return glm::vec2(std::cos(deg * math::kDegToRad), std::sin(deg * math::kDegToRad)); };
    // A wedge of at most 180 degrees from a to b (anticlockwise) is two half-planes.
    auto wedge = [&](float a, float b) {
        const glm::vec2 u = dir(a);
        const glm::vec2 w = dir(b);
        const glm::vec2 n1(u.y, -u.x);
        const glm::vec2 n2(-w.y, w.x);
        return Region{{n1, glm::dot(n1, c)}, {n2, glm::dot(n2, c)}};
    };
    std::vector<Region> out{wedge(from, from + std::min(sweep, 180.0f))};
    if (sweep > 180.0f) out.push_back(wedge(from + 180.0f, from + sweep));
    return out;
}

struct ClipVertex {
    glm::vec2 target;
    glm::vec2 local;
    float coverage;
};

void clip(std::vector<ClipVertex>& poly, const HalfPlane& h) {
    std::vector<ClipVertex> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % poly.size()];
        const float fa = glm::dot(h.n, a.local) - h.d;
        const float fb = glm::dot(h.n, b.local) - h.d;
        if (fa <= 0.0f) out.push_back(a);
        if ((fa <= 0.0f) != (fb <= 0.0f)) {
            const float t = fa / (fa - fb);
            out.push_back({glm::mix(a.target, b.target, t), glm::mix(a.local, b.local, t),
                           a.coverage + (b.coverage - a.coverage) * t});
        }
    }
    poly.swap(out);
}

void emit(MeshWriter& w, const Mesh& mesh, const std::vector<Region>& regions) {
    auto uvOf = [&](const glm::vec2& local) { return w.textured() ? w.pictureUv(local) : glm::vec2(0.0f); };
    if (regions.empty()) {
        std::vector<uint32_t> map(mesh.vertices.size());
        for (size_t i = 0; i < mesh.vertices.size(); ++i)
            map[i] = w.vertex(mesh.vertices[i].p, uvOf(w.toLocal(mesh.vertices[i].p)), mesh.vertices[i].coverage);
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            w.triangle(map[mesh.indices[i]], map[mesh.indices[i + 1]], map[mesh.indices[i + 2]]);
        return;
    }
    std::vector<ClipVertex> poly;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        for (const Region& region : regions) {
            poly.clear();
            for (size_t k = 0; k < 3; ++k) {
                const Mesh::V& v = mesh.vertices[mesh.indices[i + k]];
                poly.push_back({v.p, w.toLocal(v.p), v.coverage});
            }
            for (const HalfPlane& h : region) {
                clip(poly, h);
                if (poly.size() < 3) break;
            }
            if (poly.size() < 3) continue;
            const uint32_t first = w.vertex(poly[0].target, uvOf(poly[0].local), poly[0].coverage);
            uint32_t prev = w.vertex(poly[1].target, uvOf(poly[1].local), poly[1].coverage);
            for (size_t k = 2; k < poly.size(); ++k) {
                const uint32_t cur = w.vertex(poly[k].target, uvOf(poly[k].local), poly[k].coverage);
                w.triangle(first, prev, cur);
                prev = cur;
            }
        }
    }
}

// The shape's triangles in target pixels.
void tessellate(const Image& image, const MeshWriter& w, Mesh& mesh) {
    const Rect& r = w.rect();
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    const glm::vec2 c = r.center();
    const glm::vec2 size = glm::abs(r.size);
    const float small = std::min(size.x, size.y);
    const float ppu = w.pixelsPerUnit();
    auto toTarget = [&](Points pts) {
        for (glm::vec2& p : pts) p = w.toTarget(p);
        return pts;
    };
    auto fanLocal = [&](const Points& pts, const glm::vec2& centre, bool aa) {
        fan(mesh, toTarget(pts), w.toTarget(centre), aa);
    };
    auto fillLocal = [&](const Points& pts, bool aa) { fan(mesh, toTarget(pts), glm::vec2(0.0f), aa, true); };
    auto stroke = [&](const Points& line, bool closed) {
        Points outer, inner;
        offsetLine(line, std::min(image.thickness(), small * 0.5f) * 0.5f, closed, outer, inner);
        band(mesh, toTarget(outer), toTarget(inner), closed);
    };
    auto bar = [&](glm::vec2 a, glm::vec2 b) {
        const Points pts{a, {b.x, a.y}, b, {a.x, b.y}};
        fillLocal(pts, true);
    };

    switch (image.shape) {
        case Shape::Plain: {
            const Points pts{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
            fillLocal(pts, !w.axisAligned());
            break;
        }
        case Shape::RoundedRect: {
            const float radius = std::clamp(image.cornerRadius(), 0.0f, small * 0.5f);
            const int seg = segmentsFor(radius * ppu, 1, 64) / 4 + 1;
            const glm::vec2 centres[4] = {{hi.x - radius, hi.y - radius},
                                          {lo.x + radius, hi.y - radius},
                                          {lo.x + radius, lo.y + radius},
                                          {hi.x - radius, lo.y + radius}};
            Points pts;
            for (int q = 0; q < 4; ++q)
                for (int i = 0; i <= seg; ++i) {
                    const float a =
                        (static_cast<float>(q) + static_cast<float>(i) / static_cast<float>(seg)) * 0.5f * math::kPi;
                    pts.push_back(centres[q] + radius * glm::vec2(std::cos(a), std::sin(a)));
                }
            fillLocal(pts, true);
            break;
        }
        case Shape::Circle:
            fillLocal(ellipse(c, size * 0.5f, segmentsFor(std::max(size.x, size.y) * 0.5f * ppu, 12, 128)), true);
            break;
        case Shape::Ring: {
            const glm::vec2 radius = size * 0.5f;
            const float t = std::min(image.thickness(), small * 0.5f);
            const int seg = segmentsFor(std::max(radius.x, radius.y) * ppu, 12, 128);
            if (t >= small * 0.5f) {
                fillLocal(ellipse(c, radius, seg), true);
                break;
            }
            band(mesh, toTarget(ellipse(c, radius, seg)), toTarget(ellipse(c, radius - glm::vec2(t), seg)), true);
            break;
        }
        case Shape::Triangle: {
            const Points pts{lo, {hi.x, lo.y}, {c.x, hi.y}};
            fillLocal(pts, true);
            break;
        }
        case Shape::Arrow: {
            const float joint = lo.x + size.x * 0.5f;
            const float shaft = size.y * 0.2f;
            const Points pts{{lo.x, c.y - shaft}, {joint, c.y - shaft}, {joint, lo.y},      {hi.x, c.y},
                             {joint, hi.y},       {joint, c.y + shaft}, {lo.x, c.y + shaft}};
            fanLocal(pts, {joint + size.x * 0.02f, c.y}, true);  // star-shaped around the joint
            break;
        }
        case Shape::Pause: {
            const float bw = size.x * 0.34f;
            bar(lo, {lo.x + bw, hi.y});
            bar({hi.x - bw, lo.y}, hi);
            break;
        }
        case Shape::Gear: {
            constexpr int kTeeth = 8;
            const glm::vec2 radius = size * 0.5f;
            const float step = 2.0f * math::kPi / kTeeth;
            Points outer, inner;
            auto at = [&](float angle, float k) {
                return c + radius * k * glm::vec2(std::cos(angle), std::sin(angle));
            };
            for (int i = 0; i < kTeeth; ++i) {
                const float m = step * static_cast<float>(i);
                const float angles[5] = {m - 0.26f * step, m - 0.16f * step, m + 0.16f * step, m + 0.26f * step,
                                         m + 0.5f * step};
                const float reach[5] = {0.74f, 1.0f, 1.0f, 0.74f, 0.74f};
                for (int k = 0; k < 5; ++k) {
                    outer.push_back(at(angles[k], reach[k]));
                    inner.push_back(at(angles[k], 0.32f));
                }
            }
            band(mesh, toTarget(outer), toTarget(inner), true);
            break;
        }
        case Shape::Check:
            stroke({{lo.x + 0.12f * size.x, lo.y + 0.52f * size.y},
                    {lo.x + 0.4f * size.x, lo.y + 0.22f * size.y},
                    {lo.x + 0.88f * size.x, lo.y + 0.82f * size.y}},
                   false);
            break;
        case Shape::Cross: {
            const float m = std::min(image.thickness(), small * 0.5f) * 0.4f;
            stroke({{lo.x + m, lo.y + m}, {hi.x - m, hi.y - m}}, false);
            stroke({{lo.x + m, hi.y - m}, {hi.x - m, lo.y + m}}, false);
            break;
        }
    }
}

}  // namespace

bool Image::accept(bool ok, const char* what) {
    if (!ok && !warned_) {
        warned_ = true;
        log::warning(std::string("Refused a bad ") + what + " for the image '" + name() + "'");
    }
    return ok;
}

void Image::setCornerRadius(float units) {
    if (accept(std::isfinite(units) && units >= 0.0f, "corner radius")) cornerRadius_ = units;
}
void Image::setThickness(float units) {
    if (accept(std::isfinite(units) && units > 0.0f, "thickness")) thickness_ = units;
}
void Image::setFillAmount(float amount) {
    if (accept(!std::isnan(amount), "fill amount")) fillAmount_ = math::clamp01(amount);
}
void Image::setRadialStart(float degrees) {
    if (accept(std::isfinite(degrees), "radial start")) radialStart_ = degrees;
}

void Image::populate(MeshWriter& writer) {
    if (fillAmount_ <= 0.0f) return;
    writer.useTexture(picture);
    Mesh mesh;
    tessellate(*this, writer, mesh);
    emit(writer, mesh, fillRegions(fillMethod, fillReversed, fillAmount_, radialStart_, writer.rect()));
}

}  // namespace engine::ui
