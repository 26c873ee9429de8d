#pragma once
// A small race world for the traffic tests: the race controller (its component disabled, so
// it spawns no player car; tests set its mode and gameStarted), a main camera that the pool
// measures from, lane markers, and a traffic pool with the mix a test asks for. Test
// vehicles are built by the content's traffic builder from figures the test chooses, so they
// are wired exactly like the shipped templates. One physics step per frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/traffic/TrafficBuilder.h"
#include "content/traffic/TrafficSounds.h"
#include "engine/assets/Registry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/BL_GamePlayHandler.h"
#include "game/race/settings/BL_BrisklaneProperties.h"
#include "game/race/traffic/BL_TrafficCar.h"
#include "game/race/traffic/BL_TrafficPooling.h"

namespace traffictest {

using game::BL_GamePlayHandler;
using game::BL_TrafficCar;
using game::BL_TrafficPooling;
using Mode = BL_GamePlayHandler::Mode;
using DayOrNight = BL_GamePlayHandler::DayOrNight;

constexpr float kDt = 0.02f;  // one frame, one physics step
constexpr int kTrafficLayer = content::kTrafficCarsLayer;
constexpr int kVolumeLayer = content::kTrafficVolumeLayer;

// A test vehicle template registered under `name`: a collider box of `size` (drawn as
// nothing but its wheels and lamps) at `speed` m/s.
inline void registerVehicle(const std::string& name, const glm::vec3& size, float speed) {
    auto& templates = engine::TemplateRegistry::instance();
    if (templates.contains(name)) templates.remove(name);
    content::traffic::TrafficFigures f;
    static std::set<std::string> names;  // the figures keep a pointer to the name
    f.name = names.insert(name).first->c_str();
    f.size = size;
    f.cruisingSpeed = speed;
    f.wheelbase = size.z * 0.6f;
    f.engineClip = content::traffic::kEngineClip;
    const content::traffic::TrafficMeshes meshes = content::traffic::trafficMeshes(f);
    templates.add(name, std::make_shared<engine::Template>(engine::Template{
                            name, [f, meshes](engine::SceneObject& root) {
                                content::traffic::buildTrafficVehicle(root, f, meshes);
                            }}));
}

struct WorldOptions {
    Mode mode = Mode::OneWay;
    DayOrNight light = DayOrNight::Day;
    std::vector<float> lanes{-2.0f, 2.0f, 6.0f};
    std::vector<BL_TrafficPooling::TrafficCars> mix;
    bool withCamera = true;
};

struct TrafficWorld : ::testing::Test {
    TrafficWorld() {
        engine::Resources::setRoot(BRISKLANE_ASSET_DIR);
        content::registerContent();
        engine::layers::setName(kTrafficLayer, "TrafficCars");
        engine::layers::setName(kVolumeLayer, "TrafficCarVolume");
        game::BL_BrisklaneProperties::ResetInstanceForTests();
        engine.setService(engine::SettingsStore::openInMemory());
        registerVehicle("Test_Car", {1.8f, 1.45f, 4.4f}, 20.0f);
        registerVehicle("Test_Parked", {1.8f, 1.45f, 4.4f}, 0.0f);
        registerVehicle("Test_Long", {2.5f, 3.0f, 12.0f}, 10.0f);
    }
    ~TrafficWorld() override {
        game::BL_BrisklaneProperties::ResetInstanceForTests();
        engine::Resources::setRoot({});
    }

    void load(const WorldOptions& options = {}) {
        engine::SceneRecipe recipe{"Traffic_Test", {[options](engine::Scene& s) {
                                       engine::SceneObject& race = s.createObject("GamePlay");
                                       auto& handler = race.addComponent<BL_GamePlayHandler>();
                                       handler.setEnabled(false);
                                       handler.mode = options.mode;
                                       handler.dayOrNight = options.light;
                                       if (options.withCamera) {
                                           engine::SceneObject& camera = s.createObject("Main Camera");
                                           camera.setTag("MainCamera");
                                           camera.addComponent<engine::Camera>();
                                       }
                                       engine::SceneObject& traffic = s.createObject("Traffic");
                                       auto& pool = traffic.addComponent<BL_TrafficPooling>();
                                       for (float x : options.lanes) {
                                           engine::SceneObject& lane = s.createObject("Lane", &traffic);
                                           lane.transform().setPosition({x, 0.0f, 0.0f});
                                           pool.lines.emplace_back(&lane);
                                       }
                                       pool.trafficCars = options.mix;
                                   }}};
        engine.registerScene(7, recipe);
        ASSERT_TRUE(engine.loadSceneNow(7));
        race = BL_GamePlayHandler::Instance();
        pool = BL_TrafficPooling::Instance();
        ASSERT_NE(race, nullptr);
        ASSERT_NE(pool, nullptr);
        // The controller takes the stored mode when it wakes; the test's mode stands in for it.
        race->mode = options.mode;
    }

    engine::SceneObject* camera() { return engine.scene().find("Main Camera"); }

    // A vehicle placed by hand (outside the pool) and started on a new life.
    BL_TrafficCar& spawn(const std::string& name, const glm::vec3& at, float yaw = 0.0f, int lane = 0) {
        auto recipe = engine::TemplateRegistry::instance().find(name);
        EXPECT_TRUE(recipe) << name;
        engine::SceneObject& o = engine.scene().instantiate(*recipe, at, engine::math::euler(0.0f, yaw, 0.0f));
        auto* car = o.getComponent<BL_TrafficCar>();
        car->currentLine = lane;
        o.sendMessage("OnReAligned");
        return *car;
    }

    // A box that is not a traffic vehicle, on the given layer: fixed, or a kinematic body.
    engine::SceneObject& block(const glm::vec3& at, const glm::vec3& size, int layer, bool trigger = false,
                               bool body = false) {
        engine::SceneObject& o = engine.scene().createObject("Block");
        o.setLayer(layer);
        o.transform().setPosition(at);
        if (body) o.addComponent<engine::RigidBody>().setKinematic(true);
        o.addComponent<engine::BoxCollider>(size).setTrigger(trigger);
        return o;
    }

    void run(float seconds) { engine.runSeconds(seconds, kDt); }
    void step() { engine.frame(kDt); }

    engine::Engine engine;
    BL_GamePlayHandler* race = nullptr;
    BL_TrafficPooling* pool = nullptr;
};

}  // namespace traffictest
