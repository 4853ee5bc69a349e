// The victory popup with its real layout: the staged entrance and the loot cells' pop-in against
// the clock, the loot row, the texts, and the continue paths (menu, rank-up popup, the
// tutorial's battle again).
#include <gtest/gtest.h>

#include "app/LevelUpPopUpController.h"
#include "battle/ResourceItemWinUIController.h"
#include "tests/battle/EndPopUpFixture.h"
#include "tests/support/BattleDriver.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;
namespace ui = platform::ui;

// Opens the victory popup from its real layout over a chosen loot list and checks its timed
// entrance, its loot cells, its texts and where continue leads. The loot, episode, level, rank
// flag, tutorial state and mode are shared state that the popup reads, so they are set before it
// opens, and a frame is stepped before its cells are read. The second fixture plays two whole
// battles and follows the same button from a won battle into the next scene.
class VictoryPopUpTest : public EndPopUpFixture {
protected:
    void SetUp() override {
        LocalizationManager::Read("Localizations");
        LocalizationManager::AutoLanguage();
        PlayerData::SetCurrentEpisode(0);
        PlayerData::SetCurrentLevel(2);
    }

    VictoryPopUpController* OpenVictory() {
        GameObject* o = Open("VictoryPopUp");
        return o ? o->GetComponent<VictoryPopUpController>() : nullptr;
    }
    // Opens the popup and runs its entrance to the end.
    VictoryPopUpController* OpenFinished() {
        VictoryPopUpController* v = OpenVictory();
        // The limit of 8 s is above the 5.85 s the entrance takes. The popup is returned even when
        // the limit runs out, so callers check Complete themselves.
        if (v) game.StepUntil([v] { return v->Complete(); }, 60 * 8);
        return v;
    }
    // A cell's pop-in is read from the x scale of its inner rect: 0 until it pops, 1 when done.
    static float CellScale(ResourceItemWinUIController* cell) {
        return cell->resourceRect->gameObject()->transform().localScale.x;
    }
};

TEST_F(VictoryPopUpTest, EveryEndOfBattleTemplateBuildsWithoutErrors) {
    for (const char* name : {"VictoryPopUp", "ResourceItemWinUI", "DefeatedPopUp", "RevivePopUp"}) {
        SCOPED_TRACE(name);
        auto* t = dynamic_cast<const ui::LayoutTemplate*>(library.FindTemplate(name));
        ASSERT_NE(t, nullptr);
        engine().BeginBuild();
        auto result = t->BuildWithErrors(nullptr);
        engine().EndBuild();
        // The message may read errors.front() because gtest evaluates it when the check fails, and
        // then the list is not empty.
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        for (GameObject* root : result.roots) engine().Destroy(root);
    }
    game.Step(1);
}

