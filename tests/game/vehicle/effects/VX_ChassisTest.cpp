// The body lean: the controller gives its chassis the lean component; the joint rig hands
// the shell's colliders to the car body and hangs the shell on a sprung joint; without the
// rig the shell is turned by a few degrees that follow the car's pitch and yaw rates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/Registry.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/vehicle/controller/CarFixture.h"
#include "game/vehicle/effects/VX_Chassis.h"

using game::VX_CarControllerV3;
using game::VX_Chassis;

namespace {

// Settings and the template registry are filled in the constructor and build() makes the car from
// them, so a test that wants another lean path changes settings() before build(). After it,
// chassis, shell and mirror point into the car's scene, and frames() or seconds() let the lean act
// on them.
class VX_ChassisTest : public vehicletest::CarWorld {
protected:
    VX_ChassisTest() {
        auto rig = std::make_shared<engine::Template>();
        rig->name = "TestChassisJoint";
        // The registry keeps this function and it is handed the root object to fill in: a 200 mass
        // body first, then a joint limited to 3 degrees either way on two angular axes, X and Z,
        // with a spring on each.
        rig->build = [](engine::SceneObject& root) {
            root.addComponent<engine::RigidBody>().setMass(200.0f);
            auto& joint = root.addComponent<engine::ConfigurableJoint>();
            for (auto a : {engine::ConfigurableJoint::AngularX, engine::ConfigurableJoint::AngularZ}) {
                joint.setMotion(a, engine::JointMotion::Limited);
                joint.setLimits(a, -3.0f, 3.0f);
                joint.setSpring(a, {20000.0f, 500.0f});
            }
        };
        // The registry is reached through a shared instance, so the template outlives this fixture
        // unless the destructor takes it out again. The settings refer to it only by name.
        engine::TemplateRegistry::instance().add(rig->name, rig);
        settings().chassisJoint.name = "TestChassisJoint";
    }
    ~VX_ChassisTest() override { engine::TemplateRegistry::instance().remove("TestChassisJoint"); }

    // A car whose chassis carries a shell collider (stretched to twice its height) with a
    // mirror under it.
    void build() {
        // The callback runs while the car is being made, so car.chassis is already set when
        // makeCar returns. The nested offsets add up: the shell at 0.2 on a chassis at 0.3 sits
        // 0.5 above the car root, the figure the rig test looks for.
        made = makeCar({}, {1, 0, 0, 0}, [&](VX_CarControllerV3& car) {
            auto& s = car.scene();
            chassis = &s.createObject("Chassis", &car.object());
            chassis->transform().setLocalPosition({0.0f, 0.3f, 0.0f});
            shell = &s.createObject("Shell", chassis);
            shell->transform().setLocalPosition({0.0f, 0.2f, -0.1f});
            shell->transform().setLocalScale({1.0f, 2.0f, 1.0f});
            shell->addComponent<engine::BoxCollider>(glm::vec3(1.6f, 0.2f, 3.8f));
            mirror = &s.createObject("Mirror", shell);
            car.chassis = chassis;
        });
    }
    // Dereferences without a check, so build() must have run and the controller must have added
    // the component.
    VX_Chassis& lean() { return *chassis->getComponent<VX_Chassis>(); }

    vehicletest::TestCar made;
    // Not owned: the scene objects belong to the car's scene, and these stay null until build()
    // runs.
    engine::SceneObject* chassis = nullptr;
    engine::SceneObject* shell = nullptr;
    engine::SceneObject* mirror = nullptr;
};

TEST_F(VX_ChassisTest, TheJointRigGivesTheShellsCollidersToTheCarBodyAndHangsTheShellOnTheJoint) {
    build();
    std::vector<VX_Chassis*> leans;
    chassis->getComponents(leans);
    ASSERT_EQ(leans.size(), 1u) << "the controller adds the lean to its chassis";
    frames(1);
    ASSERT_TRUE(lean().usesJointRig());

    // The holder is looked up under the car root, not under the chassis, because the colliders
    // must be part of the car body while the shell itself hangs elsewhere.
    engine::Transform* holder = made.root->transform().find(VX_Chassis::kCollidersName);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->localPosition(), glm::vec3(0.0f));
    ASSERT_EQ(holder->childCount(), 1);
    engine::SceneObject& twin = holder->child(0).object();
    EXPECT_EQ(twin.name(), "Shell");
    ASSERT_EQ(twin.components().size(), 1u) << "colliders only";
    auto* box = twin.getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The size stays as authored and the stretch stays in the twin's scale, so the box is still
    // 0.2 x 2 = 0.4 high. Baking the scale into the size as well would double it.
    EXPECT_EQ(box->size(), glm::vec3(1.6f, 0.2f, 3.8f));
    EXPECT_EQ(box->attachedRigidbody(), made.body);
    EXPECT_LT(glm::length(twin.transform().localPosition() - glm::vec3(0.0f, 0.5f, -0.1f)), 1e-4f)
        << "where the shell was on the car";
    EXPECT_EQ(twin.transform().localScale(), glm::vec3(1.0f, 2.0f, 1.0f));

