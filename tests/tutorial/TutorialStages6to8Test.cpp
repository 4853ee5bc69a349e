// Stages 6 to 8 and the boss disclaimer on the real game: when each starts, the exact moment its
// goal reaches the store, what the last stage reports when the guide is done, the disclaimer shown
// at flattened level 4 until it has once run to its end, and how a stage that misses what it needs
// gives the screen back (never frozen) and stays open for the next launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/AppManager.h"
#include "app/GameBoot.h"
#include "app/LocalizationManager.h"
#include "battle/CardBase.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/CardUI.h"
#include "collection/DeckManager.h"
#include "data/PlayerData.h"
#include "platform/analytics/Attribution.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "tests/tutorial/TutorialGame.h"

namespace runemarch::test {
namespace {

using platform::engine::Engine;
using platform::engine::GameObject;
using RT = GameSetting::ResourceType;
using GT = GameSetting::GroupTypes;

// A stored profile whose stages before `open` are done and stage `open` is open (9: all done).
TutorialGame::PrefMap ProfileAt(int open, const std::string& small = "0") {
    std::string text;
    for (int n = 1; n <= open && n <= 8; ++n) text += "Stage_" + std::to_string(n - 1) + "," + (n < open ? "1" : "0") + ";";
    text.pop_back();
    return {{"TutorialStage", text}, {"TutorialSmall", small}};
}

int Scene() { return Engine::Current().activeSceneIndex(); }
GameObject* Active(std::string_view path) { return Engine::Current().Find(path); }
TutorialManager* Guide() { return TutorialManager::Instance(); }
// The object the guide's first pointer stands against, or nullptr.
GameObject* Pointed() {
    TutorialManager* g = Guide();
    if (!g || g->arrows.empty() || !g->arrows[0] || !g->arrows[0]->saveRect) return nullptr;
    return g->arrows[0]->saveRect->gameObject();
}
int CanvasOrderOf(GameObject* o) {
    platform::ui::Canvas* c = o ? o->GetComponent<platform::ui::Canvas>() : nullptr;
    return c ? c->sortingOrder : -1;
}
GameObject* DeckSlot(int i) {
    GameObject* slots = Active("PlayerDecksScroll/Viewport/Content/DeckBlock/DeckCards");
    return slots ? slots->GetChild(i) : nullptr;
}
bool Shows(std::string_view key) {
    const TutorialManager* g = Guide();
    if (!g) return false;
    const std::string want = LocalizationManager::Localize(key);
    for (const auto& h : g->helps)
        if (h && BubbleText(h.get()) == want) return true;
    return false;
}
bool GuideQuiet() { return Guide() && Guide()->arrows.empty() && Guide()->helps.empty(); }
// Nothing of the guide is left on the screen and the game runs.
void ExpectScreenGivenBack(const char* when) {
    TutorialManager* g = Guide();
    ASSERT_NE(g, nullptr) << when;
    EXPECT_EQ(Engine::Current().timeScale(), 1.0f) << when;
    EXPECT_TRUE(g->arrows.empty()) << when;
    EXPECT_TRUE(g->helps.empty()) << when;
    EXPECT_FALSE(g->findObject) << when;
    if (g->backgroundFade) {
        EXPECT_FALSE(g->backgroundFade->raycastTarget) << when << ": the dim still blocks";
    }
    if (g->backgroundHide) {
        EXPECT_FALSE(g->backgroundHide->raycastTarget) << when << ": the blocker still blocks";
    }
}

class TutorialStages6to8Test : public ::testing::Test {
protected:
    bool BootTo(TutorialGame& t, int scene) {
        if (!BootGame(t.engine())) return false;
        return t.game().StepUntil([scene] { return Scene() == scene; }, 60 * 20) &&
               t.game().StepUntil([] { return Guide() != nullptr; }, 10);
    }
    void PlayTo(TutorialGame& t, const std::function<bool()>& done, const std::string& what) {
        ASSERT_TRUE(t.Play(done, what, 240)) << what << ": " << t.driver.problem();
    }
};

// ------------------------------------------------------------------ stage 6

TEST_F(TutorialStages6to8Test, Stage6OnAFreshLaunchWaitsForTheIntroFillsTheFifthSlotAndHandsOverToStage7) {
    TutorialGame t(ProfileAt(6));
    ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    t.game().Step();  // the menu's first frame starts its intro
    CardRef spare = PlayerData::AddNewCard("Rat_Default", true, true);
    ASSERT_TRUE(spare);
    GameObject* deck = Active("DeckBTN");
    ASSERT_NE(deck, nullptr);
    auto panels = Engine::Current().FindAll("AntiTapPanel");
    ASSERT_FALSE(panels.empty());
    GameObject* antiTap = panels.back();
    ASSERT_TRUE(antiTap->activeSelf()) << "the menu's intro plays";
    t.game().AdvanceSeconds(0.6);
    EXPECT_EQ(deck->GetComponent<platform::ui::Canvas>(), nullptr) << "nothing lifted during the intro";
    ASSERT_TRUE(t.game().StepUntil([antiTap] { return !antiTap->activeSelf(); }, 60 * 20));
    ASSERT_TRUE(t.game().StepUntil([deck] { return CanvasOrderOf(deck) == TutorialManager::kLiftOrder; }, 60));
    PlayTo(t, [] { return Shows("TutorialStages6to8.Stage_6.Text_1"); }, "stage 6's bubble");
    EXPECT_EQ(TutorialManager::GetStage(6), 1) << "done in memory from its first step";

    PlayTo(t, [] { return Scene() == AppManager::kDeckEditorScene && Pointed() && Pointed() == DeckSlot(4); },
           "the finger on the fifth slot");
    EXPECT_EQ(t.StoredStage(6), 0) << "not stored before the card lands";
    GameObject* pages = Active("PlayerDecksScroll");
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->GetComponent<PlayerDecksScroll>()->enabled()) << "the deck page cannot change";
    auto* roster = Active("DeckUI")->GetComponent<platform::ui::ScrollRect>();
    EXPECT_FALSE(roster->enabled());