TEST_F(VictoryPopUpTest, EntranceRunsItsStagesOnTheClockAndPopsTheCellsInOrder) {
    SetLoot({{RT::Experience, 20}, {RT::Coin, 60}, {RT::Gem, 5}}, {"Wolf"});
    VictoryPopUpController* v = OpenVictory();
    ASSERT_NE(v, nullptr);
    game.Step(1);  // its first run
    // Three resources and one card, so index 3 below is the card's cell.
    ASSERT_EQ(v->winLootItems.size(), 4u);
    EXPECT_EQ(Played("Level_complete"), 1);
    ASSERT_TRUE(v->antiTapPanel->activeSelf());

    // Every moment of the entrance, recorded as it first happens.
    struct Moment {
        const char* what;
        double expected;
        std::function<bool()> happened;
        // Stays negative until the condition is first met, so a moment that never comes also
        // misses its expected time.
        double at = -1;
    };
    auto cell = [v](size_t i) { return v->winLootItems[i].get(); };
    // Cells pop 0.2 s apart, starting 0.45 s after the blocker goes off: cell 3 at 5.1 + 0.45 + 3
    // x 0.2 = 6.15 s. That is after Complete turns true at 5.85 s, so completion does not wait for
    // the last cell.
    std::vector<Moment> moments = {
        {"left sword flies (stage 2)", 0.7 + 0.3, [v] { return v->swordLeft->transform().localPosition.x > -1299.0f; }},
        {"2_star (stage 3)", 1.3, [this] { return Played("2_star") == 1; }},
        {"Pop_down (stage 5)", 4.4, [this] { return Played("Pop_down") == 1; }},
        {"blocker off (stage 6)", 5.1, [v] { return !v->antiTapPanel->activeSelf(); }},
        {"cell 0 pops", 5.1 + 0.45, [cell] { return CellScale(cell(0)) > 0.0f; }},
        {"cell 1 pops", 5.1 + 0.65, [cell] { return CellScale(cell(1)) > 0.0f; }},
        {"cell 3 (the card) pops", 5.1 + 1.05, [cell] { return CellScale(cell(3)) > 0.0f; }},
        {"complete (stage 7)", 5.85, [v] { return v->Complete(); }},
    };
    double t = TestGame::kFrame;
    bool tappedEarly = false;
    // Runs on to 8 s, past completion, so the last cell's pop and the end state are seen too.
    while (t < 8.0) {
        game.Step(1);
        t += TestGame::kFrame;
        for (Moment& m : moments)
            if (m.at < 0 && m.happened()) m.at = t;
        // 3 s lies well before the blocker goes off at 5.1 s. The tap's result is not looked at;
        // the scene check after the loop shows that it led nowhere.
        if (!tappedEarly && t > 3.0) {
            // The entrance blocks taps: continue does nothing yet.
            tappedEarly = true;
            driver.Tap("VictoryPopUp(Clone)/Panel/ContinueBTN");
        }
    }
    for (const Moment& m : moments) EXPECT_NEAR(m.at, m.expected, 0.06) << m.what;
    EXPECT_EQ(LoadedScene(), -1) << "the early tap went through";
    EXPECT_FLOAT_EQ(v->ribbon->anchoredPosition().y, VictoryPopUpController::kRibbonY);
    EXPECT_FLOAT_EQ(v->panel->alpha, 1.0f);
    EXPECT_TRUE(v->panel->interactable);
    EXPECT_FLOAT_EQ(v->fade->color.a, 0.0f);
    EXPECT_TRUE(v->particlesFX->activeSelf());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(CellScale(cell(i)), 1.0f) << i;
        EXPECT_FLOAT_EQ(cell(i)->amountText->color.a, 1.0f) << i;
        EXPECT_TRUE(cell(i)->ApperFx->activeSelf()) << i;
    }
}

