/*
 * Builds object trees from layout JSON and checks what comes out: field values, references between
 * objects, bound calls, template instances and the wording of error messages. BuildText hands back
 * the root objects together with the errors, and a test that expects success asserts that the
 * errors are empty before it uses the first root. Round trips save a built tree, parse the saved
 * text, build it and save again, then compare the two JSON values. Tests that use templates,
 * sprites or assets by name first point the static members of AssetLinks at their own lookups,
 * because names are resolved through those during the build.
 */
#include "tests/platform/ui/UiFixture.h"

#include <map>
#include <typeindex>

#include "platform/assets/SpriteAtlas.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch::test {

namespace {
const std::string kLayouts = std::string(RUNEMARCH_SOURCE_DIR) + "/tests/platform/ui/layouts";
}

TEST_F(UiTest, ScreenFromALayoutFileAnswersATapOnItsButton) {
    // The number 7 ties this call to the next one: LoadSceneNow builds the screen from the file
    // registered here under the same number.
    ASSERT_TRUE(ui::RegisterSceneLayout(engine, 7, "TestScreen", kLayouts + "/TestScreen.json"));
    ASSERT_TRUE(engine.LoadSceneNow(7));
    Frame();
    auto* counter = engine.Find("Screen")->GetComponent<TapCounter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(driver.LabelText("Screen/Panel/Title"), "Welcome back");
    // A bare object name is enough here, while the other lookups spell out the path from the root.
    EXPECT_EQ(driver.LabelText("OkBtn"), "OK");
    EXPECT_TRUE(driver.IsTopmostAt("Screen/Panel/OkBtn"));
    EXPECT_TRUE(driver.Tap("Screen/Panel/OkBtn"));
    EXPECT_EQ(counter->count, 1);
    // A path that matches nothing gives false instead of ending the test.
    EXPECT_FALSE(driver.Tap("Screen/Panel/Missing"));
    driver.Tap("Screen/Panel/Title");  // the panel behind the title takes it; nothing bound there
    EXPECT_EQ(counter->count, 1);
}

