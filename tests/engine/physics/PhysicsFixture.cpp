/*
 * Builds the four-wheel test car in a given scene and works out how high its chassis stands at
 * rest. The root carries the box collider and the rigid body, and each wheel is a child object
 * placed in chassis space, so the whole car is positioned through the root alone. The returned
 * struct holds plain pointers to objects the scene created, so they are usable only while those
 * objects exist.
 */
#include "PhysicsFixture.h"

namespace physicstest {
namespace {
constexpr float kTopOfTravel = -0.25f;  // wheel centre at full compression, chassis space
constexpr float kHalfTrack = 0.8f;
constexpr float kHalfBase = 1.3f;
}  // namespace

float restHeight(const CarSetup& setup) {
    // With the default setup this is 0.25 + (1 - 0.5) * 0.3 + 0.33 = 0.73 m.
    return -kTopOfTravel + (1.0f - setup.spring.targetPosition) * setup.suspensionDistance + setup.radius;
}

TestCar makeCar(engine::Scene& scene, const glm::vec3& groundPoint, const CarSetup& setup, const glm::quat& rotation) {
    TestCar car;
    car.root = &scene.createObject("car");
    car.root->transform().setPositionAndRotation(groundPoint + rotation * glm::vec3(0, restHeight(setup), 0), rotation);
    car.root->addComponent<engine::BoxCollider>(glm::vec3(1.8f, 0.5f, 4.2f));
    car.body = &car.root->addComponent<engine::RigidBody>();
    car.body->setMass(setup.mass);
    car.body->setCenterOfMass(setup.centerOfMass);
    car.body->setAngularDrag(0.0f);
    // Physical checks measure the model, so the car never falls asleep.
    car.body->setSleepThreshold(0.0f);
    const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    // The order must match the names above and TestCar, which steers wheels 0 and 1 and drives 2
    // and 3.
    const glm::vec3 at[4] = {{-kHalfTrack, kTopOfTravel, kHalfBase},
                             {kHalfTrack, kTopOfTravel, kHalfBase},
                             {-kHalfTrack, kTopOfTravel, -kHalfBase},
                             {kHalfTrack, kTopOfTravel, -kHalfBase}};
    for (int i = 0; i < 4; ++i) {
        auto& w = scene.createObject(names[i], car.root);
        w.transform().setLocalPosition(at[i]);
        auto& wc = w.addComponent<engine::WheelCollider>();
        wc.setRadius(setup.radius);
        wc.setMass(setup.wheelMass);
        wc.setSuspensionDistance(setup.suspensionDistance);
        wc.setSuspensionSpring(setup.spring);
        wc.setForwardFriction(setup.forward);
        wc.setSidewaysFriction(setup.sideways);
        wc.setForceAppPointDistance(setup.forceAppPointDistance);
        wc.setWheelDampingRate(setup.wheelDamping);
        car.wheels[i] = &wc;
    }
    return car;
}

}  // namespace physicstest
