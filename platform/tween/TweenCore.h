#pragma once
// Inside the tween library: the timeline every tween and sequence shares, and the typed tweener.
// Game code holds the handles of Tween.h, never these.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SlotTable.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenValue.h"

namespace runemarch::platform::tween {

class TweenManager;

enum class LoopType {
    Restart,      // every loop runs from the start to the end
    Yoyo,         // odd loops run backwards
    Incremental,  // every loop starts where the last one ended (sequences restart instead)
};

using TweenCallback = std::function<void()>;

// A generation-checked tween identity; reads dead once the tween is killed or completed.
using TweenId = engine::SlotId;

namespace detail {

class TweenBase;
class SequenceCore;

// Process-wide slots, so a handle stays safe to ask after its tween, or its whole manager, is gone.
class TweenTable {
public:
    static TweenId Register(TweenBase* tween);
    static void Invalidate(TweenId id);
    static TweenBase* Lookup(TweenId id);
};

// How a move along a timeline runs callbacks.
enum class GotoMode {
    Step,               // a frame's update: every callback
    Complete,           // a jump to the end: update and completion only, nothing inside a sequence
    CompleteWithInner,  // the same, but a sequence's inner callbacks and tweens' callbacks run
    Silent,             // rewinds: values only
};

class TweenBase {
public:
    TweenBase(TweenManager* manager, bool isSequence);
    virtual ~TweenBase();
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    TweenId id;
    TweenManager* manager;
    SequenceCore* parent = nullptr;  // set while nested; the sequence then drives this tween
    const bool isSequence;
    uint64_t order = 0;              // creation order within the manager
    size_t listIndex = SIZE_MAX;     // slot in the manager's list while top-level

    // Settings.
    // One loop, in double like every position on a timeline: a sequence sums the lengths of its
    // steps, and float sums would drift past the tolerance its steps are compared with.
    double duration = 0;
    float delay = 0;
    int loops = 1;       // -1: for ever
    LoopType loopType = LoopType::Restart;
    EaseSpec ease;
    bool realtime = false;
    bool autoKill = true;
    bool playing = true;
    bool hasLink = false;
    engine::Ref<engine::GameObject> link;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    double elapsed = 0;  // along the whole timeline, delay included
    int curLoop = 0;     // loop under way (the last one once complete)
    double loopPos = 0;  // position within it
    bool started = false;
    bool complete = false;
    bool killed = false;
    uint32_t gotoSerial = 0;

    // Dead from the moment the object is destroyed (Destroy defers the deletion to the end of the
    // frame, but the engine already skips it, and so do its tweens).
    bool LinkDead() const {
        if (!hasLink) return false;
        const engine::GameObject* o = link.get();
        return !o || o->destroyPending();
    }
    bool Alive() const { return !killed && !LinkDead(); }
    bool Infinite() const { return loops < 0; }
    // Delay plus every loop (infinite for endless loops).
    double Span() const;
    int CompletedLoops() const { return complete ? loops : curLoop; }

    // A frame's step of a top-level tween.
    void Advance(double dt);
    // Moves to `to` on the timeline; a move that a callback interrupts (a kill, a completion or
    // another move started inside it) stops where it is.
    void Goto(double to, GotoMode mode);
    // Jumps to the end and runs the completion (an endless tween ends with the loop under way).
    void CompleteNow(bool withInner);
    // Marks it dead; OnKill runs unless silent. Memory is freed by the manager later.
    void Kill(bool silent);
    // Back to the start of the timeline, values included, without callbacks.
    void Rewind(bool includeDelay);

protected:
    // Captures the start state when the tween first starts (after its delay).
    virtual void Startup() = 0;
    // Shows loop `loop` at position `to`, coming from `from` in the same loop; `inclusive` also
    // counts what sits exactly at `from` (a loop's first move).
    virtual void ApplyLoop(int loop, double from, double to, bool inclusive, GotoMode mode) = 0;
    // A new loop begins (sequences put their tweens back for a restart).
    virtual void BeginLoop(int /*loop*/) {}
    virtual void OnKilled() {}
};

// What every value tween offers whatever its type.
class ValueTween : public TweenBase {
public:
    explicit ValueTween(TweenManager* m) : TweenBase(m, false) {}
    bool relative = false;
    // Runs from the value given (or current + it) to the current value; shown at once.
    virtual void FromGiven(bool fromRelative) = 0;
};

// A tween of a value through a getter and a setter.
template <class T>
class Tweener : public ValueTween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(TweenManager* m, Getter getter, Setter setter, T end)
        : ValueTween(m), getter_(std::move(getter)), setter_(std::move(setter)), endGiven_(end),
          start_(end), end_(end) {}

