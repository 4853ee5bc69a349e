#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/TweenManager.h"

namespace runemarch::platform::tween::detail {

namespace {

// Frame times add up in binary: ten steps of 0.1 s must still finish a one-second loop.
constexpr double kLoopEpsilon = 1e-6;
// An endless loop much shorter than a frame crosses at most this many loop ends per move (the
// rest are skipped without callbacks), so a tiny duration cannot stall the frame.
constexpr int kMaxLoopsPerMove = 1000;

engine::SlotTable<TweenBase>& Table() {
    static engine::SlotTable<TweenBase> table;
    return table;
}

// Keeps the manager from freeing killed tweens while a move is on the stack.
struct BusyScope {
    TweenManager* m;
    explicit BusyScope(TweenManager* manager) : m(manager) {
        if (m) ++m->busy;
    }
    ~BusyScope() {
        if (m) --m->busy;
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

// ---------------------------------------------------------------- TweenTable

TweenId TweenTable::Register(TweenBase* tween) { return Table().Register(tween); }
void TweenTable::Invalidate(TweenId id) { Table().Invalidate(id); }
TweenBase* TweenTable::Lookup(TweenId id) { return Table().Lookup(id); }

// ---------------------------------------------------------------- TweenBase

TweenBase::TweenBase(TweenManager* m, bool seq) : id(TweenTable::Register(this)), manager(m), isSequence(seq) {}

TweenBase::~TweenBase() { TweenTable::Invalidate(id); }

double TweenBase::Span() const {
    if (Infinite()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + duration * loops;
}

void TweenBase::Advance(double dt) {
    if (!(dt > 0)) dt = 0;
    Goto(elapsed + dt, GotoMode::Step);
}

void TweenBase::Goto(double to, GotoMode mode) {
    if (killed) return;
    if (LinkDead()) {
        Kill(true);
        return;
    }
    BusyScope busy(manager);
    const uint32_t serial = ++gotoSerial;
    auto interrupted = [&] {
        if (killed || gotoSerial != serial) return true;
        if (LinkDead()) {
            Kill(true);
            return true;
        }
        return false;
    };
    const bool stepping = mode == GotoMode::Step;
    const bool ownCallbacks = mode != GotoMode::Silent;

    if (!(to > 0)) to = 0;
    const double span = Span();
    if (to > span) to = span;
    elapsed = to;

    bool justStarted = false;
    if (!started) {
        if (to + kLoopEpsilon < delay) return;  // still waiting
        started = true;
        justStarted = true;
        curLoop = 0;
        loopPos = 0;
        Startup();
        if (interrupted()) return;
        if (stepping && onStart) {
            onStart();
            if (interrupted()) return;
        }
    }

    // Where `to` falls: loop index and position, and whether that is the end.
    const double local = std::max(0.0, to - delay);
    int targetLoop;
    double targetPos;
    bool atEnd = false;
    if (duration > 0) {
        const double n = std::floor((local + kLoopEpsilon) / duration);
        if (!Infinite() && n >= loops) {
            targetLoop = loops - 1;
            targetPos = duration;
            atEnd = true;
        } else {
            targetLoop = n >= static_cast<double>(std::numeric_limits<int>::max() - 1)
                             ? std::numeric_limits<int>::max() - 1
                             : static_cast<int>(n);
            targetPos = std::max(0.0, local - n * duration);
        }
    } else if (Infinite()) {
        // An endless zero-length loop: one loop per move (per frame when stepped).
        targetLoop = justStarted || curLoop == std::numeric_limits<int>::max() - 1 ? curLoop : curLoop + 1;
        targetPos = 0;
    } else {
        targetLoop = loops - 1;
        targetPos = 0;
        atEnd = true;
    }

    const bool forward = targetLoop > curLoop || (targetLoop == curLoop && targetPos >= loopPos) || justStarted;
    if (forward) {
        bool inclusive = justStarted;
        while (curLoop < targetLoop) {
            ApplyLoop(curLoop, loopPos, duration, inclusive, mode);
            if (interrupted()) return;
            if (stepping && onStepComplete) {
                onStepComplete();
                if (interrupted()) return;
            }
            if (targetLoop - curLoop > kMaxLoopsPerMove) curLoop = targetLoop - kMaxLoopsPerMove;
            else ++curLoop;
            loopPos = 0;
            BeginLoop(curLoop);
            if (interrupted()) return;
            // A yoyo's turning point belongs to the loop that reached it.
            inclusive = loopType != LoopType::Yoyo;
        }
        ApplyLoop(curLoop, loopPos, targetPos, inclusive, mode);
        if (interrupted()) return;
        loopPos = targetPos;
    } else {
        // Backwards: only a sequence running a yoyo loop moves its tweens this way.
        if (targetLoop != curLoop) {
            ApplyLoop(curLoop, loopPos, 0, false, mode);
            if (interrupted()) return;
            curLoop = targetLoop;
            loopPos = duration;
        }
        ApplyLoop(curLoop, loopPos, targetPos, false, mode);
        if (interrupted()) return;
        loopPos = targetPos;
        complete = false;
    }

    if (ownCallbacks && onUpdate) {
        onUpdate();
        if (interrupted()) return;
    }
    if (atEnd && !complete) {
        complete = true;
        if (stepping && onStepComplete) {
            onStepComplete();
            if (interrupted()) return;
        }
        if (ownCallbacks && onComplete) {
            onComplete();
            if (interrupted()) return;
        }
        if (!parent && autoKill) Kill(false);
    }
}

void TweenBase::CompleteNow(bool withInner) {
    if (!Alive() || complete) return;
    if (Infinite()) {
        // Ends with the loop under way.
        loops = started ? curLoop + 1 : 1;
    }
    Goto(Span(), withInner ? GotoMode::CompleteWithInner : GotoMode::Complete);
}

void TweenBase::Kill(bool silent) {
    if (killed) return;
    killed = true;
    TweenTable::Invalidate(id);
    OnKilled();
    if (!silent && onKill && !LinkDead()) {
        TweenCallback cb = std::move(onKill);
        onKill = nullptr;
        cb();
    }
}

void TweenBase::Rewind(bool includeDelay) {
    if (killed) return;
    if (started && !LinkDead()) {
        // Puts the start values back (a nested tween or sequence walks back through its loops).
        Goto(delay, GotoMode::Silent);
        if (killed) return;
    }
    ++gotoSerial;  // a move under way stops
    complete = false;
    curLoop = 0;
    loopPos = 0;
    elapsed = includeDelay || !started ? 0.0 : static_cast<double>(delay);
}

// ---------------------------------------------------------------- OffsetPathTweener

void OffsetPathTweener::Startup() {
    Tweener<Vec3>::Startup();
    path_ = makePath ? makePath() : std::vector<Vec3>{};
    if (path_.empty() || !(path_.back() == Vec3{})) path_.push_back(Vec3{});
}

engine::Vec3 OffsetPathTweener::ValueAt(float t) const {
    // Equal time per segment from the start (offset zero) through every waypoint; within a
    // segment an out-quad ease, so each swing slows into its turning point like a spring.
    const int segments = static_cast<int>(path_.size());
    if (segments == 0) return start_;
    float x = t;
    if (!(x > 0.0f)) x = 0.0f;
    if (x > 1.0f) x = 1.0f;
    const float scaled = x * static_cast<float>(segments);
    int i = static_cast<int>(scaled);
    if (i >= segments) i = segments - 1;
    const float local = scaled - static_cast<float>(i);
    const float e = 1.0f - (1.0f - local) * (1.0f - local);
    const Vec3 a = i == 0 ? Vec3{} : path_[static_cast<size_t>(i - 1)];
    const Vec3 b = path_[static_cast<size_t>(i)];
    return start_ + a + (b - a) * e;
}

// ---------------------------------------------------------------- SequenceCore

SequenceCore::SequenceCore(TweenManager* m) : TweenBase(m, true) { ease = EaseSpec(Ease::Linear); }

SequenceCore::~SequenceCore() = default;

double SequenceCore::Item::Span() const { return tween ? tween->Span() : 0.0; }

bool SequenceCore::CanNest(const TweenBase* t) const {
    if (!t || !t->Alive() || t->parent || t->started || t->elapsed > 0) return false;
    if (t == this) return false;
    return true;
}

void SequenceCore::Insert(Item item, bool first) {
    const double end = item.start + item.Span();
    if (end > duration) duration = end;
    auto it = first ? std::lower_bound(items_.begin(), items_.end(), item.start,
                                       [](const Item& i, double s) { return i.start < s; })
                    : std::upper_bound(items_.begin(), items_.end(), item.start,
                                       [](double s, const Item& i) { return s < i.start; });
    items_.insert(it, std::move(item));
}

void SequenceCore::InsertTween(double at, std::unique_ptr<TweenBase> t) {
    if (at < 0) at = 0;
    t->parent = this;
    t->listIndex = SIZE_MAX;
    t->playing = true;
    if (t->Infinite()) t->loops = 1;  // an endless nested tween would never let the sequence end
    Item item;
    item.start = at;
    item.tween = std::move(t);
    lastInsertTime = at;
    Insert(std::move(item));
}

void SequenceCore::InsertCallback(double at, TweenCallback cb, bool first) {
    if (at < 0) at = 0;
    Item item;
    item.start = at;
    item.callback = std::move(cb);
    Insert(std::move(item), first);
}

void SequenceCore::Shift(double by) {
    if (!(by > 0)) return;
    for (auto& i : items_) i.start += by;
    lastInsertTime += by;
    duration += by;
}

double SequenceCore::EaseTime(double t) const {
    if (ease.type == Ease::Linear || !(duration > 0)) return t;
    return static_cast<double>(ease.Evaluate(static_cast<float>(t / duration), static_cast<float>(duration))) * duration;
}

void SequenceCore::ApplyLoop(int loop, double from, double to, bool inclusive, GotoMode mode) {
    const bool backward = loopType == LoopType::Yoyo && (loop & 1);
    double a = backward ? duration - from : from;
    double b = backward ? duration - to : to;
    a = EaseTime(a);
    b = EaseTime(b);
    const GotoMode inner = (mode == GotoMode::Step || mode == GotoMode::CompleteWithInner) ? GotoMode::Step
                                                                                             : GotoMode::Silent;
    const uint32_t serial = gotoSerial;
    auto interrupted = [&] { return killed || gotoSerial != serial || LinkDead(); };
    // Items may not change while running (a locked sequence takes no new items), so indices hold.
    if (b >= a) {
        for (size_t i = 0; i < items_.size(); ++i) {
            Item& it = items_[i];
            if (it.tween) {
                TweenBase* t = it.tween.get();
                if (t->killed || b + kLoopEpsilon < it.start) continue;
                const double target = std::min(b - it.start, t->Span());
                if (t->started && t->elapsed == target) continue;
                t->Goto(target, inner);
            } else {
                // The window is shifted by the tolerance tween ends use, so a callback fires in the
                // frame its time is reached (frame times summed in binary fall a hair short) and
                // consecutive windows still meet without a gap or an overlap.
                const bool due = it.start <= b + kLoopEpsilon &&
                                 (inclusive ? it.start + kLoopEpsilon >= a : it.start > a + kLoopEpsilon);
                if (!due || inner == GotoMode::Silent || !it.callback) continue;
                TweenCallback cb = it.callback;  // the callback may outlive its item's sequence
                cb();
            }
            if (interrupted()) return;
        }
    } else {
        for (size_t i = items_.size(); i-- > 0;) {
            Item& it = items_[i];
            if (it.tween) {
                TweenBase* t = it.tween.get();
                if (t->killed || !t->started) continue;
                const double target = std::clamp(b - it.start, 0.0, t->Span());
                if (t->elapsed == target) continue;
                t->Goto(target, inner);
            } else {
                const bool due = it.start + kLoopEpsilon >= b &&
                                 (inclusive ? it.start <= a + kLoopEpsilon : it.start < a - kLoopEpsilon);
                if (!due || inner == GotoMode::Silent || !it.callback) continue;
                TweenCallback cb = it.callback;
                cb();
            }
            if (interrupted()) return;
        }
    }
}

void SequenceCore::BeginLoop(int /*loop*/) {
    if (loopType == LoopType::Yoyo) return;
    // A restart: every tween back to its start, latest first, so an earlier tween of the same
    // value has the last word.
    for (size_t i = items_.size(); i-- > 0;) {
        TweenBase* t = items_[i].tween.get();
        if (!t || t->killed || !t->started) continue;
        t->Rewind(true);
        if (killed) return;
    }
}

void SequenceCore::OnKilled() {
    for (auto& i : items_)
        if (i.tween) i.tween->Kill(true);
}

}  // namespace runemarch::platform::tween::detail
