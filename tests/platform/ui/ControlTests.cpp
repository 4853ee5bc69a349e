#include "tests/platform/ui/UiFixture.h"

#include "platform/ui/Raycaster.h"

namespace runemarch::test {

// A progress bar keeps the value it is given (experience past the next level reads back as set)
// while its fill stays within the bar.
TEST_F(UiTest, SliderKeepsItsValueAndClampsItsFill) {
    using D = ui::Slider::Direction;
    struct Case {
        const char* what;
        float min, max;
        bool whole;
        D direction;
        float set;
        float value, normalized;
        Vec2 fillMin, fillMax;
    };
    const Case cases[] = {
        {"half", 0, 1, false, D::LeftToRight, 0.5f, 0.5f, 0.5f, {0, 0}, {0.5f, 1}},
        {"above the maximum", 0, 1, false, D::LeftToRight, 1.75f, 1.75f, 1, {0, 0}, {1, 1}},
        {"below the minimum", 0, 1, false, D::LeftToRight, -0.5f, -0.5f, 0, {0, 0}, {0, 1}},
        {"own range", 10, 50, false, D::LeftToRight, 20, 20, 0.25f, {0, 0}, {0.25f, 1}},
        {"whole numbers round", 0, 4, true, D::LeftToRight, 2.6f, 3, 0.75f, {0, 0}, {0.75f, 1}},
        {"right to left", 0, 1, false, D::RightToLeft, 0.25f, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
        {"bottom to top", 0, 1, false, D::BottomToTop, 0.25f, 0.25f, 0.25f, {0, 0}, {1, 0.25f}},
        {"empty range", 1, 1, false, D::LeftToRight, 3, 3, 0, {0, 0}, {0, 1}},
    };
    GameObject* c = MakeCanvas("C", 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject* bar = MakeRect("Bar", c, {400, 40});
        GameObject* fill = MakeImage("Fill", bar, {0, 0});
        ui::RectOf(fill)->SetAnchors({0, 0}, {1, 1});
        auto* s = bar->AddComponent<ui::Slider>();
        s->fillRect = ui::RectOf(fill);
        s->minValue = k.min;
        s->maxValue = k.max;
        s->wholeNumbers = k.whole;
        s->direction = k.direction;
        std::vector<float> changes;
        s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
        s->SetValue(k.set);
        EXPECT_FLOAT_EQ(s->value(), k.value);
        EXPECT_FLOAT_EQ(s->normalizedValue(), k.normalized);
        EXPECT_EQ(ui::RectOf(fill)->anchorMin(), k.fillMin);
        EXPECT_EQ(ui::RectOf(fill)->anchorMax(), k.fillMax);
        s->SetValue(k.set);  // the same value again: no second change
        EXPECT_EQ(changes, std::vector<float>{k.value});
        s->SetValueWithoutNotify(k.min);
        EXPECT_EQ(changes.size(), 1u);
        engine.Destroy(bar);
        Frame();
    }
}

// The scaler blends the width and height ratios to the reference 1080 x 1920 in log space.
TEST_F(UiTest, ScalerMatchesWidthHeightOrBetween) {
    struct Case {
        int w, h;
        float match;
        float factor;
        Vec2 canvas;  // the root canvas's size in canvas units
    };
    const Case cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {540, 960, 1, 0.5f, {1080, 1920}},
        {1080, 2340, 0, 1, {1080, 2340}},          // a tall phone matched on width: more height
        {1080, 2340, 1, 2340.0f / 1920, {1080 * 1920.0f / 2340, 1920}},  // matched on height: less width
        {2160, 1920, 0.5f, std::sqrt(2.0f), {2160 / std::sqrt(2.0f), 1920 / std::sqrt(2.0f)}},
        {1080, 1920, 7, 1, {1080, 1920}},          // a match outside 0..1 is clamped
    };
    GameObject* c = MakeCanvas("C", 0);
    auto* scaler = c->GetComponent<ui::CanvasScaler>();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " match " + std::to_string(k.match));
        ui::Screen::Set(k.w, k.h);
        scaler->matchWidthOrHeight = k.match;
        EXPECT_NEAR(scaler->ComputeScaleFactor(k.w, k.h), k.factor, 1e-4);
        EXPECT_NEAR(c->GetComponent<ui::Canvas>()->scaleFactor(), k.factor, 1e-4);
        Frame();
        EXPECT_NEAR(ui::RectOf(c)->rect().width, k.canvas.x, 0.01);
        EXPECT_NEAR(ui::RectOf(c)->rect().height, k.canvas.y, 0.01);
    }
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor(333, 777), 2);
}

