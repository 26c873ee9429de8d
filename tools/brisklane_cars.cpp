// brisklane-cars: a picture of the six catalogue cars parked in a row (or of the traffic
// vehicles with --traffic, or of one template seen from several sides with --template),
// to look at their bodies; --crowd parks forty traffic vehicles of the race's mix on four
// lanes ahead of a chase camera, as a race shows them, and times the frames (printed at
// the end). Needs a display (run it under xvfb-run).
//
//   brisklane-cars out.png [--traffic] [--crowd] [--front] [--template NAME] [--size WxH] [--frames N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/assets/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/RunLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/race/traffic/BL_TrafficCar.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace {

struct Parked {
    std::string name;
    glm::vec3 at;
    float yawDegrees;
};

void lineupDaylight(engine::Scene& scene) {
    auto& rs = scene.module<engine::RenderSettings>();
    rs.skyTop = {0.22f, 0.42f, 0.78f, 1};
    rs.skyHorizon = {0.78f, 0.84f, 0.90f, 1};
    rs.skyBottom = {0.40f, 0.42f, 0.40f, 1};
    rs.ambientLight = {0.4f, 0.42f, 0.48f, 1};
    engine::SceneObject& sun = scene.createObject("Sun");
    sun.transform().setRotation(engine::math::euler(40.0f, -35.0f, 0.0f));
    auto& light = sun.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.color = {1.0f, 0.96f, 0.9f, 1.0f};
    light.setIntensity(1.0f);
}

void lineupFloor(engine::Scene& scene) {
    engine::SceneObject& f = scene.createObject("Floor");
    f.transform().setPosition({0.0f, -0.5f, 0.0f});
    f.addComponent<engine::BoxCollider>(glm::vec3(200.0f, 1.0f, 200.0f));
    f.addComponent<engine::MeshRenderer>(engine::makeBox({200.0f, 1.0f, 200.0f}),
                                         engine::makeMaterial({0.45f, 0.46f, 0.47f, 1.0f}, "Floor"));
}

void park(engine::Scene& scene, const Parked& p) {
    auto recipe = engine::TemplateRegistry::instance().find(p.name);
    if (!recipe) {
        engine::log::error("brisklane-cars: no template " + p.name);
        return;
    }
    engine::SceneObject& o = scene.instantiate(*recipe, p.at + glm::vec3(0.0f, 0.05f, 0.0f),
                                               engine::math::euler(0.0f, p.yawDegrees, 0.0f));
    if (auto* car = o.getComponent<game::VX_CarControllerV3>()) {
        car->handbrakeInput = 1.0f;  // parked; its lamps, wheels and suspension work as on the road
        car->lowBeamHeadLightsOn = true;
        // Parked engines idle in their own smoke: no smoke in the picture.
        if (engine::Transform* exhaust = o.transform().find("Exhaust")) exhaust->object().setActive(false);
        return;
    }
    // A traffic vehicle would drive off: hold it where it stands.
    if (auto* traffic = o.getComponent<game::BL_TrafficCar>()) traffic->setEnabled(false);
    if (auto* body = o.getComponent<engine::RigidBody>()) body->setKinematic(true);
}

