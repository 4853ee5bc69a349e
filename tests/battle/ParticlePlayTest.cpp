// The effect player: switch-off after a while counted in fixed steps, removal after a while,
// and stopping an effect whose object is already on its way out.
#include <gtest/gtest.h>

#include "battle/ParticlePlay.h"
#include "platform/engine/Engine.h"
#include "tests/support/TestGame.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
namespace ui = platform::ui;

// A burst object with one emitter is built, played and stepped through game time to check when the
// player switches it off or removes it. The raw pointers are good only while the object lives, so
// tests that outlast it watch it through a Ref.
struct Effect {
    GameObject* object;
    ParticlePlay* play;
    ui::ParticleEmitter* emitter;
};

Effect MakeEffect(TestGame& game) {
    GameObject* o = game.engine().CreateObject("Burst");
    auto* emitter = o->AddComponent<ui::ParticleEmitter>();
    // Without this the emitter could start by itself, and isPlaying would say nothing about
    // PlayAll.
    emitter->playOnAwake = false;
    auto* play = o->AddComponent<ParticlePlay>();
    play->particleFX = {emitter};
    return {o, play, emitter};
}

TEST(ParticlePlayTest, DisableSwitchesOffAboutASecondAfterEachPlay) {
    TestGame game;
    Effect e = MakeEffect(game);
    e.play->disable = true;
    e.play->disableTime = 1.0f;
    e.play->PlayAll();
    EXPECT_TRUE(e.emitter->isPlaying());
    game.AdvanceSeconds(0.6);
    e.play->PlayAll();  // restarts the second
    // By now 1.5 s have passed since the first play but only 0.9 s since the second, so the object
    // is still on; 0.2 s more makes 1.1 s and switches it off.
    game.AdvanceSeconds(0.9);
    EXPECT_TRUE(e.object->activeSelf());
    game.AdvanceSeconds(0.2);
    EXPECT_FALSE(e.object->activeSelf());
}

TEST(ParticlePlayTest, InactiveEffectDoesNotCountItsTime) {
    TestGame game;
    Effect e = MakeEffect(game);
    e.play->disable = true;
    e.play->disableTime = 0.5f;
    e.play->PlayAll();
    e.object->SetActive(false);
    // Two seconds would far exceed the 0.5 s limit if they counted. After reactivation 0.3 s is
    // still short of it and 0.6 s is past it.
    game.AdvanceSeconds(2.0);
    e.object->SetActive(true);
    game.AdvanceSeconds(0.3);
    EXPECT_TRUE(e.object->activeSelf());
    game.AdvanceSeconds(0.3);
    EXPECT_FALSE(e.object->activeSelf());
}

TEST(ParticlePlayTest, DestroyFlagRemovesTheObjectAfterItsTime) {
    TestGame game;
    Effect e = MakeEffect(game);
    Ref<GameObject> ref(e.object);
    e.play->destroy = true;
    e.play->destroyTime = 0.5f;
    e.play->PlayAll();
    // The checks at 0.45 s and 0.55 s bracket the 0.5 s limit.
    game.AdvanceSeconds(0.45);
    EXPECT_TRUE(ref);
    game.AdvanceSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST(ParticlePlayTest, StopAllAndDestroyOnAnEffectOnItsWayOutAreSafe) {
    TestGame game;
    Effect e = MakeEffect(game);
    Ref<ParticlePlay> ref(e.play);
    e.play->PlayAll();
    // Even with a zero delay the removal waits for the end of the frame, so the emitter can still
    // be stopped and read here; only the step below empties the Ref.
    e.play->Destroy(0.0f);
    e.play->StopAll();  // still live until the end of the frame
    EXPECT_FALSE(e.emitter->isPlaying());
    game.Step();
    ASSERT_FALSE(ref);
    if (ParticlePlay* p = ref.get()) p->StopAll();
}

}  // namespace
}  // namespace runemarch::test