TEST_F(VictoryPopUpTest, LootRowShowsResourcesThenCardsAndScrollsPastFour) {
    struct Case {
        const char* what;
        std::vector<std::pair<RT, int32_t>> resources;
        std::vector<std::string> cards;
        bool scrolls;
    } cases[] = {
        {"3 resources and 2 cards", {{RT::Experience, 20}, {RT::Coin, 60}, {RT::Gem, 5}}, {"Wolf", "Archer"}, true},
        {"4 entries", {{RT::Experience, 20}, {RT::Coin, 60}, {RT::Gem, 5}}, {"Wolf"}, false},
        {"no loot", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLoot(c.resources, c.cards);
        VictoryPopUpController* v = OpenVictory();
        ASSERT_NE(v, nullptr);
        game.Step(1);
        EXPECT_EQ(v->scrollRect->horizontal, c.scrolls);
        // Five entries scroll and four do not. A scrolling row is held by its left edge (pivot 0),
        // a shorter one by its middle (0.5).
        EXPECT_FLOAT_EQ(v->lootParentTransform->pivot().x, c.scrolls ? 0.0f : 0.5f);
        // Fatal on a mismatch, because the loops below index the cells by the loot's counts.
        // Resources fill the front of the row, cards the rest.
        ASSERT_EQ(v->winLootItems.size(), c.resources.size() + c.cards.size());
        for (size_t i = 0; i < c.resources.size(); ++i) {
            EXPECT_EQ(v->winLootItems[i]->resourceType, c.resources[i].first);
            EXPECT_EQ(v->winLootItems[i]->amountText->GetText(), "x" + std::to_string(c.resources[i].second));
        }
        // A card that did not fit the roster keeps its name and shows the roster-full look.
        for (size_t i = c.resources.size(); i < v->winLootItems.size(); ++i) {
            EXPECT_FALSE(v->winLootItems[i]->resourceType.has_value());
            EXPECT_EQ(v->winLootItems[i]->amountText->GetText(), LocalizationManager::Localize("Main.Text.RosterFull"));
            EXPECT_TRUE(v->winLootItems[i]->blockIcon->activeSelf());
        }
        engine().Destroy(v->gameObject());
        game.Step(1);
    }
}

TEST_F(VictoryPopUpTest, TextsCountEpisodeAndLevelFromOneAndShowTranslationsAsWritten) {
    SetLoot({}, {});
    // Both are stored from zero: episode 0 reads as 1, level 2 as 3.
    PlayerData::SetCurrentEpisode(0);
    PlayerData::SetCurrentLevel(2);
    VictoryPopUpController* v = OpenVictory();
    game.Step(1);
    EXPECT_EQ(v->vicroryText->GetText(), LocalizationManager::Localize("PopUps.VicroryText"));
    EXPECT_EQ(v->provinceText->GetText(), LocalizationManager::Localize("PopUps.ProvinceText") + " 1");
    EXPECT_EQ(v->stageText->GetText(), LocalizationManager::Localize("PopUps.StageText") + " 3");
    engine().Destroy(v->gameObject());
    game.Step(1);

    // A translation with stray braces is shown as written, never read as a format.
    LocalizationManager::Reset();
    // The number is added behind the text and does not replace a placeholder, so level 4 turns the
    // stage text }{1} into }{1} 5.
    LocalizationManager::ReadTable("PopUps", "Key,English\nProvinceText,Land {0} {\nStageText,}{1}\n");
    LocalizationManager::SetLanguage("English");
    PlayerData::SetCurrentLevel(4);
    v = OpenVictory();
    game.Step(1);
    EXPECT_EQ(v->provinceText->GetText(), "Land {0} { 1");
    EXPECT_EQ(v->stageText->GetText(), "}{1} 5");
}

TEST_F(VictoryPopUpTest, InstanceReadsEmptyOnceThePopUpIsGone) {
    SetLoot({}, {});
    VictoryPopUpController* v = OpenVictory();
    EXPECT_EQ(VictoryPopUpController::instance.get(), v);
    engine().Destroy(v->gameObject());
    game.Step(1);
    EXPECT_EQ(VictoryPopUpController::instance.get(), nullptr);
}

TEST_F(VictoryPopUpTest, ContinueGoesToTheMenuThroughTheRankUpOrBackIntoTheTutorialsBattle) {
    struct Case {
        const char* what;
        int32_t stage2;
        bool finished;
        bool newRank;
        int32_t mode;
        int expectedScene;  // -1: none
        bool rankUp;
        bool autoOpenMap;
    } cases[] = {
        {"tutorial over, no rank: the map", 1, true, false, 3, 1, false, true},
        {"second stage done, tutorial not finished: the menu", 1, false, false, 3, 1, false, false},
        {"a new rank: the rank-up popup first", 1, true, true, 3, -1, true, true},
        {"tutorial's battles ahead, layout 1", 0, false, true, 1, 2, false, false},
        {"tutorial's battles ahead, layout 2", 0, false, false, 2, 4, false, false},
        {"tutorial's battles ahead, layout 3", -1, false, false, 3, 5, false, false},
        {"tutorial's battles ahead, no layout", 0, false, false, 0, -1, false, false},
    };
    // While the second stage is at 0 or -1, continue plays a battle scene chosen by mode (1 gives
    // scene 2, 2 gives 4, 3 gives 5, 0 none), and even a new rank is not shown. Once it is at 1, a
    // new rank comes first, then the menu.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case goes back to scene 0 and makes its own AssetsManager, so the scene loaded by
        // the case before does not count in this one.
        engine().LoadScene(0);
        game.Step(2);
        engine().CreateObject("AssetsManager")->AddComponent<AssetsManager>();
        LiftLoadingCover();
        stages[2] = c.stage2;
        tutorialFinished = c.finished;
        PlayerData::SetNewRankAchieved(c.newRank);
        // Cleared because an earlier case leaves it true, and the flag is compared for each case.
        AppManager::SetAutoOpenMap(false);
        AppManager::mode = c.mode;
        SetLoot({{RT::Coin, 10}}, {});
        VictoryPopUpController* v = OpenFinished();
        ASSERT_TRUE(v && v->Complete());
        ASSERT_TRUE(driver.Tap("VictoryPopUp(Clone)/Panel/ContinueBTN"));
        game.AdvanceSeconds(1.0);
        // The case itself loaded scene 0, so 0 here means that continue loaded nothing.
        EXPECT_EQ(LoadedScene() == 0 ? -1 : LoadedScene(), c.expectedScene);
        EXPECT_EQ(engine().Find("RankUpPopUp(Clone)") != nullptr, c.rankUp);
        EXPECT_EQ(AppManager::AutoOpenMap(), c.autoOpenMap);
        if (c.rankUp) {
            // The rank-up popup cleared the flag: a second press on continue goes to the menu.
            EXPECT_FALSE(PlayerData::NewRankAchieved());
            EXPECT_NE(VictoryPopUpController::instance.get(), nullptr) << "the victory stays underneath";
            v->OnContinueButtonClick();
            game.AdvanceSeconds(1.0);
            EXPECT_EQ(LoadedScene(), 1);
        }
    }
    // The mode is static and the last case leaves it at 0, so it is set for the tests that run
    // after this one.
    AppManager::mode = 3;
}


