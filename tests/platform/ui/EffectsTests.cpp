#include "tests/platform/ui/UiFixture.h"

#include "platform/ui/Effects.h"

namespace runemarch::test {

TEST_F(UiTest, FrameAnimatorStatesSpeedAndClipLength) {
    GameObject* o = engine.CreateObject("Coin");
    auto* anim = o->AddComponent<ui::FrameAnimator>();
    anim->clips = {{"Spin", std::vector<ui::SpriteRef>(6), 12, true}, {"Pop", std::vector<ui::SpriteRef>(4), 8, false}};
    anim->Play("Spin");
    EXPECT_FLOAT_EQ(anim->currentClipLength(), 0.5f);
    anim->speed = 2;
    anim->Step(0.125f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    EXPECT_EQ(anim->frameIndex(), 3);
    anim->Step(0.125f);  // the end of the clip is its start again
    EXPECT_EQ(anim->frameIndex(), 0);
    anim->Play("Pop");
    anim->Step(10);  // a clip that does not loop holds its last frame
    EXPECT_EQ(anim->frameIndex(), 3);
    EXPECT_GT(anim->normalizedTime(), 1);
}

TEST_F(UiTest, EmitterStopsEmittingThenEmpties) {
    GameObject* card = engine.CreateObject("Card");
    card->AddComponent<ui::SortingGroup>()->sortingOrder = -495;
    GameObject* fx = engine.CreateObject("Fx", card);
    auto* e = fx->AddComponent<ui::ParticleEmitter>();
    e->playOnAwake = false;
    e->burstCount = 5;
    e->rateOverTime = 0;
    e->startLifetime = 0.5f;
    EXPECT_EQ(e->rendererOrder(), -495);
    e->Play();
    EXPECT_EQ(e->particles().size(), 5u);
    e->StopEmission();
    e->Simulate(0.25f);
    EXPECT_TRUE(e->IsAlive());
    e->Simulate(0.3f);
    EXPECT_FALSE(e->IsAlive());
    e->Play();
    e->Stop();
    EXPECT_TRUE(e->particles().empty());
}

}  // namespace runemarch::test
