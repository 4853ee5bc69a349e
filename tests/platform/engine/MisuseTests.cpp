// Engine misuse stops a Debug build or a test with a message that names the fix; with a trap held
// (or in Release) it is logged and the fallback beside the check runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/system/Misuse.h"

using namespace runemarch::platform::engine;
using runemarch::platform::system::LogCapture;
using runemarch::platform::system::MisuseStops;
using runemarch::platform::system::MisuseTrap;

namespace {

// Gives its dying object a child from its OnDestroy.
struct ChildInOnDestroy : Component {
    RM_COMPONENT(ChildInOnDestroy, "MisuseChildInOnDestroy")
public:
    void OnDestroy() override {
        if (made) return;
        made = true;
        GameObject* late = Engine::Current().CreateObject("Late", gameObject());
        late->AddComponent<ChildInOnDestroy>()->made = true;
    }
    bool made = false;
};

// Counts its own OnDestroy (the late child's teardown is seen through it).
struct CountsDestroy : Component {
    RM_COMPONENT(CountsDestroy, "MisuseCountsDestroy")
public:
    static int destroys;
    void OnDestroy() override { ++destroys; }
};
int CountsDestroy::destroys = 0;

// Gives its dying object a child with a counter from its OnDestroy.
struct AddsCounter : Component {
    RM_COMPONENT(AddsCounter, "MisuseAddsCounter")
public:
    void OnDestroy() override { Engine::Current().CreateObject("Late2", gameObject())->AddComponent<CountsDestroy>(); }
};

// Makes a new root from every OnDestroy: the engine's teardown can never finish.
struct Respawns : Component {
    RM_COMPONENT(Respawns, "MisuseRespawns")
public:
    void OnDestroy() override {
        if (Engine* e = Engine::CurrentOrNull()) e->CreateObject("Again")->AddComponent<Respawns>();
    }
};

// Destroys a fresh object from every OnDestroy: the frame's destroys can never drain.
struct Chains : Component {
    RM_COMPONENT(Chains, "MisuseChains")
public:
    void OnDestroy() override {
        GameObject* next = Engine::Current().CreateObject("Next");
        next->AddComponent<Chains>();
        Engine::Current().Destroy(next);
    }
};

class MisuseDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!MisuseStops()) GTEST_SKIP() << "a Release build logs misuse and goes on";
    }
};

}  // namespace

TEST_F(MisuseDeathTest, EachMisuseStopsWithTheFixInItsMessage) {
    EXPECT_DEATH(Engine::Current(), "no live engine: create the Engine first");
    EXPECT_DEATH(
        {
            Engine engine;
            engine.EndBuild();
        },
        "EndBuild\\(\\) without a BeginBuild\\(\\).*pair them in one scope");
    EXPECT_DEATH(
        {
            Engine engine;
            GameObject* o = engine.CreateObject("Parent");
            o->AddComponent<ChildInOnDestroy>();
            engine.Destroy(o);
            engine.Tick(0.02);
        },
        "the tree of 'Parent' changed while it was being destroyed.*under a live parent or as a root");
    EXPECT_DEATH(
        {
            Engine engine;
            engine.CreateObject("First")->AddComponent<Chains>();
            engine.Destroy(engine.Find("First"));
            engine.Tick(0.02);
        },
        "destroys still queued after 64 rounds.*Break the chain");
    EXPECT_DEATH(
        {
            auto engine = std::make_unique<Engine>();
            engine->CreateObject("First")->AddComponent<Respawns>();
            engine.reset();
        },
        "teardown gave up.*create nothing there");
}

TEST(MisuseTrapTest, ATrappedMisuseIsLoggedAndTheFallbackRuns) {
    Engine engine;
    LogCapture log;
    {
        MisuseTrap trap;
        engine.EndBuild();  // ignored: the next build still holds Awake back
        EXPECT_TRUE(trap.Caught("EndBuild() without a BeginBuild()"));
        engine.BeginBuild();
        EXPECT_TRUE(engine.building());
        engine.EndBuild();
        EXPECT_FALSE(engine.building());
        EXPECT_EQ(trap.Reports().size(), 1u);
    }
    EXPECT_TRUE(log.Contains("Misuse: Engine::EndBuild() without a BeginBuild()"));
}

TEST(MisuseTrapTest, AChildMadeUnderADyingObjectIsTornDownWithIt) {
    MisuseTrap trap;
    Engine engine;
    CountsDestroy::destroys = 0;
    GameObject* parent = engine.CreateObject("Parent");
    parent->AddComponent<ChildInOnDestroy>();
    parent->AddComponent<CountsDestroy>();
    parent->AddComponent<AddsCounter>();
    engine.Destroy(parent);
    engine.Tick(0.02);
    EXPECT_TRUE(trap.Caught("the tree of 'Parent' changed while it was being destroyed"));
    // the parent's own counter, and the late child's: nothing is freed without its OnDestroy
    EXPECT_EQ(CountsDestroy::destroys, 2);
    EXPECT_EQ(engine.Find("Late"), nullptr);
    EXPECT_EQ(engine.Find("Late2"), nullptr);
}

TEST(MisuseTrapTest, DestroysThatNeverDrainAreCarriedToTheNextFrame) {
    MisuseTrap trap;  // outlives the engine, whose own teardown runs the chain on
    Engine engine;
    engine.CreateObject("First")->AddComponent<Chains>();
    engine.Destroy(engine.Find("First"));
    engine.Tick(0.02);
    EXPECT_TRUE(trap.Caught("destroys still queued after 64 rounds"));
    EXPECT_EQ(trap.Reports().size(), 1u);
    engine.Tick(0.02);  // carried on, and reported again, frame after frame
    EXPECT_EQ(trap.Reports().size(), 2u);
}
