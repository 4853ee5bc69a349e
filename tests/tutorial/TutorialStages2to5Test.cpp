// Stages 2 to 5 on the real game: when each starts, the exact moment its goal reaches the store,
// what it grants and blocks on the way, and how a stage that misses an object it needs gives the
// screen back and stays open for the next launch.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "app/GameBoot.h"
#include "battle/CardBase.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "battle/VictoryPopUpController.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "campaign/summoning/SummoningResultPopUpController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/CardUI.h"
#include "collection/DeckManager.h"
#include "data/PlayerData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "tests/tutorial/TutorialGame.h"

namespace runemarch::test {
namespace {

using platform::engine::Engine;
using platform::engine::GameObject;
using RT = GameSetting::ResourceType;
using GT = GameSetting::GroupTypes;

// A stored profile whose stages 1 .. open-1 are done and stage `open` is open.
TutorialGame::PrefMap ProfileAt(int open) {
    // Stage n is written under the key Stage_<n-1>, as TutorialGame::StoredStage reads it.
    // ProfileAt(3) gives "Stage_0,1;Stage_1,1;Stage_2,0", with no entry at all for stage 4 and
    // later, so StoredStage returns -1 for those until the guide opens them.
    std::string text;
    for (int n = 1; n <= open; ++n) text += "Stage_" + std::to_string(n - 1) + "," + (n < open ? "1" : "0") + ";";
    // Drops the semicolon after the last entry. It needs `open` to be at least 1, because pop_back
    // on an empty string is undefined.
    text.pop_back();
    return {{"TutorialStage", text}, {"TutorialSmall", std::string("0")}};
}

// These three look their answer up on every call instead of keeping it, so a condition polled
// across a scene change sees the scene as it is at that frame.
int Scene() { return Engine::Current().activeSceneIndex(); }
GameObject* Active(std::string_view path) { return Engine::Current().Find(path); }
TutorialManager* Guide() { return TutorialManager::Instance(); }
// The object the guide's first pointer stands against, or nullptr.
GameObject* Pointed() {
    // Conditions poll this every frame, including frames with no guide or no pointer, so each link
    // of the chain is checked before it is followed. Only arrows[0] counts; a second pointer would
    // go unnoticed.
    TutorialManager* g = Guide();
    if (!g || g->arrows.empty() || !g->arrows[0] || !g->arrows[0]->saveRect) return nullptr;
    return g->arrows[0]->saveRect->gameObject();
}
// Gives -1 both for a missing object and for one without a canvas of its own. Tests that must
// prove that nothing was lifted therefore ask for the Canvas component directly.
int CanvasOrderOf(GameObject* o) {
    platform::ui::Canvas* c = o ? o->GetComponent<platform::ui::Canvas>() : nullptr;
    return c ? c->sortingOrder : -1;
}
// The index is zero-based, so DeckSlot(3) is the fourth slot. The result is nullptr when the deck
// page is not found or has too few slots; a negative index is not checked for.
GameObject* DeckSlot(int i) {
    GameObject* slots = Active("PlayerDecksScroll/Viewport/Content/DeckBlock/DeckCards");
    return slots && i < slots->childCount() ? slots->GetChild(i) : nullptr;
}
// Nothing of the guide is left on the screen and the game runs.
void ExpectScreenGivenBack(const char* when) {
    // A fatal assertion in a void helper returns from that helper only, and the calling test
    // carries on with its next statement.
    TutorialManager* g = Guide();
    ASSERT_NE(g, nullptr) << when;
    EXPECT_EQ(Engine::Current().timeScale(), 1.0f) << when;
    EXPECT_TRUE(g->arrows.empty()) << when;
    EXPECT_TRUE(g->helps.empty()) << when;
    EXPECT_FALSE(g->findObject) << when;
    // A dim or blocker image that does not exist counts as not blocking; only an existing one that
    // still takes ray casts fails.
    EXPECT_FALSE(g->backgroundFade && g->backgroundFade->raycastTarget) << when << ": the dim still blocks";
    EXPECT_FALSE(g->backgroundHide && g->backgroundHide->raycastTarget) << when << ": the blocker still blocks";
}

// Shared steps for stages 2 to 5. BootTo starts the game from a stored profile, PlayTo lets the
// driver follow the guide until a condition holds, and the two popup helpers take over from the
// driver where a test wants to make the tap itself.
class TutorialStages2to5Test : public ::testing::Test {
protected:
    // Boots the stored profile and waits for the scene the start scene chooses.
    bool BootTo(TutorialGame& t, int scene) {
        // Calls BootGame directly because TutorialGame::Boot heads for the first battle, while
        // here the stored stages decide the scene. The limit of 60 * 20 steps is 20 s at 1/60 s a
        // frame; the guide then has ten more frames to appear.
        if (!BootGame(t.engine())) return false;
        return t.game().StepUntil([scene] { return Scene() == scene; }, 60 * 20) &&
               t.game().StepUntil([] { return Guide() != nullptr; }, 10);
    }
    // Plays with the tutorial driver until `done`; fails the test with what was awaited.
    void PlayTo(TutorialGame& t, const std::function<bool()>& done, const std::string& what) {
        ASSERT_TRUE(t.Play(done, what)) << what << ": " << t.driver.problem();
    }
    // Stage 4's card popup: the bubble explains it, then the player closes it.
    void CloseTheCardPopUp(TutorialGame& t) {
        // A bubble without a pointer marks the explanation of the open popup. PlayTo stops the
        // driver at that frame, so the tap on the close button below is the test's own.
        PlayTo(t, [] { return !Guide()->helps.empty() && Guide()->arrows.empty(); }, "the bubble over the card popup");
        GameObject* close = Active("CardInfoPopUp(Clone)/SafeArea/Background/CloseBTN");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(t.driver.TapObject(close));
        PlayTo(t, [] { return CardDeckInfoPopUp::Instance() == nullptr; }, "the card popup closed");
    }
    // Stage 4 from the menu to the level popup. Its finger points at a label inside the campaign
    // button and inside the level button, which takes no taps itself: the player taps the button.
    void OpenTheLevelPopUp(TutorialGame& t) {
        // The pointer's target is one level below the campaign button, hence the comparison with
        // its parent. On the map it is again a child of the button, so the target's grandparent
        // must be the Levels object and its parent is the button to tap.
        GameObject* campaign = Active("CampaingBTN");
        ASSERT_NE(campaign, nullptr);
        PlayTo(t, [campaign] { return Pointed() && Pointed()->parent() == campaign; }, "the finger in the campaign button");
        ASSERT_TRUE(t.driver.TapObject(campaign));
        PlayTo(t, [] { return Pointed() && Pointed()->parent() && Pointed()->parent()->parent() == Active("EpisodeController/Levels"); },
               "the finger in the current level's button");
        GameObject* level = Pointed()->parent();
        // The level buttons are children of Levels in level order, so the sibling index can be
        // compared with the zero-based level: index 3 is the fourth level.
        EXPECT_EQ(level->GetSiblingIndex(), PlayerData::MaxReachedLevelZeroBased());
        ASSERT_TRUE(t.driver.TapObject(level));
        // Stops with the finger on the play button and the button not yet tapped, so callers can
        // inspect the state before the level is started.
        PlayTo(t, [] { return DungeonInfoPopUpController::instance && Pointed() && Pointed()->name == "PlayBTN"; },
               "the finger on the play button");
    }
};

// ------------------------------------------------------------------ stage 2

TEST_F(TutorialStages2to5Test, Stage2StartsInTheBattleAFreshLaunchOpensAndIsStoredOnlyAtTheWin) {
    TutorialGame t(ProfileAt(2));
    ASSERT_TRUE(BootTo(t, AppManager::BattleSceneForMode(AppManager::mode)));
    // Stage 1 is done, so the scene hook starts stage 2 and the battle's panel is there at once.
    PlayTo(t, [] { return !Guide()->helps.empty(); }, "stage 2's bubble");
    // GetStage reads the state in memory and StoredStage what was flushed. The two differ on
    // purpose while a stage runs: 1 in memory keeps it from starting twice, 0 in the store makes a
    // killed game play it again.
    EXPECT_EQ(TutorialManager::GetStage(2), 1) << "done in memory from its first step";
    EXPECT_EQ(t.StoredStage(2), 0);
    auto buttons = Engine::Current().FindAll("Buttons");
    ASSERT_FALSE(buttons.empty());
    EXPECT_FALSE(buttons.front()->activeSelf()) << "the battle's buttons stay hidden for the whole battle";

    PlayTo(t, [] { return GameController::instance() && GameController::instance()->CheckGameWin(); }, "the win");
    t.game().Step(2);
    EXPECT_EQ(t.StoredStage(2), 1) << "stored at the win";
    // The value -1 means that the stored text has no Stage_2 entry yet, which is different from 0,
    // an entry that is open.
    EXPECT_EQ(t.StoredStage(3), -1) << "stage 3 opens only once the victory popup takes input";
    PlayTo(t, [] { return VictoryPopUpController::instance && VictoryPopUpController::instance->Complete(); },
           "the victory popup");
    t.game().Step(2);
    EXPECT_EQ(t.StoredStage(3), 0);
}

// ------------------------------------------------------------------ stage 3

class TutorialStage3Test : public TutorialStages2to5Test {
protected:
    // Menu, stage 3 open, one roster card in no deck.
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can rely on the
        // menu being there and on `spare` being set.
        ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
        spare = PlayerData::AddNewCard("Rat_Default", true, true);
        ASSERT_TRUE(spare);
    }
    // Plays until the finger shows the fourth slot (the card waits to be placed).
    void PlayToTheSlot() {
        // The first check matters: before the deck editor is open both sides can be nullptr, and
        // the comparison alone would then be true.
        PlayTo(t, [] { return Pointed() && Pointed() == DeckSlot(3); }, "the finger on the fourth slot");
    }
    // A member, so that SetUp and the test body share one game. gtest builds a new fixture for
    // each test, which gives each one a newly booted game.
    TutorialGame t{ProfileAt(3)};
    CardRef spare;
};

TEST_F(TutorialStage3Test, EquipsTheFirstFreeRosterCardIntoTheFourthSlotAndStoresTheGoalWhenItLands) {
    PlayTo(t, [] { return Scene() == AppManager::kDeckEditorScene && Pointed() && Pointed()->GetComponent<CardUI>(); },
           "the finger on a roster tile");
    // The tile shown is the first whose card is in no deck, even with tiles in use before it.
    CardUI* chosen = Pointed()->GetComponent<CardUI>();
    EXPECT_EQ(chosen->GetFullCardId(), spare->GetPlayerDataId());
    GameObject* tiles = chosen->gameObject()->parent();
    // Looks for a tile in use among the siblings before the chosen one. Without such a tile the
    // test would also pass for a guide that simply takes the first tile of the roster.
    bool inUseBefore = false;
    for (int i = 0; i < chosen->gameObject()->GetSiblingIndex(); ++i)
        if (CardUI* tile = tiles->GetChild(i)->GetComponent<CardUI>())
            inUseBefore = inUseBefore || (!tile->IsEmpty() && tile->inUseImage && tile->inUseImage->activeSelf());
    EXPECT_TRUE(inUseBefore) << "the start deck's cards come first in the roster";
    EXPECT_EQ(CanvasOrderOf(chosen->gameObject()), TutorialManager::kTapOrder);
    DeckManager* editor = DeckManager::Instance();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->DeckUI->enabled()) << "the roster does not scroll under the finger";

