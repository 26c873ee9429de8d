// Contacts: the speed thresholds for sound, sparks and dents, denting limits, the spark
// pool, repair, and the roll-over recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/assets/Registry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicle/controller/CarFixture.h"
#include "game/vehicle/damage/DeformMesh.h"

using game::VX_CarControllerV3;
using vehicletest::CarWorld;
using vehicletest::TestCar;

namespace {

engine::ClipPtr testClip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    // A short constant signal, so the clip is not empty when a crash plays it.
    clip->samples.assign(44100, 0.1f);
    return clip;
}

// Adds a crash clip and a spark template to the shared world and offers hit() to feed contacts
// straight to the controller. The assets and settings must be in place before makeCar, because the
// spark pool is built when the car is set up.
class VX_CarControllerV3Damage : public CarWorld {
protected:
    VX_CarControllerV3Damage() {
        engine::ClipRegistry::instance().add("TestCrash", testClip("TestCrash"));
        engine::TemplateRegistry::instance().add(
            "TestSparks", std::make_shared<engine::Template>(engine::Template{"Sparks", [](engine::SceneObject& root) {
                auto& p = root.addComponent<engine::ParticleSystem>();
                // Sparks stay silent until a contact starts them and end by themselves after half
                // a second, so playingSparks counts those a hit has set off.
                p.playOnAwake = false;
                p.looping = false;
                p.duration = 0.5f;
            }}));
        settings().crashClips = {engine::ClipRef{"TestCrash"}};
        settings().contactParticles = engine::TemplateRef{"TestSparks"};
        car = makeCar();
        seconds(0.2f);
    }
    ~VX_CarControllerV3Damage() override {
        // The registries are shared by the whole process, so the test entries are taken out again
        // before another test runs.
        engine::ClipRegistry::instance().remove("TestCrash");
        engine::TemplateRegistry::instance().remove("TestSparks");
    }

    // A contact on the car at a car-local point with the contact normal (towards the car) and
    // the other side's velocity relative to the car, all in car space.
    void hit(const glm::vec3& localPoint, const glm::vec3& localNormal, const glm::vec3& localRelativeVelocity) {
        // The contact is built by hand and passed to the controller directly, so its effects can
        // be checked at once without a physics step. Points and directions are turned into world
        // space here, which lets the tests describe a hit in the same way wherever the car stands.
        const engine::Transform& t = car.root->transform();
        engine::Collision c;
        c.relativeVelocity = t.transformDirection(localRelativeVelocity);
        engine::ContactPoint p;
        p.point = t.transformPoint(localPoint);
        p.normal = t.transformDirection(localNormal);
        p.thisCollider = car.root->getComponent<engine::BoxCollider>();
        c.contacts.push_back(p);
        car.car->onCollisionEnter(c);
    }
    int playingSparks() const {
        return static_cast<int>(std::count_if(car.car->contactSparkeList.begin(), car.car->contactSparkeList.end(),
                                              [](const auto& s) { return s && s->isPlaying(); }));
    }
    bool crashSoundMade() const { return static_cast<bool>(car.car->crashSound); }
    // The farthest any vertex now lies from the copy taken at set-up. Vertices are matched by
    // index, so denting must not add or reorder them.
    float largestDent() const {
        float most = 0.0f;
        const auto& now = car.bodyMesh->vertices();
        const auto& original = car.car->originalMeshData.at(0).meshVerts;
        for (size_t i = 0; i < now.size(); ++i) most = std::max(most, glm::length(now[i] - original[i]));
        return most;
    }

    TestCar car;
};

// The bonnet panel's front area, in car space (the panel sits 0.25 above the car origin).
const glm::vec3 kFront{0.0f, 0.25f, 0.9f};

TEST_F(VX_CarControllerV3Damage, SetUpCollectsTheBodyMeshAndPoolsTheSparks) {
    // Fatal, since the lines below index the first element.
    ASSERT_EQ(car.car->deformableMeshFilters.size(), 1u) << "wheel models hold no body meshes";
    EXPECT_EQ(car.car->deformableMeshFilters[0].get(), car.bodyMesh);
    EXPECT_EQ(car.car->originalMeshData[0].meshVerts, car.bodyMesh->vertices());
    ASSERT_EQ(car.car->contactSparkeList.size(), 5u);
    for (const auto& s : car.car->contactSparkeList) {
        EXPECT_FALSE(s->emission);
        EXPECT_EQ(s->object().parent(), car.car->allContactParticles.get());
    }
    EXPECT_EQ(car.car->allContactParticles->name(), "All Contact Particles");
}

TEST_F(VX_CarControllerV3Damage, AContactBelowTheMinimumForceDoesNothing) {
    // The velocity lies along the normal, so the full 4.9 counts as impact speed. An undamaged car
    // reports `repaired` as true, which makes that flag a check for dents.
    hit(kFront, {0, 0, -1}, {0, 0, -4.9f});
    EXPECT_FALSE(crashSoundMade());
    EXPECT_EQ(playingSparks(), 0);
    EXPECT_TRUE(car.car->repaired);
    EXPECT_EQ(largestDent(), 0.0f);
}

TEST_F(VX_CarControllerV3Damage, ARoofHitGivesSoundAndSparksButNoDent) {
    // Comes from straight above: the normal points down, towards the car. It is hard enough for
    // sound and sparks, yet the body must keep its shape.
    hit({0.0f, 0.25f, 0.0f}, {0, -1, 0}, {0, -12.0f, 0});
    EXPECT_TRUE(crashSoundMade());
    EXPECT_EQ(car.car->crashSound->object().name(), "Crash Sound AudioSource");
    EXPECT_EQ(playingSparks(), 5) << "all idle sparks fire together";
    EXPECT_TRUE(car.car->repaired);
    EXPECT_EQ(largestDent(), 0.0f);

    // While the first spark still plays, a later hit fires none anew.
    const glm::vec3 firstAt = car.car->contactSparkeList[0]->transform().position();
    // No frame has passed since the first hit, so the sparks are still playing. This contact lies
    // elsewhere, so a spark fired anew would have moved.
    hit(kFront, {0, 0, -1}, {0, 0, -12.0f});
    EXPECT_EQ(car.car->contactSparkeList[0]->transform().position(), firstAt);
}

