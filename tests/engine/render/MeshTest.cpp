// Meshes, primitives, world bounds and per-renderer materials (no GL).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Bounds;
using engine::Mesh;

// Compares the straight-line distance between the points, not each axis on its own, so errors on
// several axes add up against eps.
bool near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }

// Every triangle must wind clockwise seen from the side its normals point to.
void expectOutwardWinding(const Mesh& m, const char* what) {
    const auto& p = m.positions();
    const auto& n = m.normals();
    // A fatal assertion leaves only this helper, not the calling test; it is needed because the
    // loop indexes normals by vertex number.
    ASSERT_EQ(n.size(), p.size()) << what;
    // Writing the bound as i + 2 < size avoids the unsigned wrap that size - 2 would give on an
    // empty list, and skips an incomplete last triangle.
    for (size_t i = 0; i + 2 < m.indices().size(); i += 3) {
        const uint32_t a = m.indices()[i], b = m.indices()[i + 1], c = m.indices()[i + 2];
        // With x right, y up and z forward, corners (0,0,0), (0,1,0), (1,1,0) run clockwise for a
        // viewer looking along +z. Their cross product is (0,0,-1), towards that viewer, so a
        // positive dot product with the normal means the winding is right. Only the first corner's
        // normal is used.
        const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        EXPECT_GT(glm::dot(face, n[a]), 0.0f) << what << " triangle " << i / 3;
    }
}

TEST(Meshes, PrimitivesWindClockwiseTowardsTheirNormalsAndHaveTheirSize) {
    // The last argument is the centre: half sizes 1, 2 and 3 around (1,1,1) give a box from
    // (0,-1,-2) to (2,3,4).
    const auto box = engine::makeBox({2, 4, 6}, {1, 0, 0, 1}, {1, 1, 1});
    expectOutwardWinding(*box, "box");
    EXPECT_EQ(box->triangleCount(), 12u);
    EXPECT_TRUE(near(box->bounds().min, {0, -1, -2}));
    EXPECT_TRUE(near(box->bounds().max, {2, 3, 4}));
    EXPECT_EQ(box->colors().front(), (engine::Color{1, 0, 0, 1}));
    // Each face's normal points away from the middle.
    for (size_t i = 0; i < box->vertexCount(); ++i)
        EXPECT_GT(glm::dot(box->normals()[i], box->positions()[i] - glm::vec3(1, 1, 1)), 0.0f);

    const auto quad = engine::makeQuad(2, 1);
    expectOutwardWinding(*quad, "quad");
    EXPECT_TRUE(near(quad->normals().front(), {0, 0, -1})) << "faces a camera looking along +z";

    const auto plane = engine::makePlane(10, 20, 3, 4);
    expectOutwardWinding(*plane, "plane");
    // A grid of 3 by 4 cells with two triangles in each makes 24.
    EXPECT_EQ(plane->triangleCount(), 3u * 4u * 2u);
    EXPECT_TRUE(near(plane->normals().front(), {0, 1, 0}));

    // Recomputed normals agree with the winding.
    auto copy = std::make_shared<Mesh>(*box);
    // Works on a copy so the box keeps the normals it was built with. The new ones must point the
    // way the triangles wind, or the check below fails.
    copy->recalculateNormals();
    expectOutwardWinding(*copy, "recalculated");
}

TEST(Meshes, RewritingADynamicMeshMovesItsBoundsAndBumpsItsVersion) {
    Mesh m("Skid");
    m.setDynamic(true);
    m.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    m.setIndices({0, 1, 2});
    const uint64_t v = m.version();
    // Next frame the mark is longer and further along.
    m.setPositions({{0, 0, 5}, {1, 0, 5}, {0, 0, 9}, {1, 0, 9}});
    // The indices now name vertex 3, which exists only since the positions grew to four.
    m.setIndices({0, 2, 1, 1, 2, 3});
    EXPECT_GT(m.version(), v);
    // A minimum z of 5 shows the bounds were worked out afresh; merely growing the old ones would
    // have kept the first triangle's 0.
    EXPECT_TRUE(near(m.bounds().min, {0, 0, 5}));
    EXPECT_TRUE(near(m.bounds().max, {1, 0, 9}));
    m.clear();
    EXPECT_TRUE(near(m.bounds().size(), {0, 0, 0}));
    EXPECT_NE(Mesh().id(), Mesh().id());
    EXPECT_NE(Mesh(m).id(), m.id()) << "a copy is another mesh";
}