    PlayToTheSlot();
    EXPECT_EQ(t.StoredStage(3), 0) << "nothing stored before the card lands";
    EXPECT_EQ(CanvasOrderOf(DeckSlot(3)), TutorialManager::kTapOrder);
    EXPECT_FALSE(editor->scrolldeck->enabled()) << "the deck page cannot change";

    PlayTo(t, [&] { return t.StoredStage(3) == 1; }, "stage 3's goal");
    EXPECT_EQ(DeckSlot(3)->GetComponent<CardUI>()->GetFullCardId(), spare->GetPlayerDataId());
    EXPECT_EQ(t.StoredStage(4), 0) << "stage 4 opens with the goal";
    EXPECT_FALSE(Guide()->stage4) << "stage 4 follows on without the menu's intro";

    // Back to the menu: stage 4 takes over 0.25 s after the menu is there.
    PlayTo(t, [] { return Scene() == AppManager::kMenuScene; }, "the menu");
    GameObject* campaign = Active("CampaingBTN");
    ASSERT_NE(campaign, nullptr);
    // Brackets the 0.25 s delay: after 0.2 s the button has no canvas yet, and at 0.35 s in total
    // it must have been lifted.
    t.game().AdvanceSeconds(0.2);
    EXPECT_EQ(campaign->GetComponent<platform::ui::Canvas>(), nullptr);
    t.game().AdvanceSeconds(0.15);
    EXPECT_EQ(CanvasOrderOf(campaign), TutorialManager::kLiftOrder);
}

