// The cost of the engine's frame loop: a scene of 2,000 objects with 3 components each
// (a mover, a spinner and an idle component), one frame of 1/60 s with its physics step.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

// Moves by a fixed 0.1 per update, whatever the frame delta, so each update writes the transform.
struct Mover : engine::ComponentT<Mover> {
    void update() override { transform().setLocalPosition(transform().localPosition() + glm::vec3(0, 0, 0.1f)); }
};
struct Spinner : engine::ComponentT<Spinner> {
    float angle = 0.0f;
    void fixedUpdate() override { angle += 90.0f * time().deltaTime(); }
};
// Overrides no callback, so it adds only what the engine spends on a component with nothing to do.
struct Idle : engine::ComponentT<Idle> {};

void buildScene(engine::Engine& e, int objects) {
    e.registerScene(0, {"Bench", {[objects](engine::Scene& s) {
                            for (int i = 0; i < objects; ++i) {
                                engine::SceneObject& o = s.createObject("o" + std::to_string(i));
                                o.addComponent<Mover>();
                                o.addComponent<Spinner>();
                                o.addComponent<Idle>();
                            }
                        }}});
    e.loadSceneNow(0);
}

// One frame runs before timing starts, which keeps the scene's first-frame work out of the result.
// Items are component-frames: with 2000 objects of 3 components, an iteration counts 6000.
void BM_Frame(benchmark::State& state) {
    engine::Engine e;
    buildScene(e, static_cast<int>(state.range(0)));
    e.frame(1.0f / 60.0f);
    for (auto _ : state) e.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_Frame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Each iteration creates two objects, a root with a Mover and a child with a Spinner, then
// destroys the root and runs a frame of zero length. That frame lies inside the timed loop, so its
// cost is part of the figure.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::Engine e;
    buildScene(e, 0);
    engine::Template recipe{"Car", [](engine::SceneObject& root) {
                                root.addComponent<Mover>();
                                root.scene().createObject("wheel", &root).addComponent<Spinner>();
                            }};
    for (auto _ : state) {
        engine::SceneObject& o = e.scene().instantiate(recipe);
        e.destroy(o);
        e.frame(0.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