    PlayTo(t, [&t] { return t.StoredStage(6) == 1; }, "stage 6's goal");
    EXPECT_EQ(t.StoredStage(7), 0) << "stage 7 opens with the goal";
    CardUI* slot = DeckSlot(4)->GetComponent<CardUI>();
    EXPECT_EQ(slot->GetFullCardId(), spare->GetPlayerDataId()) << "the spare card went into the fifth slot";
    EXPECT_FALSE(Guide()->stage7) << "stage 7 follows without the intro";

    PlayTo(t, [] { return Scene() == AppManager::kMenuScene; }, "back in the menu");
    // Stage 7 takes over at once: the campaign button is lifted a quarter second later.
    GameObject* campaign = Active("CampaingBTN");
    ASSERT_NE(campaign, nullptr);
    EXPECT_TRUE(t.game().StepUntil([campaign] { return CanvasOrderOf(campaign) >= TutorialManager::kLiftOrder; }, 60));
    EXPECT_EQ(TutorialManager::GetStage(7), 1);
}

// ------------------------------------------------------------------ stage 7

// With no stamina the level could not be paid and the stage would wait under the dim for ever: the
// guide tops the player up to the level's cost.
TEST_F(TutorialStages6to8Test, Stage7LetsTheLevelBePaidAndIsStoredAtTheWinOpeningStage8AfterThePopUp) {
    TutorialGame t(ProfileAt(7));
    ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    PlayerData::SpendResource(RT::Stamina, PlayerData::GetStamina());
    PlayTo(t, [] { return Pointed() && Pointed()->name == "PlayBTN"; }, "the finger on the play button");
    ASSERT_NE(DungeonInfoPopUpController::instance.get(), nullptr);
    const int32_t cost = DungeonInfoPopUpController::instance->levelStaminaCost;
    EXPECT_EQ(PlayerData::GetStamina(), std::max(1, cost)) << "exactly what the level costs";
    EXPECT_TRUE(Guide()->helps.empty()) << "stage 7 has no text";
    // The level button kept its added canvas, no longer above the dim.
    GameObject* levels = Active("EpisodeController/Levels");
    ASSERT_NE(levels, nullptr);
    GameObject* level = levels->GetChild(PlayerData::MaxReachedLevelZeroBased());
    ASSERT_NE(level, nullptr);
    auto* levelCanvas = level->GetComponent<platform::ui::Canvas>();
    ASSERT_NE(levelCanvas, nullptr);
    EXPECT_FALSE(levelCanvas->overrideSorting);

    // The player plays alone once the guide has let go (before the deal the field reads as won).
    PlayTo(t, [] { return Scene() != AppManager::kMenuScene && GuideQuiet() && !Guide()->backgroundFade->raycastTarget; },
           "the battle handed to the player");
    auto buttons = Engine::Current().FindAll("Buttons");
    ASSERT_FALSE(buttons.empty());
    EXPECT_FALSE(buttons.front()->activeSelf()) << "the battle's buttons stay hidden";
    PlayTo(t, [] { return GameController::instance() && GameController::instance()->CheckGameWin(); }, "the win");
    t.game().Step(2);
    EXPECT_EQ(t.StoredStage(7), 1) << "stored at the win";
    EXPECT_EQ(t.StoredStage(8), -1) << "stage 8 opens only once the victory popup takes input";
    PlayTo(t, [&t] { return t.StoredStage(8) == 0; }, "stage 8 open");
}

// ------------------------------------------------------------------ stage 8

class Stage8Test : public TutorialStages6to8Test {
protected:
    void SetUp() override {
        platform::analytics::AppEventsService::SetCurrent(&events);
        platform::analytics::AttributionService::SetCurrent(&attribution);
        ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    }
    void TearDown() override {
        platform::analytics::AppEventsService::SetCurrent(nullptr);
        platform::analytics::AttributionService::SetCurrent(nullptr);
    }
    int Sent(const std::string& name) const {
        int n = 0;
        for (const auto& e : events.EventNames()) n += e == name;
        return n;
    }
    platform::analytics::RecordingAppEvents events;
    platform::analytics::RecordingAttribution attribution;
    TutorialGame t{ProfileAt(8)};
};

TEST_F(Stage8Test, LevelsTheHeroWithAFreeRatIsStoredWhenPaidAndFinishesTheGuide) {
    // Two rats: the one in the deck is passed over for the free one.
    CardRef inDeck = PlayerData::AddNewCard("Rat_Default", true, true);
    CardRef free = PlayerData::AddNewCard("Rat_Default", true, true);
    ASSERT_TRUE(inDeck && free);
    PlayerDeckData d = PlayerData::PlayerDecks()[0];
    d.CardsIds.push_back(inDeck->GetPlayerDataId());
    PlayerData::SetDeck(d.HeroID, d.CardsIds, 0);

    PlayTo(t, [] { return Pointed() && Pointed()->GetComponent<CardUI>() && Shows("TutorialStages6to8.Stage_8.Text_2"); },
           "the finger on the sacrifice");
    CardUI* chosen = Pointed()->GetComponent<CardUI>();
    EXPECT_EQ(chosen->gameObject()->name, "Rat_Default");
    EXPECT_EQ(chosen->GetFullCardId(), free->GetPlayerDataId()) << "the rat in use is skipped";

    PlayTo(t, [] { return Engine::Current().timeScale() == 0.0f && TutorialDriver::NextOpen(); }, "the frozen explanation");
    EXPECT_TRUE(Shows("TutorialStages6to8.Stage_8.Text_3"));

    // The level-up (the sacrifice leaves the stored cards) and the goal are one frame's writes:
    // every flush stores both or neither, so a kill can never keep a spent rat with the stage open.
    PlayerData::SaveAll();
    const auto rats = [](const TutorialGame::PrefMap& stored) {
        const std::string cards = platform::prefs::ReadString(stored, "CardsProgress", "");
        int n = 0;
        for (size_t at = cards.find("Rat_Default,"); at != std::string::npos; at = cards.find("Rat_Default,", at + 1)) ++n;
        return n;
    };
    const int ratsBefore = rats(t.store->Flushed());
    int flushes = 0;
    t.store->onFlush = [&](const TutorialGame::PrefMap& stored) {
        const bool levelled = rats(stored) < ratsBefore;
        const bool goal = platform::prefs::ReadString(stored, "TutorialStage", "").find("Stage_7,1") != std::string::npos;
        EXPECT_EQ(levelled, goal) << "flush " << flushes << " stored half of the paid level-up";
        ++flushes;
    };
    const int32_t coins = PlayerData::GetCoins();
    PlayTo(t, [this] { return t.StoredStage(8) == 1; }, "stage 8's goal");
    t.store->onFlush = nullptr;
    EXPECT_LT(PlayerData::GetCoins(), coins) << "stored when the level-up was paid";
    EXPECT_TRUE(TutorialManager::IsFinished());
    EXPECT_TRUE(Guide()->disable) << "the guide's per-frame step stops";
    EXPECT_EQ(Sent("Tutorial_Completed"), 0) << "reported only once back in the menu";

    PlayTo(t, [] { return Scene() == AppManager::kMenuScene && GuideQuiet(); }, "back in the menu");
    t.game().AdvanceSeconds(0.5);
    ExpectScreenGivenBack("after stage 8");
    EXPECT_EQ(Sent("Tutorial_Completed"), 1);
    ASSERT_EQ(attribution.events.size(), 1u);
    EXPECT_EQ(attribution.events[0].name, "Tutorial_finished");
}

// With no free rat in the roster the stage has no way on: it gives the screen back and stays open.
TEST_F(Stage8Test, WithoutAFreeRatTheStageEndsCleanlyAndStaysOpen) {
    PlayTo(t, [] { return DeckManager::Instance() && DeckManager::Instance()->IsLevelUpSet(); }, "the level-up mode");
    PlayTo(t, [] { return GuideQuiet(); }, "the stage giving up");
    t.game().AdvanceSeconds(1.0);
    ExpectScreenGivenBack("after the abort");
    EXPECT_EQ(t.StoredStage(8), 0) << "replays at the next launch";
    EXPECT_EQ(TutorialManager::GetStage(8), 0);
    EXPECT_FALSE(TutorialManager::IsFinished());
}

// An object missing while the game is frozen for the explanation: time runs again afterwards.
TEST_F(Stage8Test, AMissingAnchorDuringTheFrozenExplanationUnfreezesTheGame) {
    ASSERT_TRUE(PlayerData::AddNewCard("Rat_Default", true, true));
    PlayTo(t, [] { return Pointed() && Shows("TutorialStages6to8.Stage_8.Text_2"); }, "the finger on the sacrifice");
    for (GameObject* o : Engine::Current().FindAll("TutorialDummy")) Engine::Current().Destroy(o);
    PlayTo(t, [] { return GuideQuiet() && !Pointed(); }, "the stage giving up");
    t.game().AdvanceRealSeconds(1.0);
    ExpectScreenGivenBack("after the abort");
    EXPECT_EQ(t.StoredStage(8), 0);
}

// ------------------------------------------------------------------ the boss disclaimer

bool BossRaised() {
    CardList* enemies = FieldController::instance() ? FieldController::instance()->GetCards(GT::Enemy) : nullptr;
    if (!enemies) return false;
    for (const auto& c : *enemies)
        if (c && c->CardName() == "Rat_king_Boss") return CanvasOrder(c.get()) == TutorialManager::kLiftOrder;
    return false;
}
// The campaign's first episode and level whose flattened number is `n`.
std::pair<int32_t, int32_t> LevelNumbered(int32_t n) {
    for (int32_t e = 0; e < 8; ++e)
        for (int32_t l = 0; l <= n; ++l)
            if (PlayerData::EpisodeAndLevelToNum(e, l) == n) return {e, l};
    return {0, n};
}

TEST_F(TutorialStages6to8Test, TheBossDisclaimerShowsAtLevel4UntilItHasOnceRunToItsEnd) {
    TutorialGame::PrefMap stored;
    {
        // The first time, the application ends while the disclaimer is shown.
        TutorialGame t(ProfileAt(9));
        ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
        ASSERT_TRUE(TutorialManager::IsFinished());
        t.game().AdvanceSeconds(6.0);  // the menu's intro
        auto [episode, level] = LevelNumbered(4);
        ASSERT_TRUE(t.headless.EnterBattle(episode, level)) << t.headless.error();
        ASSERT_TRUE(t.game().StepUntil([] { return Shows("TutorialStages6to8.Small_1.Text_1"); }, 60 * 30));
        EXPECT_TRUE(BossRaised()) << "the boss card stands above the dim";
        EXPECT_EQ(t.Stored("TutorialSmall"), "0") << "not stored as shown before its end";
        stored = t.store->Flushed();
    }
    TutorialGame t(stored);
    ASSERT_TRUE(BootTo(t, AppManager::kMenuScene));
    t.game().AdvanceSeconds(6.0);
    auto [episode, level] = LevelNumbered(4);
    ASSERT_TRUE(t.headless.EnterBattle(episode, level)) << t.headless.error();
    ASSERT_TRUE(t.game().StepUntil([] { return Shows("TutorialStages6to8.Small_1.Text_1"); }, 60 * 30))
        << "shown again after the interrupted run";
    PlayTo(t, [] { return !TutorialDriver::NextOpen() && GuideQuiet(); }, "the disclaimer read");
    t.game().AdvanceSeconds(0.5);
    ExpectScreenGivenBack("after the disclaimer");
    EXPECT_FALSE(BossRaised());
    EXPECT_EQ(t.Stored("TutorialSmall"), "1");
    EXPECT_EQ(TutorialManager::GetSmall(1), 1);

    // Once it has run to its end, the next battle of level 4 shows nothing.
    ASSERT_TRUE(t.headless.EnterBattle(episode, level)) << t.headless.error();
    t.game().AdvanceSeconds(3.0);
    EXPECT_TRUE(GuideQuiet());
    EXPECT_FALSE(BossRaised());
}

}  // namespace
}  // namespace runemarch::test