engine::SceneObject& camera(engine::Scene& scene, const glm::vec3& from, const glm::vec3& to, float fov) {
    engine::SceneObject& o = scene.createObject("Camera");
    o.setTag("MainCamera");
    auto& cam = o.addComponent<engine::Camera>();
    cam.setClipPlanes(0.3f, 300.0f);
    cam.setFieldOfView(fov);
    o.transform().setPosition(from);
    o.transform().lookAt(to);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::puts("usage: brisklane-cars out.png [--traffic] [--crowd] [--front] [--template NAME] [--size WxH] [--frames N]");
        return 1;
    }
    const std::string out = argv[1];
    bool traffic = false;
    bool front = false;
    bool crowd = false;
    int frames = 90;  // front three-quarter views instead of the chase camera's rear ones
    std::string single;
    int width = 1280, height = 720;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--traffic") == 0) traffic = true;
        if (std::strcmp(argv[i], "--front") == 0) front = true;
        if (std::strcmp(argv[i], "--crowd") == 0) crowd = true;
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--template") == 0 && i + 1 < argc) single = argv[++i];
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
    }

    const float yaw = front ? 325.0f : 145.0f;
    std::vector<Parked> parked;
    glm::vec3 eye, target;
    float fov = 40.0f;
    if (crowd) {
        // The default mix's forty vehicles, in its proportions, on four lanes over 300 m.
        const char* names[] = {"Traffic_Car", "Traffic_SUV", "Traffic_Van", "Traffic_Truck", "Traffic_Bus"};
        const int counts[] = {16, 9, 6, 5, 4};
        const float lanes[] = {-5.25f, -1.75f, 1.75f, 5.25f};
        std::vector<const char*> mix;
        for (int kind = 0; kind < 5; ++kind) mix.insert(mix.end(), static_cast<size_t>(counts[kind]), names[kind]);
        // Spread the kinds along the road (7 and 40 have no common factor: every vehicle once).
        for (size_t n = 0; n < mix.size(); ++n)
            parked.push_back({mix[(n * 7) % mix.size()],
                              {lanes[n % 4], 0.0f, 12.0f + 7.5f * static_cast<float>(n)}, 0.0f});
        eye = {1.75f, 3.2f, -6.0f};
        target = {1.75f, 1.0f, 12.0f};
        fov = 55.0f;
    } else if (!single.empty()) {
        // Four views of one template: front three-quarter, side, rear three-quarter, from above behind.
        parked = {{single, {-7.0f, 0.0f, 0.0f}, 215.0f}, {single, {0.0f, 0.0f, 0.0f}, 270.0f},
                  {single, {7.0f, 0.0f, 0.0f}, 35.0f}, {single, {0.0f, 0.0f, 9.0f}, 180.0f}};
        eye = {0.0f, 5.0f, -14.0f};
        target = {0.0f, 0.6f, 3.0f};
        fov = 50.0f;
    } else if (traffic) {
        const char* names[] = {"Traffic_Car", "Traffic_SUV", "Traffic_Van", "Traffic_Truck", "Traffic_Bus"};
        for (int i = 0; i < 5; ++i) parked.push_back({names[i], {13.0f - 6.5f * static_cast<float>(i), 0.0f, 0.0f}, yaw});
        eye = {0.0f, 10.0f, 30.0f};
        target = {0.0f, 1.2f, 0.0f};
    } else {
        const char* names[] = {"Car_Hatchback", "Car_Sedan", "Car_Coupe", "Car_Muscle", "Car_SUV", "Car_Supercar"};
        for (int i = 0; i < 6; ++i) parked.push_back({names[i], {8.75f - 3.5f * static_cast<float>(i), 0.0f, 0.0f}, yaw});
        eye = {1.2f, 5.0f, 15.5f};
        target = {1.2f, 0.1f, 0.0f};
        fov = 36.0f;
    }

    engine::Engine engine;
    content::registerContent();
    engine.registerScene(0, {"Car Lineup", {[&](engine::Scene& scene) {
                                 lineupDaylight(scene);
                                 lineupFloor(scene);
                                 for (const Parked& p : parked) park(scene, p);
                                 camera(scene, eye, target, fov);
                             }}});
    engine.loadSceneNow(0);

    engine::platform::RunOptions options;
    options.window.size = {width, height};
    options.window.inputDevices = false;
    options.frames = frames;
    options.fixedDelta = 1.0f / 30.0f;
    options.screenshotPath = out;
    const engine::platform::RunResult result = engine::platform::runWindowed(engine, options);
    if (result.exitCode != 0) engine::log::error("brisklane-cars: " + result.error);
    std::printf("frames %d: median %.2f ms, p99 %.2f ms, %.0f draw calls, %.0f triangles a frame\n", result.frames,
                result.stats.frameMsMedian, result.stats.frameMsP99, result.stats.drawCalls, result.stats.triangles);
    return result.exitCode;
}
