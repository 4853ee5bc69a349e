/*
 * Exercises small menu widgets inside a running shell: buttons, a tab, a sprite animation, a scale
 * pulse and the bird backdrop. Objects are built by hand in code, then simulated input or elapsed
 * engine time drives them, and the tests read back scales, active flags, shown frames and click
 * counts. Input and animation advance with engine frames, so a step has to come between an action
 * and the check of its result, except for state that a call changes directly. The button tests
 * share one click counter, which runs on through a whole test.
 */
#include "app/UiWidgets.h"

#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::engine::Vec2;
namespace ui = platform::ui;

// Supplies a canvas named "Screen" for the widgets to sit on, plus a ready-made button whose
// clicks are counted.
class UiWidgetsTest : public ShellFixture {
protected:
    void SetUp() override {
        // Has to come first, since the screen below is created through the engine that the shell
        // runs.
        MakeShell();
        screen = engine().CreateObject("Screen");
        ui::EnsureRect(screen);
        screen->AddComponent<ui::Canvas>();
        screen->AddComponent<ui::CanvasScaler>();
    }
    // A ButtonScript on an image, scaling its own child "Look"; optionally with a disabled look.
    ButtonScript* MakeButton(bool withDisabledLook) {
        GameObject* b = engine().CreateObject("Btn", screen);
        ui::EnsureRect(b)->SetSizeDelta({300, 150});
        b->AddComponent<ui::Image>();
        GameObject* look = engine().CreateObject("Look", b);
        ui::EnsureRect(look);
        auto* s = b->AddComponent<ButtonScript>();
        // The script scales this child and not the root, so the 300 by 150 root that receives the
        // taps keeps its size while the look shrinks.
        s->button = look;
        if (withDisabledLook) {
            GameObject* off = engine().CreateObject("Off", b);
            ui::EnsureRect(off);
            // Starts hidden, as a button begins enabled. SetEnabled is what swaps the two looks.
            off->SetActive(false);
            s->disabledState = off;
        }
        s->onClick.AddListener([this] { ++clicks; });
        // One frame runs before the button is handed out, so a test can tap it straight away.
        game.Step();
        return s;
    }
    GameObject* screen = nullptr;
    int clicks = 0;
};

