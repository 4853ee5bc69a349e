// The info popup from its real template: size, placement, countdown and closing.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::engine::Vec2;
namespace ui = platform::ui;
using Info = InfoPopUpController;

// Each test starts with a shell and a bare canvas, adds its own control and opens the popup with
// Open. The popup is then driven through its static calls, and a stepped frame is what makes it
// show itself.
class InfoPopUpTest : public ShellFixture {
protected:
    void SetUp() override {
        MakeShell();
        GameObject* c = engine().CreateObject("Screen");
        ui::EnsureRect(c);
        c->AddComponent<ui::Canvas>();
        c->AddComponent<ui::CanvasScaler>();
        screen = c;
        // The canvas and its scaler get a frame before a test places controls on them.
        game.Step();
    }
    // A control of 200 x 100 at an anchored position from the screen's centre.
    ui::RectTransform* Control(Vec2 pos) {
        GameObject* o = engine().CreateObject("Control", screen);
        auto* r = ui::EnsureRect(o);
        r->SetSizeDelta({200, 100});
        r->SetAnchoredPosition(pos);
        return r;
    }
    // The popup is reached through its static instance, which is set as soon as the template is
    // instantiated. Tests can therefore set text and position before the first frame.
    Info* Open() {
        ShellTemplates::Instantiate("InfoPopUp");
        return Info::Instance();
    }
    GameObject* screen = nullptr;
};

TEST_F(InfoPopUpTest, PlacementRules) {
    // Upper half: below the control, overlapping it by 10; the centre and below: above it.
    EXPECT_FLOAT_EQ(Info::PlaceY(500, 300, 100), 500 - 150 + 10 - 50);
    // Zero counts as the lower half: 0 + 150 - 10 + 50 = 190, so the popup goes above the control.
    EXPECT_FLOAT_EQ(Info::PlaceY(0, 300, 100), 0 + 150 - 10 + 50);
    EXPECT_FLOAT_EQ(Info::PlaceY(-400, 300, 100), -400 + 150 - 10 + 50);
    // A 700 wide popup on a 1080 wide screen may stand at most 540 - 350 + 4 = 194 from the
    // centre. 600 is pulled in to 194, while 100 lies inside the limit and stays.
    EXPECT_FLOAT_EQ(Info::PlaceX(600, 1080, 700), 540 - 350 + 4);
    EXPECT_FLOAT_EQ(Info::PlaceX(-600, 1080, 700), -(540 - 350 + 4));
    EXPECT_FLOAT_EQ(Info::PlaceX(100, 1080, 700), 100);
}

TEST_F(InfoPopUpTest, StandsNextToItsControlAndDoesNotJoinTheRegister) {
    ui::RectTransform* top = Control({450, 800});
    Info* info = Open();
    Info::SetText("Coins", "What you buy things with");
    Info::SetPosition(top);
    EXPECT_TRUE(AppManager::instancesPopUps.empty());
    // The popup stays transparent until a frame has run; its size and place are checked after that
    // frame.
    EXPECT_FLOAT_EQ(info->canvasGroup->alpha, 0.0f);
    game.Step();
    ASSERT_TRUE(info->IsShown());
    EXPECT_EQ(Played("Pop_down"), 1);
    const float h = info->backgroundRect->rect().height;
    const float w = info->backgroundRect->rect().width;
    // The last 50 is half of the control's height of 100.
    EXPECT_NEAR(info->backgroundRect->anchoredPosition().y, 800 - h / 2 + 10 - 50, 0.5f);
    EXPECT_NEAR(info->backgroundRect->anchoredPosition().x, 540 - w / 2 + 4, 0.5f);
    EXPECT_EQ(info->labelText->GetText(), "Coins");
}

TEST_F(InfoPopUpTest, TheControlsPositionIsItsPivotNotItsMiddle) {
    // A control hanging from its bottom edge at 500 above the centre: y is 500, not 550.
    ui::RectTransform* control = Control({0, 500});
    control->SetPivot({0.5f, 0.0f});
    Info* info = Open();
    Info::SetText("A", "B");
    Info::SetPosition(control);
    game.Step();
    const float h = info->backgroundRect->rect().height;
    // Only the starting point depends on the pivot: half of the control's height is still taken
    // off, although 500 is its bottom edge here.
    EXPECT_NEAR(info->backgroundRect->anchoredPosition().y, 500 - h / 2 + 10 - 50, 0.5f);
}