// Comparing the two saves alone would miss a field dropped by the first save, since it would be
// absent from both. The checks on the rebuilt objects at the end cover that for a few chosen
// fields.
TEST_F(UiTest, LayoutRoundTripKeepsFieldsAndReferences) {
    // The ScrollRect's content names an object that comes later in the text, as a child of the
    // ScrollRect's own object, so the path can only be resolved once the children exist.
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
    // The text after << is evaluated only when the assertion fails, so front() is not called on an
    // empty vector.
    ASSERT_TRUE(first.errors.empty()) << first.errors.front();
    GameObject* root = first.roots.front();
    auto* scroll = engine.Find("Root/View")->GetComponent<ui::ScrollRect>();
    // The layout gives a path, but the field ends up holding the rect of the object at that path.
    EXPECT_EQ(scroll->content.get(), ui::RectOf(engine.FindAll("Content").front()));
    EXPECT_EQ(scroll->movementType, ui::ScrollRect::MovementType::Clamped);
    // FindChild reaches Pages even though the layout switches it off.
    EXPECT_FALSE(root->FindChild("View/Pages")->activeSelf());

    // Bound calls receive the event's argument unless the binding gives its own.
    auto* pages = root->FindChild("View/Pages")->GetComponent<ui::HorizontalPageScroll>();
    auto* counter = root->GetComponent<TapCounter>();
    // Both bindings call Page in list order, the first with the event's 2 and the second with its
    // own 4, so 4 is the value that remains.
    pages->onSelectionPageChanged.Invoke(2);
    EXPECT_EQ(counter->lastPage, 4);
    // Removes the binding that carries its own 4, so the same Invoke(2) now leaves 2. The tree
    // saved below therefore has one call fewer than the text above.
    pages->onSelectionPageChanged.persistent.pop_back();
    pages->onSelectionPageChanged.Invoke(2);
    EXPECT_EQ(counter->lastPage, 2);

    std::vector<std::string> saveErrors;
    ui::Json saved = ui::SaveLayout({root}, &saveErrors);
    EXPECT_TRUE(saveErrors.empty());
    // Destroy does not take the object away at once, so a frame is run before a second tree with
    // the same names is built.
    engine.Destroy(root);
    Frame();
    std::vector<std::string> errors;
    auto again = ui::ParseLayout(saved.dump(), "saved.json", "Saved", errors);
    ASSERT_TRUE(again) << errors.front();
    auto second = again->BuildWithErrors(nullptr);
    ASSERT_TRUE(second.errors.empty()) << second.errors.front();
    EXPECT_EQ(ui::SaveLayout({second.roots.front()}), saved);
    GameObject* r2 = second.roots.front();
    // Compared with the child of r2, which shows that the saved path was resolved inside the
    // rebuilt tree.
    EXPECT_EQ(r2->FindChild("View")->GetComponent<ui::ScrollRect>()->content.get(),
              ui::RectOf(r2->FindChild("View/Content")));
    // The last pair of digits in "#FF000080" is the alpha: hexadecimal 80 is 128.
    EXPECT_EQ(r2->FindChild("View")->GetComponent<ui::Image>()->color, ui::Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(ui::RectOf(r2->FindChild("View"))->anchoredPosition(), (Vec2{10, -20}));
    EXPECT_EQ(r2->FindChild("View/Content")->GetComponent<ui::GridLayoutGroup>()->padding, (ui::RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(r2->GetComponent<TapCounter>()->count, 3);
}

TEST_F(UiTest, BrokenLayoutsAreReportedWithFileAndField) {
    // The expected text has to match only the start of the first error. That is why the syntax
    // case can stop after the file name and leave the JSON parser's own wording open.
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The "bad colour" entry is used again after the loop as cases[3], so a case inserted before
    // it shifts that index. New cases are simplest to add at the end.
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
        {"animation event with neither frame nor time",
         R"({"name": "Root", "components": [{"type": "FrameAnimator", "clips": [{"name": "Fly", "events": [{"name": "Hit"}]}]}]})",
         "broken.json: Root: FrameAnimator.clips[0]"},
        {"overrides on a plain node", R"({"name": "Root", "overrides": []})",
         "broken.json: Root: \"overrides\" belongs to a template instance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = BuildText(c.text, "broken.json");
        ASSERT_FALSE(r.errors.empty());
        // With a start position of 0, rfind can match only at the beginning, so a result of 0
        // means the message starts with the expected text.
        EXPECT_EQ(r.errors.front().rfind(c.expected, 0), 0u) << r.errors.front();
        // A build with errors can still produce objects. They are removed so that the next case
        // does not start with a leftover Root.
        for (GameObject* o : r.roots) engine.Destroy(o);
        Frame();
    }
    // A template that fails to build logs its errors; the build goes on with what it could read.
    std::vector<std::string> errors;
    // The colour is wrong but the JSON is well formed, so parsing still gives a template; the bad
    // value is noticed only when the template is built.
    auto t = ui::ParseLayout(cases[3].text, "broken.json", "Broken", errors);
    ASSERT_TRUE(t);
    // Has to exist before Instantiate runs, since Instantiate returns only the object and its
    // errors go to the log.
    platform::system::LogCapture log;
    GameObject* built = engine.Instantiate(*t);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name, "Root(Clone)");
    EXPECT_TRUE(log.Contains("broken.json: Root/Panel: Image.color"));
    std::vector<std::string> missing;
    EXPECT_EQ(ui::LoadLayoutFile(kLayouts + "/NoSuchFile.json", missing), nullptr);
    // Searched for anywhere in the message, not just at its start, because the path passed in
    // begins with the source directory.
    EXPECT_NE(missing.front().find("NoSuchFile.json: cannot be read"), std::string::npos);
}

TEST_F(UiTest, NestedTemplatesAndCopiesRebindTheirCalls) {
    ui::LayoutLibrary library(kLayouts);
    // Must be set before BuildText, which looks up "TestScreen" by name while it builds.
    ui::AssetLinks::templates = &library;
    // The instance gives its own name and position, and these replace what the template's root
    // has.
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
    // The click goes straight to the button component, so it does not matter that the copy and the
    // original may lie on top of each other on screen.
    input::PointerEventData e;
    button->OnPointerClick(e);
    EXPECT_EQ(copy->GetComponent<TapCounter>()->count, 1);
    EXPECT_EQ(inner->GetComponent<TapCounter>()->count, 0);
    // A reference to a component inside the copied tree is moved to the copy in the same way as
    // the bound call.
    EXPECT_EQ(button->targetGraphic.get(), copy->FindChild("Panel/OkBtn")->GetComponent<ui::Image>());
}

}  // namespace runemarch::test

namespace runemarch::test {

namespace {

// Stands for an asset that is neither a sprite, an atlas nor a template. The lookups below go by
// its name alone.
struct TestConfig {
    std::string name;
    int power = 0;
};

// Every kind of named reference a layout field can hold.
class AssetHolder : public platform::engine::Component {
    RM_COMPONENT(AssetHolder, "AssetHolder")
public:
    ui::SpriteRef icon;
    ui::AtlasRef atlas;
    const platform::engine::Template* popup = nullptr;
    std::shared_ptr<TestConfig> shared;
    // Does not own the config: the object stays alive through the shared pointers in
    // FakeAssets::configs, which must outlast any use of this field.
    const TestConfig* config = nullptr;
    // Each name in the list is resolved on its own, so an error can give the index of the one that
    // failed, as in frames[1].
    std::vector<ui::SpriteRef> frames;
    // The strings are the keys used in the layout text, in the saved JSON and in error messages
    // such as "AssetHolder.icon". A field added to the class needs an entry here before a layout
    // can set it.
    static void DeclareFields(ui::Fields<AssetHolder>& f) {
        f.Add("icon", &AssetHolder::icon)
            .Add("atlas", &AssetHolder::atlas)
            .Add("popup", &AssetHolder::popup)
            .Add("shared", &AssetHolder::shared)
            .Add("config", &AssetHolder::config)
            .Add("frames", &AssetHolder::frames);
    }
};

// Works in both directions: names to objects while building, objects back to names while saving. A
// null result for an unknown name is what becomes the "unknown sprite" or "unknown atlas" error.
class FakeSprites final : public ui::SpriteLookup {
public:
    // std::less<> lets find() take a string_view directly, without making a std::string for each
    // lookup.
    std::map<std::string, ui::SpriteRef, std::less<>> sprites;
    std::map<std::string, ui::AtlasRef, std::less<>> atlases;
    ui::SpriteRef FindSprite(std::string_view n) override {
        auto it = sprites.find(n);
        return it == sprites.end() ? nullptr : it->second;
    }
    ui::AtlasRef FindAtlas(std::string_view n) override {
        auto it = atlases.find(n);
        return it == atlases.end() ? nullptr : it->second;
    }
    // Has to return the key the sprite is stored under, or the saved text would not read back to
    // the same sprite.
    std::string SpriteName(const platform::assets::Sprite& s) override { return s.name(); }
    std::string AtlasName(const platform::assets::SpriteAtlas& a) override { return a.name(); }
    Vec2 SpriteSize(const platform::assets::Sprite& s) override { return {s.rect().width, s.rect().height}; }
};

class FakeAssets final : public ui::AssetResolver {
public:
    std::vector<std::shared_ptr<TestConfig>> configs;
    std::shared_ptr<void> FindAsset(std::type_index type, std::string_view name) override {
        // The result is a shared_ptr<void>, which no longer carries its type, so a request for
        // another type must be turned away here.
        if (type != typeid(TestConfig)) return nullptr;
        // The first config with the name wins if two share it. The caller gets shared ownership of
        // the stored object, not a copy.
        for (auto& c : configs)
            if (c->name == name) return c;
        return nullptr;
    }
    std::string AssetName(std::type_index, const void* asset) override {
        // The cast relies on asset being a TestConfig, the one type FindAsset gives out.
        return static_cast<const TestConfig*>(asset)->name;
    }
};

}  // namespace

TEST_F(UiTest, NamedAssetFieldsResolveAndRoundTrip) {
    // Without this the layout's "AssetHolder" would be an unknown component type.
    ui::RegisterUiType<AssetHolder>();
    FakeSprites sprites;
    for (const char* n : {"Gem", "Coin"}) {
        auto s = std::make_shared<platform::assets::Sprite>(nullptr, platform::assets::SpriteRect{0, 0, 64, 32},
                                                            Vec2{0.5f, 0.5f}, 100.0f);
        // The name must equal the map key set on the next line: saving writes the name, and
        // loading looks it up as a key.
        s->SetName(n);
        sprites.sprites[n] = s;
    }
    sprites.atlases["GameIcons"] = std::make_shared<platform::assets::SpriteAtlas>("GameIcons");
    FakeAssets assets;
    // The checks below go by position: index 0 is Fire, used by config, and index 1 is Ice, used
    // by shared.
    assets.configs = {std::make_shared<TestConfig>(TestConfig{"Fire", 3}), std::make_shared<TestConfig>(TestConfig{"Ice", 5})};
    ui::LayoutLibrary library(kLayouts);
    ui::AssetLinks::sprites = &sprites;
    ui::AssetLinks::assets = &assets;
    ui::AssetLinks::templates = &library;

    auto r = BuildText(R"({"name": "Root", "components": [
        {"type": "AssetHolder", "icon": "Gem", "atlas": "GameIcons", "popup": "TestScreen", "shared": "Ice",
         "config": "Fire", "frames": ["Coin", "Gem"]},
        {"type": "Image", "sprite": "Coin"}]})", "assets.json");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    auto* h = r.roots.front()->GetComponent<AssetHolder>();
    // These compare pointers, so each field must refer to the very object the lookup holds and not
    // to an equal one.
    EXPECT_EQ(h->icon, sprites.sprites["Gem"]);
    EXPECT_EQ(h->atlas, sprites.atlases["GameIcons"]);
    EXPECT_EQ(h->popup, library.FindTemplate("TestScreen"));
    EXPECT_EQ(h->shared, assets.configs[1]);
    EXPECT_EQ(h->config, assets.configs[0].get());
    EXPECT_EQ(h->frames, (std::vector<ui::SpriteRef>{sprites.sprites["Coin"], sprites.sprites["Gem"]}));
    auto* image = r.roots.front()->GetComponent<ui::Image>();
    // The image shows Coin, whose rect is 64 by 32, and that becomes the size of the object.
    image->SetNativeSize();
    EXPECT_EQ(ui::RectOf(r.roots.front())->sizeDelta(), (Vec2{64, 32}));

    // Saved by name, read back to the same objects.
    ui::Json saved = ui::SaveLayout({r.roots.front()});
    // Components are saved in the order of the layout, so index 0 is the AssetHolder and index 1
    // the Image.
    const ui::Json& holder = saved["components"][0];
    EXPECT_EQ(holder["icon"], "Gem");
    EXPECT_EQ(holder["atlas"], "GameIcons");
    EXPECT_EQ(holder["popup"], "TestScreen");
    EXPECT_EQ(holder["shared"], "Ice");
    EXPECT_EQ(holder["config"], "Fire");
    EXPECT_EQ(holder["frames"], ui::Json::array({"Coin", "Gem"}));
    std::vector<std::string> errors;
    auto again = ui::ParseLayout(saved.dump(), "saved.json", "Saved", errors);
    ASSERT_TRUE(again);
    auto second = again->BuildWithErrors(nullptr);
    ASSERT_TRUE(second.errors.empty()) << second.errors.front();
    EXPECT_EQ(ui::SaveLayout({second.roots.front()}), saved);

    // A name nothing answers to is reported with the file and the field.
    struct Case {
        const char* field;
        // Raw JSON pasted into the text, so a string brings its own quotes. This lets a case also
        // pass a number or a list.
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"icon", "\"Ruby\"", "names.json: Root: AssetHolder.icon: unknown sprite 'Ruby'"},
        {"atlas", "\"Nope\"", "names.json: Root: AssetHolder.atlas: unknown atlas 'Nope'"},
        {"popup", "\"NoPopup\"", "names.json: Root: AssetHolder.popup: unknown template 'NoPopup'"},
        {"config", "\"Wind\"", "names.json: Root: AssetHolder.config: unknown asset 'Wind'"},
        {"shared", "3", "names.json: Root: AssetHolder.shared: expected an asset name"},
        {"frames", "[\"Gem\", \"Ruby\"]", "names.json: Root: AssetHolder.frames[1]: unknown sprite 'Ruby'"},
    };
    platform::system::LogCapture quiet;  // the library logs the missing template file
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // For the first case the pieces join to {"name": "Root", "components": [{"type":
        // "AssetHolder", "icon": "Ruby"}]}.
        auto bad = BuildText(std::string(R"({"name": "Root", "components": [{"type": "AssetHolder", ")") + c.field +
                                 "\": " + c.value + "}]}",
                             "names.json");
        ASSERT_FALSE(bad.errors.empty());
        EXPECT_EQ(bad.errors.front().rfind(c.expected, 0), 0u) << bad.errors.front();
    }
}