// A whole battle won through taps on the real game, then the popup's button pressed.
class VictoryPlaythroughTest : public ::testing::Test {};

TEST_F(VictoryPlaythroughTest, AWonTutorialBattleShowsItsLootAndContinueReloadsTheBattle) {
    HeadlessGame headless;
    ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
    ASSERT_EQ(headless.driver().PlayToEnd(), BattleDriver::Outcome::Victory) << headless.driver().problem();
    TestGame& game = headless.game();
    ASSERT_TRUE(game.StepUntil(
        [] {
            VictoryPopUpController* v = VictoryPopUpController::instance.get();
            return v && v->Complete();
        },
        60 * 10));
    VictoryPopUpController* v = VictoryPopUpController::instance.get();
    // The battle gives out its own loot, so the cells are compared with the game's lists, not with
    // fixed numbers.
    EXPECT_EQ(v->winLootItems.size(), GameSetting::LootResourceType().size() + GameSetting::LootCardID().size());
    EXPECT_FALSE(v->winLootItems.empty());

    // A fresh profile has the tutorial's battles ahead: continue plays the battle scene again.
    Ref<GameController> battle(GameController::instance());
    const int scene = game.engine().activeSceneIndex();
    ASSERT_TRUE(headless.ui().Tap("VictoryPopUp(Clone)/Panel/ContinueBTN"));
    ASSERT_TRUE(game.StepUntil([&battle] { return !battle && GameController::instance(); }, 60 * 5));
    EXPECT_EQ(game.engine().activeSceneIndex(), scene);
    EXPECT_EQ(VictoryPopUpController::instance.get(), nullptr) << "the old popup must not read as live";

    // With the tutorial's battles done, the next victory goes to the menu.
    TutorialHooks::getStage = [](int32_t) { return 1; };
    ASSERT_EQ(headless.driver().PlayToEnd(), BattleDriver::Outcome::Victory) << headless.driver().problem();
    ASSERT_TRUE(game.StepUntil(
        [] {
            VictoryPopUpController* w = VictoryPopUpController::instance.get();
            return w && w->Complete();
        },
        60 * 10));
    // A rank gained in these battles would put the rank-up popup in front of the menu.
    PlayerData::SetNewRankAchieved(false);
    ASSERT_TRUE(headless.ui().Tap("VictoryPopUp(Clone)/Panel/ContinueBTN"));
    EXPECT_TRUE(game.StepUntil([&game] { return game.engine().activeSceneIndex() == AppManager::kMenuScene; }, 60 * 5));
}

}  // namespace
}  // namespace runemarch::test