TEST_F(InfoPopUpTest, TallTextIsCappedAndTheWindowIsItsHeightPlus146) {
    std::string tall;
    for (int i = 0; i < 30; ++i) tall += "line\n";
    Info* info = Open();
    Info::SetText("T", tall);
    Info::SetPosition(Control({0, 0}));
    game.Step();
    EXPECT_FLOAT_EQ(info->infoRect->rect().height, 700.0f);
    EXPECT_FLOAT_EQ(info->backgroundRect->rect().height, 846.0f);
    // A control exactly at the centre gets the popup above it.
    EXPECT_NEAR(info->backgroundRect->anchoredPosition().y, 423 - 10 + 50, 0.5f);
}

TEST_F(InfoPopUpTest, CountdownRunsToZeroThenShowsThePlainTextAndRefits) {
    // Captured by reference below, so changing it moves the countdown without waiting for real
    // time.
    int64_t left = 2;
    Info* info = Open();
    Info::SetText("Stamina", "Full in ", "{0}", [&] { return TimeSpan::FromSeconds(left); });
    Info::SetPosition(Control({0, -300}));
    game.Step();
    EXPECT_EQ(info->infoText->GetText(), "Full in 00m:02s");
    left = 1;
    game.Step();
    EXPECT_EQ(info->infoText->GetText(), "Full in 00m:01s");
    left = 0;
    game.Step();
    EXPECT_EQ(info->infoText->GetText(), "Full in 00m:00s");
    // Zero is shown for one whole frame; the next one drops the time and empties add.
    game.Step();
    EXPECT_EQ(info->infoText->GetText(), "Full in ");
    EXPECT_TRUE(info->add.empty());
    // The window takes its new height one frame after the text has changed.
    game.Step();
    EXPECT_FLOAT_EQ(info->backgroundRect->rect().height, info->saveInfoSize + 146.0f);
}

TEST_F(InfoPopUpTest, AnyPressClosesItAtOnceAndAPauseWithoutSound) {
    Info* info = Open();
    Info::SetText("A", "B");
    game.Step(2);
    // The handle turns false once the object is destroyed, so it can be tested where a raw pointer
    // could not.
    platform::engine::Ref<GameObject> handle(info->gameObject());
    driver.TapAt({540, 960});  // on the popup itself
    game.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(Info::Instance(), nullptr);
    // One sound for opening and one for closing.
    EXPECT_EQ(Played("Pop_down"), 2);
    Info* second = Open();
    game.Step(2);
    platform::engine::Ref<GameObject> h2(second->gameObject());
    engine().SendApplicationPause(true);
    game.Step();
    EXPECT_FALSE(h2);
    // The third sound is the second popup opening; the pause adds none.
    EXPECT_EQ(Played("Pop_down"), 3);
}

// A click quicker than a frame (press and release in one) opens the popup from the control's
// click and leaves it open; the next press closes it.
TEST_F(InfoPopUpTest, AnInstantClickOpensItAndLeavesItOpen) {
    ui::RectTransform* control = Control({0, -400});
    control->gameObject()->AddComponent<ui::Image>();
    control->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([this] { Open(); });
    game.Step();
    // Touch positions count from the screen's corner, with the centre at 540, 960. The control 400
    // below the centre is therefore touched at y 560.
    finger.Press({540, 960 - 400});
    finger.Release({540, 960 - 400});
    game.Step();
    ASSERT_NE(Info::Instance(), nullptr) << "the click opened it";
    platform::engine::Ref<GameObject> handle(Info::Instance()->gameObject());
    game.Step(3);
    EXPECT_TRUE(handle) << "and the same press did not close it";
    // Well outside the control, which spans 440 to 640 across, so this press cannot open the popup
    // again.
    driver.TapAt({100, 100});
    game.Step();
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace runemarch::test
