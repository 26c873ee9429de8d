// Every car template draws its body: the dentable meshes are the meshes their renderers
// draw (so dents show), the wheels are drawn at the physics wheel's size, and a crash
// dents the drawn body of the car that crashed and of no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/Content.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/VX_CarControllerV3.h"
#include "game/vehicle/VX_WheelCollider.h"
#include "game/vehicle/damage/VX_DeformableMesh.h"

namespace {

// The first test goes through this list, so a new car template is covered once its name is added.
constexpr const char* kCars[] = {"Car_Hatchback", "Car_Sedan", "Car_Coupe", "Car_Muscle",
                                 "Car_SUV",       "Car_Supercar", "Car_Bomb"};

// An engine with one empty scene and a floor. Objects returned by car() belong to this scene, so
// references to them must not outlive it.
struct CarScene {
    CarScene() {
        // Registers the templates that car() later looks up by name.
        content::registerContent();
        e.registerScene(0, {"Car Bodies", {}});
        e.loadSceneNow(0);
        auto& floor = e.scene().createObject("Floor");
        // The floor is 1 m thick, so its top lies at y = 0 and cars placed at 0.05 start just
        // above it.
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>(glm::vec3(200.0f, 1.0f, 200.0f)).setMaterial({"Asphalt", 0.8f, 0.0f});
    }
    engine::SceneObject& car(const char* name, const glm::vec3& at) {
        auto recipe = engine::TemplateRegistry::instance().find(name);
        EXPECT_TRUE(recipe) << name;
        return e.scene().instantiate(*recipe, at);
    }
    engine::Engine e;
};

// Returns null for a missing child, so the caller can assert on it.
engine::SceneObject* childNamed(engine::SceneObject& parent, const char* name) {
    engine::Transform* t = parent.transform().find(name);
    return t ? &t->object() : nullptr;
}

// Compares vertices by index and returns the greatest distance, or 0 for empty input. Vertices
// beyond the shorter list are ignored.
float largestMove(const std::vector<glm::vec3>& now, const std::vector<glm::vec3>& before) {
    float most = 0.0f;
    for (size_t i = 0; i < now.size() && i < before.size(); ++i)
        most = std::max(most, glm::distance(now[i], before[i]));
    return most;
}

TEST(CarBodies, EveryTemplateDrawsTheMeshesItDentsAndItsWheels) {
    for (const char* name : kCars) {
        SCOPED_TRACE(name);
        // A new world for each template keeps the cars from touching one another.
        CarScene world;
        engine::SceneObject& car = world.car(name, glm::vec3(0.0f, 0.05f, 0.0f));
        auto* controller = car.getComponent<game::VX_CarControllerV3>();
        ASSERT_NE(controller, nullptr);

        engine::SceneObject* body = childNamed(car, "Body");
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->getComponent<game::VX_DeformableMesh>(), nullptr) << "the body dents";

        std::vector<game::VX_DeformableMesh*> dentable;
        car.getComponentsInChildren(dentable, true);
        // Also guarantees that the loop below runs, so its checks cannot pass by being skipped.
        ASSERT_EQ(dentable.size(), 1u) << "one mesh: panels, glass and trim dent together";
        for (const game::VX_DeformableMesh* d : dentable) {
            SCOPED_TRACE(d->object().name());
            const auto* renderer = d->getComponent<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << "something draws the dentable mesh";
            EXPECT_EQ(renderer->mesh, d->mesh()) << "the renderer draws the very mesh that dents";
            // Needed after the comparison above, because two empty meshes would compare equal.
            ASSERT_TRUE(renderer->mesh);
            // A plain box has 12 triangles, so a placeholder box fails.
            EXPECT_GT(renderer->mesh->triangleCount(), 12u);
            EXPECT_EQ(renderer->mesh->problem(), "");
            EXPECT_TRUE(renderer->mesh->dynamic()) << "dents rewrite it while racing";
            ASSERT_EQ(renderer->mesh->subMeshes().size(), 3u) << "paint, glass, trim";
            for (const engine::SubMesh& part : renderer->mesh->subMeshes()) EXPECT_GT(part.indexCount, 0u);
            // One material per submesh; the checks below rely on paint being at 0 and glass at 1.
            ASSERT_EQ(renderer->sharedMaterials().size(), 3u);
            for (const auto& m : renderer->sharedMaterials()) EXPECT_FALSE(m->transparent());
            EXPECT_NE(renderer->sharedMaterials()[0], renderer->sharedMaterials()[1]) << "paint apart from glass";
            EXPECT_TRUE(renderer->enabled());
            const auto& filters = controller->deformableMeshFilters;
            // Looks for this very component in the controller's list, since a mesh that is drawn
            // but not listed there would fail the test's promise that the controller dents it.
            EXPECT_TRUE(std::any_of(filters.begin(), filters.end(), [&](const auto& f) { return f.get() == d; }))
                << "the controller dents it";
        }

        // Drawn wheels as big as the physics wheels.
        for (const auto& wheel : {controller->FrontLeftWheelCollider, controller->FrontRightWheelCollider,
                                  controller->RearLeftWheelCollider, controller->RearRightWheelCollider}) {
            ASSERT_TRUE(wheel && wheel->wheelModel);
            const auto* model = wheel->wheelModel->getComponent<engine::MeshRenderer>();
            ASSERT_NE(model, nullptr);
            ASSERT_TRUE(model->mesh);
            // The height of the model's bounds is compared with the physics wheel's diameter: a
            // radius of 0.3 calls for 0.6.
            EXPECT_NEAR(model->mesh->bounds().size().y, 2.0f * wheel->wheelCollider()->radius(), 1e-4f);
        }
    }
}

