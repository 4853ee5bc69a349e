// The layout pass lays out only what changed, and the main camera is kept as cameras come and go.
#include <functional>
#include <map>
#include <sstream>

#include "platform/ui/LayoutGroups.h"
#include "platform/ui/LayoutRebuilder.h"
#include "tests/platform/ui/UiFixture.h"

namespace runemarch::test {
namespace {

using ui::LayoutRebuilder;

TEST_F(UiTest, MainCameraFollowsCamerasComingAndGoing) {
    auto make = [&](const char* name, bool isMain) {
        auto* c = engine.CreateObject(name)->AddComponent<ui::Camera>();
        c->isMain = isMain;
        return c;
    };
    EXPECT_EQ(ui::Camera::main(), nullptr);
    ui::Camera* side = make("Side", false);
    EXPECT_EQ(ui::Camera::main(), side) << "no camera marked main: the first one";
    ui::Camera* mainCam = make("Main", true);
    EXPECT_EQ(ui::Camera::main(), mainCam);
    mainCam->gameObject()->SetActive(false);
    EXPECT_EQ(ui::Camera::main(), side) << "deactivated";
    mainCam->gameObject()->SetActive(true);
    EXPECT_EQ(ui::Camera::main(), mainCam) << "activated again";
    mainCam->SetEnabled(false);
    EXPECT_EQ(ui::Camera::main(), side) << "component disabled";
    mainCam->SetEnabled(true);
    // Of two cameras marked main, the one loaded first, whatever order they were enabled in.
    ui::Camera* second = make("Second", true);
    mainCam->gameObject()->SetActive(false);
    mainCam->gameObject()->SetActive(true);
    EXPECT_EQ(ui::Camera::main(), mainCam);
    // A copy is a camera of its own.
    GameObject* copy = engine.Instantiate(second->gameObject());
    engine.Destroy(mainCam->gameObject());
    EXPECT_EQ(ui::Camera::main(), mainCam) << "destroyed at the end of the frame";
    Frame();
    EXPECT_EQ(ui::Camera::main(), second);
    engine.Destroy(second->gameObject());
    Frame();
    EXPECT_EQ(ui::Camera::main(), copy->GetComponent<ui::Camera>());
    engine.Destroy(copy);
    engine.Destroy(side->gameObject());
    Frame();
    EXPECT_EQ(ui::Camera::main(), nullptr);
}

// A window as the popups build them: a fitted column of a title, a section of rows (a group in
// a group) and a footer, beside a second column.
class LayoutRebuildTest : public UiTest {
protected:
    LayoutRebuildTest() {
        canvas = MakeCanvas("C", 0);
        window = MakeRect("Window", canvas, {600, 100}, {-200, 0});
        auto* v = window->AddComponent<ui::VerticalLayoutGroup>();
        v->childForceExpandHeight = false;
        v->spacing = 10;
        window->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
        title = MakeRect("Title", window, {0, 0})->AddComponent<ui::Label>();
        title->fontSize = 40;  // fallback metric: 20 wide, 40 high per character
        title->text = "Rewards";
        section = MakeRect("Section", window, {0, 0});
        group = section->AddComponent<ui::VerticalLayoutGroup>();
        group->childForceExpandHeight = false;
        for (int i = 0; i < 3; ++i) Row(section, "Row" + std::to_string(i), 50);
        footer = MakeRect("Footer", window, {0, 0});
        footer->AddComponent<ui::LayoutElement>()->preferredHeight_ = 80;
        other = MakeRect("Other", canvas, {300, 100}, {300, 0});
        other->AddComponent<ui::VerticalLayoutGroup>()->childForceExpandHeight = false;
        other->AddComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
        Frame();
    }
    GameObject* Row(GameObject* parent, const std::string& name, float height) {
        GameObject* row = MakeRect(name, parent, {0, 0});
        row->AddComponent<ui::LayoutElement>()->preferredHeight_ = height;
        return row;
    }

    // Every rectangle's size and world position, and every label's measure, under the canvas.
    std::string Snapshot() {
        std::ostringstream out;
        std::function<void(GameObject*)> walk = [&](GameObject* o) {
            if (auto* r = ui::RectOf(o)) {
                Vec3 p = o->transform().position();
                out << o->Path() << " " << r->rect().width << "x" << r->rect().height << " @" << p.x << "," << p.y;
                if (auto* l = o->GetComponent<ui::Label>()) out << " text " << l->renderedSize().x << "x" << l->renderedSize().y;
                out << "\n";
            }
            for (const auto& ch : o->children()) walk(ch.get());
        };
        walk(canvas);
        return out.str();
    }