TEST_F(VX_CarControllerV3Damage, AFrontHitDentsAroundTheContactAndManyHitsStayWithinMaximumDamage) {
    hit(kFront, {0, 0, -1}, {0, 0, -15.0f});
    EXPECT_FALSE(car.car->repaired);
    // Dent depth is the relative velocity in car space divided by 50, here 0.3 m towards the rear.
    EXPECT_NEAR(car.car->localVector.z, -15.0f / 50.0f, 1e-4f);
    const float first = largestDent();
    // A vertex of the panel lies exactly at the contact point (column 5, row 19), so it takes
    // nearly the full 0.3; the lower bound leaves room for the jitter.
    EXPECT_GT(first, 0.25f);
    EXPECT_LE(first, 0.5f + 1e-5f);
    // The rear of the panel, far outside damageRadius, is untouched.
    const auto& v = car.bodyMesh->vertices();
    const auto& o = car.car->originalMeshData[0].meshVerts;
    // The first vertex is the rear left corner, almost 2 m from the contact.
    EXPECT_EQ(v.front(), o.front());

    // Each hit alone asks for a depth of 0.8, so without the limit the dents would add up to many
    // metres.
    for (int i = 0; i < 30; ++i) hit(kFront, {0, 0, -1}, {0, 0, -40.0f});
    EXPECT_LE(largestDent(), car.car->maximumDamage + 1e-5f);
    EXPECT_GT(largestDent(), first);
}

// Depth falls off linearly with distance from the contact. With radius 0.5 and depth 0.2, a vertex
// at 0.25 moves 0.2 x (1 - 0.25 / 0.5) = 0.1. At the radius itself the exact comparison shows that
// even the jitter is left out.
TEST(VX_CarControllerV3Dent, AVertexExactlyDamageRadiusAwayDoesNotMove) {
    std::vector<glm::vec3> vertices{{0.5f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    const std::vector<glm::vec3> original = vertices;
    game::damage::DentShape shape;
    shape.localVector = {0.0f, 0.0f, -0.2f};
    game::damage::DeformMesh(vertices, original, {{0.0f, 0.0f, 0.0f}}, shape);
    EXPECT_EQ(vertices[0], original[0]);
    EXPECT_NEAR(vertices[1].z, -0.1f, 0.003f) << "half depth half-way out, plus a small jitter";
    EXPECT_NEAR(vertices[2].z, -0.2f, 0.003f);
}

TEST_F(VX_CarControllerV3Damage, RepairEasesTheBodyBackAndClearsTheRequest) {
    // Set before there is a dent, to show that the request is kept and not used up.
    car.car->repairNow = true;
    frames(5);
    EXPECT_TRUE(car.car->repairNow) << "a request on an undamaged car waits for the next dent";

    hit(kFront, {0, 0, -1}, {0, 0, -25.0f});
    ASSERT_GT(largestDent(), 0.4f);
    // Repair is gradual: after one second it is under way but unfinished, so the request still
    // stands.
    seconds(1.0f);
    EXPECT_TRUE(car.car->repairNow);
    EXPECT_LT(largestDent(), 0.4f);
    seconds(3.0f);
    EXPECT_FALSE(car.car->repairNow);
    EXPECT_TRUE(car.car->repaired);
    // Repair ends once the vertices are close enough to their old places, so a small remainder is
    // allowed and exact equality would be wrong here.
    EXPECT_LT(largestDent(), car.car->minimumVertDistanceForDamagedMesh);
}

using VX_CarControllerV3RollOver = CarWorld;

TEST_F(VX_CarControllerV3RollOver, ACarOnItsRoofIsPutBackOnItsWheelsAfterThreeSecondsKeepingItsHeading) {
    // makeCar turns its rest height with the car, so the root starts at 1 - 0.68 = 0.32 and the
    // roof is just above the ground.
    TestCar c = makeCar({0.0f, 1.0f, 0.0f}, engine::math::euler(0.0f, 30.0f, 180.0f));
    seconds(2.5f);
    EXPECT_LT(c.root->transform().up().y, -0.9f) << "still on its roof";
    const float heightOnRoof = c.root->transform().position().y;
    bool righted = false;
    // Up to 1.2 s more, which takes the run past the three-second mark. The loop stops in the
    // frame that rights the car, before it can fall from the 3 m it was lifted.
    for (int i = 0; i < 60 && !righted; ++i) {
        frames(1);
        righted = c.root->transform().up().y > 0.99f;
    }
    ASSERT_TRUE(righted);
    EXPECT_NEAR(c.root->transform().position().y, heightOnRoof + 3.0f, 0.1f);
    EXPECT_NEAR(c.root->transform().eulerAngles().y, 30.0f, 0.5f);
    // The timer starts again from zero, so a car that lands badly gets the full wait once more.
    EXPECT_FLOAT_EQ(c.car->resetTime, 0.0f);

    // A car on its wheels for longer than the limit must not build up any time.
    TestCar upright = makeCar({20.0f, 0.0f, 0.0f});
    seconds(5.0f);
    EXPECT_FLOAT_EQ(upright.car->resetTime, 0.0f);
}

}  // namespace
