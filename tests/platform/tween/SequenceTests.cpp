// Sequences: placement (append, join, insert, intervals, callbacks, prepending), nested tweens
// driven by the sequence, loops (including endless loops of intervals and callbacks), Kill and
// Complete, linked objects.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/tween/Tween.h"
#include "tests/platform/tween/TweenFixture.h"

namespace runemarch::platform::tween {
namespace {

using tweentest::Box;
using Log = std::vector<std::string>;

class SequenceTest : public tweentest::TweenFixture {
protected:
    TweenCallback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SequenceTest, PlacementAndOrderOfTweensAndCallbacks) {
    Box a, b, c, d;
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 1).OnComplete(Note("a")))             // 0 to 1
        .Join(b.To(1, 0.5f).OnComplete(Note("b")))         // 0 to 0.5
        .AppendInterval(0.5f)                              // the timeline is 1.5 long
        .AppendCallback(Note("cb 1.5"))                    // at 1.5
        .Append(c.To(1, 1).OnComplete(Note("c")))          // 1.5 to 2.5
        .Insert(0.25f, d.To(1, 0.25f).OnComplete(Note("d")))  // 0.25 to 0.5
        .InsertCallback(0.75f, Note("cb 0.75"))
        .OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(a.sets + b.sets + c.sets + d.sets, 0);

