#pragma once
// Resumable sequences: C++20 coroutines stepped by the engine.
//
//   Routine Blink(...) { co_await WaitForSeconds(0.5f); ... }
//   StartCoroutine(Blink(...));
//
// A routine runs synchronously up to its first wait when started. It stops when stopped by
// handle, when its object is deactivated, or at the Destroy call for its component or object
// (not at the end of that frame: a wait coming due later in the frame does not resume it; a
// routine that destroys its own object runs on to its next wait and stops there). Starting one
// on a component already given to Destroy does nothing but log a warning. Awaiting another
// Routine runs it nested under the same owner and resumes when it ends; awaiting a
// RoutineHandle waits for that running routine to end. A negative wait counts as none.
//
// Write routines as member functions or free functions taking their inputs by value: a lambda's
// captures live in the lambda object, so `StartCoroutine([&]() -> Routine {...}())` would read a
// destroyed closure after the first wait. A named lambda that outlives the routine is fine.
#include <coroutine>
#include <cstdint>
#include <functional>

#include "platform/engine/Object.h"

namespace runemarch::platform::engine {

struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    struct NestedAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    Handle handle_{};
};

// A running routine, as returned by StartCoroutine. Reads as not running once it ended or stopped.
//
// Pause and Resume hold a routine where it is and let it go on from there (the deck editor's card
// shake loop stops and picks up again). While paused, no phase resumes it: not the frame, fixed
// step or end-of-frame phases, not a condition poll, not the end of a routine it awaits, and a
// nested routine it awaits is paused with it. Paused time does not count towards a pending
// seconds wait (scaled or real): on Resume the wait goes on with the time it had left. Other
// waits are checked again from the next phase that handles them (a next-frame wait already due
// goes on in the next frame phase, a condition is polled there, an awaited routine that ended
// meanwhile lets it go on there). A paused routine still reads as running, and still stops when
// stopped, when its object is deactivated or destroyed. Pausing from inside the routine takes
// effect at its next wait. Pausing twice or resuming a routine that is not paused does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool IsRunning() const;
    bool IsPaused() const;
    void Pause() const;
    void Resume() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

    struct Awaiter {
        uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id_}; }

private:
    uint64_t id_ = 0;
};

// Waits.
struct WaitForSeconds {  // scaled game seconds
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {  // real seconds, regardless of the time scale
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Polled once per frame from the next frame on; resumes on the first poll that holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Condition, Routine };

// The engine's record of one running routine.
struct RoutineState {
    uint64_t id = 0;
    Routine::Handle handle{};
    ObjectTable::Id owner{};
    WaitKind kind = WaitKind::None;
    double target = 0;         // Seconds / RealSeconds: time to reach
    uint64_t waitFrame = 0;    // frame the wait began in
    uint64_t waitSeq = 0;      // order waits began (end of frame runs in this order)
    std::function<bool()> condition;
    uint64_t waitFor = 0;      // Routine: the id waited on
    uint64_t nestedChild = 0;  // the nested routine this one awaits, stopped with it
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool paused = false;
    double pausedAt = 0;          // scaled time of the pause
    double pausedAtUnscaled = 0;  // unscaled time of the pause
};

}  // namespace runemarch::platform::engine