// A safe-area panel covers exactly the screen's safe area, whatever the scaler does.
TEST_F(UiTest, SafeAreaPanelCoversTheSafeRectangleOnScreen) {
    struct Case {
        int w, h;
        ui::Rect safe;
    };
    const Case cases[] = {
        {1080, 2340, {0, 102, 1080, 2136}},   // a notch above, a bar below
        {540, 960, {0, 0, 0, 0}},             // none: the whole screen
        {1170, 2532, {0, 102, 1170, 2361}},
    };
    GameObject* c = MakeCanvas("C", 0);
    GameObject* panel = MakeRect("Panel", c, {10, 10}, {30, 40});
    panel->AddComponent<ui::SafeArea>();
    GameObject* top = MakeImage("TopBar", panel, {200, 100});
    ui::RectOf(top)->SetAnchors({0.5f, 1}, {0.5f, 1});
    ui::RectOf(top)->SetPivot({0.5f, 1});
    ui::RectOf(top)->SetAnchoredPosition({0, 0});
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        ui::Screen::Set(k.w, k.h, k.safe);
        Frame();
        ui::Rect want = ui::Screen::safeArea();
        Vec3 corners[4];
        ui::RectOf(panel)->GetWorldCorners(corners);
        ui::CameraView view = ui::MainView();
        Vec2 lowLeft = view.WorldToScreenPoint(corners[0]).xy(), upRight = view.WorldToScreenPoint(corners[2]).xy();
        EXPECT_NEAR(lowLeft.x, want.x, 0.05);
        EXPECT_NEAR(lowLeft.y, want.y, 0.05);
        EXPECT_NEAR(upRight.x, want.x + want.width, 0.05);
        EXPECT_NEAR(upRight.y, want.y + want.height, 0.05);
        // What hangs from the panel's top edge sits below the notch, and takes taps there.
        Vec2 under = {float(k.w) * 0.5f, want.y + want.height - 5};
        auto hits = ui::RaycastAll(under);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject.get(), top);
        if (want.y + want.height < float(k.h)) {
            EXPECT_TRUE(ui::RaycastAll({under.x, want.y + want.height + 5}).empty());
        }
    }
}

// The camera projects world units (canvas units / 100); moving it, as a shake does, moves the
// world on screen but not the screen canvases, and a world-space canvas takes taps where it is seen.
TEST_F(UiTest, CameraProjectsTheWorldAndShakesLeaveTheScreenCanvas) {
    GameObject* camObj = engine.CreateObject("Main Camera");
    camObj->transform().localPosition = {0, 0, -10};
    auto* cam = camObj->AddComponent<ui::Camera>();
    EXPECT_EQ(ui::Camera::main(), cam);
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    EXPECT_EQ(cam->WorldToScreenPoint({0, 0, 0}).xy(), (Vec2{540, 960}));
    EXPECT_EQ(cam->WorldToScreenPoint({2, -1, 0}).xy(), (Vec2{740, 860}));
    Vec3 back = cam->ScreenToWorldPoint({740, 860, 0});
    EXPECT_NEAR(back.x, 2, 1e-5);
    EXPECT_NEAR(back.y, -1, 1e-5);

    GameObject* screenUi = MakeCanvas("UI", 0);
    GameObject* button = MakeImage("Button", screenUi, {100, 100}, {-300, 0});
    GameObject* board = engine.CreateObject("Board");
    board->transform().localPosition = {3, 2, 0};
    auto* world = board->AddComponent<ui::Canvas>();
    world->renderMode = ui::Canvas::RenderMode::WorldSpace;
    auto* brt = ui::EnsureRect(board);
    brt->SetSizeDelta({200, 200});
    board->transform().localScale = {0.01f, 0.01f, 1};  // 200 canvas units = 2 world units
    GameObject* card = MakeImage("Card", board, {200, 200});
    Frame();
    Vec2 buttonAt = driver.ScreenPointOf(button);
    EXPECT_NEAR(buttonAt.x, 240, 0.01);
    EXPECT_EQ(ui::RaycastAll({840, 1160}).front().gameObject.get(), card);  // the board's centre
    EXPECT_TRUE(ui::RaycastAll({840 + 120, 1160}).empty());                // beyond its edge

    camObj->transform().localPosition = {0.5f, -0.25f, -10};  // a shake's offset
    Frame();
    EXPECT_NEAR(driver.ScreenPointOf(button).x, buttonAt.x, 0.01);
    EXPECT_NEAR(driver.ScreenPointOf(button).y, buttonAt.y, 0.01);
    EXPECT_EQ(ui::RaycastAll({790, 1185}).front().gameObject.get(), card);  // the board moved with the world
    Vec2 boardOnScreen = cam->WorldToScreenPoint({3, 2, 0}).xy();
    EXPECT_NEAR(boardOnScreen.x, 790, 1e-3);
    EXPECT_NEAR(boardOnScreen.y, 1185, 1e-3);
}

}  // namespace runemarch::test