    Tick(0.25);
    EXPECT_NEAR(a.v, 0.25f, 1e-6);
    EXPECT_NEAR(b.v, 0.5f, 1e-6);
    EXPECT_EQ(d.sets, 1);  // reached its slot: started at its start value
    EXPECT_EQ(d.v, 0.0f);
    EXPECT_EQ(c.sets, 0);
    Tick(0.25, 4);  // 1.25
    c.v = 0.5f;     // moved before its slot: its start is read when the sequence gets there
    Tick(0.25, 3);  // 2.0
    EXPECT_NEAR(c.v, 0.75f, 1e-6);
    EXPECT_TRUE(log.back() == "cb 1.5");
    Tick(0.25, 2);
    EXPECT_EQ(log, (Log{"b", "d", "cb 0.75", "a", "cb 1.5", "c", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinFollowsTheLastInsertAndPrependingShiftsEverything) {
    Box a, b, c;
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 1))                    // 0 to 1
        .Insert(2, b.To(1, 1))              // 2 to 3
        .Join(c.To(1, 0.5f))                // with b: 2 to 2.5
        .PrependInterval(1)                 // everything one later; 4 long
        .PrependCallback(Note("first"));    // at 0, before anything else there
    EXPECT_FLOAT_EQ(s.Duration(), 4.0f);
    Tick(0.25);
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_EQ(a.sets, 0);
    Tick(0.25, 5);  // 1.5
    EXPECT_NEAR(a.v, 0.5f, 1e-6);
    EXPECT_EQ(b.sets, 0);
    Tick(0.25, 7);  // 3.25
    EXPECT_NEAR(b.v, 0.25f, 1e-6);
    EXPECT_NEAR(c.v, 0.5f, 1e-6);
}

TEST_F(SequenceTest, RestartLoopsRewindTheirTweensAndRerunTheirCallbacks) {
    Box x;
    int steps = 0;
    Sequence s = Sequence::Create();
    s.Append(x.To(1, 0.5f).OnComplete(Note("x"))).AppendCallback(Note("end")).SetLoops(3).OnStepComplete([&] {
        ++steps;
    });
    Tick(0.25, 2);
    EXPECT_EQ(x.v, 0.0f);  // the second loop began: back at the start
    EXPECT_EQ(steps, 1);
    Tick(0.25);
    EXPECT_NEAR(x.v, 0.5f, 1e-6);
    Tick(0.25, 3);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_EQ(log, (Log{"x", "end", "x", "end", "x", "end"}));
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(s.IsActive());

    // The endless pulse: down to 0.95 and back to 1, the second tween starting where the first
    // ended, every loop alike.
    Box scale{1};
    Sequence pulse = Sequence::Create();
    pulse.Append(scale.To(0.95f, 0.75f)).Append(scale.To(1, 0.75f)).SetLoops(-1);
    const double t0 = engine.unscaledTime();
    for (double t : {0.375, 1.125, 1.875, 2.625, 4.875}) {
        while (engine.unscaledTime() - t0 + 1e-9 < t) Tick(0.125);
        EXPECT_NEAR(scale.v, 0.975f, 1e-5) << t;
    }
    Tick(0.125);  // 5.0: two thirds down in the fourth loop
    EXPECT_NEAR(scale.v, 1.0f - 0.05f * (0.5f / 0.75f), 1e-5);
    EXPECT_TRUE(pulse.IsActive());
}

TEST_F(SequenceTest, EndlessLoopsOfIntervalsAndCallbacksInRealTime) {
    engine.SetTimeScale(0);  // a lesson pauses the battle; its glow keeps pulsing
    int glows = 0, frames = 0;
    Sequence glow = Sequence::Create();
    glow.AppendInterval(0.5f).AppendCallback([&] { ++glows; }).SetLoops(-1).SetUpdate(true);
    // A sequence of callbacks alone has no length: it loops once per frame.
    Sequence everyFrame = Sequence::Create();
    everyFrame.AppendCallback([&] { ++frames; }).SetLoops(-1).SetUpdate(true);
    Sequence scaled = Sequence::Create();
    int scaledCalls = 0;
    scaled.AppendInterval(0.5f).AppendCallback([&] { ++scaledCalls; }).SetLoops(-1);
    Tick(0.25, 8);
    EXPECT_EQ(glows, 4);
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(glow.CompletedLoops(), 4);
    glow.Kill();
    Tick(0.25, 2);
    EXPECT_EQ(glows, 4);
}

TEST_F(SequenceTest, YoyoLoopsRunTheTimelineBackwards) {
    Box x;
    int passes = 0;
    Sequence s = Sequence::Create();
    s.Append(x.To(1, 1)).InsertCallback(0.5f, [&] { ++passes; }).SetLoops(2, LoopType::Yoyo);
    Tick(0.25, 2);
    EXPECT_EQ(passes, 1);
    Tick(0.25, 2);
    EXPECT_EQ(x.v, 1.0f);
    Tick(0.25, 2);
    EXPECT_NEAR(x.v, 0.5f, 1e-6);
    EXPECT_EQ(passes, 2);
    Tick(0.25, 2);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedDelaysLoopsAndSequencesTakeTheirSlot) {
    Box a, b;
    Sequence inner = Sequence::Create();
    inner.AppendInterval(0.25f).Append(b.To(1, 0.5f));
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 0.5f).SetDelay(0.25f).SetLoops(2, LoopType::Yoyo))  // 0 to 1.25
        .Append(inner);                                                 // 1.25 to 2
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Tick(0.25, 2);
    EXPECT_NEAR(a.v, 0.5f, 1e-6);
    Tick(0.25, 2);
    EXPECT_NEAR(a.v, 0.5f, 1e-6);  // on its way back
    Tick(0.25);
    EXPECT_EQ(a.v, 0.0f);
    Tick(0.25, 2);
    EXPECT_NEAR(b.v, 0.5f, 1e-6);
    Tick(0.25);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillRunsNothingCompleteRunsTheCompletionOnce) {
    auto build = [this](Box& a, Box& b, const std::string& name) {
        Sequence s = Sequence::Create();
        s.Append(a.To(1, 1).OnComplete(Note(name + " a")))
            .AppendCallback(Note(name + " cb"))
            .Append(b.To(1, 1).OnComplete(Note(name + " b")))
            .OnComplete(Note(name + " done"));
        return s;
    };
    Box ka, kb, ca, cb, wa, wb;
    Sequence killed = build(ka, kb, "kill");
    Sequence completed = build(ca, cb, "complete");
    Sequence withCallbacks = build(wa, wb, "with");
    Tick(0.25);

    killed.Kill();
    EXPECT_FALSE(killed.IsActive());
    completed.Complete();
    EXPECT_EQ(ca.v, 1.0f);
    EXPECT_EQ(cb.v, 1.0f);
    EXPECT_EQ(log, (Log{"complete done"}));
    EXPECT_FALSE(completed.IsActive());
    completed.Complete();
    log.clear();
    withCallbacks.Complete(true);
    EXPECT_EQ(log, (Log{"with a", "with cb", "with b", "with done"}));
    log.clear();
    const int setsAfterKill = ka.sets;
    Tick(0.25, 12);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ka.sets, setsAfterKill);
    EXPECT_EQ(kb.sets, 0);
}