TEST_F(TutorialStage3Test, ACardPlacedIntoAnotherSlotLeavesTheStageWaiting) {
    PlayToTheSlot();
    DeckManager* editor = DeckManager::Instance();
    // Calls the editor directly because the driver would follow the finger to the fourth slot.
    // Index 4 is the fifth slot, and the second that follows gives the guide time to react
    // wrongly.
    editor->SwapCards(DeckSlot(4));
    t.game().AdvanceSeconds(1.0);
    EXPECT_EQ(t.StoredStage(3), 0);
    EXPECT_EQ(Pointed(), DeckSlot(3)) << "still showing the fourth slot";
}

// ------------------------------------------------------------------ stage 4

struct StaminaCase {
    // `before` is the stamina set in the menu, and `atThePlayButton` is what must be left when the
    // finger reaches the play button.
    int32_t before;
    int32_t atThePlayButton;
    const char* what;
};

// gtest finds this overload through the argument's namespace and prints the description instead of
// the struct's raw bytes.
void PrintTo(const StaminaCase& c, std::ostream* os) { *os << c.what; }

class TutorialStage4StaminaTest : public TutorialStages2to5Test, public ::testing::WithParamInterface<StaminaCase> {};

// A fresh launch with stage 3 done: stage 4 waits for the menu's intro; the level is paid for
// with the stamina the player has, or the one point the guide adds at 0.
TEST_P(TutorialStage4StaminaTest, WaitsForTheMenuIntroThenLeadsToTheLevelAndAddsStaminaOnlyAtZero) {
    const StaminaCase c = GetParam();
    TutorialGame t(ProfileAt(4));
    ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    // Spending everything first makes the result independent of what the profile starts with: from
    // 5, say, it goes to 0 and then to `before`.
    PlayerData::SpendResource(RT::Stamina, PlayerData::GetStamina());
    PlayerData::AddResource(RT::Stamina, c.before);
    t.game().Step(2);  // the menu's first frame starts its intro
    GameObject* campaign = Active("CampaingBTN");
    ASSERT_NE(campaign, nullptr);
    auto panels = Engine::Current().FindAll("AntiTapPanel");
    ASSERT_FALSE(panels.empty());
    GameObject* antiTap = panels.back();
    ASSERT_TRUE(antiTap->activeSelf()) << "the menu's intro plays";
    // Longer than the 0.25 s after which stage 4 takes over when it follows stage 3, so a button
    // still without a canvas shows that the stage is waiting for the intro.
    t.game().AdvanceSeconds(0.6);
    EXPECT_EQ(campaign->GetComponent<platform::ui::Canvas>(), nullptr) << "nothing lifted during the intro";
    ASSERT_TRUE(t.game().StepUntil([antiTap] { return !antiTap->activeSelf(); }, 60 * 20));
    ASSERT_TRUE(t.game().StepUntil([campaign] { return CanvasOrderOf(campaign) == TutorialManager::kLiftOrder; }, 60));

    OpenTheLevelPopUp(t);
    EXPECT_EQ(PlayerData::GetStamina(), c.atThePlayButton) << c.what;
    EXPECT_EQ(t.StoredStage(4), 0);
}

