// The tween step's cost per frame: 500 running tweens over a scene of 2,000 objects (a busy
// battle: cards moving and pulsing, icons flying, glows looping), as the tween phase of one frame
// and as a whole engine frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

namespace {

using namespace runemarch::platform;
using engine::GameObject;
using engine::Vec3;

constexpr int kObjects = 2000;
constexpr int kTweens = 500;
constexpr double kFrame = 1.0 / 60.0;

// 100 rows of a parent and 19 children, with a mix of endless tweens on every fourth object.
struct Scene {
    engine::Engine world;
    tween::TweenManager& tweens = tween::TweenManager::Install(world);
    std::vector<GameObject*> objects;
    std::vector<float> glows = std::vector<float>(kTweens, 0.0f);

    Scene() {
        objects.reserve(kObjects);
        for (int r = 0; r < kObjects / 20; ++r) {
            GameObject* row = world.CreateObject("Row");
            row->transform().localPosition = {static_cast<float>(r % 10), static_cast<float>(r / 10), 0};
            objects.push_back(row);
            for (int c = 0; c < 19; ++c) {
                GameObject* o = world.CreateObject("Card", row);
                o->transform().localPosition = {0.1f * c, 0, 0};
                objects.push_back(o);
            }
        }
        for (int i = 0; i < kTweens; ++i) {
            GameObject* o = objects[static_cast<size_t>(i) * (kObjects / kTweens) + 1];
            engine::Transform& t = o->transform();
            const float d = 0.5f + 0.003f * i;
            tween::Tween tw;
            switch (i % 5) {
                case 0: tw = tween::Move(t, t.position() + Vec3{1, 1, 0}, d); break;
                case 1: tw = tween::Scale(t, 0.95f, d); break;
                case 2: tw = tween::LocalRotate(t, {0, 0, 90}, d); break;
                case 3: tw = tween::LocalMove(t, {2, -1, 0}, d).SetEase(tween::Ease::OutBack, 2.0f); break;
                default: {
                    float* g = &glows[static_cast<size_t>(i)];
                    tw = tween::Tween::To<float>([g] { return *g; }, [g](float v) { *g = v; }, 1.0f, d)
                             .SetUpdate(true)
                             .SetLink(o);
                    break;
                }
            }
            tw.SetLoops(-1, tween::LoopType::Yoyo);
        }
        world.Tick(kFrame);  // every tween started
    }
};

void BM_TweenStep500(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.tweens.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
    if (scene.tweens.ActiveCount() != static_cast<size_t>(kTweens)) state.SkipWithError("tweens died");
}
BENCHMARK(BM_TweenStep500);

void BM_EngineFrameWith500Tweens(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.world.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_EngineFrameWith500Tweens);

}  // namespace