    // Adjusts the start and end once captured (shortest-path rotation).
    std::function<void(T& start, T& end)> adjustStartup;

    void FromGiven(bool fromRelative) override {
        if (started || !Alive()) return;
        const T current = getter_();
        fromMode_ = FromMode::Given;
        end_ = current;
        start_ = fromRelative ? TweenValue<T>::Add(current, endGiven_) : endGiven_;
        setter_(start_);
    }
    // Runs from `value` (or current + value) to the end given; shown at once.
    void FromValue(const T& value, bool fromRelative) {
        if (started || !Alive()) return;
        const T current = getter_();
        fromMode_ = FromMode::Value;
        fromBase_ = current;
        start_ = fromRelative ? TweenValue<T>::Add(current, value) : value;
        setter_(start_);
    }

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void Startup() override {
        switch (fromMode_) {
            case FromMode::None: {
                start_ = getter_();
                end_ = relative ? TweenValue<T>::Add(start_, endGiven_) : endGiven_;
                break;
            }
            case FromMode::Given: break;  // both ends captured by From
            case FromMode::Value:
                end_ = relative ? TweenValue<T>::Add(fromBase_, endGiven_) : endGiven_;
                break;
        }
        if (adjustStartup) adjustStartup(start_, end_);
    }

    void ApplyLoop(int loop, double /*from*/, double to, bool /*inclusive*/, GotoMode /*mode*/) override {
        double f = duration > 0 ? to / duration : 1.0;
        if (f > 1.0) f = 1.0;
        if (!(f > 0.0)) f = 0.0;
        if (loopType == LoopType::Yoyo && (loop & 1)) f = 1.0 - f;
        const float eased = ease.Evaluate(static_cast<float>(f), static_cast<float>(duration));
        const float k = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        setter_(ValueAt(eased + k));
    }

    // The value at an eased progress (loops included for incremental tweens).
    virtual T ValueAt(float t) const { return TweenValue<T>::Lerp(start_, end_, t); }

    Getter getter_;
    Setter setter_;
    T endGiven_;
    T start_;
    T end_;

private:
    enum class FromMode { None, Given, Value };
    FromMode fromMode_ = FromMode::None;
    T fromBase_{};
};

// Punches and shakes: the start value plus an offset along waypoints that ends back at zero.
// The waypoints are made when the tween starts (a shake draws its random directions then).
class OffsetPathTweener : public Tweener<engine::Vec3> {
public:
    using Vec3 = engine::Vec3;
    using Tweener<Vec3>::Tweener;
    std::function<std::vector<Vec3>()> makePath;

protected:
    void Startup() override;
    Vec3 ValueAt(float t) const override;

private:
    std::vector<Vec3> path_;  // offsets after the start, the last one zero
};

// A timeline of tweens and callbacks.
class SequenceCore : public TweenBase {
public:
    explicit SequenceCore(TweenManager* m);
    ~SequenceCore() override;

    struct Item {
        double start = 0;
        std::unique_ptr<TweenBase> tween;  // or a callback
        TweenCallback callback;
        double Span() const;
    };

    // Adds a tween that has not run yet (taken from the manager); false when it cannot be nested.
    bool CanNest(const TweenBase* t) const;
    void InsertTween(double at, std::unique_ptr<TweenBase> t);
    void InsertCallback(double at, TweenCallback cb, bool first = false);
    void Shift(double by);  // prepending
    double lastInsertTime = 0;
    bool Locked() const { return started || parent != nullptr || killed; }
    const std::vector<Item>& items() const { return items_; }

protected:
    void Startup() override {}
    void ApplyLoop(int loop, double from, double to, bool inclusive, GotoMode mode) override;
    void BeginLoop(int loop) override;
    void OnKilled() override;

private:
    void Insert(Item item, bool first = false);
    double EaseTime(double t) const;
    std::vector<Item> items_;  // by start time, then insertion order
};

}  // namespace detail
}  // namespace runemarch::platform::tween
