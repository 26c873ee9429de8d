/*
 * Builds wheel meshes from coloured flat faces, with the axle along x, and registers one template
 * per rim style. A WheelBuilder collects the round parts, finished moves them into a mesh, and the
 * spokes are then appended to that mesh as boxes. Normals are worked out last, once the geometry
 * is complete. The plain wheel takes the same path with fewer segments and no spokes.
 */
#include "content/cars/Wheels.h"

#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Registry.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content::cars {
namespace {

using engine::Color;

constexpr int kRound = 16;       // segments round a car's tyre: its top and bottom land on a vertex
constexpr int kPlainRound = 12;  // round a traffic vehicle's

const Color kTyre{0.07f, 0.07f, 0.07f, 1.0f};
const Color kSidewall{0.11f, 0.11f, 0.11f, 1.0f};
const Color kDish{0.05f, 0.05f, 0.06f, 1.0f};

// How a rim looks: its spokes (count, width and twist), the colours, and how much of the
// wheel's height it fills.
struct RimLook {
    const char* name;
    int spokes;
    float spokeWidth;      // m at the catalogue size, scaled with the wheel
    float twistDegrees;    // blades turned about their own length (a turbine)
    bool paired;           // spokes in pairs that split towards the rim
    bool crossed;          // a second set of spokes between the first (a mesh)
    Color metal;
    Color hub;
    // Also the inner radius of the tyre's sidewall, so rim and tyre meet without a gap.
    float rimShare;        // rim radius / tyre radius
};

// The style's value is the row index, so the rows must stand in the order of RimStyle's values and
// a new style needs its row at the matching place. The table is static, so the returned reference
// stays valid.
const RimLook& lookOf(RimStyle style) {
    static const RimLook looks[] = {
        {"Classic", 5, 0.07f, 0.0f, false, false, {0.72f, 0.73f, 0.75f, 1.0f}, {0.5f, 0.5f, 0.52f, 1.0f}, 0.66f},
        {"Sport", 7, 0.035f, 0.0f, false, false, {0.28f, 0.29f, 0.31f, 1.0f}, {0.8f, 0.1f, 0.08f, 1.0f}, 0.7f},
        {"Spoke", 18, 0.012f, 0.0f, false, false, {0.85f, 0.86f, 0.88f, 1.0f}, {0.85f, 0.86f, 0.88f, 1.0f}, 0.68f},
        {"Mesh", 8, 0.018f, 0.0f, false, true, {0.78f, 0.62f, 0.25f, 1.0f}, {0.7f, 0.55f, 0.2f, 1.0f}, 0.7f},
        {"Turbine", 14, 0.04f, 35.0f, false, false, {0.92f, 0.92f, 0.9f, 1.0f}, {0.3f, 0.3f, 0.32f, 1.0f}, 0.68f},
        {"Split", 6, 0.025f, 0.0f, true, false, {0.1f, 0.1f, 0.11f, 1.0f}, {0.75f, 0.76f, 0.78f, 1.0f}, 0.72f},
    };
    return looks[static_cast<int>(style)];
}

// Flat-shaded faces, each turned to face `outward` whatever order its corners come in.
struct WheelBuilder {
    // Parallel to colours: each position pushed needs a colour at the same index.
    std::vector<glm::vec3> positions;
    std::vector<Color> colours;
    std::vector<uint32_t> indices;

    // The corners must run round the outline, because the face is split along the diagonal from a
    // to c. Each call adds four vertices of its own, so neighbouring faces share none and keep
    // hard edges.
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const Color& colour,
              const glm::vec3& outward) {
        const auto i = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), {a, b, c, d});
        colours.insert(colours.end(), 4, colour);
        // Only triangle a, b, c is tested. When annulus has an inner radius of 0, a and d
        // coincide, so this triangle still has an area and the other one collapses.
        const bool facing = glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f;
        if (facing)
            indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        else
            indices.insert(indices.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
    }
};

