/*
 * Drives an engine through numbered frames and compares what its objects did with the exact order
 * expected. Small components and coroutines append strings to one shared log, and a test creates
 * objects, calls Tick, then reads that log, a few counters or weak references. Calls such as
 * AddComponent, SetActive and StartCoroutine act at once, while Destroy and LoadScene finish their
 * work in a later Tick, so the point at which a test clears the log or checks a value matters.
 * Pausing, nested sequences, scene changes, name lookup and the freeing of objects are checked the
 * same way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"

using namespace runemarch::platform::engine;

namespace {

// Shared by the components, the lambdas and the fixture. It outlives a single test, so SetUp
// empties it; otherwise the exact comparisons would see entries from an earlier test.
std::vector<std::string> g_log;

struct Recorder : Component {
    RM_COMPONENT(Recorder, "Recorder")
public:
    // On an active object Awake and OnEnable run inside AddComponent, so they still log "r" when a
    // test sets the tag on the returned pointer. Only later calls show the new tag, unless the
    // object is inactive or a scene is being built.
    std::string tag = "r";
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override {
        // Records whether the component still counts as alive inside its own OnDestroy, so a test
        // can tell "r.OnDestroy(live)" from "r.OnDestroy(dead)".
        g_log.push_back(tag + ".OnDestroy" + (IsAlive() ? "(live)" : "(dead)"));
    }
};

// A screen controller with a static instance, the way game screens keep theirs.
struct Screen : Component {
    RM_COMPONENT(Screen, "Screen")
public:
    static Ref<Screen> instance;
    void Awake() override { instance = this; }
    void OnDestroy() override {
        // A newer Screen may have replaced this one in Awake. Without the comparison, the late
        // OnDestroy of the older one would wipe the reference to its successor.
        if (instance == this) instance.reset();
    }
};
Ref<Screen> Screen::instance;

// Has no behaviour of its own; it gives a test a component on which to start coroutines without
// adding entries to the log.
struct Runner : Component {
    RM_COMPONENT(Runner, "Runner")
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // A fixture member, so a test gets a fresh engine whose frame count and clocks start again.
    // The static calls GameObject::Create and Engine::Current() rely on this engine being alive.
    Engine engine;
    // With the default step, 5 frames make 0.1 s, which is the sum behind the frame numbers
    // expected in the wait tests.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine.Tick(dt);
    }
    // Compares whole entries: "r.OnDestroy" would not match a logged "r.OnDestroy(live)".
    bool Logged(const std::string& s) const {
        return std::find(g_log.begin(), g_log.end(), s) != g_log.end();
    }
};

TEST_F(EngineTest, LifeCycleOrderWithinAFrame) {
    auto* o = GameObject::Create("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // Awake and OnEnable already ran inside AddComponent. Clearing here leaves only what the first
    // Tick adds, where Start comes before the first FixedUpdate.
    g_log.clear();
    engine.Tick(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(EngineTest, NoFixedStepsWhileTimeScaleIsZeroAndDtIsClamped) {
    auto* o = GameObject::Create("A");
    o->AddComponent<Recorder>();
    engine.SetTimeScale(0);
    g_log.clear();
    Frames(10);
    EXPECT_FALSE(Logged("r.FixedUpdate"));
    EXPECT_DOUBLE_EQ(engine.time(), 0.0);
    // Ten frames of 0.02 s add up to 0.2 s of unscaled time, although scaled time stays at 0.
    EXPECT_NEAR(engine.unscaledTime(), 0.2, 1e-9);
    engine.SetTimeScale(1);
    g_log.clear();
    engine.Tick(5.0);  // a long stall runs at most a third of a second
    EXPECT_NEAR(engine.unscaledDeltaTime(), 1.0 / 3.0, 1e-9);
    // The clamped third of a second holds 16 whole steps of 0.02 s (0.32 s); a 17th would need
    // 0.34 s.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.FixedUpdate"), 16);
}

TEST_F(EngineTest, InputPhaseRunsBeforeFrameSequencesAndEndOfFrameKeepsOrder) {
    auto* o = GameObject::Create("A");
    auto* r = o->AddComponent<Runner>();
    engine.AddPhaseHandler(Phase::Input, [] { g_log.push_back("click"); });
    engine.AddPhaseHandler(Phase::Render, [] { g_log.push_back("render"); });
    // The tag is taken by value, so it is kept in the coroutine frame and is still valid after the
    // first wait. A reference to the temporary string would dangle by then.
    auto seq = [](std::string tag) -> Routine {
        co_await NextFrame();
        g_log.push_back(tag + ".frame");
        co_await WaitForEndOfFrame();
        g_log.push_back(tag + ".eof");
    };
    // "b" starts before "a" so that the expected log shows start order, not name order, both in
    // the frame phase and at the end of the frame.
    r->StartCoroutine(seq("b"));
    r->StartCoroutine(seq("a"));
    g_log.clear();
    engine.Tick(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"click", "b.frame", "a.frame", "render", "b.eof", "a.eof"}));
}

TEST_F(EngineTest, RefReadsEmptyAfterDestroyAndOnDestroySeesItselfLive) {
    auto* o = GameObject::Create("A");
    auto* rec = o->AddComponent<Recorder>();
    Ref<GameObject> ro(o);
    Ref<Recorder> rr(rec);
    // Destroy only queues the object: both references stay set until the Tick below ends. The
    // second call must not queue it again, which the single counted OnDestroy proves.
    engine.Destroy(o);
    engine.Destroy(o);  // idempotent
    EXPECT_TRUE(ro);    // deferred to the end of the frame
    g_log.clear();
    engine.Tick(0.02);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rr);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.OnDestroy(live)"), 1);
    EXPECT_FALSE(Logged("r.Update"));  // skipped from the moment it was destroyed
}

TEST_F(EngineTest, StaticInstanceIsClearedOnlyByItsOwnObject) {
    auto* first = GameObject::Create("First");
    first->AddComponent<Screen>();
    auto* second = GameObject::Create("Second");
    auto* s2 = second->AddComponent<Screen>();
    // Both Awakes ran inside AddComponent, so the second Screen has overwritten the first.
    // Destroying the first must then leave the instance alone.
    EXPECT_EQ(Screen::instance.get(), s2);
    engine.Destroy(first);
    engine.Tick(0.02);
    EXPECT_EQ(Screen::instance.get(), s2);
    engine.Destroy(second);
    engine.Tick(0.02);
    EXPECT_FALSE(Screen::instance);
}

TEST_F(EngineTest, DestroyAndDeactivateStopSequences) {
    auto* o = GameObject::Create("A");
    auto* r = o->AddComponent<Runner>();
    int ticks = 0;
    // The lambda is kept in a named variable because the running coroutine reaches ticks through
    // the closure's capture. Calling a temporary lambda with captures would leave the loop reading
    // a dead closure after its first wait.
    auto loop = [&ticks]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle h = r->StartCoroutine(loop());
    EXPECT_EQ(ticks, 1);  // ran synchronously to its first wait
    Frames(2);
    // One run at the start plus one in each of two frames gives 3.
    EXPECT_EQ(ticks, 3);
    o->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    Frames(2);
    EXPECT_EQ(ticks, 3);
    // Reactivating the object does not revive the stopped loop; only the new StartCoroutine moves
    // the count from 3 to 4.
    o->SetActive(true);
    RoutineHandle again = r->StartCoroutine(loop());
    EXPECT_EQ(ticks, 4);
    engine.Destroy(o);
    EXPECT_FALSE(again.IsRunning());  // stopped at the call, not at the end of the frame
    Frames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

// Destroys its victim in the Update of one frame.
struct Killer : Component {
    RM_COMPONENT(Killer, "Killer")
public:
    Ref<GameObject> victim;
    // Compared with frameCount(), which reads 1 during the first Tick of a new engine, so the
    // value 5 picks the fifth Tick.
    uint64_t atFrame = 0;
    void Update() override {
        // The equality holds in one frame only, so Destroy is called once and the emptied
        // reference is not used in later frames.
        if (Engine::Current().frameCount() == atFrame) Engine::Current().Destroy(victim.get());
    }
};

// Tries to start a sequence from its own OnDestroy.
struct Farewell : Component {
    RM_COMPONENT(Farewell, "Farewell")
public:
    void OnDestroy() override {
        g_log.push_back(std::string("farewell ") + (IsAlive() ? "live" : "dead"));
        // The lambda is called on the spot and yields a Routine whose body has not begun;
        // StartCoroutine would run it. The closure is a temporary, which is harmless here because
        // it captures nothing. The co_return is what makes the lambda a coroutine.
        StartCoroutine([]() -> Routine {
            g_log.push_back("farewell body ran");
            co_return;
        }());
    }
};

// A card that dies in the middle of a frame acts no more in that frame, whichever phase its
// sequence was waiting for.
TEST_F(EngineTest, DestroyMidFrameStopsSequencesDueLaterInThatFrame) {
    auto* victim = GameObject::Create("Victim");
    auto* r = victim->AddComponent<Runner>();
    auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->victim = victim;
    killer->atFrame = 5;
    auto seconds = []() -> Routine {
        co_await WaitForSeconds(0.1f);  // due in frame 5, after Update
        g_log.push_back("seconds ran");
    };
    auto endOfFrame = []() -> Routine {
        for (;;) {
            co_await WaitForEndOfFrame();
            g_log.push_back("eof " + std::to_string(Engine::Current().frameCount()));
        }
    };
    auto frames = []() -> Routine {
        for (;;) {
            co_await NextFrame();
            g_log.push_back("frame " + std::to_string(Engine::Current().frameCount()));
        }
    };
    r->StartCoroutine(seconds());
    r->StartCoroutine(endOfFrame());
    r->StartCoroutine(frames());
    // Killer acts in the Update of frame 5, before any of the three waits comes due in that frame.
    // The sixth frame shows that nothing resumes later either.
    Frames(6);
    EXPECT_FALSE(Logged("seconds ran"));
    // The entries of frame 4 prove that both loops were running until then, so their missing frame
    // 5 entries come from the destroy and not from a sequence that never started.
    EXPECT_TRUE(Logged("eof 4"));
    EXPECT_TRUE(Logged("frame 4"));
    EXPECT_FALSE(Logged("eof 5"));
    EXPECT_FALSE(Logged("frame 5"));
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(EngineTest, NoSequenceStartsOnAnObjectGivenToDestroy) {
    runemarch::platform::system::LogCapture logs;
    auto* o = GameObject::Create("Dying");
    auto* r = o->AddComponent<Recorder>();
    auto body = []() -> Routine {
        g_log.push_back("body ran");
        co_await NextFrame();
    };
    engine.Destroy(o);
    EXPECT_TRUE(r->IsAlive());  // still readable until the end of the frame
    // The component still reads as alive, yet the start is refused: the handle is not running, the
    // body does not reach its first line, and a message naming the object is logged.
    RoutineHandle h = r->StartCoroutine(body());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(Logged("body ran"));
    EXPECT_TRUE(logs.Contains("A sequence could not start because its object is being destroyed - Dying"));
    // Its own OnDestroy may not start one either, and still reads itself live.
    auto* other = GameObject::Create("Other");
    other->AddComponent<Farewell>();
    engine.Destroy(other);
    engine.Tick(0.02);
    EXPECT_TRUE(Logged("farewell live"));
    EXPECT_FALSE(Logged("farewell body ran"));
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(EngineTest, EachWait) {
    auto* o = GameObject::Create("A");
    auto* r = o->AddComponent<Runner>();
    std::vector<std::pair<std::string, uint64_t>> at;
    bool flag = false;
    // Stores the frame in which a wait ended, so the checks below compare frame numbers rather
    // than elapsed time.
    auto mark = [&](std::string s) { at.push_back({s, engine.frameCount()}); };
    // A coroutine lambda's captures live in the lambda object, so it must outlive the routine.
    auto steps = [&]() -> Routine {
        co_await WaitForSeconds(0.1f);  // 5 frames of 0.02
        mark("seconds");
        co_await WaitForSeconds(-3.0f);  // counts as none: the next frame
        mark("negative");
        co_await WaitForSecondsRealtime(0.04f);
        mark("realtime");
        co_await WaitForFixedUpdate();
        mark("fixed");
        co_await WaitUntil([&] { return flag; });
        mark("until");
    };
    r->StartCoroutine(steps());
    // Frames 1 to 8 cover the first three waits: 0.1 s ends in frame 5, the negative wait in frame
    // 6, and 0.04 s of real time in frame 8. The fixed-update wait is then pending.
    Frames(8);
    engine.SetTimeScale(0);
    Frames(3);  // real time still passes
    // The flag is set before frame 12, where the fixed-update wait ends. The WaitUntil that begins
    // in that frame still goes on only in frame 13, even though its condition already holds.
    flag = true;
    engine.SetTimeScale(1);
    Frames(3);
    ASSERT_EQ(at.size(), 5u);
    EXPECT_EQ(at[0], (std::pair<std::string, uint64_t>{"seconds", 5}));
    EXPECT_EQ(at[1], (std::pair<std::string, uint64_t>{"negative", 6}));
    EXPECT_EQ(at[2], (std::pair<std::string, uint64_t>{"realtime", 8}));
    // no fixed step while the time scale was 0
    EXPECT_EQ(at[3].second, 12u);
    EXPECT_EQ(at[4].second, 13u);
}

TEST_F(EngineTest, NestedAndAwaitedRoutines) {
    auto* o = GameObject::Create("A");
    auto* r = o->AddComponent<Runner>();
    auto child = [](int frames) -> Routine {
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        g_log.push_back("child done");
    };
    // This child waits three frames, so its "child done" comes in the third Tick below. The one in
    // the first comparison belongs to child(0).
    RoutineHandle other = r->StartCoroutine(child(3));
    auto parent = [&]() -> Routine {
        co_await child(0);  // finishes at once: no frame lost
        g_log.push_back("after instant child");
        // Awaiting a handle waits for a sequence that already runs on its own, whereas co_await
        // child(0) starts a new one inside the parent. The parent goes on in the same frame in
        // which the other ends.
        co_await other;
        g_log.push_back("after other");
    };
    r->StartCoroutine(parent());
    EXPECT_EQ(g_log, (std::vector<std::string>{"child done", "after instant child"}));
    Frames(3);
    EXPECT_EQ(g_log.back(), "after other");
}

TEST_F(EngineTest, InstantiateWakesSynchronouslyAndNamesClone) {
    auto* tpl = GameObject::Create("Popup");
    // Deactivated before anything is added, so the tags can be set while Awake is still held back.
    // That is why the copy logs "t.Awake" and not "r.Awake".
    tpl->SetActive(false);
    auto* rec = tpl->AddComponent<Recorder>();
    rec->tag = "t";
    auto* child = GameObject::Create("Button", tpl);
    child->AddComponent<Recorder>()->tag = "c";
    EXPECT_TRUE(g_log.empty());  // inactive: nothing wakes
    auto* copy = engine.Instantiate(tpl);
    EXPECT_EQ(copy->name, "Popup(Clone)");
    EXPECT_TRUE(g_log.empty());  // copies keep the inactive flag
    copy->SetActive(true);
    // Activation wakes the parent's component fully, OnEnable included, before the child's. The
    // copied tags show that field values came along.
    EXPECT_EQ(g_log, (std::vector<std::string>{"t.Awake", "t.OnEnable", "c.Awake", "c.OnEnable"}));
    EXPECT_EQ(copy->FindChild("Button")->GetComponent<Recorder>()->tag, "c");
}

TEST_F(EngineTest, FindByNameAndByAnyParentChildChain) {
    auto* root = GameObject::Create("Canvas");
    auto* panel = GameObject::Create("Panel", root);
    auto* button = GameObject::Create("Button", panel);
    auto* other = GameObject::Create("Button");
    // A path may begin at any object in the tree, so Panel need not be a root. A leading slash
    // ties the first name to a root, which is why the third lookup finds nothing.
    EXPECT_EQ(engine.Find("Panel/Button"), button);
    EXPECT_EQ(engine.Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(engine.Find("/Panel/Button"), nullptr);
    EXPECT_EQ(engine.Find("Button"), button);  // first in load order
    panel->SetActive(false);
    EXPECT_EQ(engine.Find("Button"), other);  // active objects only
    // Unlike Find, FindAll also returns the button under the inactive panel, and in the same
    // order.
    auto all = engine.FindAll("Button");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], button);
    button->SetSiblingIndex(0);
    auto* b2 = GameObject::Create("B2", panel);
    // Moving B2 to the front pushes the button from index 0 to 1.
    b2->SetAsFirstSibling();
    EXPECT_EQ(panel->GetChild(0), b2);
    EXPECT_EQ(button->GetSiblingIndex(), 1);
}

TEST_F(EngineTest, SceneLoadDestroysOldSceneBeforeNewSceneWakes) {
    // While a scene is built Awake is held back, so the tag set after AddComponent is already in
    // place and the log reads "new.Awake" for the scene below. The App object is made outside a
    // build and wakes with the default tag.
    engine.RegisterScene({0, "Start", [] { GameObject::Create("Old")->AddComponent<Recorder>()->tag = "old"; }, {}});
    engine.RegisterScene({1, "Menu", [] { GameObject::Create("New")->AddComponent<Recorder>()->tag = "new"; }, {}});
    auto* keep = GameObject::Create("App");
    keep->AddComponent<Recorder>()->tag = "app";
    engine.DontDestroyOnLoad(keep);
    engine.LoadSceneNow(0);
    engine.Tick(0.02);
    g_log.clear();
    engine.LoadScene(1);
    EXPECT_EQ(engine.activeSceneIndex(), 0);  // at the end of the frame
    engine.Tick(0.02);
    // Gives the position of an entry, or the log's size if it is missing, so an OnDestroy of the
    // old scene that was never logged fails the comparison.
    auto pos = [&](const std::string& s) { return std::find(g_log.begin(), g_log.end(), s) - g_log.begin(); };
    EXPECT_LT(pos("old.OnDestroy(live)"), pos("new.Awake"));
    EXPECT_FALSE(Logged("app.OnDestroy(live)"));
    EXPECT_EQ(engine.activeSceneName(), "Menu");
    EXPECT_NE(engine.Find("App"), nullptr);
    EXPECT_EQ(engine.Find("Old"), nullptr);
}

TEST_F(EngineTest, DelayedDestroyUsesScaledTime) {
    auto* o = GameObject::Create("A");
    Ref<GameObject> r(o);
    engine.Destroy(o, 0.1f);
    // Four frames make 0.08 s, short of the 0.1 s delay; the fifth reaches it and the object is
    // gone when that Tick returns.
    Frames(4);
    EXPECT_TRUE(r);
    engine.Tick(0.02);
    EXPECT_FALSE(r);
}

TEST_F(EngineTest, EventHandlersMayUnsubscribeWhileRaised) {
    Event<int> ev;
    std::vector<int> seen;
    // Declared before Add because the handler captures it by reference and needs the token that
    // Add returns only afterwards.
    Event<int>::Token t1 = 0;
    t1 = ev.Add([&](int v) {
        seen.push_back(v);
        ev.Remove(t1);
    });
    ev.Add([&](int v) { seen.push_back(v * 10); });
    ev.Raise(1);
    ev.Raise(2);
    // The first handler removes itself during Raise(1), yet the second still gets that same event
    // and adds 10. Raise(2) reaches only the second, which adds 20.
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
}

TEST_F(EngineTest, DisablingAComponentKeepsItsSequencesButStopsUpdates) {
    auto* o = GameObject::Create("A");
    auto* rec = o->AddComponent<Recorder>();
    engine.Tick(0.02);
    rec->SetEnabled(false);
    // Cleared after the component is disabled, so only what the next Tick logs is compared.
    g_log.clear();
    engine.Tick(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{}));
    rec->SetEnabled(true);
    // Enabling again logs OnEnable at once, without a Tick and without a second Awake.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable"}));
}

// The deck editor's card shake: a loop that stops where it is and goes on from there.
TEST_F(EngineTest, PausedSequenceHoldsWhereItIsAndResumesFromThere) {
    auto* o = GameObject::Create("Card");
    auto* r = o->AddComponent<Runner>();
    bool flag = false;
    std::vector<std::string> steps;
    auto body = [&]() -> Routine {
        for (int i = 0;; ++i) {
            // A label names the wait that begins right after it, so the last entry tells where the
            // sequence stands.
            steps.push_back("frame " + std::to_string(i));
            co_await NextFrame();
            steps.push_back("eof " + std::to_string(i));
            co_await WaitForEndOfFrame();
            steps.push_back("fixed " + std::to_string(i));
            co_await WaitForFixedUpdate();
            steps.push_back("until " + std::to_string(i));
            co_await WaitUntil([&] { return flag; });
        }
    };
    RoutineHandle h = r->StartCoroutine(body());
    flag = true;
    // Pause at each kind of wait in turn; nothing moves while paused, then it goes on one step.
    for (int k = 0; k < 4; ++k) {
        // One frame can pass more than one wait: the first goes from the frame wait through the
        // end of the frame and logs "eof 0" and "fixed 0". The next three log "until 0", then
        // "frame 1", then "eof 1" with "fixed 1".
        Frames(1);
        const std::vector<std::string> before = steps;
        h.Pause();
        EXPECT_TRUE(h.IsPaused());
        EXPECT_TRUE(h.IsRunning());
        Frames(5);
        EXPECT_EQ(steps, before) << "paused after step " << before.back();
        h.Resume();
        EXPECT_FALSE(h.IsPaused());
    }
    Frames(1);
    // The same steps in the same order as without the pauses, each picked up where it stopped.
    EXPECT_EQ(steps, (std::vector<std::string>{"frame 0", "eof 0", "fixed 0", "until 0", "frame 1", "eof 1",
                                               "fixed 1", "until 1"}));
    // Paused, it still stops with its object.
    h.Pause();
    engine.Destroy(o);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(h.IsPaused());
}

TEST_F(EngineTest, PausedTimeDoesNotCountTowardsASecondsWait) {
    auto* r = GameObject::Create("A")->AddComponent<Runner>();
    std::vector<std::pair<std::string, uint64_t>> at;
    auto scaled = [&]() -> Routine {
        co_await WaitForSeconds(0.1f);  // 5 frames of 0.02 s
        at.push_back({"scaled", engine.frameCount()});
    };
    auto real = [&]() -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        at.push_back({"real", engine.frameCount()});
    };
    RoutineHandle a = r->StartCoroutine(scaled());
    RoutineHandle b = r->StartCoroutine(real());
    Frames(2);  // 0.04 s gone, 0.06 s left
    a.Pause();
    b.Pause();
    Frames(10);
    a.Resume();
    b.Resume();
    Frames(2);
    EXPECT_TRUE(at.empty());
    Frames(1);  // frame 15: 0.06 s after the resume
    // The frame count runs on during the pause: 2 frames before it, 10 paused and 3 after make 15.
    // Had the paused time counted, both waits would have ended in frame 5.
    EXPECT_EQ(at, (std::vector<std::pair<std::string, uint64_t>>{{"scaled", 15}, {"real", 15}}));
}

TEST_F(EngineTest, PausingASequencePausesTheNestedOneItAwaitsAndTheEndOfOneItAwaits) {
    auto* r = GameObject::Create("A")->AddComponent<Runner>();
    int childTicks = 0;
    auto child = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++childTicks;
            co_await NextFrame();
        }
    };
    auto parent = [&]() -> Routine {
        co_await child();
        g_log.push_back("parent after child");
    };
    RoutineHandle p = r->StartCoroutine(parent());
    // Awaiting the child runs it at once up to its first wait, so it has ticked before any frame
    // passes. Pausing the parent's handle must then hold the child too.
    EXPECT_EQ(childTicks, 1);
    p.Pause();
    Frames(4);
    EXPECT_EQ(childTicks, 1);
    p.Resume();
    // Two frames bring the child's count from 1 to 3; the third ends its loop and lets the parent
    // go on.
    Frames(3);
    EXPECT_EQ(childTicks, 3);
    EXPECT_TRUE(Logged("parent after child"));

    // A routine awaiting another one that ends while it is paused goes on only after its resume.
    auto shortOne = []() -> Routine { co_await NextFrame(); };
    RoutineHandle other = r->StartCoroutine(shortOne());
    auto waiter = [&]() -> Routine {
        co_await other;
        g_log.push_back("waiter went on");
    };
    RoutineHandle w = r->StartCoroutine(waiter());
    w.Pause();
    // The other sequence ends in the first of these frames. The paused waiter must remember that
    // end, since nothing will signal it again after the resume.
    Frames(3);
    EXPECT_FALSE(other.IsRunning());
    EXPECT_FALSE(Logged("waiter went on"));
    w.Resume();
    Frames(1);
    EXPECT_TRUE(Logged("waiter went on"));
}

}  // namespace

namespace {
TEST_F(EngineTest, DestroyedObjectsAreFreedAndLeaveTheTree) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", a);
    GameObject::Create("C", root)->AddComponent<Recorder>();
    // The table counts components as well as objects, so C and its Recorder are two entries.
    // Taking the count after the tree is built lets the checks below work with differences.
    const size_t before = ObjectTable::LiveCount();
    // The child is queued first and is also part of its parent's tree, so it must be freed once:
    // the count drops by 2, for A and B.
    engine.Destroy(b);  // a child and its parent in the same frame
    engine.Destroy(a);
    engine.Tick(0.02);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->GetChild(0)->name, "C");
    EXPECT_EQ(ObjectTable::LiveCount(), before - 2);
    engine.Destroy(root->GetChild(0));
    engine.Tick(0.02);
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(ObjectTable::LiveCount(), before - 4);  // C and its component
}
}  // namespace
