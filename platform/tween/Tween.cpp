/*
 * Carries out the calls made on tween and sequence handles. A handle keeps an id, and these calls
 * look up the live core from it before they change anything. Sequence edits pass through Editable,
 * which refuses a locked sequence, and added tweens pass through TakeForNesting, which moves
 * ownership from the manager to the sequence. Refused edits leave the sequence as it was and still
 * return the handle, so call chains go on.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <string>

#include "platform/system/Log.h"

namespace runemarch::platform::tween {

namespace detail {

TweenBase* Resolve(TweenId id) { return TweenTable::Lookup(id); }

// Null has two meanings here: the id has no tween, which is silent, or the tween is nested, which
// is logged. Callers treat both as nothing to do.
TweenBase* ResolveTopLevel(TweenId id, const char* operation) {
    TweenBase* t = TweenTable::Lookup(id);
    if (t && t->parent) {
        system::LogWarning(std::string("Tween: ") + operation + " ignored on a tween nested in a sequence");
        return nullptr;
    }
    return t;
}

void LogNoEngine() { system::LogError("Tween: no engine is running, the tween was not created"); }

void LogMissingAccessor() { system::LogError("Tween: a tween needs both a getter and a setter, none was created"); }

void LogSettingIgnored(const char* setting) {
    system::LogWarning(std::string("Tween: ") + setting + " ignored on a tween that has started or is nested");
}

}  // namespace detail

namespace {

detail::SequenceCore* Editable(TweenId id, const char* operation) {
    // dynamic_cast of null gives null, so a dead id and a tween that is no sequence both end
    // silently; only a locked sequence is logged.
    auto* s = dynamic_cast<detail::SequenceCore*>(detail::Resolve(id));
    if (!s) return nullptr;
    if (s->Locked()) {
        system::LogWarning(std::string("Sequence: ") + operation + " ignored on a sequence that has started or is nested");
        return nullptr;
    }
    return s;
}

// Takes a tween out of its manager's list for nesting; null (and a log line) when it cannot be.
std::unique_ptr<detail::TweenBase> TakeForNesting(detail::SequenceCore* s, const Tween& tween) {
    detail::TweenBase* t = detail::Resolve(tween.id());
    if (!t) {
        system::LogWarning("Sequence: a dead tween cannot be added");
        return nullptr;
    }
    // All checks come before the release, so a refused tween stays with its own manager. Both must
    // share one manager.
    if (!s->CanNest(t) || t->manager != s->manager) {
        system::LogWarning("Sequence: only a tween that has not run yet and is in no other sequence can be added");
        return nullptr;
    }
    // Only a warning: the tween is still nested.
    if (t->Infinite()) system::LogWarning("Sequence: a nested tween's endless loops run once");
    return t->manager->Release(t);
}

// Negative, NaN and infinite times all become 0, which keeps them out of the sequence's running
// sums.
float SafeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

}  // namespace

// ---------------------------------------------------------------- Tween

Tween Tween::Adopt(TweenManager* m, std::unique_ptr<detail::TweenBase> core, float duration) {
    core->duration = SafeSeconds(duration);
    // The core has been moved from, so the id is read through the pointer that Adopt returns.
    return Tween(m->Adopt(std::move(core))->id);
}

Tween Tween::DelayedCall(float delay, TweenCallback callback, bool realtime) {
    Sequence s = Sequence::Create();
    // The sequence is empty: its delay is the whole wait, and completing it makes the call.
    s.SetDelay(delay).SetUpdate(realtime).OnComplete(std::move(callback));
    return s;
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter always returns the fixed start, so nothing is read back from the receiver. An
    // empty onValue is skipped, since calling it would throw.
    return Tween::To<float>([from] { return from; },
                            [f = std::move(onValue)](float v) {
                                if (f) f(v);
                            },
                            to, duration);
}

Tween& Tween::SetRelative(bool relative) {
    detail::TweenBase* t = Unstarted("SetRelative");
    if (!t) return *this;
    // Only value tweens have a start and end to reinterpret; for other kinds, such as a sequence,
    // the call is logged and dropped.
    if (auto* v = dynamic_cast<detail::ValueTween*>(t)) v->relative = relative;
    else detail::LogSettingIgnored("SetRelative (not a value tween)");
    return *this;
}

Tween& Tween::From(bool relative) {
    detail::TweenBase* t = Unstarted("From");
    if (!t) return *this;
    if (auto* v = dynamic_cast<detail::ValueTween*>(t)) v->FromGiven(relative);
    else detail::LogSettingIgnored("From (not a value tween)");
    return *this;
}

// ---------------------------------------------------------------- Sequence

Sequence Sequence::Create() {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        detail::LogNoEngine();
        return {};
    }
    return Sequence(m->Adopt(std::make_unique<detail::SequenceCore>(m))->id);
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* s = Editable(id_, "Append"))
        if (auto t = TakeForNesting(s, tween)) s->InsertTween(s->duration, std::move(t));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* s = Editable(id_, "Join"))
        if (auto t = TakeForNesting(s, tween)) s->InsertTween(s->lastInsertTime, std::move(t));
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (auto* s = Editable(id_, "Prepend"))
        if (auto t = TakeForNesting(s, tween)) {
            // The existing steps must move before the new tween takes time 0, and its length must
            // be read before ownership moves on. An endless tween counts as its delay plus one
            // pass, because nested it runs once.
            s->Shift(t->Infinite() ? t->delay + t->duration : t->Span());
            s->InsertTween(0, std::move(t));
        }
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (auto* s = Editable(id_, "Insert"))
        if (auto t = TakeForNesting(s, tween)) s->InsertTween(SafeSeconds(atTime), std::move(t));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the duration grows and lastInsertTime stays, so a Join after the gap still starts with
    // the previous tween while an Append starts after the gap.
    if (auto* s = Editable(id_, "AppendInterval")) s->duration += SafeSeconds(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Editable(id_, "PrependInterval")) s->Shift(SafeSeconds(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (auto* s = Editable(id_, "AppendCallback")) s->InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
    // Nothing is shifted, since a callback takes up no time.
    if (auto* s = Editable(id_, "PrependCallback")) s->InsertCallback(0, std::move(callback), true);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    if (auto* s = Editable(id_, "InsertCallback")) s->InsertCallback(SafeSeconds(atTime), std::move(callback));
    return *this;
}

}  // namespace runemarch::platform::tween
