// Frame cost of the engine itself: many objects with per-frame behaviour, and sequence resumes.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

using namespace runemarch::platform::engine;

namespace {

struct Spinner : Component {
    RM_COMPONENT(Spinner, "BenchSpinner")
public:
    void Update() override { transform().localEulerAngles.z += 1.0f; }
};

struct Waiter : Component {
    RM_COMPONENT(Waiter, "BenchWaiter")
};

void BM_FrameWith2000Objects(benchmark::State& state) {
    Engine engine;
    GameObject* root = GameObject::Create("Root");
    for (int i = 0; i < 2000; ++i) {
        // Every tenth object goes straight under the root and the nine after it go under the
        // root's newest child. Objects 0, 10 and 20 start groups, 1 to 9 hang under object 0, and
        // the result is 200 groups of ten.
        GameObject* o = GameObject::Create("Obj", i % 10 == 0 ? root : root->GetChild(root->childCount() - 1));
        o->AddComponent<Spinner>();
    }
    // One frame runs untimed, so first-frame work on the new objects stays out of the figures.
    engine.Tick(0.02);
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameWith2000Objects);

void BM_SequenceResume(benchmark::State& state) {
    Engine engine;
    auto* owner = GameObject::Create("Owner")->AddComponent<Waiter>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        owner->StartCoroutine([]() -> Routine {
            // The loop has no exit, so each iteration of the benchmark finds the same n sequences
            // waiting.
            for (;;) co_await NextFrame();
        }());
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequenceResume)->Arg(100)->Arg(1000);

}  // namespace
