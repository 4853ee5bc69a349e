#include "tests/platform/ui/UiFixture.h"

#include "platform/input/InputSystem.h"

namespace runemarch::test {

class PointerEventTest : public UiTest {
protected:
    void SetUp() override {
        canvas = MakeCanvas("C", 0);
        a = MakeImage("A", canvas, {200, 200}, {-300, 0});
        b = MakeImage("B", canvas, {200, 200}, {300, 0});
        for (GameObject* o : {a, b}) {
            auto* r = o->AddComponent<EventRecorder>();
            r->log = &log;
            r->tag = o->name;
        }
        Frame();
    }
    Vec2 At(GameObject* o) { return driver.ScreenPointOf(o); }
    GameObject *canvas = nullptr, *a = nullptr, *b = nullptr;
    std::vector<std::string> log;
};

TEST_F(PointerEventTest, TouchTapSendsDownUpClickThenExit) {
    driver.Tap("C/A");
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST_F(PointerEventTest, SlidingOffCancelsTheClick) {
    finger.Press(At(a));
    Frame();
    finger.MoveTo(At(b));
    Frame();
    finger.Release();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST_F(PointerEventTest, MouseKeepsHoverAfterRelease) {
    finger.SetKind(input::PointerKind::Mouse);
    finger.MoveTo(At(a));
    Frame();
    driver.TapAt(At(a));
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click"}));
    finger.MoveTo(At(b));
    Frame();
    EXPECT_EQ(log.back(), "B:enter");
}

TEST_F(PointerEventTest, PrimaryPointerStateEachFrame) {
    auto& in = uiSystem.input();
    finger.Press({100, 200});
    Frame();
    EXPECT_TRUE(in.held());
    EXPECT_TRUE(input::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(in.releasedThisFrame());
    EXPECT_EQ(input::Input::mousePosition(), (Vec2{100, 200}));
    Frame();
    EXPECT_TRUE(input::Input::GetMouseButton(0));
    EXPECT_FALSE(in.pressedThisFrame());
    // A second finger is ignored while multi-touch is off.
    finger.Press({900, 900}, 1);
    finger.MoveTo({910, 910}, 1);
    Frame();
    EXPECT_EQ(in.position(), (Vec2{100, 200}));
    EXPECT_EQ(input::Input::touchCount(), 1);
    finger.Release(0);
    Frame();
    EXPECT_TRUE(input::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(input::Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(input::Input::GetMouseButtonUp(0));
}

// With multi-touch off a second finger stays out of play for as long as it is down, even after
// the first one lifts: it does not move the pointer, press anything, or become the primary.
TEST_F(PointerEventTest, SecondFingerStaysOutAfterTheFirstLifts) {
    auto& in = uiSystem.input();
    finger.Press(At(a), 0);
    Frame();
    finger.Press(At(b), 1);
    Frame();
    finger.Release(At(a), 0);
    Frame();
    finger.MoveTo(At(b) + Vec2{5, 5}, 1);
    Frame();
    EXPECT_EQ(in.position(), At(a));
    EXPECT_FALSE(in.held());
    finger.Release(At(b), 1);
    Frame();
    EXPECT_FALSE(in.releasedThisFrame());
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
    // Switched on, the bystander would have counted as a touch; it is gone now it lifted.
    in.multiTouchEnabled = true;
    EXPECT_EQ(in.touchCount(), 0);
    // The next press of any finger is the primary one again.
    finger.Press(At(b), 1);
    Frame();
    EXPECT_TRUE(in.held());
    EXPECT_EQ(log.back(), "B:down");
}

// Handlers may destroy what they were pressed on; the release must not touch it.
TEST_F(PointerEventTest, ReceiverDestroyedDuringPressIsSkipped) {
    finger.Press(At(a));
    Frame();
    engine.Destroy(a);
    Frame();
    finger.Release();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down"}));
}

TEST_F(PointerEventTest, DisabledButtonTakesTheTapButDoesNothing) {
    auto* button = a->AddComponent<ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    a->AddComponent<ui::CanvasGroup>()->interactable = false;
    driver.Tap("C/A");
    EXPECT_EQ(clicks, 0);
    a->GetComponent<ui::CanvasGroup>()->interactable = true;
    driver.Tap("C/A");
    EXPECT_EQ(clicks, 1);
}

}  // namespace runemarch::test
