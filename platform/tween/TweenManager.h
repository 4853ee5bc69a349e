#pragma once
// Steps every tween of one engine in the engine's tween phase: scaled tweens with the scaled
// frame time, real-time tweens with the unscaled one (so lessons keep animating while a battle
// is paused at time scale 0).
//
// Rules the screens rely on:
// - a tween never completes inside the call that creates it; a zero-duration tween completes on
//   its first update;
// - tweens are stepped in creation order, so completions due in the same frame run in that order;
// - what a callback creates is first stepped in the next frame; what it kills is skipped at once;
// - a tween linked to an object dies silently with it: once the object is destroyed its getter,
//   setter and callbacks never run again;
// - Kill never runs the completion; a killed or completed tween reads inactive.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

namespace runemarch::platform::engine {
class Engine;
}

namespace runemarch::platform::tween {

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The engine's manager, made and hooked into its tween phase on the first call. It lives as
    // long as the engine.
    static TweenManager& Install(engine::Engine& engine);
    static TweenManager* Of(const engine::Engine& engine);
    // The live engine's manager (installed on demand); nullptr without an engine.
    static TweenManager* Current();

    // One frame: every running top-level tween advances by its kind's delta.
    void Update(double scaledDt, double unscaledDt);

    // Kills every tween (OnKill runs; with complete, each completes first).
    void KillAll(bool complete = false);
    // Back to a fresh manager for test fixtures: every tween dropped without callbacks, the
    // random source reseeded, the default ease restored.
    void Reset();

    // Top-level tweens and sequences still alive (paused ones included).
    size_t ActiveCount() const;

    // The ease of tweens created without SetEase (sequences are linear).
    Ease defaultEase = Ease::OutQuad;

    // Shakes draw their directions from here.
    void SetRandomSeed(uint32_t seed) { random_.seed(seed); }
    float RandomRange(float min, float max);

    // Used by the handles.
    detail::TweenBase* Adopt(std::unique_ptr<detail::TweenBase> tween);
    std::unique_ptr<detail::TweenBase> Release(detail::TweenBase* tween);
    // Nested moves on the stack: memory of killed tweens is only freed when none is.
    int busy = 0;

private:
    void Compact();

    std::vector<std::unique_ptr<detail::TweenBase>> tweens_;  // creation order
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
    std::mt19937 random_{0x5eed};
};

}  // namespace runemarch::platform::tween
