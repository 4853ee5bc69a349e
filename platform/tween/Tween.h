#pragma once
// Tween and Sequence handles: build a tween with chained settings, keep the handle, ask it later.
//
//   auto fade = Tween::To<float>([img] { return img->alpha; }, [img](float a) { img->alpha = a; },
//                                0.0f, 0.25f)
//                   .SetEase(Ease::OutBack, 2.0f).SetLink(owner).OnComplete([] { ... });
//   if (fade.IsActive()) fade.Kill();
//
// A handle is a generation-checked id, cheap to copy and safe to keep after its tween ended: it
// then reads inactive and every call on it does nothing. Settings that shape the timeline (delay,
// loops, relative, from) take effect only before the tween starts; the start value is read when
// the tween starts, after its delay. Tweens run in the live engine's TweenManager.
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenManager.h"

namespace runemarch::platform::tween {

class Tween;

namespace detail {
TweenBase* Resolve(TweenId id);
// Null, with a warning, for a tween that is nested in a sequence (the sequence drives it).
TweenBase* ResolveTopLevel(TweenId id, const char* operation);
void LogNoEngine();
void LogMissingAccessor();
void LogSettingIgnored(const char* setting);
}  // namespace detail

// What tweens and sequences share. Setters return the handle itself for chaining.
template <class Self>
class TweenControl {
public:
    TweenId id() const { return id_; }
    // Alive: not killed, not completed (unless SetAutoKill(false)), its linked object not destroyed.
    bool IsActive() const {
        const detail::TweenBase* t = detail::Resolve(id_);
        return t && t->Alive();
    }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const {
        const detail::TweenBase* t = detail::Resolve(id_);
        return t && t->Alive() && t->playing && !t->complete;
    }
    bool IsComplete() const {
        const detail::TweenBase* t = detail::Resolve(id_);
        return t && t->complete;
    }
    // Seconds of one loop, or of every loop (infinite for endless loops); the delay is not counted.
    float Duration(bool includeLoops = true) const;
    // Seconds run after the delay, over every loop or within the loop under way.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const {
        const detail::TweenBase* t = detail::Resolve(id_);
        return t ? t->CompletedLoops() : 0;
    }
    float Delay() const {
        const detail::TweenBase* t = detail::Resolve(id_);
        return t ? t->delay : 0.0f;
    }
    // Forget the tween (it keeps running).
    void Clear() { id_ = {}; }

    // Never runs the completion; with complete, the tween completes first (completion included).
    void Kill(bool complete = false) {
        if (auto* t = detail::ResolveTopLevel(id_, "Kill")) {
            if (complete) t->CompleteNow(false);
            t->Kill(false);
        }
    }
    // Jumps to the end and runs the completion once. For a sequence, withCallbacks also runs the
    // callbacks and nested tweens' callbacks passed over on the way.
    void Complete(bool withCallbacks = false) {
        if (auto* t = detail::ResolveTopLevel(id_, "Complete")) t->CompleteNow(withCallbacks);
    }
    Self& Pause() {
        if (auto* t = detail::ResolveTopLevel(id_, "Pause")) t->playing = false;
        return self();
    }
    Self& Play() {
        if (auto* t = detail::ResolveTopLevel(id_, "Play")) t->playing = true;
        return self();
    }
    // Back to the start (start values restored) and playing; a completed tween kept by
    // SetAutoKill(false) runs again.
    void Restart(bool includeDelay = true) {
        if (auto* t = detail::ResolveTopLevel(id_, "Restart")) {
            t->Rewind(includeDelay);
            t->playing = true;
        }
    }

    Self& SetEase(Ease ease) { return SetEase(EaseSpec(ease)); }
    // The back ease's overshoot, or the elastic ease's amplitude (and period).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0) {
        return SetEase(EaseSpec(ease, overshootOrAmplitude, period));
    }
    Self& SetEase(const AnimationCurve& curve) {
        EaseSpec e(Ease::Custom);
        e.curve = std::make_shared<const AnimationCurve>(curve);
        return SetEase(e);
    }
    Self& SetEase(std::function<float(float)> function) {
        EaseSpec e(Ease::Custom);
        e.function = std::make_shared<const std::function<float(float)>>(std::move(function));
        return SetEase(e);
    }
    Self& SetEase(const EaseSpec& ease) {
        if (auto* t = detail::Resolve(id_)) t->ease = ease;
        return self();
    }
    // A negative delay counts as none.
    Self& SetDelay(float seconds) {
        if (auto* t = Unstarted("SetDelay")) t->delay = seconds > 0 ? seconds : 0.0f;
        return self();
    }
    // loops: a count (0 counts as 1) or -1 for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto* t = Unstarted("SetLoops")) {
            t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            t->loopType = type;
        }
        return self();
    }
    // The tween dies silently with the object (null: no link).
    Self& SetLink(engine::Ref<engine::GameObject> object) {
        if (auto* t = detail::Resolve(id_)) {
            t->hasLink = object.id().generation != 0;
            t->link = object;
        }
        return self();
    }
    Self& SetLink(engine::GameObject* object) { return SetLink(engine::Ref<engine::GameObject>(object)); }
    Self& SetLink(std::nullptr_t) { return SetLink(engine::Ref<engine::GameObject>()); }
    // Real time: steps with the unscaled frame time, whatever the time scale.
    Self& SetUpdate(bool realtime) {
        if (auto* t = detail::Resolve(id_)) t->realtime = realtime;
        return self();
    }
    // With false, a completed tween stays (reads active and complete) until killed or restarted.
    Self& SetAutoKill(bool autoKill = true) {
        if (auto* t = detail::Resolve(id_)) t->autoKill = autoKill;
        return self();
    }
    // When the tween starts, after its delay.
    Self& OnStart(TweenCallback cb) { return SetCallback(&detail::TweenBase::onStart, std::move(cb)); }
    // After every update of its value.
    Self& OnUpdate(TweenCallback cb) { return SetCallback(&detail::TweenBase::onUpdate, std::move(cb)); }
    // At the end of every loop.
    Self& OnStepComplete(TweenCallback cb) { return SetCallback(&detail::TweenBase::onStepComplete, std::move(cb)); }
    Self& OnComplete(TweenCallback cb) { return SetCallback(&detail::TweenBase::onComplete, std::move(cb)); }
    // When killed, or removed after completing; not when its linked object died.
    Self& OnKill(TweenCallback cb) { return SetCallback(&detail::TweenBase::onKill, std::move(cb)); }

