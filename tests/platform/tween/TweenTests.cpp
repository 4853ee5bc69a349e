// Value tweens driven through a real engine: timing, loops, delay, relative and from, Kill and
// Complete, linked objects, the time scale, callbacks that create or kill tweens.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/tween/Tween.h"
#include "tests/platform/tween/TweenFixture.h"

namespace runemarch::platform::tween {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using tweentest::Box;

class TweenTest : public tweentest::TweenFixture {};

TEST_F(TweenTest, RunsToTheEndCompletesOnceAndThenReadsInactive) {
    Box b;
    int completes = 0;
    Tween t = b.To(1, 1).OnComplete([&] { ++completes; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(b.sets, 0);  // nothing happens inside the creating call
    Tick(0.25);
    EXPECT_NEAR(b.v, 0.25f, 1e-6);
    EXPECT_TRUE(t.IsPlaying());
    Tick(0.25, 3);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    const int sets = b.sets;
    Tick(0.25, 2);
    EXPECT_EQ(b.sets, sets);
    t.Complete();
    t.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Frame times that do not add up exactly in binary still finish on the tenth step.
    Box c;
    Tween ten = c.To(1, 1);
    Tick(0.1, 9);
    EXPECT_TRUE(ten.IsActive());
    Tick(0.1);
    EXPECT_FALSE(ten.IsActive());
    EXPECT_EQ(c.v, 1.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdateNotOnCreation) {
    Box b;
    int completes = 0;
    Tween t = b.To(5, 0).OnComplete([&] { ++completes; });
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(b.v, 0.0f);
    EXPECT_TRUE(t.IsActive());
    Tick(1.0 / 60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(b.v, 5.0f);
    EXPECT_FALSE(t.IsActive());

    // Even at time scale 0, and when made from inside another completion: it waits for the
    // next frame's update.
    engine.SetTimeScale(0);
    Box c;
    int chained = 0;
    b.To(6, 0).OnComplete([&] { c.To(1, 0).OnComplete([&] { ++chained; }); });
    Tick(1.0 / 60);
    EXPECT_EQ(chained, 0);
    Tick(1.0 / 60);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, CompletionsDueInOneFrameRunInCreationOrder) {
    Box a, b, c, d;
    a.To(1, 0.3f).OnComplete([&] { log.push_back("a"); });
    b.To(1, 0.1f).OnComplete([&] { log.push_back("b"); });
    c.To(1, 0).OnComplete([&] { log.push_back("c"); });
    d.To(1, 0.2f).SetUpdate(true).OnComplete([&] { log.push_back("d"); });
    Tick(0.3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Box b;
    int starts = 0;
    b.To(10, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
    Tick(0.25);
    EXPECT_EQ(b.sets, 0);
    EXPECT_EQ(starts, 0);
    b.v = 4;  // moved by something else during the delay
    Tick(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(b.v, 4.0f);
    Tick(0.25, 2);
    EXPECT_NEAR(b.v, 7.0f, 1e-5);
    EXPECT_EQ(starts, 1);

    // A negative delay counts as none; time past the delay counts towards the tween.
    Box n, over;
    Tween neg = n.To(1, 1).SetDelay(-3);
    EXPECT_EQ(neg.Delay(), 0.0f);
    over.To(1, 1).SetDelay(0.125f);
    Tick(0.25);
    EXPECT_NEAR(n.v, 0.25f, 1e-6);
    EXPECT_NEAR(over.v, 0.125f, 1e-6);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        float at05, at10, at15, at20;
    };
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 0.0f, 0.5f, 1.0f},
        {LoopType::Yoyo, 0.5f, 1.0f, 0.5f, 0.0f},
        {LoopType::Incremental, 0.5f, 1.0f, 1.5f, 2.0f},
    };
    for (const Case& c : cases) {
        tweens.Reset();
        Box b;
        int steps = 0, completes = 0;
        Tween t = b.To(1, 1).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        Tick(0.25, 2);
        EXPECT_NEAR(b.v, c.at05, 1e-5) << static_cast<int>(c.type);
        Tick(0.25, 2);
        EXPECT_NEAR(b.v, c.at10, 1e-5) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(t.CompletedLoops(), 1);
        Tick(0.25, 2);
        EXPECT_NEAR(b.v, c.at15, 1e-5) << static_cast<int>(c.type);
        EXPECT_EQ(completes, 0);
        Tick(0.25, 2);
        EXPECT_NEAR(b.v, c.at20, 1e-5) << static_cast<int>(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, InfiniteLoopsNeverCompleteAndCountEveryStep) {
    Box b;
    int steps = 0, completes = 0;
    Tween t = b.To(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    EXPECT_TRUE(std::isinf(t.Duration()));
    Tick(0.25, 20);  // 5 s
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsActive());
    // A frame longer than a loop crosses every loop end in it.
    Box fast;
    int fastSteps = 0;
    fast.To(1, 0.05f).SetLoops(-1).OnStepComplete([&] { ++fastSteps; });
    Tick(0.25);
    EXPECT_EQ(fastSteps, 5);
    t.Kill();
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeEndAndFromStarts) {
    Box rel{2};
    rel.To(3, 1).SetRelative();
    Box from{2};
    from.To(10, 1).From();
    EXPECT_EQ(from.v, 10.0f);  // shown at once, before the first update
    Box fromRel{2};
    fromRel.To(3, 1).From(true);
    EXPECT_EQ(fromRel.v, 5.0f);
    Box fromValue{2};
    fromValue.To(10, 1).From<float>(0);
    EXPECT_EQ(fromValue.v, 0.0f);
    Tick(0.25, 2);
    EXPECT_NEAR(rel.v, 3.5f, 1e-5);
    EXPECT_NEAR(from.v, 6.0f, 1e-5);
    EXPECT_NEAR(fromRel.v, 3.5f, 1e-5);
    EXPECT_NEAR(fromValue.v, 5.0f, 1e-5);
    Tick(0.25, 2);
    EXPECT_EQ(rel.v, 5.0f);
    EXPECT_EQ(from.v, 2.0f);
    EXPECT_EQ(fromRel.v, 2.0f);
    EXPECT_EQ(fromValue.v, 10.0f);

    // From with the wrong value type is refused with a warning, the tween runs as set.
    system::LogCapture capture;
    Box wrong{1};
    wrong.To(3, 1).From<int>(0);
    EXPECT_TRUE(capture.Contains("From"));
    EXPECT_EQ(wrong.v, 1.0f);
}

TEST_F(TweenTest, KillNeverCompletesCompleteJumpsToTheEndOnce) {
    Box killed, killedDone, completed, delayed, endless;
    int completes = 0, kills = 0;
    auto count = [&] { ++completes; };
    Tween k = killed.To(1, 2).OnComplete(count).OnKill([&] { ++kills; });
    Tween kd = killedDone.To(1, 2).OnComplete(count);
    Tween c = completed.To(1, 2).OnComplete(count);
    Tween d = delayed.To(4, 1).SetDelay(2).OnComplete(count);
    Tween e = endless.To(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete(count);
    Tick(0.25, 5);  // 1.25 s: the endless one runs back in its second loop

    k.Kill();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(k.IsActive());
    const int setsAfterKill = killed.sets;

    kd.Kill(true);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(killedDone.v, 1.0f);

    c.Complete();
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(completed.v, 1.0f);
    EXPECT_FALSE(c.IsActive());
    c.Complete();
    EXPECT_EQ(completes, 2);

    delayed.v = 1;
    d.Complete();  // still in its delay: the start is read now
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(delayed.v, 4.0f);

    e.Complete();  // ends with the loop under way: the yoyo's way back
    EXPECT_EQ(completes, 4);
    EXPECT_EQ(endless.v, 0.0f);

    Tick(0.25, 8);
    EXPECT_EQ(completes, 4);
    EXPECT_EQ(killed.sets, setsAfterKill);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillFromItsOwnCallbackStopsAtOnce) {
    Box b;
    int completes = 0;
    Tween t;
    t = b.To(1, 0.25f).OnUpdate([&] { t.Kill(); }).OnComplete([&] { ++completes; });
    Tick(0.25);  // due to complete in this very update
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(b.sets, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ALinkedObjectDestroyedMidTweenSilencesIt) {
    engine::GameObject* card = engine.CreateObject("Card");
    const engine::Ref<engine::GameObject> cardRef(card);
    Box b;
    int completes = 0, kills = 0, updates = 0;
    Tween t = b.To(1, 1).SetLink(card).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; }).OnUpdate([&] {
        ++updates;
    });
    Tick(0.25);
    EXPECT_EQ(b.sets, 1);
    engine.Destroy(card);
    EXPECT_FALSE(t.IsActive());  // from the moment of the destroy, not the end of the frame
    Tick(0.25, 8);
    EXPECT_EQ(b.sets, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    t.Complete();
    EXPECT_EQ(completes, 0);

    // Destroyed by one of its own callbacks on the frame it would have completed.
    engine::GameObject* icon = engine.CreateObject("Icon");
    Box c;
    c.To(1, 0.25f).SetLink(icon).OnUpdate([&] { engine.Destroy(icon); }).OnComplete([&] { ++completes; });
    Tick(0.25);
    EXPECT_EQ(completes, 0);

    // Linked to an object that is already gone: never runs.
    Box dead;
    dead.To(1, 0.1f).SetLink(cardRef).OnComplete([&] { ++completes; });
    Tick(0.25);
    EXPECT_EQ(dead.sets, 0);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroScaledOnesDoNot) {
    engine.SetTimeScale(0);
    Box scaled, real;
    scaled.To(1, 1);
    real.To(1, 1).SetUpdate(true);
    int calls = 0, realCalls = 0;
    Tween::DelayedCall(0.25f, [&] { ++calls; });
    Tween::DelayedCall(0.25f, [&] { ++realCalls; }, true);
    Tick(0.25, 2);
    EXPECT_EQ(scaled.v, 0.0f);
    EXPECT_NEAR(real.v, 0.5f, 1e-6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(realCalls, 1);
    engine.SetTimeScale(2);
    Tick(0.25);
    EXPECT_NEAR(scaled.v, 0.5f, 1e-6);
    EXPECT_NEAR(real.v, 0.75f, 1e-6);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
    Box a, b, c;
    Tween tb;
    int bCompletes = 0, made = 0;
    std::vector<Box> many(200);
    a.To(1, 0.25f).OnComplete([&] {
        tb.Kill();  // due in this same frame, after a
        for (Box& m : many) m.To(1, 0.25f).OnComplete([&] { ++made; });
    });
    tb = b.To(1, 0.25f).OnComplete([&] { ++bCompletes; });
    Tick(0.25);
    EXPECT_EQ(bCompletes, 0);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(made, 0);  // created inside the step: first stepped in the next frame
    Tick(0.25);
    EXPECT_EQ(made, 200);

    // KillAll from inside a callback is safe too; OnKill runs, completions do not.
    int kills = 0;
    c.To(1, 1).OnUpdate([&] { tweens.KillAll(); });
    for (int i = 0; i < 3; ++i) many[static_cast<size_t>(i)].To(1, 1).OnKill([&] { ++kills; });
    Tick(0.25);
    EXPECT_EQ(kills, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbackOrderPauseAndPlay) {
    Box b;
    Tween t = b.To(1, 0.5f)
                  .OnStart([&] { log.push_back("start"); })
                  .OnUpdate([&] { log.push_back("update"); })
                  .OnComplete([&] { log.push_back("complete"); })
                  .OnKill([&] { log.push_back("kill"); });
    Tick(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Tick(0.25, 4);
    EXPECT_NEAR(b.v, 0.5f, 1e-6);
    t.Play();
    Tick(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "complete", "kill"}));
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenStaysAndRestarts) {
    Box b;
    int completes = 0;
    Tween t = b.To(1, 0.5f).SetAutoKill(false).OnComplete([&] { ++completes; });
    Tick(0.25, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_EQ(b.v, 0.0f);
    Tick(0.25);
    EXPECT_NEAR(b.v, 0.5f, 1e-6);
    Tick(0.25);
    EXPECT_EQ(completes, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, AnyValueTypeThroughGetterAndSetter) {
    Vec2 v2{0, 0};
    Vec3 v3{1, 1, 1};
    Color col = Color::Black();
    int coins = 0;
    // The value type taken from the getter.
    Tween::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{4, -4}, 1).SetEase(Ease::Linear);
    Tween::To<Vec3>([&] { return v3; }, [&](const Vec3& v) { v3 = v; }, Vec3{3, 5, 1}, 1).SetEase(Ease::Linear);
    Tween::To<Color>([&] { return col; }, [&](Color c) { col = c; }, Color(1, 0.5f, 0, 0), 1).SetEase(Ease::Linear);
    Tween::To<int>([&] { return coins; }, [&](int c) { coins = c; }, 10, 1).SetEase(Ease::Linear);
    Tick(0.25);
    EXPECT_EQ(v2, (Vec2{1, -1}));
    EXPECT_EQ(v3, (Vec3{1.5f, 2, 1}));
    EXPECT_NEAR(col.r, 0.25f, 1e-6);
    EXPECT_NEAR(col.g, 0.125f, 1e-6);
    EXPECT_NEAR(col.a, 0.75f, 1e-6);
    EXPECT_EQ(coins, 3);  // 2.5 rounds up

    // Eases shape the value: a custom curve, and a back ease overshooting the end.
    Box curve, back;
    curve.To(2, 1).SetEase(AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}});
    back.To(1, 1).SetEase(Ease::OutBack, 4.0f);
    float virtualValue = -1;
    Tween::Float(10, 20, 1, [&](float v) { virtualValue = v; }).SetEase(Ease::Linear);
    Tick(0.25, 3);
    EXPECT_NEAR(curve.v, 2 * 0.84375f, 1e-5);
    EXPECT_GT(back.v, 1.0f);
    EXPECT_NEAR(virtualValue, 17.5f, 1e-5);
}

TEST_F(TweenTest, TheDefaultEaseIsTheManagersSetting) {
    Box b, lin;
    Tween::To<float>([&] { return b.v; }, [&](float x) { b.v = x; }, 1.0f, 1);
    tweens.defaultEase = Ease::Linear;
    Tween::To<float>([&] { return lin.v; }, [&](float x) { lin.v = x; }, 1.0f, 1);
    Tick(0.25, 2);
    EXPECT_NEAR(b.v, 0.75f, 1e-6);  // out-quad at half way
    EXPECT_NEAR(lin.v, 0.5f, 1e-6);
}

TEST(TweenHandle, StaysSafeAfterItsTweenAndItsEngineAreGone) {
    Tween old, fresh;
    {
        engine::Engine e;
        TweenManager::Install(e);
        Box b;
        old = b.To(1, 1);
        old.Kill();
        fresh = b.To(1, 1);  // may reuse the killed tween's slot, with a new generation
        EXPECT_FALSE(old.IsActive());
        EXPECT_TRUE(fresh.IsActive());
        old.Kill();
        EXPECT_TRUE(fresh.IsActive());
    }
    EXPECT_FALSE(fresh.IsActive());
    fresh.Complete();
    fresh.SetEase(Ease::InBack).SetDelay(1).OnComplete([] {});

    // Without an engine, or without a setter, nothing is created, and the handle says so.
    system::LogCapture capture;
    Box b;
    Tween none = b.To(1, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(capture.Contains("no engine"));
    engine::Engine e;
    Tween noSetter = Tween::To<float>([] { return 0.0f; }, std::function<void(float)>(), 1.0f, 1);
    EXPECT_FALSE(noSetter.IsActive());
    EXPECT_TRUE(capture.Contains("getter and a setter"));
    Tween unlinked = b.To(1, 0.25f).SetLink(nullptr);
    e.Tick(0.25);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_FALSE(unlinked.IsActive());
}

}  // namespace
}  // namespace runemarch::platform::tween
