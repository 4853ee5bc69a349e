#include "tests/platform/ui/UiFixture.h"

#include "platform/ui/LayoutGroups.h"

namespace runemarch::test {

TEST_F(UiTest, StretchedChildFollowsItsParentAndKeepsItsOffsets) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* panel = MakeRect("Panel", c, {400, 300});
    GameObject* fill = MakeRect("Fill", panel, {0, 0});
    auto* f = ui::RectOf(fill);
    f->SetAnchors({0, 0}, {1, 1});
    f->SetOffsetMin({10, 20});
    f->SetOffsetMax({-10, -20});
    EXPECT_EQ(f->rect().size(), (Vec2{380, 260}));
    ui::RectOf(panel)->SetSizeDelta({600, 500});
    EXPECT_EQ(f->rect().size(), (Vec2{580, 460}));
    EXPECT_EQ(f->anchoredPosition(), (Vec2{0, 0}));
    // A top-anchored child keeps its distance from the top edge as the parent grows.
    GameObject* top = MakeRect("Top", panel, {100, 50});
    auto* t = ui::RectOf(top);
    t->SetAnchors({0.5f, 1}, {0.5f, 1});
    t->SetAnchoredPosition({0, -40});
    ui::RectOf(panel)->SetSizeDelta({600, 700});
    EXPECT_FLOAT_EQ(top->transform().localPosition.y, 350 - 40);
    // Writing the transform moves the anchored position with it.
    top->transform().localPosition.x = 25;
    EXPECT_FLOAT_EQ(t->anchoredPosition().x, 25);
}

// A rect never placed sits at its anchors, whatever its parent's pivot (a bar pivoted at its
// bottom edge holds a row of buttons at its centre, not half a bar lower).
TEST_F(UiTest, AFreshRectSitsAtItsAnchors) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* bar = MakeRect("Bar", c, {1080, 270});
    ui::RectOf(bar)->SetPivot({0.5f, 0});
    GameObject* row = engine.CreateObject("Row", bar);  // as a layout file makes it, with no "pos"
    ui::EnsureRect(row)->SetSizeDelta({900, 200});
    EXPECT_EQ(ui::RectOf(row)->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(row->transform().localPosition.y, 135);
}

// The info popup's sizing: the text area fits its text; above 700 it is capped and the window
// is the text height plus its margin of 146.
TEST_F(UiTest, FittedTextHeightDrivesTheWindowWithACap) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* window = MakeRect("Window", c, {800, 100});
    GameObject* area = MakeRect("Info", window, {600, 0});
    auto* label = area->AddComponent<ui::Label>();
    label->fontSize = 100;  // fallback metric: 50 wide, 100 high per character
    auto* fitter = area->AddComponent<ui::ContentSizeFitter>();
    fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    auto sizeWindow = [&] {
        float h = ui::RectOf(area)->rect().height;
        if (h > 700) {
            fitter->SetEnabled(false);
            ui::RectOf(area)->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, 700);
            h = 700;
        }
        ui::RectOf(window)->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, h + 146);
    };
    struct Case { int words; float area, window; };
    // 12 characters a line of 600: "word" + space is 250, so two words a line.
    for (Case k : {Case{2, 100, 246}, Case{6, 300, 446}, Case{18, 700, 846}}) {
        fitter->SetEnabled(true);
        std::string text;
        for (int i = 0; i < k.words; ++i) text += (i ? " " : "") + std::string("word");
        label->text = text;
        Frame();
        if (k.words == 18) {
            EXPECT_FLOAT_EQ(label->renderedSize().y, 900);
        }
        sizeWindow();
        EXPECT_FLOAT_EQ(ui::RectOf(area)->rect().height, k.area) << k.words;
        EXPECT_FLOAT_EQ(ui::RectOf(window)->rect().height, k.window) << k.words;
    }
}

TEST_F(UiTest, VerticalGroupStacksChildrenAndReportsItsPreferredHeight) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* list = MakeRect("List", c, {500, 100});
    auto* v = list->AddComponent<ui::VerticalLayoutGroup>();
    v->padding = {10, 10, 32, 8};
    v->spacing = 5;
    v->childForceExpandHeight = false;
    list->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    for (float h : {100.0f, 200.0f, 50.0f}) {
        GameObject* row = MakeRect("Row", list, {0, 0});
        row->AddComponent<ui::LayoutElement>()->preferredHeight_ = h;
    }
    GameObject* skipped = MakeRect("Skipped", list, {0, 0});
    skipped->AddComponent<ui::LayoutElement>()->ignoreLayout_ = true;
    Frame();
    EXPECT_FLOAT_EQ(v->preferredHeight(), 32 + 100 + 5 + 200 + 5 + 50 + 8);
    EXPECT_FLOAT_EQ(ui::RectOf(list)->rect().height, 400);
    // Rows fill the width inside the padding; each starts below the previous one.
    auto* second = ui::RectOf(list->GetChild(1));
    EXPECT_FLOAT_EQ(second->rect().width, 480);
    EXPECT_FLOAT_EQ(second->rect().height, 200);
    EXPECT_FLOAT_EQ(second->localPosition().y, 200 - 32 - 100 - 5 - 100);  // centre, from the group's centre
}