// Angle 0 points along +z and a quarter turn along +y, so with 16 segments i = 4 is the top and i
// = 12 the bottom. Passing i = round comes back to the start, which closes a ring.
glm::vec3 around(float x, float radius, int i, int round = kRound) {
    const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / static_cast<float>(round);
    return {x, radius * std::sin(a), radius * std::cos(a)};
}

// A flat ring between two radii on the face at x (a disc when inner is 0), facing ±x.
void annulus(WheelBuilder& w, float x, float inner, float outer, const Color& colour, int round = kRound) {
    const glm::vec3 facing(x >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    for (int i = 0; i < round; ++i)
        w.quad(around(x, inner, i, round), around(x, outer, i, round), around(x, outer, i + 1, round),
               around(x, inner, i + 1, round), colour, facing);
}

// A disc as a fan, for where every triangle counts.
void disc(WheelBuilder& w, float x, float radius, const Color& colour, int round) {
    const glm::vec3 facing(x >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
    // The fan shares this one centre, so 12 segments make 12 triangles, where annulus with an
    // inner radius of 0 would emit 24.
    const auto centre = static_cast<uint32_t>(w.positions.size());
    w.positions.push_back({x, 0.0f, 0.0f});
    w.colours.push_back(colour);
    for (int i = 0; i < round; ++i) {
        const auto a = static_cast<uint32_t>(w.positions.size());
        w.positions.insert(w.positions.end(), {around(x, radius, i, round), around(x, radius, i + 1, round)});
        w.colours.insert(w.colours.end(), 2, colour);
        const glm::vec3 n = glm::cross(w.positions[a] - w.positions[centre], w.positions[a + 1] - w.positions[centre]);
        if (glm::dot(n, facing) >= 0.0f)
            w.indices.insert(w.indices.end(), {centre, a, a + 1});
        else
            w.indices.insert(w.indices.end(), {centre, a + 1, a});
    }
}

// Makes the tread and both sidewalls but leaves the middle open within rimRadius; the caller fills
// it.
void tyre(WheelBuilder& w, float radius, float width, float rimRadius, int round = kRound) {
    const float h = width * 0.5f;
    for (int i = 0; i < round; ++i) {
        // The sum of the segment's two edge directions points out through its middle. Its length
        // doesn't matter, as quad uses only the sign of the dot product.
        const glm::vec3 mid = around(0.0f, 1.0f, i, round) + around(0.0f, 1.0f, i + 1, round);
        w.quad(around(-h, radius, i, round), around(h, radius, i, round), around(h, radius, i + 1, round),
               around(-h, radius, i + 1, round), kTyre, mid);
    }
    for (float side : {-1.0f, 1.0f}) annulus(w, side * h, rimRadius, radius, kSidewall, round);
}

// Empties the builder, so nothing more can be added through it for this mesh. Normals are left to
// the caller, since wheelMesh still has spokes to append.
engine::MeshPtr finished(WheelBuilder& w, const std::string& name) {
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->setPositions(std::move(w.positions));
    mesh->setColors(std::move(w.colours));
    mesh->setIndices(std::move(w.indices));
    return mesh;
}

void box(engine::Mesh& into, const glm::vec3& size, const Color& colour, const glm::mat4& at) {
    into.append(*engine::makeBox(size, colour), at);
}

// Spokes from the hub to the rim, through the wheel so both faces show them.
void spokes(engine::Mesh& into, const RimLook& look, float rimRadius, float depth, float scale) {
    // Spokes run from 0.22 to 0.92 of the rim radius, so their ends overlap the hub cap (out to
    // 0.24) and the lip (from 0.9) and no gap shows.
    const float hub = rimRadius * 0.22f;
    const float length = rimRadius * 0.92f - hub;
    const int sets = look.crossed ? 2 : 1;
    for (int set = 0; set < sets; ++set)
        for (int i = 0; i < look.spokes; ++i) {
            // A crossed rim's second set is shifted by half a step: 8 spokes stand 45 degrees
            // apart, and the second set starts at 22.5, giving 16 in all.
            const float angle = 360.0f * (static_cast<float>(i) + 0.5f * static_cast<float>(set)) /
                                static_cast<float>(look.spokes);
            // Degrees either side of the spoke's own angle. Both twins point away from the axle,
            // so the gap between them widens towards the rim.
            const float skews[2] = {-7.0f, 7.0f};
            for (int p = 0; p < (look.paired ? 2 : 1); ++p) {
                // The box takes these steps last to first: twisted about its length, slid out to
                // the spoke's midpoint, then swung round the axle. Swinging before sliding would
                // leave the spokes piled up at the top of the wheel.
                glm::mat4 m = glm::rotate(glm::mat4(1.0f), glm::radians(angle + (look.paired ? skews[p] : 0.0f)),
                                          glm::vec3(1, 0, 0));
                m = glm::translate(m, glm::vec3(0.0f, hub + length * 0.5f, 0.0f));
                m = glm::rotate(m, glm::radians(look.twistDegrees), glm::vec3(0, 1, 0));
                box(into, {depth, length, look.spokeWidth * scale}, look.metal, m);
            }
        }
}

}  // namespace

std::string wheelTemplateName(RimStyle style) { return std::string("Wheel_") + lookOf(style).name; }

engine::MeshPtr wheelMesh(RimStyle style, float radius, float width) {
    const RimLook& look = lookOf(style);
    const float rim = radius * look.rimShare;
    // Rim and spoke length already follow the radius; only the spoke width, given in metres at the
    // catalogue size, needs this factor.
    const float scale = radius / kCatalogueWheelRadius;
    const float h = width * 0.5f;
    WheelBuilder w;
    tyre(w, radius, width, rim);
    for (float side : {-1.0f, 1.0f}) {
        // Depths are shares of the half width and decide what covers what. For a width of 0.2 m
        // the well lies at 6 cm, untwisted spokes reach 7.5, the hub cap lies at 8.2, the lip at
        // 8.5 and the sidewall at 10.
        annulus(w, side * h * 0.6f, 0.0f, rim * 0.92f, kDish);           // the dark well behind the spokes
        annulus(w, side * h * 0.85f, rim * 0.9f, rim, look.metal);         // the rim's lip
        annulus(w, side * h * 0.82f, 0.0f, rim * 0.24f, look.hub);         // the hub cap
    }
    engine::MeshPtr mesh = finished(w, wheelTemplateName(style));
    spokes(*mesh, look, rim, width * 0.75f, scale);
    // Has to follow spokes, so that the normals cover the appended boxes too.
    mesh->recalculateNormals();
    return mesh;
}

// Comes to 96 triangles: 24 for the tread, 48 for the sidewalls and 24 for the two hub discs.
engine::MeshPtr plainWheelMesh(float radius, float width, const engine::Color& hub) {
    WheelBuilder w;
    const float rim = radius * 0.62f;
    tyre(w, radius, width, rim, kPlainRound);
    for (float side : {-1.0f, 1.0f}) disc(w, side * width * 0.45f, rim, hub, kPlainRound);
    engine::MeshPtr mesh = finished(w, "Plain Wheel");
    mesh->recalculateNormals();
    return mesh;
}

void registerWheelTemplates() {
    auto& templates = engine::TemplateRegistry::instance();
    const engine::MaterialPtr material = engine::makeMaterial({1, 1, 1, 1}, "Car Wheel");
    material->smoothness = 0.5f;
    for (RimStyle style : kRimStyles) {
        const std::string name = wheelTemplateName(style);
        // A style already registered keeps its template, and its mesh isn't built again.
        if (templates.contains(name)) continue;
        const engine::MeshPtr mesh = wheelMesh(style, kCatalogueWheelRadius, kCatalogueWheelWidth);
        // The lambda holds the mesh and material by shared pointer, so they outlive this function,
        // and each wheel built from the template is handed the same pair.
        templates.add(name, std::make_shared<engine::Template>(engine::Template{
                                name, [mesh, material](engine::SceneObject& root) {
                                    root.addComponent<engine::MeshRenderer>(mesh, material);
                                }}));
    }
}

}  // namespace content::cars