TEST_F(SequenceTest, LinkedObjectsSilenceTheSequenceOrJustTheirTween) {
    engine::GameObject* card = engine.CreateObject("Card");
    engine::GameObject* icon = engine.CreateObject("Icon");
    Box a, b, c;
    int calls = 0;
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 1)).AppendCallback([&] { ++calls; }).SetLink(card).OnComplete([&] { ++calls; });
    // The icon's tween dies with the icon; its sequence carries on.
    Sequence t = Sequence::Create();
    t.Append(b.To(1, 1).SetLink(icon)).Join(c.To(1, 1)).OnComplete(Note("t done"));
    Tick(0.25);
    engine.Destroy(card);
    engine.Destroy(icon);
    EXPECT_FALSE(s.IsActive());
    const int bSets = b.sets;
    Tick(0.25, 6);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(a.v, 0.25f, 1e-6);
    EXPECT_EQ(b.sets, bSets);
    EXPECT_EQ(c.v, 1.0f);
    EXPECT_EQ(log, (Log{"t done"}));
}

TEST_F(SequenceTest, NestingRulesAreGuarded) {
    system::LogCapture capture;
    Box a, b, c;
    Tween running = a.To(1, 1);
    Tick(0.25);
    Sequence s = Sequence::Create();
    s.Append(running);  // already ran: refused, keeps running on its own
    EXPECT_TRUE(capture.Contains("has not run yet"));
    Tween nested = b.To(1, 1);
    s.Append(nested);
    nested.Kill();  // the sequence drives it
    EXPECT_TRUE(capture.Contains("nested"));
    EXPECT_TRUE(nested.IsActive());
    Sequence other = Sequence::Create();
    other.Append(nested);  // already in a sequence
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    Tween endless = c.To(1, 0.5f).SetLoops(-1);
    s.Append(endless);  // runs once inside a sequence
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Tick(0.25);
    capture.Clear();
    s.AppendInterval(1);  // a running sequence takes no more items
    EXPECT_TRUE(capture.Contains("AppendInterval"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Tick(0.25, 8);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(c.v, 1.0f);
}

// A sequence step and a WaitForSeconds of the same length land in the same frame, when the frames
// end exactly on that time as well as when they do not.
struct Waiter : engine::Component {
    RM_COMPONENT(Waiter, "Waiter")
};

TEST_F(SequenceTest, CallbacksAfterTweensAndIntervalsFireInTheFrameTheirTimeIsReached) {
    struct Case {
        const char* what;
        double dt;
        std::function<void(Sequence&, Box&)> build;  // the callback goes at 0.2 s
    };
    const std::vector<Case> cases = {
        {"tween then callback, 0.05 s frames", 0.05, [](Sequence& s, Box& b) { s.Append(b.To(1, 0.2f)); }},
        {"tween then callback, 1/60 s frames", 1.0 / 60, [](Sequence& s, Box& b) { s.Append(b.To(1, 0.2f)); }},
        {"interval then callback, 0.05 s frames", 0.05, [](Sequence& s, Box&) { s.AppendInterval(0.2f); }},
        {"interval then callback, 1/60 s frames", 1.0 / 60, [](Sequence& s, Box&) { s.AppendInterval(0.2f); }},
        {"two tweens then callback, 0.05 s frames", 0.05,
         [](Sequence& s, Box& b) { s.Append(b.To(1, 0.1f)).Append(b.To(0, 0.1f)); }},
        {"interval and tween then callback, 1/60 s frames", 1.0 / 60,
         [](Sequence& s, Box& b) { s.AppendInterval(0.15f).Append(b.To(1, 0.05f)); }},
    };
    auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Box box, after;
        uint64_t callbackFrame = 0, waitFrame = 0;
        int calls = 0;
        Sequence s = Sequence::Create();
        c.build(s, box);
        s.AppendCallback([&] {
            callbackFrame = engine.frameCount();
            ++calls;
        });
        s.Append(after.To(1, 0.5f));  // the callback is not the sequence's end
        auto wait = [](engine::Engine* e, uint64_t* frame) -> engine::Routine {
            co_await engine::WaitForSeconds(0.2f);
            *frame = e->frameCount();
        };
        waiter->StartCoroutine(wait(&engine, &waitFrame));
        Tick(c.dt, 20);
        EXPECT_NE(waitFrame, 0u);
        EXPECT_EQ(callbackFrame, waitFrame);
        EXPECT_EQ(calls, 1);  // the tolerance moves the window, it does not widen it
        s.Kill();
    }
}

}  // namespace
}  // namespace runemarch::platform::tween
