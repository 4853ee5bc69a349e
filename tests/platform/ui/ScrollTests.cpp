/*
 * Drives scroll views with a scripted finger, then reads back where the content went, how fast it
 * moved and which events fired. ScrollTest builds one horizontal view per test, while
 * NestedScrollTest puts horizontal pages inside a vertical view and logs both views' events into
 * one list, so their order shows too. Content x is 0 at the left end and turns negative as the
 * view scrolls right. Motion happens in frames, so a test runs more of them before it checks a
 * settled position.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/ui/LayoutGroups.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch::test {

class ScrollTest : public UiTest {
protected:
    // A 600 x 600 view over a content `contentWidth` wide, pinned to the view's left edge.
    ui::ScrollRect* MakeScroll(float contentWidth, bool pages = false) {
        GameObject* c = MakeCanvas("C", 0);
        GameObject* view = MakeImage("View", c, {600, 600});
        GameObject* content = MakeRect("Content", view, {contentWidth, 600});
        auto* crt = ui::RectOf(content);
        // With anchor and pivot both at the left middle, x = 0 puts the two left edges together.
        // The scroll range then runs from 0 down to 600 - contentWidth: -2400 for a width of 3000,
        // -1200 for 1800.
        crt->SetAnchors({0, 0.5f}, {0, 0.5f});
        crt->SetPivot({0, 0.5f});
        crt->SetAnchoredPosition({0, 0});
        if (pages) {
            auto* h = content->AddComponent<ui::HorizontalLayoutGroup>();
            // Neither stretched nor resized, the three pages keep their 600 units and together
            // fill 1800, the width to pass when asking for pages.
            h->childForceExpandWidth = h->childForceExpandHeight = false;
            h->childControlWidth = h->childControlHeight = false;
            for (int i = 0; i < 3; ++i) MakeImage("Page" + std::to_string(i), content, {600, 600});
        }
        auto* s = view->AddComponent<ui::ScrollRect>();
        s->content = crt;
        s->vertical = false;
        return s;
    }
    float ContentX(ui::ScrollRect* s) { return s->content->anchoredPosition().x; }
};

TEST_F(ScrollTest, FlickKeepsMovingThenSlowsAndStops) {
    auto* s = MakeScroll(3000);
    int begins = 0, ends = 0;
    s->onBeginDrag.AddListener([&] { ++begins; });
    s->onEndDrag.AddListener([&] { ++ends; });
    Frame();
    // 300 pixels over 5 frames is 60 a frame, or 3600 a second at 60 frames a second, which is the
    // bound for the slowed velocity below.
    driver.Drag({700, 960}, {400, 960}, 5);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    float released = ContentX(s);
    EXPECT_LT(released, -300);  // the finger's 300, and the first frame of coasting
    EXPECT_GT(released, -400);
    EXPECT_LT(s->velocity().x, -1000);  // 60 units a frame
    Frame(10);
    float later = ContentX(s);
    EXPECT_LT(later, released - 100);
    float v10 = s->velocity().x;
    EXPECT_GT(v10, -3600);  // it decelerates
    Frame(600);
    // Exactly zero, not merely small: a velocity that only kept shrinking would let the content
    // creep on and break the exact comparison after ten more frames.
    EXPECT_EQ(s->velocity().x, 0);
    float rest = ContentX(s);
    Frame(10);
    EXPECT_EQ(ContentX(s), rest);
    EXPECT_GE(rest, -2400);  // elastic: back inside the content's range
}

TEST_F(ScrollTest, ElasticEdgeSpringsBackAndNormalizedPositionFollows) {
    auto* s = MakeScroll(1800);
    // Without inertia the release adds no coasting, so what moves the content afterwards is the
    // spring alone.
    s->inertia = false;
    Frame();
    driver.Drag({400, 960}, {700, 960}, 5);  // pull past the left end
    EXPECT_GT(ContentX(s), 0);
    EXPECT_LT(ContentX(s), 300);  // rubber band gives less than the finger moved
    Frame(120);
    EXPECT_NEAR(ContentX(s), 0, 0.5);
    EXPECT_NEAR(s->horizontalNormalizedPosition(), 0, 1e-3);
    // The setter works at once, with no frame in between: 1 is the right end at 600 - 1800 =
    // -1200, and 0.5 is half of that.
    s->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(ContentX(s), -1200, 0.01);
    s->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(ContentX(s), -600, 0.01);
}

TEST_F(ScrollTest, DragInsideAScrollTakesThePressFromAButton) {
    auto* s = MakeScroll(3000);
    GameObject* b = MakeImage("Btn", s->content->gameObject(), {200, 200});
    ui::RectOf(b)->SetAnchoredPosition({300, 0});
    int clicks = 0;
    b->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    driver.Drag({540, 960}, {400, 960}, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(ContentX(s), -100);
    driver.Frames(120);
    driver.Tap("C/View/Content/Btn");  // a still tap still clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, PagesSnapAndReportTheCurrentPage) {
    auto* s = MakeScroll(1800, true);
    auto* pages = s->gameObject()->AddComponent<ui::HorizontalPageScroll>();
    std::vector<int> changed, ended;
    pages->onSelectionPageChanged.AddListener([&](int p) { changed.push_back(p); });
    pages->onSelectionChangeEnd.AddListener([&](int p) { ended.push_back(p); });
    Frame(2);
    EXPECT_EQ(pages->CurrentPage(), 0);
    EXPECT_EQ(pages->pageCount(), 3);
    // A drag of more than half a page turns it.
    driver.Drag({800, 960}, {300, 960}, 10);
    Frame(120);
    EXPECT_EQ(pages->CurrentPage(), 1);
    EXPECT_NEAR(ContentX(s), -600, 0.5);
    EXPECT_EQ(ended, (std::vector<int>{1}));
    // A short but quick flick turns one page too; a tiny drag does not.
    driver.Drag({700, 960}, {550, 960}, 3);
    // 150 pixels is a quarter of a page, too short to turn it by distance; the 50 pixels a frame
    // do it. The next drag covers 30 at 10 a frame and falls back.
    Frame(120);
    EXPECT_EQ(pages->CurrentPage(), 2);
    driver.Drag({500, 960}, {470, 960}, 3);
    Frame(120);
    EXPECT_EQ(pages->CurrentPage(), 2);
    EXPECT_NEAR(ContentX(s), -1200, 0.5);
    pages->ChangePage(0);
    Frame(120);
    EXPECT_EQ(pages->CurrentPage(), 0);
    EXPECT_NEAR(ContentX(s), 0, 0.5);
    pages->ChangePage(9);  // beyond the last page
    Frame(120);
    EXPECT_EQ(pages->CurrentPage(), 2);
    // One entry for each real change: the long drag, the flick and the two ChangePage calls. The
    // tiny drag adds nothing, and the request for page 9 arrives as 2.
    EXPECT_EQ(changed, (std::vector<int>{1, 2, 0, 2}));  // none at the start
}

// The deck editor's shape: horizontal pages inside a vertical scroll of the whole screen.
class NestedScrollTest : public UiTest {
protected:
    NestedScrollTest() {
        GameObject* c = MakeCanvas("C", 0);
        GameObject* outerView = MakeImage("Outer", c, {1000, 1000});
        GameObject* outerContent = MakeRect("OuterContent", outerView, {1000, 3000});
        auto* oc = ui::RectOf(outerContent);
        oc->SetAnchors({0.5f, 1}, {0.5f, 1});
        oc->SetPivot({0.5f, 1});
        oc->SetAnchoredPosition({0, 0});
        outer = outerView->AddComponent<ui::ScrollRect>();
        outer->content = oc;
        outer->horizontal = false;
        outer->inertia = false;
        // The pages sit at the middle of the screen.
        GameObject* pagesView = MakeImage("Pages", outerContent, {600, 600});
        auto* pv = ui::RectOf(pagesView);
        pv->SetAnchors({0.5f, 1}, {0.5f, 1});
        pv->SetPivot({0.5f, 1});
        // The outer view spans y 460 to 1460 on the screen and the pages start 200 below its
        // content's top, so they cover 660 to 1260 with their middle at 960, where the tests
        // press.
        pv->SetAnchoredPosition({0, -200});
        GameObject* pagesContent = MakeRect("PagesContent", pagesView, {1800, 600});
        auto* pc = ui::RectOf(pagesContent);
        pc->SetAnchors({0, 0.5f}, {0, 0.5f});
        pc->SetPivot({0, 0.5f});
        pc->SetAnchoredPosition({0, 0});
        inner = pagesView->AddComponent<ui::ScrollRect>();
        inner->content = pc;
        inner->vertical = false;
        inner->inertia = false;
        for (auto [s, tag] : {std::pair{outer, "outer"}, std::pair{inner, "inner"}}) {
            s->onBeginDrag.AddListener([this, tag = std::string(tag)] { log.push_back(tag + " begin"); });
            s->onEndDrag.AddListener([this, tag = std::string(tag)] { log.push_back(tag + " end"); });
        }
        Frame();
    }
    ui::ScrollRect* outer = nullptr;
    ui::ScrollRect* inner = nullptr;
    std::vector<std::string> log;
};

TEST_F(NestedScrollTest, TheFirstMoveDecidesWhichScrollViewTakesTheDrag) {
    struct Case {
        const char* what;
        Vec2 move;  // screen pixels, y down
        bool innerOn, outerOn;
        std::vector<std::string> events;
        bool innerMoves, outerMoves;
    };
    // The larger axis of the move picks the view, and a tie as in {-150, -150} goes to the inner
    // one. Switching a view off stops its motion but not its claim: it still reports begin and
    // end, and the drag is not passed on to the other view.
    const std::vector<Case> cases = {
        {"along the pages", {-200, 20}, true, true, {"inner begin", "inner end"}, true, false},
        {"across the pages", {20, -200}, true, true, {"outer begin", "outer end"}, false, true},
        {"diagonal stays with the pages", {-150, -150}, true, true, {"inner begin", "inner end"}, true, false},
        {"across switched-off pages", {0, -200}, false, true, {"outer begin", "outer end"}, false, true},
        {"along switched-off pages", {-200, 0}, false, true, {"inner begin", "inner end"}, false, false},
        {"across, both switched off", {0, -200}, false, false, {"outer begin", "outer end"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // The middle page leaves room on both sides, and resetting both contents keeps one case's
        // drag from counting as movement in the next.
        inner->content->SetAnchoredPosition({-600, 0});
        outer->content->SetAnchoredPosition({0, 0});
        inner->SetEnabled(c.innerOn);
        outer->SetEnabled(c.outerOn);
        Frame();
        const Vec2 from{540, 960};
        driver.Drag(from, from + c.move, 5);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(inner->content->anchoredPosition().x != -600.0f, c.innerMoves);
        EXPECT_EQ(outer->content->anchoredPosition().y != 0.0f, c.outerMoves);
        Frame(120);  // settles
    }
}

TEST_F(NestedScrollTest, ADragWhoseStartWasReportedReportsItsEndAfterTheViewIsSwitchedOff) {
    GameObject* pages = inner->gameObject();
    auto* snap = pages->AddComponent<ui::HorizontalPageScroll>();
    int pageStarts = 0;
    snap->onSelectionChangeStart.AddListener([&] { ++pageStarts; });
    Frame();
    const Vec2 from{540, 960};
    driver.Drag(from, from + Vec2{0, -200}, 5);  // the page scroll on the pages ignores it too
    EXPECT_EQ(pageStarts, 0);
    log.clear();
    // The last argument leaves the finger down, so both views are switched off in mid-drag. The
    // drag before moved the outer content up by 200 at most, so the pages still reach down to y
    // 1060 and the press at 960 lands on them.
    driver.Drag(from, from + Vec2{-200, 0}, 5, false);
    EXPECT_EQ(pageStarts, 1);
    outer->SetEnabled(false);
    inner->SetEnabled(false);
    finger.Release(from + Vec2{-200, 0});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"inner begin", "inner end"}));
}

}  // namespace runemarch::test
