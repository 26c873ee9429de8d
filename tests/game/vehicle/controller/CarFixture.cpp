/*
 * Sets up the world and the car that the controller tests drive. The constructor puts small
 * settings assets in a temporary root, loads an empty scene and lays the ground; makeCar then
 * assembles a car inside a template recipe, so its parts are linked and the caller's authored
 * values are in place before anything wakes. runningCar adds enough simulated time for the engine
 * to start. The pointers handed back in TestCar do not own anything: they hold as long as the car
 * stays in the scene.
 */
#include "game/vehicle/controller/CarFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"

namespace vehicletest {
namespace {

constexpr float kTopOfTravel = -0.25f;  // wheel centre at full compression, chassis space
constexpr float kRadius = 0.33f;
constexpr float kSuspension = 0.2f;
const char* const kWheelNames[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
const glm::vec3 kWheelAt[4] = {{-0.8f, kTopOfTravel, 1.3f},
                               {0.8f, kTopOfTravel, 1.3f},
                               {-0.8f, kTopOfTravel, -1.3f},
                               {0.8f, kTopOfTravel, -1.3f}};

// A 1 x 0.2 x 2 m bonnet panel of 11 x 21 vertices on top of the chassis, in its own space.
game::VX_DeformableMesh& addBodyMesh(engine::Scene& scene, engine::SceneObject& root) {
    auto& panel = scene.createObject("Body", &root);
    panel.transform().setLocalPosition({0.0f, 0.25f, 0.0f});
    std::vector<glm::vec3> vertices;
    std::vector<unsigned> triangles;
    const int nx = 11, nz = 21;
    // Vertices go row by row from the rear left corner, x running fastest, so the vertex at column
    // x and row z has index z * 11 + x and the first one is (-0.5, 0, -1).
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x)
            vertices.push_back({-0.5f + 0.1f * static_cast<float>(x), 0.0f, -1.0f + 0.1f * static_cast<float>(z)});
    for (int z = 0; z + 1 < nz; ++z)
        for (int x = 0; x + 1 < nx; ++x) {
            const unsigned i = static_cast<unsigned>(z * nx + x);
            const unsigned n = static_cast<unsigned>(nx);
            // Two triangles per cell, both wound so that their normals point up. For x = 2, z = 1
            // the corner is i = 13 and the one behind it in +z is 24, giving 13, 24, 14 and 14,
            // 24, 25.
            triangles.insert(triangles.end(), {i, i + n, i + 1, i + 1, i + n, i + n + 1});
        }
    return panel.addComponent<game::VX_DeformableMesh>(std::move(vertices), std::move(triangles));
}

}  // namespace

CarWorld::CarWorld() {
    // Both files must exist before anything asks for the settings instance, which happens at the
    // latest in the check at the end of this constructor.
    root_.write(game::VX_Settings::kResourcePath, R"({"type": "VX_Settings", "controllerType": "Custom"})");
    root_.write(game::VX_GroundMaterials::kResourcePath, R"({"type": "VX_GroundMaterials", "frictions": [{}]})");
    engine.registerScene(0, {"VehicleTest", {}});
    engine.loadSceneNow(0);
    auto& ground = scene().createObject("Ground");
    // Long enough along +z for a run at top speed.
    ground.transform().setPosition({0.0f, -0.5f, 2300.0f});
    ground.addComponent<engine::BoxCollider>(glm::vec3(400.0f, 1.0f, 5000.0f));
    // A non-fatal check, because the fatal gtest assertions return from the function and cannot be
    // used in a constructor.
    EXPECT_NE(game::VX_Settings::Instance(), nullptr);
}

// The spawn event is static and outlives the test, so handlers left on it would be called for cars
// of later tests.
CarWorld::~CarWorld() { game::VX_CarControllerV3::OnVXPlayerSpawned.clear(); }

TestCar CarWorld::makeCar(const glm::vec3& position, const glm::quat& rotation,
                          const std::function<void(game::VX_CarControllerV3&)>& author) {
    TestCar made;
    // The recipe captures locals by reference and fills `made` as it runs, so it has to run before
    // makeCar returns.
    engine::Template recipe{"TestCar", [&](engine::SceneObject& root) {
        engine::Scene& s = root.scene();
        root.addComponent<engine::BoxCollider>(glm::vec3(1.8f, 0.5f, 4.2f));
        made.body = &root.addComponent<engine::RigidBody>();
        made.body->setMass(1500.0f);
        made.body->setAngularDrag(0.0f);
        made.body->setSleepThreshold(0.0f);
        auto& com = s.createObject("COM", &root);
        com.transform().setLocalPosition({0.0f, -0.25f, 0.0f});

        auto& colliders = s.createObject("Wheel Colliders", &root);
        engine::Handle<game::VX_WheelCollider> wheelComponents[4];
        engine::Handle<engine::SceneObject> models[4];
        for (int i = 0; i < 4; ++i) {
            auto& model = s.createObject(std::string(kWheelNames[i]) + "Wheel", &root);
            // Models start half the travel below the top, at -0.35, where the wheel centres sit
            // when the car rests.
            model.transform().setLocalPosition(kWheelAt[i] + glm::vec3(0.0f, -kSuspension * 0.5f, 0.0f));
            models[i] = &model;
            auto& w = s.createObject(kWheelNames[i], &colliders);
            w.transform().setLocalPosition(kWheelAt[i]);
            auto& physicsWheel = w.addComponent<engine::WheelCollider>();
            physicsWheel.setRadius(kRadius);
            physicsWheel.setSuspensionDistance(kSuspension);
            physicsWheel.setSuspensionSpring({40000.0f, 1500.0f, 0.5f});
            made.wheels[i] = &physicsWheel;
            wheelComponents[i] = &w.addComponent<game::VX_WheelCollider>();
        }
        made.bodyMesh = &addBodyMesh(s, root);

        auto& car = root.addComponent<game::VX_CarControllerV3>();
        car.COM = &com;
        car.FrontLeftWheelTransform = models[0];
        car.FrontRightWheelTransform = models[1];
        car.RearLeftWheelTransform = models[2];
        car.RearRightWheelTransform = models[3];
        car.FrontLeftWheelCollider = wheelComponents[0];
        car.FrontRightWheelCollider = wheelComponents[1];
        car.RearLeftWheelCollider = wheelComponents[2];
        car.RearRightWheelCollider = wheelComponents[3];
        // Called after the links are set, so the caller can override any of them as well as the
        // plain values.
        if (author) author(car);
        made.car = &car;
        made.root = &root;
    }};
    // Height of the root above the contact patch: 0.25 + 0.1 + 0.33 = 0.68. The offset is turned
    // with the car, so `position` is the point under the tyres; a car rolled by 180 degrees has
    // its root 0.68 below `position` instead.
    const float rest = -kTopOfTravel + 0.5f * kSuspension + kRadius;
    scene().instantiate(recipe, position + rotation * glm::vec3(0.0f, rest, 0.0f), rotation);
    return made;
}

TestCar CarWorld::runningCar(const std::function<void(game::VX_CarControllerV3&)>& author) {
    TestCar c = makeCar({}, {1, 0, 0, 0}, author);
    seconds(1.2f);  // the starter turns for a second, then the engine runs
    EXPECT_TRUE(c.car->engineRunning);
    return c;
}

}  // namespace vehicletest
