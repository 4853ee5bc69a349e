#include "tests/platform/ui/UiFixture.h"

#include "platform/system/Log.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch::test {

namespace {
const std::string kLayouts = std::string(RUNEMARCH_SOURCE_DIR) + "/tests/platform/ui/layouts";
}

TEST_F(UiTest, ScreenFromALayoutFileAnswersATapOnItsButton) {
    ASSERT_TRUE(ui::RegisterSceneLayout(engine, 7, "TestScreen", kLayouts + "/TestScreen.json"));
    ASSERT_TRUE(engine.LoadSceneNow(7));
    Frame();
    auto* counter = engine.Find("Screen")->GetComponent<TapCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(driver.LabelText("Screen/Panel/Title"), "Welcome back");
    EXPECT_EQ(driver.LabelText("OkBtn"), "OK");
    EXPECT_TRUE(driver.IsTopmostAt("Screen/Panel/OkBtn"));
    EXPECT_TRUE(driver.Tap("Screen/Panel/OkBtn"));
    EXPECT_EQ(counter->count, 1);
    EXPECT_FALSE(driver.Tap("Screen/Panel/Missing"));
    driver.Tap("Screen/Panel/Title");  // the panel behind the title takes it; nothing bound there
    EXPECT_EQ(counter->count, 1);
}