TEST(Meshes, ProblemsSayWhyAMeshCannotBeDrawn) {
    Mesh m("Broken");
    m.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    struct Case {
        std::vector<uint32_t> indices;
        const char* fragment;  // empty: drawable
    } cases[] = {{{0, 1, 2}, ""}, {{0, 1, 3}, "index 3 is past its 3 vertices"}, {{0, 1}, "not a whole number"}};
    // One mesh serves all the cases, so problem() has to judge the indices as they are now and not
    // remember an earlier fault.
    for (const Case& c : cases) {
        m.setIndices(c.indices);
        const std::string p = m.problem();
        // The drawable case needs its own exact comparison, since searching for an empty fragment
        // succeeds in any message.
        if (*c.fragment == 0) {
            EXPECT_EQ(p, "");
        } else {
            EXPECT_NE(p.find(c.fragment), std::string::npos) << p;
        }
    }
    // The last case left two indices behind; a whole triangle is restored so that the checks below
    // meet only their own faults.
    m.setIndices({0, 1, 2});
    m.setUvs({{0, 0}});
    EXPECT_NE(m.attributeProblem().find("uvs has 1 entries for 3 vertices"), std::string::npos);
    engine::LogCapture log;
    // The second range starts at index 3 and wants three more, but the mesh has three in all. The
    // whole call is refused with one logged error, and the single sub-mesh from before stays.
    EXPECT_FALSE(m.setSubMeshes({{0, 3}, {3, 3}}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_EQ(m.subMeshes().size(), 1u);
}

TEST(Meshes, AppendingMovesTheTrianglesAndAMirrorKeepsThemFacingOut) {
    Mesh car("Car");
    car.append(*engine::makeBox(glm::vec3(1.0f)), glm::translate(glm::mat4(1.0f), {0, 0, 3}));
    // A negative scale on one axis mirrors the box and would turn its triangles inside out, so
    // append has to reverse their order for the winding check to pass. The box is symmetric, so
    // its bounds stay at -0.5 to 0.5; the other one reaches z = 3 + 0.5.
    car.append(*engine::makeBox(glm::vec3(1.0f)), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_EQ(car.triangleCount(), 24u);
    EXPECT_TRUE(near(car.bounds().min, {-0.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(near(car.bounds().max, {0.5f, 0.5f, 3.5f}));
    expectOutwardWinding(car, "appended");
}

// Renderers need an object in a scene to take their transform from, so this fixture loads an empty
// one.
struct Renderers : ::testing::Test {
    Renderers() {
        engine.registerScene(0, {"Renderers", {}});
        engine.loadSceneNow(0);
    }
    engine::Engine engine;
};

TEST_F(Renderers, WorldBoundsFollowTheObjectAndTheMesh) {
    auto& o = engine.scene().createObject("Truck");
    auto mesh = engine::makeBox({2, 1, 6});
    auto& r = o.addComponent<engine::MeshRenderer>(mesh, engine::makeMaterial({1, 1, 1, 1}));
    o.transform().setPosition({10, 0, 0});
    o.transform().setRotation(engine::math::euler(0, 90, 0));
    Bounds b = r.bounds();
    // A quarter turn swaps the half sizes along x and z: 1, 0.5, 3 becomes 3, 0.5, 1, which around
    // x = 10 gives 7 to 13 and -1 to 1.
    EXPECT_TRUE(near(b.min, {7, -0.5f, -1})) << "turned side on";
    EXPECT_TRUE(near(b.max, {13, 0.5f, 1}));
    o.transform().setLocalScale({1, 2, 1});
    EXPECT_TRUE(near(r.bounds().max, {13, 1, 1}));
    // The object's turn maps local +z to world +x, so the point (0,0,1) lands at x = 11.
    mesh->setPositions({{0, 0, 0}, {0, 0, 1}});  // rewritten in place: the renderer sees it
    EXPECT_TRUE(near(r.bounds().max, {11, 0, 0}));
}

TEST_F(Renderers, MaterialGivesThisRendererItsOwnCopyAndSharedMaterialDoesNot) {
    auto paint = engine::makeMaterial({1, 0, 0, 1}, "Paint");
    // Each renderer gets its own box but the same paint, so whatever they have in common comes
    // from the material alone.
    auto& a = engine.scene().createObject("A").addComponent<engine::MeshRenderer>(engine::makeBox({1, 1, 1}), paint);
    auto& b = engine.scene().createObject("B").addComponent<engine::MeshRenderer>(engine::makeBox({1, 1, 1}), paint);
    a.sharedMaterial()->smoothness = 0.9f;
    EXPECT_EQ(b.sharedMaterial()->smoothness, 0.9f) << "shared: both change";

    // The first call makes a private copy and puts it in A's material slot; later calls return
    // that same copy. Paint and B are left as they were.
    engine::Material* own = a.material();
    own->color = {0, 0, 1, 1};
    EXPECT_EQ(a.material(), own) << "one copy, made once";
    EXPECT_EQ(paint->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(b.sharedMaterial(), paint);
    EXPECT_NE(own->id(), paint->id());

    // A copy of A starts on A's material and makes its own when asked.
    auto& copy = engine.scene().instantiate(a.object());
    auto* c = copy.getComponent<engine::MeshRenderer>();
    EXPECT_EQ(c->sharedMaterial().get(), own);
    // Asking the clone for its own material copies again, so painting it green leaves A blue.
    c->material()->color = {0, 1, 0, 1};
    EXPECT_EQ(own->color, (engine::Color{0, 0, 1, 1}));
}

}  // namespace
