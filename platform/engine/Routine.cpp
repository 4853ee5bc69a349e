/*
 * Steps coroutines through the engine's phases. A co_await records in the routine's RoutineState
 * what it waits for; ResumeWaiting and ResumeEndOfFrame later find the waits that are due and
 * continue them through Resume. A routine that ends or is stopped loses its coroutine frame at
 * once, but its record stays in routines_ marked finished, so loops further up the call stack can
 * go on indexing the list. Routine code may start, stop or pause routines while it runs, so ids
 * are looked up again after such code has run.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"

namespace runemarch::platform::engine {

// After this returns the coroutine goes to its final suspend point, so the engine treats it as
// finished and lets its waiters go on.
void Routine::promise_type::unhandled_exception() {
    system::LogError("A sequence stopped on an unhandled error");
}

// Frees the frame still owned here before taking the other's, and empties the source so that only
// one of the two destroys it.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();  // never started
}

namespace {
RoutineState* StateFor(Routine::Handle h) { return h ? h.promise().state : nullptr; }

void BeginWait(Routine::Handle h, WaitKind kind) {
    RoutineState* s = StateFor(h);
    Engine* e = Engine::CurrentOrNull();
    if (!s || !e) {
        system::LogError("A wait was used outside a sequence started by a component");
        return;
    }
    // Callers store target, condition or waitFor after this call, because WaitBegan clears the
    // last two.
    e->WaitBegan(s, kind);
}
}  // namespace

// Returning false lets the parent go on without suspending. The awaiter holds the released child
// handle, so it must be destroyed here when no engine can take it over.
bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    RoutineState* ps = StateFor(parent);
    Engine* e = Engine::CurrentOrNull();
    if (!ps || !e) {
        child.destroy();
        return false;
    }
    return e->StartNested(ps, child, childId);
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->RoutineRunning(id_);
}

bool RoutineHandle::IsPaused() const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->RoutinePaused(id_);
}

void RoutineHandle::Pause() const {
    if (Engine* e = Engine::CurrentOrNull()) e->PauseRoutine(*this);
}

void RoutineHandle::Resume() const {
    if (Engine* e = Engine::CurrentOrNull()) e->ResumeRoutine(*this);
}

// A routine that already ended, or a missing engine, means there is nothing to wait for and the
// caller does not suspend.
bool RoutineHandle::Awaiter::await_ready() const noexcept {
    Engine* e = Engine::CurrentOrNull();
    return !e || !e->RoutineRunning(id);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
    BeginWait(h, WaitKind::Routine);
    if (RoutineState* s = StateFor(h)) s->waitFor = id;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::Seconds);
    // A wait of 0.5 begun at 10.0 gets target 10.5. Zero or less gives the current time, yet
    // ResumeWaiting still holds the routine until a later frame.
    if (RoutineState* s = StateFor(h)) s->target = Engine::Current().frameTime() + std::max(0.0f, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    BeginWait(h, WaitKind::RealSeconds);
    if (RoutineState* s = StateFor(h)) s->target = Engine::Current().unscaledTime() + std::max(0.0f, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, WaitKind::NextFrame); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { BeginWait(h, WaitKind::FixedStep); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { BeginWait(h, WaitKind::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle h) {
    BeginWait(h, WaitKind::Condition);
    if (RoutineState* s = StateFor(h)) s->condition = std::move(condition);
}

void WaitWhile::await_suspend(Routine::Handle h) {
    BeginWait(h, WaitKind::Condition);
    if (RoutineState* s = StateFor(h)) {
        auto c = std::move(condition);
        // Stored inverted, so the engine polls a single kind of condition: true means go on.
        s->condition = [c] { return !c(); };
    }
}

// ---------------------------------------------------------------- engine side

void Engine::WaitBegan(RoutineState* s, WaitKind kind) {
    s->kind = kind;
    // Fixed-step waits are stamped with the fixed-step count and the others with the frame count.
    // ResumeWaiting compares against the same counter, so a wait begun in step 7 is due from step
    // 8.
    s->waitFrame = kind == WaitKind::FixedStep ? fixedCount_ : frameCount_;
    s->waitSeq = ++waitSeq_;
    s->condition = nullptr;
    s->waitFor = 0;
}

// Takes over the routine and runs it up to its first wait before returning. The handle may
// therefore already read as not running. On a refusal the parameter's destructor frees the
// unstarted coroutine.
RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || !owner->owner_ || !owner->owner_->activeInHierarchy_ || owner->destroyed_) {
        system::LogWarning("A sequence could not start because its object is inactive - " +
                           (owner && owner->owner_ ? owner->owner_->name : std::string("?")));
        return {};
    }
    if (owner->destroyPending_) {
        system::LogWarning("A sequence could not start because its object is being destroyed - " + owner->owner_->name);
        return {};  // the routine is freed unstarted
    }
    auto st = std::make_unique<RoutineState>();
    RoutineState* s = st.get();
    s->id = ++nextRoutineId_;
    // Ownership moves to the record; without the release, the parameter's destructor would destroy
    // the live frame on return.
    s->handle = routine.Release();
    s->handle.promise().state = s;
    s->owner = owner->InstanceId();
    // The record must be in all three places before Resume, because the body can look itself up,
    // stop itself or end during that first run.
    routines_.push_back(std::move(st));
    routineById_[s->id] = s;
    owner->routines_.push_back(s->id);
    uint64_t id = s->id;
    Resume(s);
    return RoutineHandle(id);
}

// Runs the child up to its first wait while the parent is still marked running. True leaves the
// parent suspended, false lets it continue at once.
bool Engine::StartNested(RoutineState* parent, Routine::Handle child, uint64_t& childId) {
    if (parent->stopRequested) {
        // Its object was destroyed (or it was stopped) while it ran: the child never starts, and
        // the parent is freed as it suspends here.
        child.destroy();
        return true;
    }
    auto st = std::make_unique<RoutineState>();
    RoutineState* s = st.get();
    s->id = ++nextRoutineId_;
    s->handle = child;
    child.promise().state = s;
    s->owner = parent->owner;
    routines_.push_back(std::move(st));
    routineById_[s->id] = s;
    if (auto* owner = static_cast<Component*>(ObjectTable::Lookup(parent->owner))) owner->routines_.push_back(s->id);
    childId = s->id;
    Resume(s);
    // FinishRoutine passed over the parent because it was still running, so only this return value
    // lets it go on.
    if (s->finished) return false;  // ran to its end at once: the parent goes straight on
    parent->kind = WaitKind::Routine;
    parent->waitFor = s->id;
    parent->waitSeq = ++waitSeq_;
    // Stopping or pausing the parent reaches the child through this link. If the parent was asked
    // to stop during the child's first run, Resume destroys it after this suspend and the child
    // with it.
    parent->nestedChild = s->id;
    if (parent->paused) SetPaused(s, true);  // it paused itself before this wait
    return true;
}

RoutineState* Engine::StateOf(uint64_t id) const {
    auto it = routineById_.find(id);
    return it == routineById_.end() ? nullptr : it->second;
}

bool Engine::RoutineRunning(uint64_t id) const {
    RoutineState* s = StateOf(id);
    return s && !s->finished;
}

bool Engine::RoutinePaused(uint64_t id) const {
    RoutineState* s = StateOf(id);
    return s && !s->finished && s->paused;
}

void Engine::PauseRoutine(RoutineHandle handle) {
    if (RoutineState* s = StateOf(handle.id())) SetPaused(s, true);
}

void Engine::ResumeRoutine(RoutineHandle handle) {
    if (RoutineState* s = StateOf(handle.id())) SetPaused(s, false);
}

// Leaving early when the state is unchanged keeps one pause from being added twice. A target of
// 10.5 paused at 10.2 and resumed at 14.0 moves by 3.8 to 14.3, so 0.3 seconds remain.
void Engine::SetPaused(RoutineState* s, bool paused) {
    if (s->finished || s->paused == paused) return;
    s->paused = paused;
    if (paused) {
        s->pausedAt = time_;
        s->pausedAtUnscaled = unscaledTime_;
    } else {
        // The paused time does not count: a seconds wait keeps the time it had left.
        if (s->kind == WaitKind::Seconds) s->target += time_ - s->pausedAt;
        if (s->kind == WaitKind::RealSeconds) s->target += unscaledTime_ - s->pausedAtUnscaled;
    }
    // The nested routine it awaits is part of it.
    if (s->nestedChild)
        if (RoutineState* c = StateOf(s->nestedChild)) SetPaused(c, paused);
}

size_t Engine::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

// Runs the routine to its next wait or its end. The running check matters because resuming a
// coroutine that is not suspended is undefined behaviour.
void Engine::Resume(RoutineState* s) {
    if (s->finished || s->running) return;
    if (s->stopRequested) {
        DestroyRoutine(s);
        return;
    }
    // The old wait is cleared before the body runs, since the next co_await writes its own into
    // the same fields.
    s->kind = WaitKind::None;
    s->nestedChild = 0;
    s->condition = nullptr;
    // Calls nest when a routine starts or awaits another, so the outer one is put back as current
    // afterwards.
    RoutineState* prev = current_;
    current_ = s;
    s->running = true;
    s->handle.resume();
    s->running = false;
    current_ = prev;
    // Reaching the end wins over a stop request made during the same run, so waiters are woken
    // here rather than in a later phase.
    if (s->handle.done()) FinishRoutine(s);
    else if (s->stopRequested) DestroyRoutine(s);
}

void Engine::FinishRoutine(RoutineState* s) {
    if (s->finished) return;
    // Set before the frame is destroyed: destructors of the coroutine's locals may call back in,
    // and a second finish or destroy must then do nothing.
    s->finished = true;
    if (s->handle) s->handle.destroy();
    s->handle = {};
    if (auto* owner = static_cast<Component*>(ObjectTable::Lookup(s->owner))) std::erase(owner->routines_, s->id);
    // Whoever waits on this routine goes on now.
    const uint64_t id = s->id;
    // Loops by index because a resumed waiter can start routines and grow the vector. Paused
    // waiters are left for ResumeWaiting, which sees that the awaited routine is gone.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* w = routines_[i].get();
        if (!w->finished && !w->running && !w->paused && w->kind == WaitKind::Routine && w->waitFor == id) Resume(w);
    }
}

// Unlike FinishRoutine this wakes no one directly: a routine waiting on the stopped one goes on
// when ResumeWaiting next checks it.
void Engine::DestroyRoutine(RoutineState* s) {
    if (s->finished) return;
    if (s->running) {
        s->stopRequested = true;  // stopped from inside itself: freed once it suspends
        return;
    }
    // The stop runs down the chain of nested routines, parent first. It does not run upwards:
    // stopping a child leaves its parent to continue.
    uint64_t child = s->nestedChild;
    s->finished = true;
    if (s->handle) s->handle.destroy();
    s->handle = {};
    if (auto* owner = static_cast<Component*>(ObjectTable::Lookup(s->owner))) std::erase(owner->routines_, s->id);
    if (child)
        if (RoutineState* c = StateOf(child)) DestroyRoutine(c);
}

void Engine::StopRoutine(RoutineHandle handle) {
    if (RoutineState* s = StateOf(handle.id())) DestroyRoutine(s);
}

void Engine::StopRoutinesOf(Component* owner) {
    if (!owner || owner->routines_.empty()) return;
    // Works on a copy because DestroyRoutine erases from the owner's list. Each id is looked up
    // again, since stopping one routine may end others.
    std::vector<uint64_t> ids = owner->routines_;
    for (uint64_t id : ids)
        if (RoutineState* s = StateOf(id)) DestroyRoutine(s);
}

void Engine::ResumeWaiting(WaitKind phase) {
    // The count is taken up front so routines started during this pass are not visited in it.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (s->finished || s->running || s->stopRequested || s->paused) continue;
        bool go = false;
        if (phase == WaitKind::FixedStep) {
            go = s->kind == WaitKind::FixedStep && s->waitFrame < fixedCount_;
        } else {
            switch (s->kind) {
                case WaitKind::NextFrame: go = s->waitFrame < frameCount_; break;
                // The frame check keeps even a zero wait from resuming in the frame it began. The
                // epsilon lets a time that falls just short of the target through rounding still
                // count.
                case WaitKind::Seconds: go = s->waitFrame < frameCount_ && time_ + kTimeEpsilon >= s->target; break;
                case WaitKind::RealSeconds: go = s->waitFrame < frameCount_ && unscaledTime_ + kTimeEpsilon >= s->target; break;
                // An empty condition counts as met, so such a wait ends in the next frame.
                case WaitKind::Condition: go = s->waitFrame < frameCount_ && (!s->condition || s->condition()); break;
                // Catches waits whose routine was stopped, or ended while the waiter was paused; a
                // normal end already resumes the waiter from FinishRoutine.
                case WaitKind::Routine: go = !RoutineRunning(s->waitFor); break;
                default: break;
            }
        }
        if (go) Resume(s);
    }
}

void Engine::ResumeEndOfFrame() {
    const uint64_t boundary = waitSeq_;
    // Collected before anything is resumed, so a routine that waits for the end of the frame again
    // goes on at the next call, not in this one.
    std::vector<RoutineState*> due;
    for (auto& r : routines_)
        if (!r->finished && !r->running && !r->paused && r->kind == WaitKind::EndOfFrame && r->waitSeq <= boundary)
            due.push_back(r.get());
    // The list is in start order; sorting makes a routine that started first but began waiting
    // second run second.
    std::sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->waitSeq < b->waitSeq; });
    std::vector<uint64_t> ids;
    for (auto* s : due) ids.push_back(s->id);
    // An earlier routine in this list may have stopped or paused a later one, so the state is
    // checked again right before resuming.
    for (uint64_t id : ids)
        if (RoutineState* s = StateOf(id))
            if (!s->finished && !s->paused && s->kind == WaitKind::EndOfFrame) Resume(s);
}

}  // namespace runemarch::platform::engine
