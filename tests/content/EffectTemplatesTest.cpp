// The effect templates the vehicle settings name: each builds what its users look for, and a
// sliding car in a scene without skid marks gets the shared store from the template and
// draws its marks.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "game/vehicle/VX_Skidmarks.h"
#include "tests/game/vehicle/WheelTestCar.h"

using game::VX_Skidmarks;

namespace {

// The base fixture is built first and the content registered after it, still before any test body
// runs. settings() needs the shared settings instance to exist by then.
struct EffectTemplates : wheeltest::WheelFixture {
    EffectTemplates() { content::registerContent(); }
    game::VX_Settings& settings() { return *game::VX_Settings::Instance(); }
};

TEST_F(EffectTemplates, TheTemplatesTheVehicleSettingsNameBuildWhatTheirUsersNeed) {
    // Each reference in the settings is resolved to its template and asserted before use, because
    // the instantiate call dereferences it.
    auto skid = settings().skidmarksManager.get();
    ASSERT_TRUE(skid);
    engine::SceneObject& store = scene().instantiate(*skid);
    EXPECT_NE(store.getComponent<VX_Skidmarks>(), nullptr);
    ASSERT_NE(store.getComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_TRUE(store.getComponent<engine::MeshRenderer>()->mesh);

    auto pattern = settings().projector.get();
    ASSERT_TRUE(pattern);
    auto* projector = scene().instantiate(*pattern).getComponent<engine::Projector>();
    ASSERT_NE(projector, nullptr);
    EXPECT_TRUE(projector->material);

    auto rig = settings().chassisJoint.get();
    ASSERT_TRUE(rig);
    engine::SceneObject& made = scene().instantiate(*rig, {0, 5, 0});
    EXPECT_NE(made.getComponent<engine::RigidBody>(), nullptr);
    EXPECT_NE(made.getComponent<engine::ConfigurableJoint>(), nullptr);
}

TEST_F(EffectTemplates, ASlidingCarMakesTheSharedStoreAndItsMarksAreDrawn) {
    ground("Asphalt");
    spawnCar();
    controller->canControl = false;
    seconds(0.5f);
    // The test never creates a store itself, so the one found here was made while the car ran for
    // half a second.
    std::vector<VX_Skidmarks*> stores;
    scene().findObjectsOfType(stores, true);
    ASSERT_EQ(stores.size(), 1u) << "one store for all four wheels";
    // The velocity is set again before every step, since tyre grip would otherwise slow the slide.
    // Equal parts of x and z give about 11.3 m/s on a diagonal.
    for (int i = 0; i < 15; ++i) {
        body->setVelocity({8.0f, 0.0f, 8.0f});
        steps(1);
    }
    // The marks must exist before the mesh is examined, as its triangles are built from them.
    ASSERT_GT(stores[0]->numMarks, 8);
    const engine::Mesh& mesh = *stores[0]->markRenderer->mesh;
    EXPECT_GT(mesh.triangleCount(), 0u);
    EXPECT_TRUE(mesh.problem().empty());
}

}  // namespace
