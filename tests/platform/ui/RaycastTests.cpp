#include "tests/platform/ui/UiFixture.h"

#include "platform/ui/Mask.h"
#include "platform/ui/Raycaster.h"

namespace runemarch::test {

// The tutorial lifts a control above its dimming layer by giving it a canvas of its own.
TEST_F(UiTest, LiftedControlTakesTheTapAboveABlocker) {
    struct Case {
        const char* what;
        bool addCanvas;
        bool override;
        int order;
        bool targetGetsTap;
    };
    const Case cases[] = {
        {"no canvas of its own", false, false, 0, false},
        {"nested canvas without override inherits the low order", true, false, 5600, false},
        {"override at 5600 over the blocker at 5100", true, true, 5600, true},
        {"override below the blocker", true, true, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* menu = MakeCanvas("Menu", 0);
        GameObject* target = MakeImage("Target", menu, {200, 200});
        auto* button = target->AddComponent<ui::Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        GameObject* overlay = MakeCanvas("Overlay", 5100);
        MakeImage("Dim", overlay, {1080, 1920});
        if (c.addCanvas) {
            auto* own = target->AddComponent<ui::Canvas>();
            own->overrideSorting = c.override;
            own->sortingOrder = c.order;
        }
        Frame();
        EXPECT_TRUE(driver.Tap("Menu/Target"));
        EXPECT_EQ(clicks, c.targetGetsTap ? 1 : 0);
        engine.Destroy(menu);
        engine.Destroy(overlay);
        Frame();
    }
}

TEST_F(UiTest, RaycastReturnsEveryHitTopmostFirst) {
    GameObject* low = MakeCanvas("Low", 10);
    MakeImage("Back", low, {600, 600});
    MakeImage("Front", low, {300, 300});            // later sibling draws on top
    MakeImage("Aside", low, {100, 100}, {400, 0});  // not under the point
    GameObject* high = MakeCanvas("High", 20);
    MakeImage("Top", high, {50, 50});
    auto* hidden = MakeImage("NoRaycast", high, {50, 50});
    hidden->GetComponent<ui::Image>()->raycastTarget = false;
    Frame();
    auto hits = ui::RaycastAll({540, 960});
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Top", "Front", "Back"}));
    EXPECT_EQ(hits[0].sortingOrder, 20);
}

TEST_F(UiTest, CanvasGroupAndMasksGateRaycasts) {
    GameObject* c = MakeCanvas("C", 0);
    MakeImage("Under", c, {1000, 1000});
    GameObject* panel = MakeImage("Panel", c, {1000, 1000});
    auto* group = panel->AddComponent<ui::CanvasGroup>();
    group->alpha = 0;  // invisible still blocks
    Frame();
    EXPECT_EQ(ui::RaycastAll({540, 960}).front().gameObject->name, "Panel");
    group->blocksRaycasts = false;
    EXPECT_EQ(ui::RaycastAll({540, 960}).front().gameObject->name, "Under");
    group->blocksRaycasts = true;

    // A spotlight: the panel is cut away inside the hole, so a tap there reaches what is under it.
    GameObject* hole = MakeRect("Hole", c, {100, 100}, {200, 0});
    panel->AddComponent<ui::InverseMask>()->hole = ui::RectOf(hole);
    EXPECT_EQ(ui::RaycastAll({540 + 200, 960}).front().gameObject->name, "Under");
    EXPECT_EQ(ui::RaycastAll({540 - 200, 960}).front().gameObject->name, "Panel");

    // A mask clips its children to its own rectangle.
    GameObject* window = MakeRect("Window", c, {100, 100}, {-300, 300});
    window->AddComponent<ui::Mask>();
    MakeImage("Big", window, {400, 400});
    EXPECT_EQ(ui::RaycastAll({540 - 300, 960 + 300}).front().gameObject->name, "Big");
    EXPECT_EQ(ui::RaycastAll({540 - 300 + 150, 960 + 300}).front().gameObject->name, "Panel");
}

TEST_F(UiTest, ScalerMapsTheReferenceCanvasToAnyScreen) {
    ui::Screen::Set(540, 960);
    GameObject* c = MakeCanvas("C", 0);
    MakeImage("Corner", c, {100, 100}, {440, 860});  // the top-right corner of the reference canvas
    int clicks = 0;
    engine.Find("C/Corner")->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    EXPECT_FLOAT_EQ(ui::RectOf(c)->rect().width, 1080);
    Vec2 p = driver.ScreenPointOf(engine.Find("C/Corner"));
    EXPECT_NEAR(p.x, 270 + 440 * 0.5f, 0.01);
    EXPECT_NEAR(p.y, 480 + 860 * 0.5f, 0.01);
    driver.TapAt({510, 930});  // inside the corner image: 50 x 50 screen pixels around (490, 910)
    EXPECT_EQ(clicks, 1);
    // The main camera projects canvas elements as it does world objects: 100 canvas units to a unit.
    EXPECT_NEAR(engine.Find("C/Corner")->transform().position().x, 4.4f, 1e-4);
}

}  // namespace runemarch::test