protected:
    TweenControl() = default;
    explicit TweenControl(TweenId id) : id_(id) {}
    Self& self() { return static_cast<Self&>(*this); }
    detail::TweenBase* Unstarted(const char* setting) {
        detail::TweenBase* t = detail::Resolve(id_);
        if (!t) return nullptr;
        if (t->started || t->parent || t->elapsed > 0) {
            detail::LogSettingIgnored(setting);
            return nullptr;
        }
        return t;
    }
    Self& SetCallback(TweenCallback detail::TweenBase::*field, TweenCallback cb) {
        if (auto* t = detail::Resolve(id_)) t->*field = std::move(cb);
        return self();
    }
    TweenId id_{};
};

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenControl(id) {}

    // A tween of any value: `getter` is read when the tween starts, `setter` receives every
    // value. Tween::To<float>(get, set, 1.0f, 0.5f), or with T taken from the getter.
    template <class T, class G, class S>
    static Tween To(G&& getter, S&& setter, std::type_identity_t<T> end, float duration) {
        TweenManager* m = TweenManager::Current();
        if (!m) {
            detail::LogNoEngine();
            return {};
        }
        std::function<T()> g(std::forward<G>(getter));
        std::function<void(T)> s(std::forward<S>(setter));
        if (!g || !s) {
            detail::LogMissingAccessor();
            return {};
        }
        auto core = std::make_unique<detail::Tweener<T>>(m, std::move(g), std::move(s), end);
        return Adopt(m, std::move(core), duration);
    }
    template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
    static Tween To(G&& getter, S&& setter, std::type_identity_t<T> end, float duration) {
        return To<T>(std::forward<G>(getter), std::forward<S>(setter), std::move(end), duration);
    }
    // A plain timer: `callback` runs after `delay` seconds (real seconds when realtime).
    static Tween DelayedCall(float delay, TweenCallback callback, bool realtime = false);
    // A value tween with no target: `onValue` receives every value from `from` to `to`.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // The end is start + the value given.
    Tween& SetRelative(bool relative = true);
    // Runs from the value given to To (or current + it) to the current value, shown at once.
    Tween& From(bool relative = false);
    // Runs from `value` (or current + value) to the end given, shown at once. T must be the
    // tween's value type.
    template <class T>
    Tween& From(std::type_identity_t<T> value, bool relative = false) {
        auto* t = dynamic_cast<detail::Tweener<T>*>(Unstarted("From"));
        if (t) t->FromValue(value, relative);
        else if (detail::Resolve(id_)) detail::LogSettingIgnored("From (wrong value type)");
        return *this;
    }

    // For the shortcuts: adopts a ready core with a duration.
    static Tween Adopt(TweenManager* m, std::unique_ptr<detail::TweenBase> core, float duration);
};

// A timeline of tweens, intervals and callbacks, stepped as one tween. Nested tweens are driven
// by the sequence (their own delay counts as part of their slot; their real-time flag, pause and
// endless loops are ignored). A sequence is built before it first runs. Positions on the timeline
// are kept in double; a callback, or a step after an interval, is reached in the frame whose time
// comes within a microsecond of it (the tolerance that ends tweens), so it fires in the same frame
// as a WaitForSeconds of the same length.
class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenControl(id) {}
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start time of the tween appended, joined or inserted last.
    Sequence& Join(Tween tween);
    // At the start, pushing everything else later.
    Sequence& Prepend(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& PrependCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);

    operator Tween() const { return Tween(id_); }
};

template <class Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
    const detail::TweenBase* t = detail::Resolve(id_);
    if (!t) return 0.0f;
    if (!includeLoops) return static_cast<float>(t->duration);
    if (t->Infinite()) return std::numeric_limits<float>::infinity();
    return static_cast<float>(t->duration * t->loops);
}

template <class Self>
float TweenControl<Self>::Elapsed(bool includeLoops) const {
    const detail::TweenBase* t = detail::Resolve(id_);
    if (!t || !t->started) return 0.0f;
    if (!includeLoops) return static_cast<float>(t->loopPos);
    return static_cast<float>(t->elapsed - t->delay);
}

}  // namespace runemarch::platform::tween
