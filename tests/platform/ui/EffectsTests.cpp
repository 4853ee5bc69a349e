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

// A projectile's effect: its clip calls Explosions, which ends the projectile.
class Projectile : public platform::engine::Component {
    RM_COMPONENT(Projectile, "Projectile")
public:
    int explosions = 0;
    void Explosions() {
        ++explosions;
        platform::engine::Destroy(gameObject());
    }
    static void DeclareFields(ui::Fields<Projectile>& f) { f.Method("Explosions", &Projectile::Explosions); }
};

class FrameAnimatorEventsTest : public UiTest {
protected:
    FrameAnimatorEventsTest() { ui::RegisterUiType<Projectile>(); }
    // Records events and clip ends with the frame they came in.
    void Listen(ui::FrameAnimator* anim) {
        anim->onEvent.AddListener([this](std::string n) { log.push_back(std::to_string(engine.frameCount()) + " " + n); });
        anim->onClipEnd.AddListener(
            [this](std::string n) { log.push_back(std::to_string(engine.frameCount()) + " end:" + n); });
    }
    std::vector<std::string> log;
};

TEST_F(FrameAnimatorEventsTest, EventsAtFramesAndTimesFireInTheAnimatorsTime) {
    // Read from a layout as a template would give it: 6 frames at 12 a second, half a second.
    auto r = BuildText(R"({"name": "Arrow", "components": [
        {"type": "TapCounter"},
        {"type": "FrameAnimator", "speed": 2, "defaultState": "Fly", "clips": [{"name": "Fly",
            "frames": [null, null, null, null, null, null], "frameRate": 12, "loop": true,
            "events": [{"name": "Count", "frame": 3}, {"name": "Peak", "normalizedTime": 0.8},
                       {"name": "Launch", "frame": 0}]}]}]})");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    GameObject* arrow = r.roots.front();
    auto* anim = arrow->GetComponent<ui::FrameAnimator>();
    Listen(anim);
    // 0.05 s frames at speed 2: a tenth of a second of the clip each frame.
    for (int i = 0; i < 5; ++i) engine.Tick(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"1 Launch", "3 Count", "4 Peak", "5 end:Fly", "5 Launch"}));
    EXPECT_EQ(arrow->GetComponent<TapCounter>()->count, 1);  // the named method on the object
    // No time passes for it while the game's time is stopped, unless it runs in real time.
    log.clear();
    engine.SetTimeScale(0);
    for (int i = 0; i < 5; ++i) engine.Tick(0.05);
    EXPECT_TRUE(log.empty());
    anim->useUnscaledTime = true;
    for (int i = 0; i < 3; ++i) engine.Tick(0.05);  // 0.3 s into the clip
    EXPECT_EQ(log, (std::vector<std::string>{"13 Count"}));
}

TEST_F(FrameAnimatorEventsTest, NothingFiresOnceTheObjectIsBeingDestroyed) {
    GameObject* arrow = engine.CreateObject("Arrow");
    auto* fx = arrow->AddComponent<Projectile>();
    auto* anim = arrow->AddComponent<ui::FrameAnimator>();
    anim->clips = {{"Fly", std::vector<ui::SpriteRef>(4), 8, false,
                    {{"Explosions", 2}, {"Explosions", 2}, {"Late", 3}}}};
    anim->Play("Fly");
    Listen(anim);
    anim->Step(0.4f);  // past both frames and the end: the first call destroys it
    EXPECT_EQ(fx->explosions, 1);
    EXPECT_TRUE(log.empty());
    anim->Step(0.4f);
    EXPECT_EQ(fx->explosions, 1);

    // Given to Destroy from elsewhere: its pending events and its end are dropped.
    GameObject* other = engine.CreateObject("Other");
    auto* otherAnim = other->AddComponent<ui::FrameAnimator>();
    otherAnim->clips = {{"Pop", std::vector<ui::SpriteRef>(4), 8, false, {{"Late", 3}}}};
    otherAnim->Play("Pop");
    Listen(otherAnim);
    engine.Destroy(other);
    otherAnim->Step(1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(FrameAnimatorEventsTest, AClipThatHoldsItsLastFrameEndsOnceAndPlayStartsItOver) {
    GameObject* o = engine.CreateObject("Pop");
    auto* anim = o->AddComponent<ui::FrameAnimator>();
    anim->clips = {{"Pop", std::vector<ui::SpriteRef>(4), 8, false, {{"Start", 0}, {"Last", 3}}}};
    Listen(anim);
    anim->Play("Pop");
    anim->Step(0.25f);
    anim->Step(0.25f);  // reaches the end exactly
    anim->Step(1.0f);   // holds the last frame: nothing more
    EXPECT_EQ(log, (std::vector<std::string>{"0 Start", "0 Last", "0 end:Pop"}));
    log.clear();
    anim->Play("Pop", 0.5f);  // from half way: the start is behind it
    anim->Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"0 Last", "0 end:Pop"}));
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
