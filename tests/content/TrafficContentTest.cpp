// The shipped traffic: five real-sized templates wired as traffic vehicles, and a default
// mix whose pool keeps the road ahead of a moving camera busy.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <tuple>
#include <set>
#include <string>

#include "content/traffic/Traffic.h"
#include "engine/assets/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/traffic/TrafficWorld.h"

namespace traffictest {
namespace {

using TrafficContent = TrafficWorld;

// Each row sets the limits for one template: the size is compared within a small tolerance, the
// speed as an inclusive range and the mass as a lower bound only.
struct Expected {
    const char* name;
    glm::vec3 size;  // m: width, height, length
    float minSpeed, maxSpeed;  // m/s, the authored cruising speed
    float minMass;             // kg
};

// Moves each lamp into the car's local space first, so the answer does not depend on where the car
// was spawned. Left is negative x and front is positive z; a lamp at exactly x = 0 counts as
// right, and one at z = 0 as rear.
int countAt(const std::vector<engine::Handle<engine::Light>>& lamps, BL_TrafficCar& car, bool left, bool front) {
    int n = 0;
    for (const auto& lamp : lamps) {
        const glm::vec3 p = car.transform().inverseTransformPoint(lamp->transform().position());
        if ((p.x < 0.0f) == left && (p.z > 0.0f) == front) ++n;
    }
    return n;
}

TEST_F(TrafficContent, EveryTemplateIsARealSizedTrafficVehicleWithWheelsLampsAndEngineSound) {
    load();
    float x = -20.0f;
    for (const Expected& e : {Expected{"Traffic_Car", {1.8f, 1.45f, 4.4f}, 20.0f, 25.0f, 1000.0f},
                              Expected{"Traffic_SUV", {1.95f, 1.8f, 4.8f}, 20.0f, 25.0f, 1500.0f},
                              Expected{"Traffic_Van", {2.0f, 2.3f, 5.3f}, 18.0f, 23.0f, 2000.0f},
                              Expected{"Traffic_Truck", {2.5f, 3.6f, 9.0f}, 14.0f, 20.0f, 6000.0f},
                              Expected{"Traffic_Bus", {2.55f, 3.2f, 12.0f}, 14.0f, 20.0f, 8000.0f}}) {
        SCOPED_TRACE(e.name);
        // The vehicles stand at x = -10, 0, 10, 20 and 30, so even the widest body, 2.55 m, cannot
        // reach its neighbour's.
        x += 10.0f;  // side by side, apart
        BL_TrafficCar& car = spawn(e.name, {x, 0.0f, 0.0f});
        step();
        EXPECT_EQ(car.object().name(), e.name);
        ASSERT_TRUE(car.rigid);
        EXPECT_GE(car.rigid->mass(), e.minMass);
        EXPECT_GE(car._maximumSpeed, e.minSpeed);
        EXPECT_LE(car._maximumSpeed, e.maxSpeed);

        // The body collider spans the vehicle from above the road to its roof.
        ASSERT_TRUE(car.bodyCollider);
        EXPECT_FALSE(car.bodyCollider->isTrigger());
        const engine::Bounds body = car.bodyCollider->bounds();
        EXPECT_NEAR(body.size().x, e.size.x, 0.05f);
        EXPECT_NEAR(body.size().z, e.size.z, 0.05f);
        // The car was spawned at height 0, so the top of the world-space box can be compared with
        // the vehicle's height directly. The box's own height is not, because its underside starts
        // a little above the road.
        EXPECT_NEAR(body.max.y, e.size.y, 0.05f);
        EXPECT_GT(body.min.y, 0.05f) << "clear of the road: touching it would count as a crash";
        EXPECT_LT(body.min.y, 0.12f) << "low enough for the player's rays from its centre of mass";
        ASSERT_TRUE(car.triggerCollider);
        // The trigger is four vehicle lengths long: 17.6 m for the 4.4 m car and 48 m for the bus.
        EXPECT_NEAR(car.triggerCollider->bounds().size().z, 4.0f * e.size.z, 0.1f);

        // The drawn model fills the same box.
        const engine::Transform* model = car.transform().find("Model");
        ASSERT_NE(model, nullptr);
        const auto* renderer = model->object().getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->mesh);
        // An empty string is how the mesh reports that it has no problem.
        EXPECT_EQ(renderer->mesh->problem(), "");
        const engine::Bounds drawn = renderer->bounds();
        EXPECT_NEAR(drawn.size().x, e.size.x, 0.1f);
        EXPECT_NEAR(drawn.size().z, e.size.z, 0.1f);
        EXPECT_NEAR(drawn.max.y, e.size.y, 0.1f);
        // A modest shell: forty of these are on the road at once. Far away, a coarser one.
        ASSERT_EQ(renderer->lods.size(), 1u);
        ASSERT_TRUE(renderer->lods[0].mesh);
        // Wheels are separate objects with their own meshes, so they are added to the body's count
        // before the limits of 500 and 2000 are applied.
        size_t triangles = renderer->mesh->triangleCount();
        for (const auto& wheel : car.wheelModels)
            triangles += wheel->getComponent<engine::MeshRenderer>()->mesh->triangleCount();
        EXPECT_GE(triangles, 500u);
        EXPECT_LE(triangles, 2000u);
        // Only the body meshes are compared here, without wheels. The far one must have under two
        // thirds of the triangles: a near mesh of 900 allows at most 599.
        EXPECT_LT(renderer->lods[0].mesh->triangleCount(), renderer->mesh->triangleCount() * 2 / 3);
        std::set<std::tuple<float, float, float>> colours;
        // The set folds equal vertex colours into one entry, so its size is the number of distinct
        // colours. Alpha is left out of the comparison.
        for (const engine::Color& c : renderer->mesh->colors()) colours.insert({c.r, c.g, c.b});
        EXPECT_GE(colours.size(), 3u) << "paint, glass and trim";
        // Setting this environment variable, to whatever value, only adds a printed line per
        // vehicle; the checks do not change.
        if (std::getenv("BRISKLANE_PRINT_TRIANGLES"))
            std::printf("%s: %zu triangles near (wheels included), %zu far\n", e.name, triangles,
                        renderer->lods[0].mesh->triangleCount());

        ASSERT_EQ(car.wheelModels.size(), 4u);
        for (const auto& wheel : car.wheelModels) {
            ASSERT_TRUE(wheel);
            EXPECT_NE(wheel->getComponent<engine::MeshRenderer>(), nullptr);
        }
        ASSERT_EQ(car.headLights.size(), 2u);
        ASSERT_EQ(car.brakeLights.size(), 2u);
        ASSERT_EQ(car.signalLights.size(), 4u);
        // Counts the lamps in each quarter of the vehicle. Together with the totals above this
        // leaves no stray lamps: two headlights with one at the front left and one at the front
        // right means none at the rear.
        for (bool left : {true, false}) {
            EXPECT_EQ(countAt(car.headLights, car, left, true), 1);
            EXPECT_EQ(countAt(car.brakeLights, car, left, false), 1);
            EXPECT_EQ(countAt(car.signalLights, car, left, true), 1);
            EXPECT_EQ(countAt(car.signalLights, car, left, false), 1);
        }
        ASSERT_NE(car.engineSound, nullptr);
        // Compares pointers, so the car must use the registry's own clip and not another one that
        // carries the same name.
        EXPECT_EQ(engine::ClipRegistry::instance().find(car.engineSound->name), car.engineSound);
        EXPECT_GT(car.engineSound->length(), 0.1f);
    }
}

TEST_F(TrafficContent, TheDefaultMixIsAboutFortyRegisteredVehiclesOfEveryKind) {
    const auto mix = content::defaultTrafficMix();
    std::set<std::string> kinds;
    int total = 0;
    for (const auto& entry : mix) {
        EXPECT_TRUE(entry.trafficCar.get()) << entry.trafficCar.name;
        EXPECT_GT(entry.frequence, 0);
        kinds.insert(entry.trafficCar.name);
        // The frequencies are numbers of vehicles, so their sum is the size of the pool, as the
        // next test confirms.
        total += entry.frequence;
    }
    // Comparing whole sets fails on a missing kind as well as on an unexpected extra one.
    EXPECT_EQ(kinds, (std::set<std::string>{"Traffic_Bus", "Traffic_Car", "Traffic_SUV", "Traffic_Truck",
                                            "Traffic_Van"}));
    EXPECT_GE(total, 35);
    EXPECT_LE(total, 45);
}

TEST_F(TrafficContent, APoolOfTheDefaultMixKeepsTheRoadAheadBusy) {
    WorldOptions options;
    // Four lanes 3.5 m apart, placed evenly about x = 0, where the camera drives.
    options.lanes = {-5.25f, -1.75f, 1.75f, 5.25f};
    options.mix = content::defaultTrafficMix();
    load(options);
    step();
    int total = 0;
    for (const auto& entry : options.mix) total += entry.frequence;
    ASSERT_EQ(static_cast<int>(pool->_trafficCars.size()), total);

    race->gameStarted = true;
    int fewest = total;
    for (int i = 0; i < 1500; ++i) {  // 30 s at 40 m/s
        // The position is worked out from the step number instead of being added up, so rounding
        // errors do not build up. The camera advances 0.8 m a step and ends near 1199 m.
        const float cameraZ = 40.0f * kDt * static_cast<float>(i);
        camera()->transform().setPosition({0.0f, 3.0f, cameraZ});
        step();
        // This skips the first 5 s, or 200 m of camera travel, so a pool that is still filling
        // does not lower the minimum.
        if (i < 250) continue;  // the first placements settle
        int active = 0;
        for (const auto& car : pool->_trafficCars) {
            if (!car->object().activeSelf()) continue;
            ++active;
            const float z = car->transform().position().z;
            // Active vehicles must stay between 15 m behind the camera and 325 m ahead of it, with
            // 1 m of slack at either end. With the camera at 200 m that allows z from 184 to 526.
            EXPECT_GE(z, cameraZ - 15.0f - 1.0f);
            EXPECT_LE(z, cameraZ + 325.0f + 1.0f);
        }
        fewest = std::min(fewest, active);
        // Stops at the first bad step; otherwise one misplaced vehicle could repeat its failure
        // for hundreds of steps.
        if (HasFailure()) break;
    }
    // Placements that land in another vehicle's volume wait until the camera passes them,
    // so not all of the pool is out at once; still, a good part of it always is.
    EXPECT_GE(fewest, total * 2 / 5);
    // Looks only at the vehicles active after the last step, and collects the distinct lanes they
    // are in.
    std::set<int> lanesUsed;
    for (const auto& car : pool->_trafficCars)
        if (car->object().activeSelf()) lanesUsed.insert(car->currentLine);
    EXPECT_EQ(lanesUsed.size(), options.lanes.size()) << "every lane has traffic";
}

}  // namespace
}  // namespace traffictest