INSTANTIATE_TEST_SUITE_P(Stamina, TutorialStage4StaminaTest,
                         ::testing::Values(StaminaCase{0, 1, "one point at exactly 0"},
                                           StaminaCase{2, 2, "nothing with stamina left"}));

TEST_F(TutorialStages2to5Test, Stage4TeachesTheLongPressOnAShownCardOnlyAndIsStoredAtTheWin) {
    TutorialGame t(ProfileAt(4));
    ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    OpenTheLevelPopUp(t);
    PlayTo(t, [] { return GameController::instance() && Pointed() && Pointed()->GetComponent<CardBase>(); },
           "the finger on a battle card");
    CardBase* shown = Pointed()->GetComponent<CardBase>();
    ASSERT_EQ(shown, (*FieldController::instance()->GetCards(GT::Enemy))[4].get()) << "enemy card 4 first";
    EXPECT_TRUE(shown->Tap()->TapPressBlock()) << "a short tap cannot attack during the lesson";
    // TapObject is true only if the card was the topmost element at the tapped point. The absent
    // popup below therefore comes from a tap that reached the card, not from one that missed it.
    EXPECT_TRUE(t.driver.TapObject(shown->gameObject()));
    t.game().Step(3);
    EXPECT_EQ(CardDeckInfoPopUp::Instance(), nullptr) << "a short tap opens nothing";

    // The driver makes the long press itself: a pointer on a battle card whose taps are blocked is
    // its cue to hold.
    PlayTo(t, [] { return CardDeckInfoPopUp::Instance() != nullptr; }, "the long press");
    t.game().Step(2);
    EXPECT_FALSE(shown->Tap()->TapPressBlock()) << "the block goes as soon as the popup is open";
    EXPECT_FALSE(shown->UI()->canvas->overrideSorting) << "the card is lowered";

    CloseTheCardPopUp(t);

    PlayTo(t, [] { return Pointed() && Pointed()->GetComponent<CardBase>(); }, "the second lesson");
    EXPECT_EQ(Pointed()->GetComponent<CardBase>(), (*FieldController::instance()->GetCards(GT::Friend))[1].get());
    PlayTo(t, [] { return CardDeckInfoPopUp::Instance() != nullptr; }, "the second long press");
    CloseTheCardPopUp(t);

    PlayTo(t, [] { return GameController::instance() && GameController::instance()->CheckGameWin(); }, "the win");
    // Read in the very frame in which the win is first seen, before any further step. The goal
    // must be stored within the next two frames, neither earlier nor later.
    EXPECT_EQ(t.StoredStage(4), 0);
    t.game().Step(2);
    EXPECT_EQ(t.StoredStage(4), 1);
    PlayTo(t, [&] { return t.StoredStage(5) == 0; }, "stage 5 opening");
    ASSERT_TRUE(VictoryPopUpController::instance);
    EXPECT_TRUE(VictoryPopUpController::instance->Complete());
}

