// The cost of one physics step of a player car with every driving aid on, driving at
// 150 km/h with a little steering, and the same step with its physics wheels switched off
// (the difference is the share the wheels take).
#include <benchmark/benchmark.h>

#include <vector>

#include "content/Content.h"
#include "content/drive/DriveSession.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicle/VX_CarControllerV3.h"

namespace {

content::drive::DriveSession& session() {
    static content::drive::DriveSession* s = [] {
        engine::log::setQuiet(true);
        content::registerContent();
        auto* made = new content::drive::DriveSession(0);
        for (int i = 0; i < 600; ++i) {
            made->holdSpeed(150.0f, 0.05f);
            made->step();
        }
        return made;
    }();
    return *s;
}

void setWheels(bool on) {
    std::vector<engine::WheelCollider*> wheels;
    session().car().object().getComponentsInChildren(wheels, true);
    for (auto* w : wheels) w->setEnabled(on);
}

void BM_PlayerCarStep(benchmark::State& state) {
    auto& s = session();
    setWheels(true);
    for (auto _ : state) {
        s.holdSpeed(150.0f, 0.05f);
        s.step();
    }
}
BENCHMARK(BM_PlayerCarStep)->Unit(benchmark::kMicrosecond);

void BM_PlayerCarStepWithoutPhysicsWheels(benchmark::State& state) {
    auto& s = session();
    setWheels(false);
    for (auto _ : state) {
        s.holdSpeed(150.0f, 0.05f);
        s.step();
    }
    setWheels(true);
}
BENCHMARK(BM_PlayerCarStepWithoutPhysicsWheels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