    GameObject *canvas, *window, *section, *footer, *other;
    ui::Label* title;
    ui::VerticalLayoutGroup* group;
};

TEST_F(LayoutRebuildTest, ASteadyFrameLaysOutNothing) {
    const std::string before = Snapshot();
    Frame();
    EXPECT_EQ(LayoutRebuilder::rebuiltLastPass(), 0u);
    // Moving a rect, writing a field with the value it has, or setting a size it has is no change.
    ui::RectOf(other)->SetAnchoredPosition({310, 0});
    title->text = "Rewards";
    ui::RectOf(window)->SetSizeDelta(ui::RectOf(window)->sizeDelta());
    Frame(3);
    EXPECT_EQ(LayoutRebuilder::rebuiltLastPass(), 0u);
    ui::RectOf(other)->SetAnchoredPosition({300, 0});
    EXPECT_EQ(Snapshot(), before);
}

// Each change lays out what depends on it in the frame it was made (a destroy, made at the end
// of its frame, in the next), exactly as laying the whole canvas out from scratch would.
TEST_F(LayoutRebuildTest, AChangeDeepInsideLaysOutWhatDependsOnIt) {
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* moves;  // an object whose place or size the change must alter
        int frames = 1;
    };
    GameObject* row1 = section->GetChild(1);
    const Case cases[] = {
        {"a label's text wraps to three lines", [&] { title->text = "Rewards for the first victory of the day"; }, "Footer"},
        {"a row asks for more height", [&] { row1->GetComponent<ui::LayoutElement>()->preferredHeight_ = 120; }, "Footer"},
        {"a row is deactivated", [&] { row1->SetActive(false); }, "Footer"},
        {"and activated again", [&] { row1->SetActive(true); }, "Footer"},
        {"a row's layout element is disabled", [&] { row1->GetComponent<ui::LayoutElement>()->SetEnabled(false); }, "Footer"},
        {"rows change order", [&] { section->GetChild(2)->SetSiblingIndex(0); }, "Row2"},
        {"a row moves to the other column", [&] { section->GetChild(0)->SetParent(other, false); }, "Other"},
        {"the inner group's spacing", [&] { group->spacing = 25; }, "Footer"},
        {"the window is made wider", [&] { ui::RectOf(window)->SetSizeDelta({900, 100}); }, "Title"},
        {"a row is added", [&] { Row(section, "Row3", 70); }, "Footer"},
        {"a row is destroyed", [&] { engine.Destroy(section->GetChild(0)); }, "Footer", 2},
        {"the screen turns wider", [&] { ui::Screen::Set(1440, 1920); }, "Title"},
    };
    for (const Case& k : cases) {
        auto find = [&] { return canvas->FindChild(k.moves) ? canvas->FindChild(k.moves) : engine.Find(k.moves); };
        auto place = [&] {
            GameObject* o = find();
            return o ? std::to_string(o->transform().position().y) + " " + std::to_string(ui::RectOf(o)->rect().height) +
                           " " + std::to_string(ui::RectOf(o)->rect().width)
                     : std::string("gone");
        };
        const std::string was = place();
        k.change();
        Frame(k.frames);
        EXPECT_NE(place(), was) << k.what;
        const std::string incremental = Snapshot();
        ui::LayoutPass::ForceRebuildLayoutImmediate(ui::RectOf(canvas));
        EXPECT_EQ(incremental, Snapshot()) << k.what;
        Frame();
        EXPECT_EQ(LayoutRebuilder::rebuiltLastPass(), 0u) << "steady again after " << k.what;
    }
}

// Only the subtree that depends on a change is laid out: the other column is left alone.
TEST_F(LayoutRebuildTest, AChangeLaysOutOnlyItsOwnColumn) {
    title->text = "Rewards!";
    Frame();
    EXPECT_EQ(LayoutRebuilder::rebuiltLastPass(), 1u);
    Row(other, "Extra", 40);
    section->GetChild(0)->GetComponent<ui::LayoutElement>()->preferredHeight_ = 60;
    Frame();
    EXPECT_EQ(LayoutRebuilder::rebuiltLastPass(), 2u) << "both columns";
}

// A reward panel as the popups keep it: a fitted column of a title, a group of rows, a hint and
// a footer. Its second build keeps an original, laid out once, and copies it.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "rect": {"pivot": [0.5, 1], "pos": [0, 300], "size": [400, 100]},
  "components": [
    {"type": "VerticalLayoutGroup", "spacing": 10, "childForceExpandHeight": false},
    {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}
  ],
  "children": [
    {"name": "Title", "components": [{"type": "Label", "text": "Rewards", "fontSize": 40}]},
    {"name": "Rows", "components": [{"type": "VerticalLayoutGroup", "childForceExpandHeight": false}],
     "children": [
       {"name": "Row0", "components": [{"type": "LayoutElement", "preferredHeight": 50}]},
       {"name": "Row1", "components": [{"type": "LayoutElement", "preferredHeight": 50}]}
     ]},
    {"name": "Hint", "components": [{"type": "Label", "text": "Tap to go on", "fontSize": 30}]},
    {"name": "Footer", "components": [{"type": "LayoutElement", "preferredHeight": 80}]}
  ]
})";