TEST_F(UiWidgetsTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    ButtonScript* b = MakeButton(false);
    const Vec2 on = driver.ScreenPointOf(b->gameObject());
    // Press, slide off, release elsewhere: no click.
    finger.Press(on);
    // The finger only records the new input; the button reacts when the next frame processes it.
    game.Step();
    EXPECT_FALSE(b->exit);
    game.AdvanceSeconds(0.2);
    // A held button settles at 0.9 of its scale within 0.2 s. Sliding off or releasing brings it
    // back to 1, which is checked further down.
    EXPECT_NEAR(b->button->transform().localScale.x, 0.9f, 1e-3);
    // A point near the screen corner, outside the button. Leaving it while pressed sets exit, and
    // the release that follows must then give neither click nor sound.
    finger.MoveTo({10, 10});
    game.Step();
    EXPECT_TRUE(b->exit);
    finger.Release({10, 10});
    game.Step();
    game.AdvanceSeconds(0.3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Played("Button_2"), 0);
    EXPECT_NEAR(b->button->transform().localScale.x, 1.0f, 1e-3);
    // Pressing again and releasing on it clicks once, with the button sound.
    ASSERT_TRUE(driver.Tap(b->gameObject()->Path()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Played("Button_2"), 1);
}

TEST_F(UiWidgetsTest, DisabledButtonIgnoresTapsAndShowsItsDisabledLook) {
    ButtonScript* b = MakeButton(true);
    b->SetEnabled(false, true);
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_FALSE(b->button->activeSelf());
    EXPECT_TRUE(b->disabledState->activeSelf());
    // The disabled look pops from 0.9 of the button's scale back to it.
    EXPECT_NEAR(b->disabledState->transform().localScale.x, 0.9f, 1e-4);
    game.AdvanceSeconds(0.3);
    EXPECT_NEAR(b->disabledState->transform().localScale.x, 1.0f, 1e-3);
    // Tap returns true although the button is disabled, so its result says that the tap was
    // delivered, not that a click followed.
    ASSERT_TRUE(driver.Tap(b->gameObject()->Path()));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Played("Button_2"), 0);
    // The looks swap back inside the call, with no frame in between. The next tap gives the first
    // click of the test, which also shows that the ignored one was not kept for later.
    b->SetEnabled(true);
    EXPECT_TRUE(b->button->activeSelf());
    EXPECT_FALSE(b->disabledState->activeSelf());
    ASSERT_TRUE(driver.Tap(b->gameObject()->Path()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgetsTest, PressedTabIgnoresTapsUntilSwappedBack) {
    ButtonScript* b = MakeButton(false);
    GameObject* on = engine().CreateObject("On", b->gameObject());
    GameObject* off = engine().CreateObject("OffLook", b->gameObject());
    auto* tab = b->gameObject()->AddComponent<ButtonSwapState>();
    tab->stateOn = on->AddComponent<ui::Image>();
    tab->stateOff = off->AddComponent<ui::Image>();
    // The tab finds the ButtonScript on its own object, so that script has to be added before the
    // tab, as MakeButton does.
    EXPECT_EQ(tab->buttonScript.get(), b);
    tab->SwapStateOff();
    // A second call must not toggle the tab back. SwapState further down is the call that does.
    tab->SwapStateOff();  // acts once
    EXPECT_TRUE(tab->isPressed);
    EXPECT_FALSE(tab->stateOn->enabled());
    EXPECT_TRUE(tab->stateOff->enabled());
    driver.Tap(b->gameObject()->Path());
    EXPECT_EQ(clicks, 0);
    tab->SwapState();
    EXPECT_FALSE(tab->isPressed);
    EXPECT_TRUE(tab->stateOn->enabled());
    driver.Tap(b->gameObject()->Path());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgetsTest, SpriteAnimHoldsFrameZeroForTheDelay) {
    GameObject* o = engine().CreateObject("Anim", screen);
    ui::EnsureRect(o);
    o->AddComponent<ui::Image>();
    auto* a = o->AddComponent<SpriteAnim>();
    // Empty sprites are enough here: the test follows frame numbers, and the three entries only
    // set the length of the cycle.
    a->sprites = {nullptr, nullptr, nullptr};
    a->wait_time = 0.1f;
    a->delay_time = 1.0f;
    a->play = true;
    // Record how long each frame stays up, at 0.02 s a frame.
    std::vector<std::pair<int, double>> changes;
    // A start value that is no frame number, so the first reading is recorded as a change too.
    int last = -2;
    // 300 frames of 0.02 s make 6 s. A cycle takes a little over 1 + 0.1 + 0.1 s, so several full
    // cycles fit.
    for (int i = 0; i < 300; ++i) {
        game.Step(1, 0.02);
        if (a->shownFrame() != last) {
            last = a->shownFrame();
            changes.push_back({last, engine().time()});
        }
    }
    ASSERT_GE(changes.size(), 6u);
    // The first entry is left out because its start is just the first reading, and the last
    // because no later change tells how long it stayed.
    for (size_t i = 1; i + 1 < changes.size(); ++i) {
        const double held = changes[i + 1].second - changes[i].second;
        // Changes can fall on frame boundaries only, so a 0.1 s hold may be off by one 0.02 s
        // frame. Frame zero gets a lower bound alone, as the delay is the least time it must stay.
        if (changes[i].first == 0) EXPECT_GE(held, 1.0 - 1e-6) << i;
        else EXPECT_NEAR(held, 0.1, 0.021) << i;
    }
    // Without a delay, one frame every wait_time but never more than one per engine frame.
    a->delay_time = 0;
    a->wait_time = 0.0f;
    const int before = a->number;
    game.Step(1, 0.02);
    // Even with no waiting time a single engine frame moves on by one sprite, wrapping from 2 to
    // 0.
    EXPECT_EQ(a->number, (before + 1) % 3);
    a->Stop();
    EXPECT_EQ(a->shownFrame(), 0);
}

TEST_F(UiWidgetsTest, ScaleAnimPulsesWhileShownAndResetsWhenHidden) {
    GameObject* o = engine().CreateObject("Pulse", screen);
    ui::EnsureRect(o);
    o->AddComponent<ScaleAnim>();
    // Half of a 1.5 s pulse: the scale is at its low of 0.95 here and back at 1 after another 0.75
    // s.
    game.AdvanceSeconds(0.75);
    EXPECT_NEAR(o->transform().localScale.x, 0.95f, 0.01f);
    game.AdvanceSeconds(0.75);
    EXPECT_NEAR(o->transform().localScale.x, 1.0f, 0.01f);
    // Goes partway into the next pulse, so the scale is away from 1 when the object is hidden.
    // Otherwise the reset would have nothing to undo.
    game.AdvanceSeconds(0.4);
    o->SetActive(false);
    EXPECT_FLOAT_EQ(o->transform().localScale.x, 1.0f);
}

TEST_F(UiWidgetsTest, BirdsCrossTheSkyAndStopWithTheBackdrop) {
    GameObject* o = engine().CreateObject("Backdrop");
    GameObject* birds = engine().CreateObject("Birds", o);
    GameObject* bird = engine().CreateObject("Bird", o);
    bird->AddComponent<ui::SpriteRenderer>();
    // The template itself stays inactive. Birds that fly are separate objects placed under
    // "Birds".
    bird->SetActive(false);
    auto* anim = o->AddComponent<MenuBackgroundAnim>();
    anim->bird = bird;
    anim->birdPos = birds;
    anim->campaignTransform = engine().CreateObject("Campaign", o);
    game.Step();
    ASSERT_EQ(birds->childCount(), 1);
    GameObject* first = birds->GetChild(0);
    // The handle turns empty when its object is destroyed, while the plain pointer would dangle,
    // so the handle is what can be tested after the flight.
    platform::engine::Ref<GameObject> firstHandle(first);
    // The bird may already have moved during the frame that created it, hence the tolerance around
    // -9.
    EXPECT_NEAR(first->transform().localPosition.x, -9.0f, 0.1f);
    const int order = first->GetComponent<ui::SpriteRenderer>()->sortingOrder;
    EXPECT_TRUE(order == -109 || order == -111);
    EXPECT_GT(anim->timer, 0.0f);
    EXPECT_LE(anim->timer, 10.0f);
    game.AdvanceSeconds(12.5);
    EXPECT_FALSE(firstHandle);  // arrived and gone
    platform::engine::Destroy(o);
    game.Step();
    // Bird flights are tweens, so destroying the backdrop has to end those as well. One left
    // running would go on working for an object that no longer exists.
    EXPECT_EQ(platform::tween::TweenManager::Current()->ActiveCount(), 0u);
}

}  // namespace
}  // namespace runemarch::test
