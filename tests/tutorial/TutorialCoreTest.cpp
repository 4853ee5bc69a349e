// The guide's core on the headless shell: the stored stage table, the static calls, the tap
// watcher's press rules, the abort that gives the game back, the hand-over of one frame's click
// to the guide's sequence, and the pointer and bubble placement and real-time fades.
#include <vector>

#include <gtest/gtest.h>

#include "app/ShellLinks.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutFile.h"
#include "battle/FieldController.h"
#include "battle/CardBase.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "tests/support/BattleDriver.h"
#include "tests/support/HeadlessShotFixture.h"
#include "tests/support/OffscreenShot.h"
#include "tests/support/ShellFixture.h"
#include "tutorial/TutorialManager.h"

namespace runemarch {
namespace {

using platform::engine::GameObject;
using platform::engine::Routine;
using platform::engine::Vec2;
using platform::prefs::Preferences;
namespace ui = platform::ui;

class TutorialCoreTest : public test::ShellFixture {
protected:
    TutorialCoreTest() : library(ShellTemplates::LayoutsFolder()) {
        TutorialManager::ResetStatics();
        ui::AssetLinks::templates = &library;
    }
    ~TutorialCoreTest() override {
        TutorialManager::ResetStatics();
        if (ui::AssetLinks::templates == &library) ui::AssetLinks::templates = nullptr;
    }

    ui::LayoutLibrary library;

    // The guide's canvas as the start scene holds it, kept across scene loads.
    TutorialManager* MakeGuide() {
        GameObject* root = ShellTemplates::Instantiate("TutorialCanvas");
        if (!root) return nullptr;
        engine().DontDestroyOnLoad(root);
        return root->GetComponent<TutorialManager>();
    }