// ------------------------------------------------------------------ stage 5

TEST_F(TutorialStages2to5Test, Stage5IsStoredAtTheBuyTapRaisesPopUpsOnlyForTheResultAndStartsStage6) {
    TutorialGame t(ProfileAt(5));
    ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    PlayerData::AddResource(RT::EpicUnitSummonChip, 1);
    // The order before the stage touches it, kept to check both the raise of 5500 and the exact
    // return to this value.
    const int32_t baseOrder = AppManager::order;

    PlayTo(t, [] { return Pointed() && Pointed()->name == "SummoningPanel_Unit"; }, "the finger on the unit gate");
    GameObject* gates = Active("Summoning_Scroll_View");
    ASSERT_NE(gates, nullptr);
    EXPECT_FALSE(gates->GetComponent<platform::ui::ScrollRect>()->enabled()) << "the gates do not scroll";
    PlayTo(t, [] { return Guide()->findObject && Guide()->find == "BuyBTN_L"; }, "the watch on the buy button");
    EXPECT_EQ(t.StoredStage(5), 0);
    // The watch ends when the watched button is tapped, so an empty findObject stands for the tap;
    // one more frame lets the stage act on it.
    PlayTo(t, [] { return !Guide()->findObject; }, "the buy tap");
    t.game().Step(1);
    EXPECT_EQ(t.StoredStage(5), 1) << "stored at the tap";
    EXPECT_EQ(t.StoredStage(6), 0);
    EXPECT_EQ(AppManager::order, baseOrder);

    PlayTo(t, [] { return SummoningResultPopUpController::Instance() && Pointed(); }, "the result list");
    EXPECT_EQ(AppManager::order, baseOrder + 5500) << "popups sort above the overlay while the result is open";
    // While the order is raised, the guide holds the former value here, so a stage that breaks off
    // in between can still put it back.
    EXPECT_EQ(Guide()->savedOrder, std::optional<int32_t>(baseOrder)) << "restored by an abort";
    PlayTo(t, [] { return SummoningResultPopUpController::Instance() == nullptr; }, "the claim");
    t.game().Step(1);
    EXPECT_EQ(AppManager::order, baseOrder);

    PlayTo(t, [] { return SummoningPopUpController::Instance() == nullptr; }, "back out of summoning");
    PlayTo(t, [] { return TutorialManager::GetStage(6) == 1; }, "stage 6 started by stage 5");
    EXPECT_FALSE(Guide()->stage6) << "stage 6 follows on without the menu's intro";
}