// Drives one car into a wall while a copy stands aside, then compares both drawn meshes with
// snapshots taken before the crash.
TEST(CarBodies, ACrashDentsTheDrawnBodyOfTheCarThatCrashedOnly) {
    CarScene world;
    engine::SceneObject& crashing = world.car("Car_Hatchback", glm::vec3(0.0f, 0.05f, 0.0f));
    // A copy of the live car, parked well clear of the wall.
    engine::SceneObject& parked = world.e.scene().instantiate(crashing, glm::vec3(30.0f, 0.05f, 0.0f),
                                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Both helpers go without null checks, because the test above asserts the body and its
    // components for every listed template.
    auto drawnBody = [](engine::SceneObject& car) {
        return car.transform().find("Body")->object().getComponent<engine::MeshRenderer>();
    };
    auto dentedBody = [](engine::SceneObject& car) {
        return car.transform().find("Body")->object().getComponent<game::VX_DeformableMesh>();
    };
    // If the copy shared its mesh with the original, a dent in one car would show on both.
    ASSERT_NE(drawnBody(parked)->mesh, drawnBody(crashing)->mesh) << "each car dents its own mesh";
    EXPECT_EQ(drawnBody(parked)->mesh, dentedBody(parked)->mesh());
    EXPECT_EQ(drawnBody(crashing)->mesh, dentedBody(crashing)->mesh());

    auto& wall = world.e.scene().createObject("Wall");
    // The wall is 1 m thick, so its near face is at z = 9.5. It spans x from -4 to 4, far from the
    // parked car at x = 30.
    wall.transform().setPosition({0.0f, 1.0f, 10.0f});
    wall.addComponent<engine::BoxCollider>(glm::vec3(8.0f, 2.0f, 1.0f));

    world.e.runSeconds(0.5f, 0.02f);  // settle on the wheels
    // These must be copies, since the crash rewrites the mesh positions.
    const std::vector<glm::vec3> crashingBefore = drawnBody(crashing)->mesh->positions();
    const std::vector<glm::vec3> parkedBefore = drawnBody(parked)->mesh->positions();
    const uint64_t versionBefore = drawnBody(crashing)->mesh->version();
    // At 15 m/s the car covers the distance to the wall well within the second simulated next.
    crashing.getComponent<engine::RigidBody>()->setVelocity({0.0f, 0.0f, 15.0f});
    world.e.runSeconds(1.0f, 0.02f);

    // Without the wall the car could get well past this point, so the check shows that a collision
    // took place before the dents are judged.
    ASSERT_LT(crashing.transform().position().z, 9.0f) << "stopped by the wall";
    const engine::MeshRenderer* body = drawnBody(crashing);
    EXPECT_GT(body->mesh->version(), versionBefore);
    // The 5 cm minimum keeps tiny vertex changes from passing as a dent.
    EXPECT_GT(largestMove(body->mesh->positions(), crashingBefore), 0.05f) << "the dent shows on the drawn mesh";
    // Compared exactly, so a single moved vertex on the parked car fails the test.
    EXPECT_EQ(drawnBody(parked)->mesh->positions(), parkedBefore) << "the parked copy is untouched";
}

}  // namespace