class LaidOutCopyTest : public UiTest {
protected:
    LaidOutCopyTest() {
        std::vector<std::string> errors;
        panel = ui::ParseLayout(kPanel, "panel.json", "Panel", errors);
        canvas = MakeCanvas("C", 0);
        plain = MakeRect("Plain", canvas, {1000, 1500});
        for (GameObject*& c : columns) {
            c = MakeRect("Column", canvas, {1000, 1500});
            c->AddComponent<ui::VerticalLayoutGroup>()->childForceExpandHeight = false;
        }
        engine.Destroy(engine.Instantiate(*panel, plain));  // the first build, from the file
        Frame();
    }
    // Built from the file, laid out by the next pass as any new object is.
    GameObject* Fresh(GameObject* parent) {
        engine.BeginBuild();
        auto r = panel->BuildFromDocument(parent);
        engine.EndBuild();
        return r.roots.front();
    }
    // Every shown rectangle's anchored position, size and world corners, and every shown label's
    // measure. (What is hidden before its first layout keeps what its original's layout gave it,
    // where a fresh build keeps what its file says: neither is laid out until it is shown.)
    static std::string Rects(GameObject* root) {
        std::ostringstream out;
        std::function<void(GameObject*, const std::string&)> walk = [&](GameObject* o, const std::string& path) {
            if (!o->activeInHierarchy()) {
                out << path << " (hidden)\n";
                return;
            }
            if (auto* r = ui::RectOf(o)) {
                Vec3 c[4];
                r->GetWorldCorners(c);
                out << path << " @" << r->anchoredPosition().x << "," << r->anchoredPosition().y << " "
                    << r->rect().width << "x" << r->rect().height;
                for (const Vec3& v : c) out << " " << v.x << "," << v.y;
                if (auto* l = o->GetComponent<ui::Label>(); l && l->isActiveAndEnabled())
                    out << " text " << l->renderedSize().x << "x" << l->renderedSize().y;
                out << "\n";
            }
            for (const auto& ch : o->children()) walk(ch.get(), path + "/" + ch->name);
        };
        walk(root, "");
        return out.str();
    }

    std::shared_ptr<ui::LayoutTemplate> panel;
    GameObject *canvas, *plain, *columns[2];
};

TEST_F(LaidOutCopyTest, ACopyComesOutLaidOutAndOnlyItsPlaceInAGroupIsLaidOut) {
    GameObject* fresh = Fresh(plain);
    Frame();
    GameObject* copy = engine.Instantiate(*panel, plain);
    ASSERT_NE(panel->original(), nullptr);
    EXPECT_EQ(Rects(copy), Rects(fresh)) << "laid out before any pass";
    Frame();
    EXPECT_EQ(LayoutRebuilder::rebuiltLastPass(), 0u) << "nothing left to lay out";
    EXPECT_EQ(Rects(copy), Rects(fresh));
    // In a column, the column sizes and places it (a wider panel, laid out again inside).
    GameObject* freshPlaced = Fresh(columns[0]);
    Frame();
    GameObject* placed = engine.Instantiate(*panel, columns[1]);
    Frame();
    EXPECT_EQ(LayoutRebuilder::rebuiltLastPass(), 1u) << "the column it went into";
    EXPECT_EQ(Rects(placed), Rects(freshPlaced));
    EXPECT_EQ(ui::RectOf(placed)->rect().width, 1000);
}