TEST_F(UiTest, LayoutRoundTripKeepsFieldsAndReferences) {
    const std::string text = R"({
      "name": "Root",
      "components": [ { "type": "Canvas", "overrideSorting": true, "sortingOrder": 5600 },
                      { "type": "TapCounter", "count": 3 } ],
      "children": [
        { "name": "View", "rect": { "size": [600, 400], "pos": [10, -20, 0] },
          "components": [ { "type": "Image", "color": "#FF000080", "fillAmount": 0.25, "imageType": "Filled" },
                          { "type": "ScrollRect", "content": "Root/View/Content", "vertical": false,
                            "movementType": "Clamped" } ],
          "children": [
            { "name": "Content", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5] },
              "components": [ { "type": "GridLayoutGroup", "cellSize": [200, 300], "spacing": [20, 40],
                                "padding": [1, 2, 3, 4], "constraint": "FixedColumnCount", "constraintCount": 4 } ] },
            { "name": "Pages", "active": false,
              "components": [ { "type": "HorizontalPageScroll",
                                "onSelectionPageChanged": [ { "target": "Root", "component": "TapCounter", "method": "Page" },
                                                            { "target": "Root", "component": "TapCounter", "method": "Page", "int": 4 } ] } ] }
          ] }
      ] })";
    auto first = BuildText(text, "roundtrip.json");
    ASSERT_TRUE(first.errors.empty()) << first.errors.front();
    GameObject* root = first.roots.front();
    auto* scroll = engine.Find("Root/View")->GetComponent<ui::ScrollRect>();
    EXPECT_EQ(scroll->content.get(), ui::RectOf(engine.FindAll("Content").front()));
    EXPECT_EQ(scroll->movementType, ui::ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(root->FindChild("View/Pages")->activeSelf());

    // Bound calls receive the event's argument unless the binding gives its own.
    auto* pages = root->FindChild("View/Pages")->GetComponent<ui::HorizontalPageScroll>();
    auto* counter = root->GetComponent<TapCounter>();
    pages->onSelectionPageChanged.Invoke(2);
    EXPECT_EQ(counter->lastPage, 4);
    pages->onSelectionPageChanged.persistent.pop_back();
    pages->onSelectionPageChanged.Invoke(2);
    EXPECT_EQ(counter->lastPage, 2);

    std::vector<std::string> saveErrors;
    ui::Json saved = ui::SaveLayout({root}, &saveErrors);
    EXPECT_TRUE(saveErrors.empty());
    engine.Destroy(root);
    Frame();
    std::vector<std::string> errors;
    auto again = ui::ParseLayout(saved.dump(), "saved.json", "Saved", errors);
    ASSERT_TRUE(again) << errors.front();
    auto second = again->BuildWithErrors(nullptr);
    ASSERT_TRUE(second.errors.empty()) << second.errors.front();
    EXPECT_EQ(ui::SaveLayout({second.roots.front()}), saved);
    GameObject* r2 = second.roots.front();
    EXPECT_EQ(r2->FindChild("View")->GetComponent<ui::ScrollRect>()->content.get(),
              ui::RectOf(r2->FindChild("View/Content")));
    EXPECT_EQ(r2->FindChild("View")->GetComponent<ui::Image>()->color, ui::Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(ui::RectOf(r2->FindChild("View"))->anchoredPosition(), (Vec2{10, -20}));
    EXPECT_EQ(r2->FindChild("View/Content")->GetComponent<ui::GridLayoutGroup>()->padding, (ui::RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(r2->GetComponent<TapCounter>()->count, 3);
}

TEST_F(UiTest, BrokenLayoutsAreReportedWithFileAndField) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"syntax", R"({"name": "Root", )", "broken.json: "},
        {"unknown type", R"({"name": "Root", "components": [{"type": "Nope"}]})",
         "broken.json: Root: unknown component type 'Nope'"},
        {"unknown field", R"({"name": "Root", "components": [{"type": "Image", "colour": "#FFFFFF"}]})",
         "broken.json: Root: Image.colour: unknown field"},
        {"bad colour", R"({"name": "Root", "children": [{"name": "Panel", "components": [{"type": "Image", "color": "#GG0000"}]}]})",
         "broken.json: Root/Panel: Image.color: expected a colour"},
        {"bad enum", R"({"name": "Root", "components": [{"type": "Image", "imageType": "Round"}]})",
         "broken.json: Root: Image.imageType: expected one of: Simple, Sliced, Tiled, Filled"},
        {"dangling reference", R"({"name": "Root", "components": [{"type": "ScrollRect", "content": "Root/Gone"}]})",
         "broken.json: Root: ScrollRect.content: no object at path 'Root/Gone'"},
        {"missing method", R"({"name": "Root", "components": [{"type": "Button", "onClick": [{"target": "Root", "component": "TapCounter", "method": "Nope"}]}]})",
         "broken.json: Root: Button.onClick[0]: 'TapCounter' has no method 'Nope'"},
        {"number out of range", R"({"name": "Root", "components": [{"type": "Canvas", "sortingOrder": 99999999999}]})",
         "broken.json: Root: Canvas.sortingOrder: number out of range"},
        {"unknown sprite resolver", R"({"name": "Root", "components": [{"type": "Image", "sprite": "Gem"}]})",
         "broken.json: Root: Image.sprite: no sprite lookup for 'Gem'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = BuildText(c.text, "broken.json");
        ASSERT_FALSE(r.errors.empty());
        EXPECT_EQ(r.errors.front().rfind(c.expected, 0), 0u) << r.errors.front();
        for (GameObject* o : r.roots) engine.Destroy(o);
        Frame();
    }
    // A template that fails to build logs its errors; the build goes on with what it could read.
    std::vector<std::string> errors;
    auto t = ui::ParseLayout(cases[3].text, "broken.json", "Broken", errors);
    ASSERT_TRUE(t);
    platform::system::LogCapture log;
    GameObject* built = engine.Instantiate(*t);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name, "Root(Clone)");
    EXPECT_TRUE(log.Contains("broken.json: Root/Panel: Image.color"));
    std::vector<std::string> missing;
    EXPECT_EQ(ui::LoadLayoutFile(kLayouts + "/NoSuchFile.json", missing), nullptr);
    EXPECT_NE(missing.front().find("NoSuchFile.json: cannot be read"), std::string::npos);
}

TEST_F(UiTest, NestedTemplatesAndCopiesRebindTheirCalls) {
    ui::LayoutLibrary library(kLayouts);
    ui::AssetLinks::templates = &library;
    auto r = BuildText(R"({"name": "Host", "components": [{"type": "Canvas"}],
                           "children": [{"template": "TestScreen", "name": "Inner", "rect": {"pos": [5, 5]}}]})");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    GameObject* host = r.roots.front();
    GameObject* inner = host->FindChild("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(ui::RectOf(inner)->anchoredPosition(), (Vec2{5, 5}));
    // The copy's button calls the copy's counter, not the original's.
    GameObject* copy = engine.Instantiate(inner, host);
    auto* button = copy->FindChild("Panel/OkBtn")->GetComponent<ui::Button>();
    input::PointerEventData e;
    button->OnPointerClick(e);
    EXPECT_EQ(copy->GetComponent<TapCounter>()->count, 1);
    EXPECT_EQ(inner->GetComponent<TapCounter>()->count, 0);
    EXPECT_EQ(button->targetGraphic.get(), copy->FindChild("Panel/OkBtn")->GetComponent<ui::Image>());
}

}  // namespace runemarch::test
