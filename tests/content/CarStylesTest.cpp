// The six catalogue cars look like six different cars: each body is a few thousand
// triangles, the styles differ in length and height in the way their kinds do, every
// lamp sits on its own end of its body, and the wheel catalogue offers six distinct rims.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "content/Content.h"
#include "content/cars/Wheels.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/settings/BL_Wheels.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/damage/VX_DeformableMesh.h"
#include "game/vehicle/lights/VX_Light.h"

namespace {

// Each name must match a registered template exactly. The tests look cars up by name, so the order
// here carries no meaning.
constexpr const char* kCatalogue[] = {"Car_Hatchback", "Car_Sedan", "Car_Coupe",
                                      "Car_Muscle",    "Car_SUV",   "Car_Supercar"};

// Holds plain values taken from the mesh, so a result stays usable without going back to the car
// it came from.
struct Built {
    engine::Bounds body;  // the drawn body, car-local
    size_t triangles = 0;
    size_t glassTriangles = 0;
    float widestGap = 0.0f;  // m, the longest stretch along the car without a vertex
};

class CarStyles : public ::testing::Test {
protected:
    // The content has to be registered before car() can find a template, and the empty scene has
    // to be loaded before anything can be instantiated in it. No test here advances the engine, so
    // cars built one after another at the origin can share the same space.
    CarStyles() {
        content::registerContent();
        e.registerScene(0, {"Car Styles", {}});
        e.loadSceneNow(0);
    }
    engine::SceneObject& car(const char* name) {
        auto recipe = engine::TemplateRegistry::instance().find(name);
        EXPECT_TRUE(recipe) << name;
        return e.scene().instantiate(*recipe, glm::vec3(0.0f));
    }
    // Reads the mesh that takes the dents, in its own coordinates. These serve as car-local ones
    // only while the mesh object sits at the car's origin, hence the position check. Submesh 1
    // must exist and is counted as the glass.
    static Built measure(engine::SceneObject& car) {
        const auto* dentable = car.getComponentInChildren<game::VX_DeformableMesh>(true);
        EXPECT_NE(dentable, nullptr);
        const engine::Mesh& mesh = *dentable->mesh();
        EXPECT_EQ(dentable->transform().localPosition(), glm::vec3(0.0f)) << "the mesh is in the car's own space";
        // A set sorts the stations and drops repeats, so neighbours in it are neighbours along the
        // car.
        std::set<int> stations;  // the vertices' places along the car, to the millimetre
        for (const glm::vec3& v : mesh.positions()) stations.insert(static_cast<int>(std::lround(v.z * 1000.0f)));
        float gap = 0.0f;
        // Starts at the second station and looks back one each time. Stations at -2000, -1750 and
        // -1400 give gaps of 0.25 m and 0.35 m, so the result is 0.35. The mesh needs at least one
        // vertex for std::next to be valid.
        for (auto it = std::next(stations.begin()); it != stations.end(); ++it)
            gap = std::max(gap, static_cast<float>(*it - *std::prev(it)) / 1000.0f);
        return {mesh.bounds(), mesh.triangleCount(), mesh.subMeshes().at(1).indexCount / 3, gap};
    }
    engine::Engine e;
};

TEST_F(CarStyles, EachBodyIsALowPolyShellWithItsOwnGlass) {
    for (const char* name : kCatalogue) {
        SCOPED_TRACE(name);
        const Built b = measure(car(name));
        // Setting the variable to any value, even an empty one, prints the counts, which helps
        // when adjusting a body to the limits below.
        if (std::getenv("BRISKLANE_PRINT_TRIANGLES"))
            std::printf("%s: %zu triangles, %zu of them glass\n", name, b.triangles, b.glassTriangles);
        EXPECT_GE(b.triangles, 1000u);
        EXPECT_LE(b.triangles, 3000u);
        EXPECT_GE(b.glassTriangles, 60u) << "a windscreen, side windows and a rear window";
        EXPECT_LE(b.widestGap, 0.31f) << "a dent anywhere along the body finds vertices to move";
        // x is the width, y the height and z the length of the drawn body alone, without the gap
        // under it.
        const glm::vec3 size = b.body.size();
        EXPECT_GT(size.x, 1.6f);
        EXPECT_LT(size.x, 2.2f);  // mirrors included
        EXPECT_GT(size.z, 3.7f);
        EXPECT_LT(size.z, 5.0f);
        EXPECT_GT(size.y, 0.9f);
        EXPECT_LT(size.y, 1.9f);
    }
}

TEST_F(CarStyles, TheStylesDifferAsTheirKindsDo) {
    std::map<std::string, glm::vec3> size;   // y: the height of its top above the ground
    std::map<std::string, float> clearance;  // the drawn body's underside above the ground
    for (const char* name : kCatalogue) {
        const Built b = measure(car(name));
        // The height is the top's y, not the box's own height, so ground clearance counts towards
        // it. A body from 0.2 m to 1.4 m is 1.2 m tall but is stored as 1.4.
        size[name] = {b.body.size().x, b.body.max.y, b.body.size().z};
        clearance[name] = b.body.min.y;
    }
    // Rounding makes near-equal sizes count as the same: 1.418 m and 1.423 m both become 142, and
    // the height check would then fail.
    std::set<int> heights, lengths;  // to the centimetre
    for (const auto& [name, s] : size) {
        heights.insert(static_cast<int>(std::lround(s.y * 100.0f)));
        lengths.insert(static_cast<int>(std::lround(s.z * 100.0f)));
    }
    EXPECT_EQ(heights.size(), size.size()) << "no two bodies of one height";
    // With six cars, at least five different lengths are needed, so one pair may share a length.
    EXPECT_GE(lengths.size(), size.size() - 1) << "hardly two of one length";
    for (const auto& [name, s] : size) {
        SCOPED_TRACE(name);
        // A car can't be taller than itself, so each extreme is skipped when its own turn comes.
        // The lookups by name add nothing to the map during the loop, because all six keys are
        // already in it.
        if (name != "Car_SUV") {
            EXPECT_GT(size["Car_SUV"].y, s.y + 0.2f) << "the SUV stands tallest";
            EXPECT_GT(clearance["Car_SUV"], clearance[name]) << "and highest off the road";
        }
        if (name != "Car_Supercar") {
            EXPECT_LT(size["Car_Supercar"].y, s.y - 0.1f) << "the supercar sits lowest";
        }
        if (name != "Car_Hatchback") {
            EXPECT_LT(size["Car_Hatchback"].z, s.z - 0.3f) << "the hatchback is shortest";
        }
    }
    EXPECT_GT(size["Car_Muscle"].z, size["Car_Coupe"].z);
    EXPECT_GT(size["Car_Sedan"].z, size["Car_Hatchback"].z);
}

TEST_F(CarStyles, EveryLampSitsOnItsEndOfItsOwnBody) {
    using Type = game::VX_Light::LightType;
    for (const char* name : kCatalogue) {
        SCOPED_TRACE(name);
        engine::SceneObject& c = car(name);
        const engine::Bounds body = measure(c).body;
        const auto* controller = c.getComponent<game::VX_CarControllerV3>();
        ASSERT_NE(controller, nullptr);
        std::vector<game::VX_Light*> lamps;
        c.getComponentsInChildren(lamps, true);
        // Ten is the standard set: two headlights, two brake lights, two reverse lights and four
        // indicators.
        ASSERT_EQ(lamps.size(), 10u);
        for (const game::VX_Light* lamp : lamps) {
            SCOPED_TRACE(lamp->object().name());
            const glm::vec3 at = lamp->transform().localPosition();
            // The indicator type is the same at both ends, so the object's name has to tell them
            // apart. An indicator without "Front" in its name is checked as a rear lamp.
            const bool front = lamp->lightType == Type::HeadLight ||
                               (lamp->lightType == Type::Indicator && lamp->object().name().find("Front") != std::string::npos);
            // On the body's surface at its end: within a few centimetres of the outline, and
            // in its last fifth.
            engine::Bounds near = body;
            // The box grows by 3 cm on each side so that a lamp may stand slightly proud of the
            // panel it is mounted on.
            near.min -= glm::vec3(0.03f);
            near.max += glm::vec3(0.03f);
            EXPECT_TRUE(near.contains(at)) << at.x << " " << at.y << " " << at.z;
            // On a body from -2.1 m to 2.1 m a fifth of the length is 0.84 m, so a front lamp must
            // lie beyond 1.26 and a rear one behind -1.26.
            if (front)
                EXPECT_GT(at.z, body.max.z - 0.2f * body.size().z);
            else
                EXPECT_LT(at.z, body.min.z + 0.2f * body.size().z);
            // Height is held to the true body, without the 3 cm allowed above.
            EXPECT_GT(at.y, body.min.y);
            EXPECT_LT(at.y, body.max.y);
        }
    }
}

TEST_F(CarStyles, TheWheelCatalogueOffersSixDistinctRimsAtItsOwnSize) {
    const game::BL_Wheels* catalogue = game::BL_Wheels::Instance();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_GE(catalogue->wheels.size(), 6u);
    // The vertex count stands in for the shape of a rim. Two different rims that happened to have
    // equal counts would fail the last check too.
    std::set<size_t> vertexCounts;
    std::set<std::string> names;
    for (const auto& entry : catalogue->wheels) {
        SCOPED_TRACE(entry.wheel.name);
        auto recipe = entry.wheel.get();
        ASSERT_TRUE(recipe) << "the catalogue's wheel is a registered template";
        engine::SceneObject& wheel = e.scene().instantiate(*recipe, glm::vec3(0.0f));
        const auto* renderer = wheel.getComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_TRUE(renderer && renderer->mesh);
        const engine::Mesh& mesh = *renderer->mesh;
        EXPECT_EQ(mesh.problem(), "");
        // Round the x axis: as tall as it is long, its height the catalogue's diameter.
        EXPECT_NEAR(mesh.bounds().size().y, 2.0f * content::cars::kCatalogueWheelRadius, 1e-4f);
        EXPECT_NEAR(mesh.bounds().size().z, mesh.bounds().size().y, 1e-3f);
        // The axle runs along x, so this is the wheel's width, kept below half its diameter.
        EXPECT_LT(mesh.bounds().size().x, mesh.bounds().size().y * 0.5f);
        EXPECT_LE(mesh.triangleCount(), 800u);
        if (std::getenv("BRISKLANE_PRINT_TRIANGLES")) std::printf("%s: %zu triangles\n", entry.wheel.name.c_str(), mesh.triangleCount());
        vertexCounts.insert(mesh.vertexCount());
        names.insert(entry.wheel.name);
    }
    // Sets drop repeats, so the sizes match only when no two entries share a name.
    EXPECT_EQ(names.size(), catalogue->wheels.size());
    EXPECT_EQ(vertexCounts.size(), catalogue->wheels.size()) << "each rim is built differently";
}

}  // namespace