// What the game changes in a copy before its first layout, while it is built (before it wakes)
// or after, lays it out as the same change to a fresh build would.
TEST_F(LaidOutCopyTest, ChangesBeforeTheFirstPassLayOutAsInAFreshBuild) {
    struct Case {
        const char* what;
        bool beforeWake;
        std::function<void(GameObject*)> change;
    };
    auto label = [](GameObject* p, const char* path) { return p->FindChild(path)->GetComponent<ui::Label>(); };
    const Case cases[] = {
        {"a title that wraps", false, [&](GameObject* p) { label(p, "Title")->text = "Rewards for the first win of the day"; }},
        {"a title set while built", true, [&](GameObject* p) { label(p, "Title")->text = "Rewards for the first win"; }},
        {"a row hidden while built", true, [](GameObject* p) { p->FindChild("Rows/Row1")->SetActive(false); }},
        {"a row hidden after", false, [](GameObject* p) { p->FindChild("Rows/Row1")->SetActive(false); }},
        {"the hint's label switched off while built", true, [&](GameObject* p) { label(p, "Hint")->SetEnabled(false); }},
        {"a row's height while built", true,
         [](GameObject* p) { p->FindChild("Rows/Row0")->GetComponent<ui::LayoutElement>()->preferredHeight_ = 90; }},
        {"a row added", false,
         [](GameObject* p) {
             GameObject* row = GameObject::Create("Row2", p->FindChild("Rows"));
             ui::EnsureRect(row);
             row->AddComponent<ui::LayoutElement>()->preferredHeight_ = 70;
         }},
        {"the panel made wider", false, [](GameObject* p) { ui::RectOf(p)->SetSizeDelta({600, 100}); }},
        // Its parent is laid out again around it: the copy is only placed, its title laid out.
        {"a title that wraps, in a parent laid out again", false,
         [&](GameObject* p) {
             label(p, "Title")->text = "Rewards for the first win of the day";
             ui::RectOf(p->parent())->SetSizeDelta({1000, 1600});
         }},
        {"in a parent laid out again", false, [](GameObject* p) { ui::RectOf(p->parent())->SetSizeDelta({1000, 1500}); }},
    };
    for (const Case& k : cases) {
        auto make = [&](bool copy) {
            if (k.beforeWake) engine.BeginBuild();
            GameObject* p = copy ? engine.Instantiate(*panel, plain) : Fresh(plain);
            k.change(p);
            if (k.beforeWake) engine.EndBuild();
            return p;
        };
        GameObject* fresh = make(false);
        GameObject* copy = make(true);
        Frame();
        EXPECT_EQ(Rects(copy), Rects(fresh)) << k.what;
        engine.Destroy(fresh);
        engine.Destroy(copy);
        Frame();
    }
}

// A template prepared as its screen loads keeps its original at once: even its first build is
// a copy, and the copy is what a build from the file lays out to.
TEST_F(LaidOutCopyTest, APreparedTemplateCopiesFromItsFirstBuild) {
    std::vector<std::string> errors;
    auto fresh = ui::ParseLayout(kPanel, "panel.json", "Panel", errors);
    ASSERT_TRUE(fresh) << errors.front();
    fresh->Prepare();
    GameObject* kept = fresh->original();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(engine.FindAll("Panel").empty()) << "the original stays on the shelf";
    GameObject* built = Fresh(plain);
    GameObject* copy = engine.Instantiate(*fresh, plain);
    EXPECT_EQ(fresh->original(), kept);
    Frame();
    EXPECT_EQ(Rects(copy), Rects(built));
    fresh->Prepare();
    EXPECT_EQ(fresh->original(), kept) << "prepared once";
}

// An original measured with other glyphs is not copied: the copy measures with the new ones.
TEST_F(LaidOutCopyTest, NewFontMetricsBuildTheOriginalAgain) {
    struct Wide final : ui::FontMetrics {
        float LineHeight(const std::string&, float size) override { return size * 1.5f; }
        float Advance(const std::string&, float size, std::string_view) override { return size; }
    } wide;
    engine.Instantiate(*panel, plain);
    GameObject* kept = panel->original();
    ASSERT_NE(kept, nullptr);
    ui::FontMetrics::Install(&wide);
    GameObject* fresh = Fresh(plain);
    GameObject* copy = engine.Instantiate(*panel, plain);
    Frame();
    EXPECT_NE(panel->original(), kept);
    EXPECT_EQ(Rects(copy), Rects(fresh));
    ui::FontMetrics::Install(nullptr);
}

}  // namespace
}  // namespace runemarch::test