// ------------------------------------------------------------------ a missing object

struct MissingCase {
    // One case waits for `reached`, breaks something with `takeAway` and expects the stage to give
    // up. An empty `alsoGivenBack` means that there is nothing to check beyond the overlay.
    const char* what;
    int stage;
    std::function<bool()> reached;  // the moment to take the object away
    std::function<void()> takeAway;
    std::function<void()> alsoGivenBack = nullptr;  // what this stage switched besides the overlay
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }

class TutorialStages2to5MissingObjectTest : public TutorialStages2to5Test, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(TutorialStages2to5MissingObjectTest, EndsTheStageWithTheScreenGivenBackAndItsGoalUnsaved) {
    const MissingCase& c = GetParam();
    TutorialGame t(ProfileAt(c.stage));
    ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    PlayTo(t, c.reached, std::string("the moment: ") + c.what);
    // Makes the later check meaningful: the in-memory state must be 1 here, so that its fall to 0
    // can only mean that the running stage gave up.
    ASSERT_EQ(TutorialManager::GetStage(c.stage), 1) << c.what << ": the stage runs";
    c.takeAway();
    // The stage reads as open again once it gave up; its fades then run out.
    ASSERT_TRUE(t.game().StepUntil([&c] { return TutorialManager::GetStage(c.stage) == 0; }, 60 * 20)) << c.what;
    // Counted in real time, so the wait also passes if the game's time scale were still 0.
    t.game().AdvanceRealSeconds(0.5);
    ExpectScreenGivenBack(c.what);
    EXPECT_EQ(t.StoredStage(c.stage), 0) << c.what << ": replays at the next launch";
    if (c.alsoGivenBack) c.alsoGivenBack();
}

// Only the name changes and the object stays alive, so a lookup by the old name misses. If the
// path finds nothing, nothing happens.
void Rename(const char* path) {
    if (GameObject* o = Active(path)) o->name = "Elsewhere";
}

// Each moment lies before the stage looks up what is taken away: the deck button while still in
// the menu, the free tile while the editor's next button is up, the gate's panel once the
// summoning popup exists. A later moment could find the lookup already done.
INSTANTIATE_TEST_SUITE_P(
    Stages, TutorialStages2to5MissingObjectTest,
    ::testing::Values(
        MissingCase{"the menu's deck button", 3,
                    [] { return Scene() == AppManager::kMenuScene && TutorialManager::GetStage(3) == 1; },
                    [] { Rename("DeckBTN"); }},
        MissingCase{"a roster card in no deck", 3,
                    [] { return Scene() == AppManager::kDeckEditorScene && Guide()->next; },
                    [] {
                        // Every owned unit goes into the deck: no tile is free to equip.
                        for (const auto& tile : DeckManager::Instance()->UnitPool())
                            if (tile && !tile->IsEmpty()) tile->inUseImage->SetActive(true);
                    },
                    [] { EXPECT_TRUE(DeckManager::Instance()->DeckUI->enabled()) << "the roster scrolls again"; }},
        MissingCase{"the unit gate's panel", 5, [] { return SummoningPopUpController::Instance() != nullptr; },
                    [] { Rename("SummoningPanel_Unit"); }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace runemarch::test
