/*
 * Keeps a list of tweens per engine and steps it from a handler in the engine's Tweens phase.
 * Install makes the manager and records it in a process-wide registry, where Of finds it again.
 * Adopt appends a tween; Release takes one out and leaves a null slot, and killed tweens keep
 * their slots too, so positions hold still while Update walks the list. Compact later drops both
 * kinds and renumbers the rest.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace runemarch::platform::tween {

namespace {

struct Installed {
    const engine::Engine* engine;
    TweenManager* manager;
};
// The entries are plain pointers that own nothing; each manager's destructor removes its own.
std::vector<Installed>& Registry() {
    static std::vector<Installed> registry;
    return registry;
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    std::erase_if(Registry(), [this](const Installed& i) { return i.manager == this; });
    // Tweens go without callbacks; their ids read dead from here on.
    for (auto& t : tweens_)
        if (t) t->killed = true;
    tweens_.clear();
}

TweenManager& TweenManager::Install(engine::Engine& e) {
    if (TweenManager* m = Of(e)) return *m;
    // The engine's phase handler owns the manager, so it goes with the engine.
    auto manager = std::make_shared<TweenManager>();
    Registry().push_back({&e, manager.get()});
    engine::Engine* ep = &e;
    e.AddPhaseHandler(engine::Phase::Tweens,
                      [manager, ep] { manager->Update(ep->deltaTime(), ep->unscaledDeltaTime()); });
    return *manager;
}

TweenManager* TweenManager::Of(const engine::Engine& e) {
    for (const auto& i : Registry())
        if (i.engine == &e) return i.manager;
    return nullptr;
}

TweenManager* TweenManager::Current() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? &Install(*e) : nullptr;
}

void TweenManager::Update(double scaledDt, double unscaledDt) {
    if (updating_) return;
    updating_ = true;
    // Tweens created from here on (in callbacks) join at the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback may call Adopt, and push_back can then move the vector's storage, so the slot
        // is read by index on each pass rather than through an iterator.
        detail::TweenBase* t = tweens_[i].get();
        if (!t || t->killed) continue;
        if (t->LinkDead()) {
            t->Kill(true);
            continue;
        }
        if (!t->playing || t->complete) continue;
        t->Advance(t->realtime ? unscaledDt : scaledDt);
    }
    // Cleared before Compact, which returns at once while updating_ is set.
    updating_ = false;
    Compact();
}

void TweenManager::KillAll(bool complete) {
    // Completion and kill callbacks may change tweens_, so the ids are gathered first. Each is
    // looked up again because an earlier callback may already have ended that tween.
    std::vector<TweenId> ids;
    for (const auto& t : tweens_)
        if (t && !t->killed) ids.push_back(t->id);
    for (TweenId id : ids) {
        detail::TweenBase* t = detail::TweenTable::Lookup(id);
        if (!t) continue;
        if (complete) t->CompleteNow(false);
        t->Kill(false);
    }
    if (!updating_) Compact();
}

void TweenManager::Reset() {
    for (auto& t : tweens_)
        if (t) t->Kill(true);
    if (!updating_) Compact();
    defaultEase = Ease::OutQuad;
    // The same seed random_ starts with, so a reset manager draws the same sequence as a new one.
    random_.seed(0x5eed);
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto& t : tweens_)
        if (t && t->Alive()) ++n;
    return n;
}

float TweenManager::RandomRange(float min, float max) {
    std::uniform_real_distribution<float> d(min, max);
    return d(random_);
}

detail::TweenBase* TweenManager::Adopt(std::unique_ptr<detail::TweenBase> tween) {
    detail::TweenBase* t = tween.get();
    t->order = nextOrder_++;
    t->listIndex = tweens_.size();
    if (!t->isSequence) t->ease = EaseSpec(defaultEase);
    tweens_.push_back(std::move(tween));
    return t;
}

std::unique_ptr<detail::TweenBase> TweenManager::Release(detail::TweenBase* tween) {
    // A released tween has listIndex SIZE_MAX and fails the range test, so releasing it twice
    // gives nullptr.
    if (!tween || tween->listIndex >= tweens_.size() || tweens_[tween->listIndex].get() != tween) return nullptr;
    std::unique_ptr<detail::TweenBase> out = std::move(tweens_[tween->listIndex]);
    out->listIndex = SIZE_MAX;
    return out;
}

void TweenManager::Compact() {
    if (busy > 0 || updating_) return;
    std::erase_if(tweens_, [](const std::unique_ptr<detail::TweenBase>& t) { return !t || t->killed; });
    // Release finds a tween by listIndex, so it must match the slot again: with A, null, C the
    // null goes and C moves from 2 to 1.
    for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->listIndex = i;
}

}  // namespace runemarch::platform::tween