    // A scene canvas with named controls at canvas positions (centre-relative).
    GameObject* MakeCanvas(const char* name = "Scene") {
        GameObject* c = engine().CreateObject(name);
        auto* r = ui::EnsureRect(c);
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        c->AddComponent<ui::Canvas>();
        c->AddComponent<ui::CanvasScaler>();
        return c;
    }
    GameObject* MakeControl(GameObject* parent, const char* name, Vec2 pos, Vec2 size = {200, 120}) {
        GameObject* o = engine().CreateObject(name, parent);
        auto* r = ui::EnsureRect(o);
        r->SetAnchoredPosition(pos);
        r->SetSizeDelta(size);
        o->AddComponent<ui::Image>();
        return o;
    }
    static std::string Stored() { return Preferences::GetString("TutorialStage", "<none>"); }
    static std::string StoredSmall() { return Preferences::GetString("TutorialSmall", "<none>"); }
};

// ---- the stored forms and the load ----

TEST_F(TutorialCoreTest, LoadReadsBothStoredFormsAndOpensTheNextStage) {
    struct Case {
        const char* stored;
        const char* small;
        const char* storedAfter;
        const char* smallAfter;
    } cases[] = {
        {nullptr, nullptr, "Stage_0,0", "0"},                                      // a fresh profile
        {"1;1;0", "0", "Stage_0,1;Stage_1,1;Stage_2,0", "0"},                      // the older form
        {"Stage_0,1;Stage_0,0", "", "Stage_0,1;Stage_1,0", "0"},                   // the first key wins
        {"Stage_0,1;1;Stage_2,0", "1", "Stage_0,1;Stage_1,1;Stage_2,0", "1"},      // forms mixed; hint kept
        {"Stage_0,1;Stage_1,1;Stage_8,0", "1", "Stage_0,1;Stage_1,1;Stage_8,1;Stage_2,0", "1"},  // old ninth stage
        {"Stage_0,x;;1;Stage_5;,3", "1;?", "Stage_2,1;Stage_0,0", "1"},           // unreadable pieces skipped
        {"Stage_0,1", "1", "Stage_0,1;Stage_1,0", "1"},  // a shown hint is not reset by the stage's save
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        Preferences::DeleteAll();
        if (c.stored) Preferences::SetString("TutorialStage", c.stored);
        if (c.small) Preferences::SetString("TutorialSmall", c.small);
        TutorialManager* guide = MakeGuide();
        ASSERT_NE(guide, nullptr);
        TutorialManager::Load();
        EXPECT_EQ(Stored(), c.storedAfter);
        EXPECT_EQ(StoredSmall(), c.smallAfter);
        EXPECT_FALSE(guide->disable);
        engine().Destroy(guide->gameObject());
        game.Step();
        EXPECT_EQ(TutorialManager::Instance(), nullptr);
    }
}

TEST_F(TutorialCoreTest, AFreshProfilePlaysLevelZeroOfEpisodeZero) {
    PlayerData::SetCurrentEpisode(1);
    PlayerData::SetCurrentLevel(3);
    TutorialManager* guide = MakeGuide();
    TutorialManager::Load();
    ASSERT_EQ(guide->stage.size(), 1u);
    EXPECT_EQ(TutorialManager::GetStage(1), 0);
    EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    EXPECT_EQ(PlayerData::CurrentEpisode(), 0);
    EXPECT_FALSE(TutorialManager::IsFinished());
}

TEST_F(TutorialCoreTest, AllStagesDoneFinishesTheGuideAndWritesNothing) {
    Preferences::SetString("TutorialStage", "1;1;1;1;1;1;1;1");
    Preferences::SetString("TutorialSmall", "0");
    TutorialManager* guide = MakeGuide();
    TutorialManager::Load();
    EXPECT_TRUE(guide->disable);
    EXPECT_TRUE(TutorialManager::IsFinished());
    EXPECT_TRUE(TutorialHooks::IsFinished());
    // Nothing is opened; the hint's save writes the table back in the keyed form.
    EXPECT_EQ(Stored(), "Stage_0,1;Stage_1,1;Stage_2,1;Stage_3,1;Stage_4,1;Stage_5,1;Stage_6,1;Stage_7,1");
    EXPECT_EQ(TutorialManager::GetSmall(1), 0);  // the hint still waits for its battle
}

TEST_F(TutorialCoreTest, TheDebugSwitchTurnsTheWholeGuideOff) {
    Preferences::SetInt("TutorialDisable", 1);
    Preferences::SetString("TutorialStage", "Stage_0,0");
    TutorialManager* guide = MakeGuide();
    EXPECT_EQ(TutorialManager::Instance(), guide);  // set even though it switched itself off
    EXPECT_FALSE(guide->enabled());
    TutorialManager::Load();
    EXPECT_TRUE(guide->disable);
    EXPECT_EQ(Stored(), "Stage_0,0");
    EXPECT_EQ(StoredSmall(), "<none>");
    for (int id : {-3, 0, 1, 5, 9, 42}) {
        EXPECT_EQ(TutorialManager::GetStage(id), 1) << id;
        EXPECT_EQ(TutorialManager::GetSmall(id), 1) << id;
    }
    EXPECT_TRUE(TutorialManager::IsFinished());
}

TEST_F(TutorialCoreTest, StageAndHintEdgesAndCallsWithNoGuide) {
    // No guide: the game answers as one without a tutorial, and nothing breaks.
    EXPECT_EQ(TutorialHooks::GetStage(2), -1);
    EXPECT_FALSE(TutorialHooks::IsFinished());
    EXPECT_EQ(TutorialManager::GetSmall(1), -1);
    TutorialHooks::StartSmall(1);
    TutorialHooks::Load();
    EXPECT_EQ(Stored(), "<none>");
    Preferences::SetInt("TutorialDisable", 1);
    EXPECT_EQ(TutorialHooks::GetStage(2), 1);
    EXPECT_TRUE(TutorialHooks::IsFinished());
    Preferences::SetInt("TutorialDisable", 0);

    Preferences::SetString("TutorialStage", "Stage_0,1;Stage_1,0");
    TutorialManager* guide = MakeGuide();
    TutorialHooks::Load();  // the shell's seam reaches the guide
    EXPECT_EQ(TutorialManager::GetStage(0), 1);
    EXPECT_EQ(TutorialManager::GetStage(-3), 1);
    EXPECT_EQ(TutorialHooks::GetStage(2), 0);
    EXPECT_EQ(TutorialManager::GetStage(3), -1);
    EXPECT_EQ(TutorialManager::GetSmall(1), 0);
    EXPECT_EQ(TutorialManager::GetSmall(2), -1);
    EXPECT_EQ(TutorialManager::GetSmall(0), 0);
    // SetStage changes only keys that are there, and saves nothing.
    guide->SetStage(2, 1);
    guide->SetStage(5, 1);
    EXPECT_EQ(TutorialManager::GetStage(2), 1);
    EXPECT_EQ(TutorialManager::GetStage(5), -1);
    EXPECT_EQ(Stored(), "Stage_0,1;Stage_1,0");
    EXPECT_EQ(guide->GetID(1), "1");
    EXPECT_EQ(guide->GetID(9), "-");
}

// ---- the tap watcher ----

TEST_F(TutorialCoreTest, AWatchedTapBeginsAndEndsOnTheTargetWithThePointerOverItThroughout) {
    TutorialManager* guide = MakeGuide();
    guide->disable = false;
    GameObject* canvas = MakeCanvas();
    GameObject* target = MakeControl(canvas, "Target", {-200, 0});
    GameObject* other = MakeControl(canvas, "Other", {250, 0});
    game.Step();
    const Vec2 on = driver.ScreenPointOf(target);
    const Vec2 off = driver.ScreenPointOf(other);
    const Vec2 empty{20, 20};  // nothing but the guide's own layers there

    enum Kind { Down, Move, Up };
    struct Step {
        Kind kind;
        Vec2 at;
    };
    struct Case {
        const char* what;
        std::vector<Step> path;
        bool satisfied;
    } cases[] = {
        {"tap on the target", {{Down, on}, {Up, on}}, true},
        {"held on the target for a while", {{Down, on}, {Move, on}, {Move, on}, {Up, on}}, true},
        {"begun elsewhere, released on it", {{Down, off}, {Move, on}, {Up, on}}, false},
        {"begun on nothing, released on it", {{Down, empty}, {Move, on}, {Up, on}}, false},
        {"slid off and back before release", {{Down, on}, {Move, off}, {Move, on}, {Up, on}}, false},
        // A held frame over no element at all is not looked at.
        {"slid onto nothing and back", {{Down, on}, {Move, empty}, {Move, on}, {Up, on}}, true},
        {"released elsewhere", {{Down, on}, {Move, off}, {Up, off}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guide->find = "Target";
        guide->findObject = target;
        for (const Step& s : c.path) {
            if (s.kind == Down) finger.Press(s.at);
            else if (s.kind == Move) finger.MoveTo(s.at);
            else finger.Release(s.at);
            game.Step();
        }
        EXPECT_EQ(!guide->findObject, c.satisfied);
        EXPECT_EQ(guide->find.empty(), c.satisfied);
    }
    // The name must match as well as the object.
    guide->find = "Target(Clone)";
    guide->findObject = target;
    finger.Press(on);
    game.Step();
    finger.Release(on);
    game.Step();
    EXPECT_TRUE(guide->findObject);
}

TEST_F(TutorialCoreTest, TapAsEndsOnTheTapOrWhenTheTargetIsGone) {
    TutorialManager* guide = MakeGuide();
    GameObject* canvas = MakeCanvas();
    GameObject* target = MakeControl(canvas, "Target", {0, 300});
    game.Step();
    bool done = false;
    auto wait = [](TutorialManager* g, GameObject* t, bool* flag) -> Routine {
        co_await g->TapAs(t, "Target");
        *flag = true;
    };
    guide->Run(wait(guide, target, &done));
    EXPECT_EQ(guide->findObject.get(), target);
    ASSERT_TRUE(driver.Tap("Scene/Target"));
    game.Step();
    EXPECT_TRUE(done);

    done = false;
    guide->Run(wait(guide, target, &done));
    engine().Destroy(target);
    game.Step(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(guide->findObject);
    EXPECT_TRUE(guide->find.empty());
}

// ---- the abort ----

TEST_F(TutorialCoreTest, AnAbortedStageGivesEverySwitchBackAndStaysOpen) {
    AppManager* shell = MakeShell();
    Preferences::SetString("TutorialStage", "Stage_0,1;Stage_1,1;Stage_2,0");
    TutorialManager* guide = MakeGuide();
    TutorialManager::Load();
    GameObject* canvas = MakeCanvas();
    GameObject* plain = MakeControl(canvas, "Plain", {0, 0});
    GameObject* withCanvas = MakeControl(canvas, "Popup", {0, 400});
    auto* own = withCanvas->AddComponent<ui::Canvas>();
    own->sortingOrder = 250;
    game.Step();

    // What a stage does on its way.
    guide->SetStage(3, 1);
    guide->savedHardMode = shell->HardMode();
    shell->SetHardMode(AppManager::Difficult::Hard);
    const int32_t order0 = AppManager::order;
    guide->savedOrder = order0;
    AppManager::SetOrder(5500);
    guide->savedOrderOffset = AppManager::orderOffset;
    AppManager::orderOffset = 7;
    guide->Freeze();
    guide->Dim();
    guide->Hide(true, false);
    guide->ShowMask(plain, true);
    guide->Lift(plain, TutorialManager::kLiftOrder);
    guide->Lift(withCanvas, TutorialManager::kTapOrder);
    ASSERT_NE(guide->ArrowOn(plain), nullptr);
    ASSERT_NE(guide->TextAt(guide->FirstPointer(), "Tutorial.TapToContinue"), nullptr);
    guide->NextOpen();
    guide->find = "Plain";
    guide->findObject = plain;
    game.Step(20);
    ASSERT_NE(plain->GetComponent<ui::Canvas>(), nullptr);
    EXPECT_EQ(own->sortingOrder, TutorialManager::kTapOrder);

    platform::system::LogCapture log;
    guide->AbortStage(3, "\"SummonBTN\"");
    EXPECT_TRUE(log.Contains("stage 3"));
    EXPECT_TRUE(log.Contains("\"SummonBTN\""));
    game.Step(30);

    EXPECT_FLOAT_EQ(platform::engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(guide->backgroundFade->raycastTarget);
    EXPECT_FLOAT_EQ(guide->backgroundFade->color.a, 0.0f);
    EXPECT_FALSE(guide->backgroundHide->raycastTarget);
    EXPECT_FLOAT_EQ(guide->mask->alpha, 0.0f);
    EXPECT_FALSE(guide->nextButton->raycastTarget);
    EXPECT_TRUE(guide->arrows.empty());
    EXPECT_TRUE(guide->helps.empty());
    EXPECT_TRUE(engine().FindAll("ArrowPointer(Clone)").empty());
    EXPECT_TRUE(engine().FindAll("TutorialInfo(Clone)").empty());
    EXPECT_FALSE(guide->findObject);
    EXPECT_EQ(plain->GetComponent<ui::Canvas>(), nullptr);
    EXPECT_EQ(own->sortingOrder, 250);
    EXPECT_FALSE(own->overrideSorting);
    EXPECT_EQ(shell->HardMode(), AppManager::Difficult::Default);
    EXPECT_EQ(AppManager::order, order0);
    EXPECT_EQ(AppManager::orderOffset, 100);
    EXPECT_FALSE(guide->savedHardMode || guide->savedOrder || guide->savedOrderOffset);
    // Not done: neither in memory nor in the store, so it replays.
    EXPECT_EQ(TutorialManager::GetStage(3), 0);
    TutorialManager::Save();
    EXPECT_EQ(Stored(), "Stage_0,1;Stage_1,1;Stage_2,0");

    // Past its goal a stage that misses a control stays done.
    guide->SetStage(3, 1);
    TutorialManager::Save();
    guide->AbortStage(3, "\"BackBTN\"");
    EXPECT_EQ(TutorialManager::GetStage(3), 1);
}

// ---- the frame order of a hand-over ----

// The end of the first battle: the stage waits on the continue button's tap, whose own handler
// asks for the battle scene again. The click is dispatched before the guide's sequence steps in
// that frame, so the sequence resumes in the same frame, still in the battle scene, where the
// next stage's start finds the battle branch; the reload of the same scene is not a scene load
// for the hook, and the sequence owned by the guide lives on into the reloaded battle.
TEST_F(TutorialCoreTest, TheContinueClickIsDispatchedBeforeTheGuidesSequenceStepsInThatFrame) {
    int loads = 0;
    platform::engine::SceneInfo battle;
    battle.buildIndex = 2;
    battle.name = "Battle_1";
    battle.build = [this, &loads] {
        ++loads;
        GameObject* c = MakeCanvas("Canvas");
        GameObject* b = MakeControl(c, "ContinueBTN", {0, -400});
        b->AddComponent<ui::Button>()->onClick.AddListener([this] { engine().LoadScene(2); });
    };
    engine().RegisterScene(std::move(battle));
    TutorialManager* guide = MakeGuide();
    guide->targetScene = 2;  // the battle is the scene the guide saw last
    ASSERT_TRUE(engine().LoadSceneNow(2));
    game.Step();

    struct Seen {
        uint64_t clickFrame = 0, resumeFrame = 0;
        int sceneAtResume = -1;
        int loadsAtResume = 0;
        bool afterReload = false;
    } seen;
    GameObject* button = engine().Find("Canvas/ContinueBTN");
    button->GetComponent<ui::Button>()->onClick.AddListener(
        [&seen] { seen.clickFrame = platform::engine::Time::frameCount(); });
    auto stageEnd = [](TutorialManager* g, GameObject* b, Seen* s, int* n) -> Routine {
        co_await g->TapAs(b, "ContinueBTN");
        s->resumeFrame = platform::engine::Time::frameCount();
        s->sceneAtResume = platform::engine::Engine::Current().activeSceneIndex();
        s->loadsAtResume = *n;
        co_await platform::engine::WaitUntil([] { return platform::engine::Engine::Current().Find("Canvas/ContinueBTN"); });
        co_await platform::engine::NextFrame();
        s->afterReload = *n == 2;
    };
    guide->Run(stageEnd(guide, button, &seen, &loads));
    ASSERT_TRUE(driver.Tap("Canvas/ContinueBTN"));
    game.Step(3);
    EXPECT_NE(seen.clickFrame, 0u);
    EXPECT_EQ(seen.resumeFrame, seen.clickFrame);
    EXPECT_EQ(seen.sceneAtResume, 2);
    EXPECT_EQ(seen.loadsAtResume, 1);
    EXPECT_TRUE(seen.afterReload);
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(guide->sceneLoad);
    EXPECT_EQ(guide->targetScene, 2);
}

// ---- the pointer and the bubble ----

TEST_F(TutorialCoreTest, PointersAndBubblesPlaceThemselvesAndFadeInRealTimeWhileFrozen) {
    TutorialManager* guide = MakeGuide();
    GameObject* canvas = MakeCanvas();
    GameObject* centre = MakeControl(canvas, "Centre", {0, 0}, {200, 100});
    GameObject* upperRight = MakeControl(canvas, "UpperRight", {300, 500}, {200, 100});
    GameObject* lowerLeftEdge = MakeControl(canvas, "Edge", {-520, -600}, {100, 100});
    game.Step();
    guide->Freeze();
    ArrowPointer* a = guide->ArrowOn(centre);
    ArrowPointer* b = guide->FingerOn(upperRight, ArrowPointer::Tap);
    ArrowPointer* c = guide->ArrowOn(upperRight, ArrowPointer::None, true, -20, -14);
    TutorialInfo* h = guide->TextAt(lowerLeftEdge, "Tutorial.TapToContinue");
    ASSERT_TRUE(a && b && c && h);
    game.Step(2);
    // The middle line counts as the lower half: above the target, turned over; the vertical
    // middle line gets the mirrored pointer on the right.
    const float ha = a->arrowRect->size().y;
    EXPECT_TRUE(a->TurnedOver());
    EXPECT_TRUE(a->Mirrored());
    EXPECT_NEAR(a->arrowRect->localPosition().y, ha / 2 - 20 + 50, 0.5f);
    EXPECT_NEAR(a->arrowRect->localPosition().x, a->offset, 0.5f);
    // Upper half: below, unturned, on the centre's side.
    EXPECT_FALSE(b->TurnedOver());
    EXPECT_FALSE(b->Mirrored());
    EXPECT_NEAR(b->arrowRect->localPosition().y, 500 - b->arrowRect->size().y / 2 + 20 - 50, 0.5f);
    EXPECT_NEAR(b->arrowRect->localPosition().x, 300 - b->offset, 0.5f);
    // Reversed, with the negative offsets that aim at a card's health figure.
    EXPECT_TRUE(c->TurnedOver());
    EXPECT_NEAR(c->arrowRect->localPosition().y, 500 + c->arrowRect->size().y / 2 - 20 - 14 + 50, 0.5f);
    EXPECT_NEAR(c->arrowRect->localPosition().x, 300 - (c->offset - 20), 0.5f);
    // The bubble near the left edge keeps 10 units of margin; below the middle it stands above.
    const float w = h->infoRect->size().x;
    EXPECT_NEAR(h->infoRect->localPosition().x, -(1080.0f / 2 - w / 2 - 10), 0.5f);
    EXPECT_NEAR(h->infoRect->localPosition().y, -600 + h->infoRect->size().y / 2 + 50, 0.5f);
    EXPECT_NEAR(h->infoRect->size().y, h->textRect->size().y + 64, 0.5f);

    // Frozen game, moving widgets.
    game.AdvanceRealSeconds(0.3);
    EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(h->canvasGroup->alpha, 1.0f);
    const float y0 = a->arrowRectChild->anchoredPosition().y;
    game.AdvanceRealSeconds(0.1);
    EXPECT_NE(a->arrowRectChild->anchoredPosition().y, y0);
    EXPECT_GE(a->arrowRectChild->anchoredPosition().y, -10.0f);
    EXPECT_LE(a->arrowRectChild->anchoredPosition().y, 10.0f);

    // Closing: fast is gone at once, slow takes 0.15 s (pointer) and 0.25 s (bubble).
    const platform::engine::Ref<ArrowPointer> rc(c);  // taken while it lives
    guide->arrows = {rc};
    guide->CloseArrow(true);
    game.Step(2);
    EXPECT_FALSE(rc);
    platform::engine::Ref<ArrowPointer> ra(a), rb(b);
    platform::engine::Ref<TutorialInfo> rh(h);
    guide->arrows = {ra, rb};
    guide->Close();
    game.AdvanceRealSeconds(0.1);
    EXPECT_TRUE(ra && rh);
    game.AdvanceRealSeconds(0.1);
    EXPECT_FALSE(ra || rb);
    EXPECT_TRUE(rh);
    game.AdvanceRealSeconds(0.1);
    EXPECT_FALSE(rh);
    guide->Unfreeze();
}

TEST_F(TutorialCoreTest, PointersAimAtAControlsMiddleAndBubblesAtAPointerNeverCoverItsTarget) {
    TutorialManager* guide = MakeGuide();
    GameObject* canvas = MakeCanvas();
    // Hung from its left edge, as the deck editor's back button is: its middle is at x = -325.
    GameObject* pinned = MakeControl(canvas, "Pinned", {-400, 700}, {150, 100});
    ui::RectOf(pinned)->SetPivot({0, 0.5f});
    // Just above the middle line and tall, so a pointer below it lies in the lower half (a deck
    // slot or a battle card in the row above the turn bar); and the same just below the line.
    GameObject* overLine = MakeControl(canvas, "OverLine", {300, 60}, {170, 300});
    GameObject* underLine = MakeControl(canvas, "UnderLine", {-300, -60}, {170, 300});
    game.Step();
    ArrowPointer* p = guide->FingerOn(pinned);
    ArrowPointer* below = guide->FingerOn(overLine);
    ArrowPointer* above = guide->FingerOn(underLine);
    ASSERT_TRUE(p && below && above);
    struct Case {
        const char* what;
        ArrowPointer* pointer;
        bool reversed;
        bool bubbleAbove;
    };
    const Case cases[] = {
        {"a pointer below its target, in the lower half", below, false, false},
        {"the same, reversed", below, true, false},
        {"a pointer above its target, in the upper half", above, false, true},
        {"the same, reversed", above, true, true},
    };
    std::vector<TutorialInfo*> bubbles;
    for (const Case& c : cases) bubbles.push_back(guide->TextAt(c.pointer->gameObject(), "Tutorial.TapToContinue", c.reversed));
    game.Step(2);

    EXPECT_TRUE(p->Mirrored());
    EXPECT_NEAR(p->arrowRect->localPosition().x, -325 + p->offset, 0.5f);
    EXPECT_NEAR(p->arrowRect->localPosition().y, 700 - p->arrowRect->size().y / 2 + 20 - 50, 0.5f);
    ASSERT_LT(below->arrowRect->localPosition().y, 0.0f);
    ASSERT_GT(above->arrowRect->localPosition().y, 0.0f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        TutorialInfo* h = bubbles[i];
        ASSERT_NE(h, nullptr) << c.what;
        const float py = c.pointer->arrowRect->localPosition().y;
        const float half = c.pointer->arrowRect->size().y / 2;
        const float b = h->infoRect->size().y;
        const float want = c.bubbleAbove ? py + b / 2 + half : py - b / 2 - 12 - half;
        EXPECT_NEAR(h->infoRect->localPosition().y, want, 0.5f) << c.what;
    }
}

}  // namespace
}  // namespace runemarch

// ---- the look, over a real battle ----

namespace runemarch::test {
namespace {

class TutorialShotTest : public HeadlessShotFixture {
protected:
    TutorialShotTest() { TutorialManager::ResetStatics(); }
    ~TutorialShotTest() override {
        headless.reset();
        TutorialManager::ResetStatics();
    }
    // The pixel (y down) of a point of the guide's canvas, given relative to its centre.
    static std::pair<int, int> PixelOf(platform::engine::Vec3 local) {
        return {int(270 + local.x * 0.5f), int(480 - local.y * 0.5f)};
    }
    uint32_t Rgb(std::pair<int, int> p) const { return shot.PixelAt(p.first, p.second) >> 8; }

};

TEST_F(TutorialShotTest, AnArrowAndABubbleOverTheDimmedBattle) {
    // The first battle of a fresh profile; its stage is stopped and given back at once (the
    // abort), and the toolkit is driven by hand.
    TestGame& game = headless->game();
    headless->KeepTutorial();
    ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
    TutorialManager* guide = TutorialManager::Instance();
    ASSERT_NE(guide, nullptr);
    game.engine().StopRoutinesOf(guide);
    guide->AbortStage(1, "nothing (a picture of the toolkit)");
    game.AdvanceSeconds(1.0);
    ASSERT_TRUE(game.StepUntil([] { return BattleDriver::PlayerTurnOpen(); }, 60 * 30));
    CardList* cards = FieldController::instance()->GetCards(GameSetting::GroupTypes::Friend);
    ASSERT_TRUE(cards && !cards->empty());
    GameObject* hp = (*cards)[0]->gameObject()->FindChild("Transform/Canvas/HpPanel");
    ASSERT_NE(hp, nullptr);

    guide->Freeze();
    guide->Dim();
    ArrowPointer* arrow = guide->ArrowOn(hp);
    TutorialInfo* bubble = guide->TextAt(guide->FirstPointer(), "Tutorial.TapToContinue");
    ASSERT_TRUE(arrow && bubble);
    game.AdvanceRealSeconds(0.5);
    Shoot("tutorial_arrow_bubble");
    // The arrow's gold at its middle; the bubble's cream frame beside its text; the dim around.
    const uint32_t gold = Rgb(PixelOf(arrow->arrowRect->localPosition()));
    EXPECT_GT((gold >> 16) & 0xFF, 200u);
    EXPECT_LT(gold & 0xFF, 140u);
    platform::engine::Vec3 edge = bubble->infoRect->localPosition();
    edge.x -= bubble->infoRect->size().x / 2 - 30;
    const uint32_t cream = Rgb(PixelOf(edge));
    EXPECT_GT((cream >> 16) & 0xFF, 200u);
    EXPECT_GT(cream & 0xFF, 170u);
    EXPECT_TRUE(Near(20, 20, 0x000000, 70));
    guide->Unfreeze();
}

}  // namespace
}  // namespace runemarch::test