// An instance of a template changes what the template built: the fields of its components and,
// by path, of the objects inside it, without adding second copies.
TEST_F(UiTest, TemplateInstanceOverridesItsComponentsAndChildren) {
    ui::LayoutLibrary library(kLayouts);
    ui::AssetLinks::templates = &library;
    std::vector<std::string> errors;
    // Added from text, so "Btn" resolves without a file of that name in the layouts folder.
    library.Add(ui::ParseLayout(R"({"name": "Btn", "rect": {"size": [400, 140]},
        "components": [{"type": "Image", "color": "#30A040"}, {"type": "Button", "targetGraphic": "Btn"}],
        "children": [{"name": "Text", "components": [{"type": "Label", "text": "OK", "raycastTarget": false}]},
                     {"name": "Badge", "active": false, "rect": {"size": [20, 20]}, "components": [{"type": "Image"}]}]})",
                                "Btn.json", "Btn", errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Buy's components are matched by type with those the template built, and its overrides by a
    // path that starts below the instance, so "Text" means Host/Buy/Text. Plain changes nothing
    // but the name and serves as the comparison.
    auto r = BuildText(R"({"name": "Host", "components": [{"type": "Canvas"}, {"type": "TapCounter"}],
        "children": [{"template": "Btn", "name": "Buy", "rect": {"pos": [0, -300]},
            "components": [{"type": "Image", "color": "#FF0000"},
                           {"type": "Button", "onClick": [{"target": "Host", "component": "TapCounter", "method": "Count"}]}],
            "overrides": [{"path": "Text", "components": [{"type": "Label", "text": "Buy"}]},
                          {"path": "Badge", "active": true, "rect": {"size": [50, 50]}}]},
                     {"template": "Btn", "name": "Plain"}]})", "host.json");
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    Frame();
    GameObject* buy = engine.Find("Host/Buy");
    ASSERT_NE(buy, nullptr);
    // A count of one shows that the instance's Image entry changed the template's Image instead of
    // adding another beside it.
    EXPECT_EQ(buy->GetComponents<ui::Image>().size(), 1u);
    EXPECT_EQ(buy->GetComponents<ui::Button>().size(), 1u);
    EXPECT_EQ(buy->GetComponent<ui::Image>()->color, ui::Color::FromBytes(255, 0, 0));
    // The template refers to its own root as "Btn", but this instance is called Buy. The reference
    // must still reach the instance's own Image.
    EXPECT_EQ(buy->GetComponent<ui::Button>()->targetGraphic.get(), buy->GetComponent<ui::Image>());
    EXPECT_EQ(ui::RectOf(buy)->sizeDelta(), (Vec2{400, 140}));  // the template's, kept
    EXPECT_EQ(driver.LabelText("Host/Buy/Text"), "Buy");
    // The override names only the text, so the template's false for raycastTarget must survive it.
    EXPECT_FALSE(buy->FindChild("Text")->GetComponent<ui::Label>()->raycastTarget);
    GameObject* badge = buy->FindChild("Badge");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(ui::RectOf(badge)->sizeDelta(), (Vec2{50, 50}));
    // The other instance and the template itself are untouched.
    EXPECT_EQ(driver.LabelText("Host/Plain/Text"), "OK");
    EXPECT_FALSE(engine.FindAll("Plain").front()->FindChild("Badge")->activeSelf());
    // The template's button has no onClick, so the count can rise only through the call bound on
    // the instance.
    EXPECT_TRUE(driver.Tap("Host/Buy"));
    EXPECT_EQ(engine.Find("Host")->GetComponent<TapCounter>()->count, 1);

    // A path missing from the instance, and a misspelt key, are reported.
    auto missing = BuildText(R"({"name": "Host", "children": [{"template": "Btn", "overrides": [{"path": "Nope"}]}]})",
                             "host.json");
    ASSERT_FALSE(missing.errors.empty());
    // The instance has no name of its own here, so it appears in the message under the template's
    // name, Btn.
    EXPECT_EQ(missing.errors.front(), "host.json: Host/Btn: overrides[0]: no object at path 'Nope' in the instance");
    errors.clear();
    // A misspelt key is caught while parsing, which then gives null. The missing path above shows
    // up only in the build, when there is an instance to search.
    EXPECT_EQ(ui::ParseLayout(R"({"name": "Host", "children": [{"template": "Btn", "overrides": [{"path": "Text", "activ": true}]}]})",
                              "host.json", "H", errors),
              nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "host.json: Host/Btn: overrides[0]: unknown key 'activ'");
}

}  // namespace runemarch::test

namespace runemarch::test {

// A copy reads its type's field table through a per-type shortcut; registering the type again
// replaces the table, and the shortcut must follow (the old table is gone).
TEST_F(UiTest, ACopyUsesTheFieldTableOfItsTypesLatestRegistration) {
    GameObject* o = engine.CreateObject("Counter");
    auto* counter = o->AddComponent<TapCounter>();
    const ui::FieldTable* first = ui::FieldsOfComponent(*counter);
    ASSERT_NE(first, nullptr);
    // Looking the table up from a component and by type name must lead to the same object, both
    // here and after the second registration.
    EXPECT_EQ(first, ui::FieldsOf("TapCounter"));
    ui::RegisterUiType<TapCounter>();
    const ui::FieldTable* second = ui::FieldsOfComponent(*counter);
    // From here on first may only be compared, not read through, because the table it pointed to
    // went away with the second registration.
    EXPECT_NE(second, first);
    EXPECT_EQ(second, ui::FieldsOf("TapCounter"));
}

}  // namespace runemarch::test