// Layout parts that are not the toolkit's own: a game component that tells a size, a subclass of
// a toolkit element, and a component with no layout part beside them on one object.
class FixedWidth : public platform::engine::Component, public ui::ILayoutElement {
    RM_COMPONENT(FixedWidth, "FixedWidth")
public:
    float width = 0;
    float preferredWidth() const override { return width; }
};
class WideElement : public ui::LayoutElement {
    RM_COMPONENT(WideElement, "WideElement")
public:
    float preferredWidth() const override { return 2 * preferredWidth_; }
};
class Bystander : public platform::engine::Component {
    RM_COMPONENT(Bystander, "Bystander")
};

TEST_F(UiTest, GroupsSizeChildrenByAnyComponentThatTellsASize) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* row = MakeRect("Row", c, {1000, 100});
    auto* h = row->AddComponent<ui::HorizontalLayoutGroup>();
    h->childForceExpandWidth = false;
    GameObject* a = MakeRect("A", row, {0, 0});
    a->AddComponent<Bystander>();
    a->AddComponent<FixedWidth>()->width = 70;
    GameObject* b = MakeRect("B", row, {0, 0});
    b->AddComponent<WideElement>()->preferredWidth_ = 40;
    b->AddComponent<Bystander>();
    GameObject* plain = MakeRect("Plain", row, {30, 0});
    plain->AddComponent<Bystander>();
    Frame();
    EXPECT_FLOAT_EQ(ui::RectOf(a)->rect().width, 70);
    EXPECT_FLOAT_EQ(ui::RectOf(b)->rect().width, 80);
    EXPECT_FLOAT_EQ(ui::RectOf(plain)->rect().width, 0);  // tells nothing: no width
    EXPECT_FLOAT_EQ(h->preferredWidth(), 150);
    // The answers follow each component, not its type's first sighting.
    a->GetComponent<FixedWidth>()->width = 90;
    ui::LayoutRebuilder::MarkLayoutForRebuild(row);
    Frame();
    EXPECT_FLOAT_EQ(ui::RectOf(a)->rect().width, 90);
}

// A layout part of the game's own that shows a hidden row the first time it lays out across.
class RevealOnLayout : public platform::engine::Component, public ui::ILayoutController {
    RM_COMPONENT(RevealOnLayout, "RevealOnLayout")
public:
    platform::engine::Ref<GameObject> row;
    void SetLayoutHorizontal() override {
        if (GameObject* r = row.get()) r->SetActive(true);
        row.reset();
    }
    void SetLayoutVertical() override {}
    bool selfController() const override { return true; }
};

TEST_F(UiTest, ARowShownByALayoutPartIsLaidOutByTheRoundsAfterIt) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* list = MakeRect("List", c, {500, 100});
    auto* v = list->AddComponent<ui::VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    list->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    GameObject* shown = MakeRect("Shown", list, {0, 0});
    shown->AddComponent<ui::LayoutElement>()->preferredHeight_ = 40;
    // The hidden row is a group of its own: its height is known only once its inputs are gathered.
    GameObject* hidden = MakeRect("Hidden", list, {0, 0});
    hidden->AddComponent<ui::VerticalLayoutGroup>()->childForceExpandHeight = false;
    GameObject* inner = MakeRect("Inner", hidden, {0, 0});
    inner->AddComponent<ui::LayoutElement>()->preferredHeight_ = 60;
    hidden->SetActive(false);
    list->AddComponent<RevealOnLayout>()->row = hidden;
    Frame();
    ASSERT_TRUE(hidden->activeInHierarchy());
    // The vertical rounds came after the row was shown: it counts in the height and is placed.
    EXPECT_FLOAT_EQ(ui::RectOf(list)->rect().height, 100);
    EXPECT_FLOAT_EQ(ui::RectOf(hidden)->rect().height, 60);
    EXPECT_FLOAT_EQ(ui::RectOf(hidden)->localPosition().y, 50 - 40 - 30);
    EXPECT_FLOAT_EQ(ui::RectOf(inner)->rect().height, 60);
}

