// The cost of one decision of the autopilot's planner in a jam and on a flowing road: the
// traffic forecast and every imagined future, against a seeded road of traffic around the
// car like the race's forty vehicles.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/race/autopilot/Autopilot.h"
#include "game/race/autopilot/LanePlanner.h"

namespace {

using game::autopilot::PlanParams;
using game::autopilot::Vehicle;

std::vector<Vehicle> road(int vehicles, float speed) {
    engine::Random random(7);
    const auto& lanes = game::Autopilot::defaultLanes();
    std::vector<Vehicle> out;
    for (int i = 0; i < vehicles; ++i) {
        Vehicle v;
        v.x = lanes[static_cast<size_t>(random.range(0, static_cast<int>(lanes.size())))];
        v.z = random.range(-60.0f, 180.0f);
        v.vz = random.range(0.5f, 1.0f) * speed;
        v.braking = random.chance(0.5f);
        v.signal = random.chance(0.1f) ? (random.chance(0.5f) ? -1 : 1) : 0;
        out.push_back(v);
    }
    return out;
}

void plan(benchmark::State& state, float trafficSpeed, float ownSpeed) {
    const std::vector<Vehicle> traffic = road(static_cast<int>(state.range(0)), trafficSpeed);
    const Vehicle self{-1.875f, 0.0f, 0.85f, 1.95f, ownSpeed};
    PlanParams p;
    p.cruiseSpeed = 46.0f;
    p.shoulderX = 8.75f;
    p.hunting = 1.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize(game::autopilot::plan(self, traffic, game::Autopilot::defaultLanes(), 1, p));
}

void Jam(benchmark::State& state) { plan(state, 5.0f, 10.0f); }
void Flowing(benchmark::State& state) { plan(state, 25.0f, 35.0f); }

}  // namespace

BENCHMARK(Jam)->Arg(10)->Arg(25)->Arg(40);
BENCHMARK(Flowing)->Arg(10)->Arg(25)->Arg(40);
BENCHMARK_MAIN();