    EXPECT_EQ(mirror->parent(), chassis) << "the collider object's children move to the chassis";
    engine::RigidBody* rig = lean().rigBody();
    ASSERT_NE(rig, nullptr);
    // The chain is car root, rig object, chassis: the chassis moves with the rig's body, and the
    // joint ties that body back to the car's.
    EXPECT_EQ(chassis->parent(), &rig->object());
    EXPECT_EQ(rig->object().parent(), made.root);
    EXPECT_EQ(rig->getComponent<engine::ConfigurableJoint>()->connectedBody(), made.body);
    // The rig's centre of mass lies one unit above the car body's own, so it follows whatever
    // centre the car was given.
    EXPECT_LT(glm::length(rig->centerOfMass() - (made.body->centerOfMass() + glm::vec3(0, 1, 0))), 1e-5f);
    std::vector<engine::Collider*> left;
    chassis->getComponentsInChildren(left, true);
    EXPECT_TRUE(left.empty()) << "the hanging shell collides with nothing";

    seconds(2.0f);
    const glm::vec3 carAt = made.root->transform().position();
    EXPECT_TRUE(std::isfinite(carAt.x) && std::isfinite(carAt.y) && std::isfinite(carAt.z));
    // Measured in the car's own space, so that the car settling or rolling during the two seconds
    // does not count as movement of the shell. The 0.3 leaves room for the spring to sway.
    const glm::vec3 local = made.root->transform().inverseTransformPoint(chassis->transform().position());
    EXPECT_LT(glm::length(local - glm::vec3(0.0f, 0.3f, 0.0f)), 0.3f) << "the shell hangs where it was built";
}

TEST_F(VX_ChassisTest, WithoutATemplateTheBodyLeansWithoutTheRig) {
    // Set before build() so the lean meets an unknown name from the start. The fixture's template
    // is still registered, but nothing refers to it.
    settings().chassisJoint.name = "NoSuchRig";
    build();
    frames(1);
    EXPECT_FALSE(lean().usesJointRig());
    EXPECT_EQ(made.root->transform().find(VX_Chassis::kCollidersName), nullptr);
    EXPECT_EQ(chassis->parent(), made.root);
}

// Takes the other route to the lean without a rig: the template stays registered and named, so
// only the settings switch can be what keeps the joint away. Tests call ready() first, then set
// the body's velocities and call LegacyChassis() by hand with a known time step.
class VX_ChassisLegacyLean : public VX_ChassisTest {
protected:
    VX_ChassisLegacyLean() { settings().dontUseChassisJoint = true; }
    void ready() {
        build();
        frames(1);
        ASSERT_FALSE(lean().usesJointRig());
        made.body->setKinematic(true);  // the test sets the body's motion
    }
};

TEST_F(VX_ChassisLegacyLean, TheShellPitchesAndRollsTowardsTheSpinRatesByThreePerSecond) {
    ready();
    EXPECT_FLOAT_EQ(lean().chassisVerticalLean, made.car->chassisVerticalLean);
    // The body is made dynamic again before its velocities are written, and no frame runs
    // afterwards, so LegacyChassis() reads exactly these values.
    made.body->setKinematic(false);
    made.body->setVelocity(glm::vec3(0.0f));
    made.body->setAngularVelocity({0.2f, 0.5f, 0.0f});
    lean().LegacyChassis(0.02f);
    // Towards 10 x 0.2 = 2 and 10 x 0.5 = 5 degrees by 0.06 of the way.
    EXPECT_NEAR(lean().verticalLean, 0.12f, 1e-4f);
    EXPECT_NEAR(lean().horizontalLean, 0.3f, 1e-4f);
    EXPECT_LT(engine::math::angle(chassis->transform().localRotation(), engine::math::euler(0.12f, 0.0f, 0.3f)), 1e-3f);

    // With this step 0.94 of the gap remains, so after 200 more calls the pitch is within a
    // hundredth of a thousandth of 2. The roll heads for 5, beyond the limit, and therefore stops
    // at exactly 3.
    for (int i = 0; i < 200; ++i) lean().LegacyChassis(0.02f);
    EXPECT_NEAR(lean().verticalLean, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(lean().horizontalLean, 3.0f) << "held to 3 degrees";
}

TEST_F(VX_ChassisLegacyLean, RollingBackwardsTurnsTheRollAround) {
    ready();
    made.body->setKinematic(false);
    // Same spin as in the test above; only the forward speed is negative. The roll target turns
    // from 5 to -5 degrees, and 0.06 of the way there is -0.3.
    made.body->setVelocity({0.0f, 0.0f, -5.0f});
    made.body->setAngularVelocity({0.2f, 0.5f, 0.0f});
    lean().LegacyChassis(0.02f);
    EXPECT_NEAR(lean().horizontalLean, -0.3f, 1e-4f);
}

TEST_F(VX_ChassisLegacyLean, NoSpinLeavesTheShellAsItIs) {
    ready();
    // One degree of roll that no lean value accounts for. Writing a rotation built from a zero
    // lean would wipe it out, so the exact comparison below shows that the rotation was not
    // touched.
    const glm::quat authored = engine::math::euler(0.0f, 0.0f, 1.0f);
    chassis->transform().setLocalRotation(authored);
    made.body->setKinematic(false);
    made.body->setVelocity(glm::vec3(0.0f));
    made.body->setAngularVelocity(glm::vec3(0.0f));
    lean().LegacyChassis(0.02f);
    EXPECT_EQ(chassis->transform().localRotation(), authored);
}

}  // namespace