TEST_F(UiTest, GridPlacesCellsAndGivesItsSize) {
    GameObject* c = MakeCanvas("C", 0);
    GameObject* grid = MakeRect("Grid", c, {1000, 100});
    auto* g = grid->AddComponent<ui::GridLayoutGroup>();
    g->cellSize = {200, 300};
    g->spacing = {20, 40};
    g->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 4;
    for (int i = 0; i < 9; ++i) MakeRect("Cell", grid, {10, 10});
    Frame();
    // three rows: 3 x 300 + 2 x 40
    EXPECT_FLOAT_EQ(g->preferredHeight(), 980);
    EXPECT_FLOAT_EQ(g->minWidth(), 4 * 200 + 3 * 20);
    auto* fifth = ui::RectOf(grid->GetChild(4));  // first cell of the second row
    EXPECT_EQ(fifth->rect().size(), (Vec2{200, 300}));
    EXPECT_FLOAT_EQ(fifth->localPosition().x, -500 + 100);
    EXPECT_FLOAT_EQ(fifth->localPosition().y, 50 - 340 - 150);
}

TEST_F(UiTest, RichTextRunsAndMeasure) {
    auto runs = ui::ParseRichText("12 <sprite name=Arrow> <color=#00C800>15</color> <b>x</b> <unknown>", ui::Color::White());
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "12 ");
    EXPECT_EQ(runs[1].kind, ui::TextRun::Kind::Sprite);
    EXPECT_EQ(runs[1].text, "Arrow");
    EXPECT_EQ(runs[3].text, "15");
    EXPECT_EQ(runs[3].color, ui::Color::FromBytes(0, 200, 0));
    EXPECT_TRUE(runs[5].bold);
    EXPECT_EQ(runs[6].text, " <unknown>");
    EXPECT_FALSE(runs[6].bold);
    EXPECT_EQ(ui::PlainText(runs), "12  15 x <unknown>");
    ui::Label label;
    label.fontSize = 40;
    label.text = "<sprite name=Gem> 250";
    EXPECT_FLOAT_EQ(label.GetPreferredValues(0).x, 40 + 4 * 20);  // icon as wide as the size
    label.text = "a\nbb";
    EXPECT_EQ(label.GetPreferredValues(0), (Vec2{40, 80}));
}

}  // namespace runemarch::test

namespace runemarch::test {

// Wrapped lines: a line that wraps loses its trailing spaces (so centred and right-aligned text
// sits true), and runs merge only when every style matches. Fallback metric at size 40: 20 a
// character, icons 40.
TEST(LabelLines, WrapDropsTrailingSpacesAndKeepsStylesApart) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;  // each line's runs, joined by "|"
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"aa bb", 60, {"aa", "bb"}, {40, 40}},
        {"aa  bb", 80, {"aa", "bb"}, {40, 40}},                     // two spaces, both dropped
        {"aa bb", 0, {"aa bb"}, {100}},                            // no wrap: the space stays
        {"aa bb ", 200, {"aa bb "}, {120}},                        // the last line is not trimmed
        {"<b>aa </b> bb", 80, {"aa", "bb"}, {40, 40}},              // trailing spaces over two runs
        {"aa <sprite name=Gem> bb", 120, {"aa |Gem", "bb"}, {100, 40}},
        {"<i>a</i>a <i>b</i>b", 0, {"a|a |b|b"}, {100}},           // italic and upright apart
        {"<b>a<i>a</i></b>", 0, {"a|a"}, {40}},                    // bold both, italic one
        {"ab\ncd ef", 80, {"ab", "cd", "ef"}, {40, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui::Label label;
        label.text = c.text;
        auto lines = label.LayoutLines(c.width, 40);
        std::vector<std::string> texts;
        std::vector<float> widths;
        for (const auto& l : lines) {
            std::string joined;
            for (const auto& r : l.runs) joined += (joined.empty() ? "" : "|") + r.text;
            texts.push_back(joined);
            widths.push_back(l.width);
        }
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(widths, c.widths);
    }
    // The measured width of wrapped text is its widest line without the spaces at the break.
    ui::Label label;
    label.fontSize = 40;
    label.text = "aaaa bb";
    EXPECT_EQ(label.GetPreferredValues(100), (Vec2{80, 80}));
    // The italic run keeps its style on the line.
    label.text = "<i>a</i>a";
    auto lines = label.LayoutLines(0, 40);
    ASSERT_EQ(lines.front().runs.size(), 2u);
    EXPECT_TRUE(lines.front().runs[0].italic);
    EXPECT_FALSE(lines.front().runs[1].italic);
}

}  // namespace runemarch::test
