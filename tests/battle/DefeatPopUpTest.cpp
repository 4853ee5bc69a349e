// The defeat and revive popups with their real layouts: the defeat entrance against the clock,
// the fight button's price (free during the tutorial, gems after it, the shop when short), give
// up and its lock, and the revive popup's hand-over to the battle.
#include <gtest/gtest.h>

#include "app/ResourceItemUIController.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/FieldController.h"
#include "tests/battle/EndPopUpFixture.h"
#include "tests/support/BattleDriver.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
namespace ui = platform::ui;

class DefeatPopUpTest : public EndPopUpFixture {
protected:
    void SetUp() override {
        LocalizationManager::Read("Localizations");
        LocalizationManager::AutoLanguage();
        // The shop needs only to exist under this name: the tests check that it opens and then
        // destroy it.
        AddStandIn("ShopPopUp");
        // Two resources and two cards, which become the four tiles of the loot test.
        SetLoot({{RT::Experience, 20}, {RT::Coin, 60}}, {"Wolf", "Arthur"});
    }

    // Returns before the entrance has run, and gives null when the layout could not be opened.
    DefeatedPopUpController* OpenDefeat() {
        GameObject* o = Open("DefeatedPopUp");
        return o ? o->GetComponent<DefeatedPopUpController>() : nullptr;
    }
    // Opens the popup and runs its entrance until the buttons take taps.
    DefeatedPopUpController* OpenReady() {
        DefeatedPopUpController* d = OpenDefeat();
        // The panel becomes interactable as the last stage of the entrance, at about 5.25 s, so
        // the limit of 480 steps leaves room to spare.
        if (d) game.StepUntil([d] { return d->panel->interactable; }, 60 * 8);
        return d;
    }
    int32_t Gems() const { return PlayerData::GetGems(); }
    // Popups are instantiated, so their root carries the (Clone) suffix, and a tap path has to
    // include it.
    static constexpr const char* kFight = "DefeatedPopUp(Clone)/Panel/FightBTN";
    static constexpr const char* kGiveUp = "DefeatedPopUp(Clone)/Panel/GiveUpBTN";
};

TEST_F(DefeatPopUpTest, EntranceRunsItsStagesOnTheClock) {
    DefeatedPopUpController* d = OpenDefeat();
    ASSERT_NE(d, nullptr);
    game.Step(1);
    EXPECT_EQ(Played("Level_failed"), 1);
    EXPECT_EQ(AppManager::mainIstance.get(), d->gameObject());
    // Each SecondsUntil counts from where the one before it stopped, which is why the checks below
    // add them up. The stages lie at about 0.7, 3.8, 4.5 and 5.25 s after the first step.
    const double star = SecondsUntil([this] { return Played("2_star") == 1; });
    const double pop = SecondsUntil([this] { return Played("Pop_down") == 1; });
    // The tap shield goes 0.75 s before the panel becomes interactable, so a missing shield alone
    // does not mean that the buttons work.
    const double open = SecondsUntil([d] { return !d->antiTapPanel->activeSelf(); });
    const double taps = SecondsUntil([d] { return d->panel->interactable; });
    EXPECT_NEAR(star, 0.7, 0.06);
    EXPECT_NEAR(star + pop, 3.8, 0.06);
    EXPECT_NEAR(star + pop + open, 4.5, 0.06);
    EXPECT_NEAR(star + pop + open + taps, 5.25, 0.06);
    EXPECT_FLOAT_EQ(d->ribbon->anchoredPosition().y, DefeatedPopUpController::kRibbonY);
    EXPECT_FLOAT_EQ(d->Penalty->transform().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(d->background->alpha, 1.0f);
}

TEST_F(DefeatPopUpTest, LootShowsWhatIsLostWithTheRosterCountedOverAllCards) {
    // One free unit slot and one free hero slot: the unit (card 1) fits, the hero (card 2) does not.
    SetResource(RT::Experience, 0);  // rank 1: 3 hero slots, 12 unit slots
    // 12 - 11 leaves one unit slot and 3 - 2 leaves one hero slot. The second loot card is refused
    // although a hero slot is free, because its place in the whole list, 2, is held against the 1.
    for (int i = 0; i < 11; ++i) PlayerData::AddNewCard("Wolf", false, true);
    for (int i = 0; i < 2; ++i) PlayerData::AddNewCard("Arthur", false, true);
    ASSERT_EQ(PlayerData::GetFreeCardSlots(), 1);
    ASSERT_EQ(PlayerData::GetFreeHeroSlots(), 1);
    DefeatedPopUpController* d = OpenDefeat();
    game.Step(1);
    GameObject* row = d->lootParentTransform->gameObject();
    // Resources come first, then cards, in the order given to SetLoot. Resource amounts use a
    // small x and card counts a capital X.
    ASSERT_EQ(row->childCount(), 4);
    auto tile = [row](int i) { return row->GetChild(i)->GetComponent<ResourceItemUIController>(); };
    EXPECT_EQ(tile(0)->amountText->GetText(), "x20");
    EXPECT_EQ(tile(1)->amountText->GetText(), "x60");
    EXPECT_EQ(tile(2)->amountText->GetText(), "X1");
    EXPECT_EQ(tile(3)->amountText->GetText(), LocalizationManager::Localize("Main.Text.RosterFull"));
    // Four tiles do not turn on sideways scrolling.
    EXPECT_FALSE(d->scrollRect->horizontal);
}

TEST_F(DefeatPopUpTest, FightPaysTheRevivePriceOrOpensTheShop) {
    struct Case {
        const char* what;
        // 0 stands for the tutorial still running, which makes the fight free and hides the give
        // up button; 1 brings both the price and the button.
        int32_t stage8;
        const char* priceText;  // nullptr: no "Revive" entry
        int32_t gems;
        bool giveUpShown;
        const char* fightText;
        bool revives;
        bool shop;
        int32_t gemsAfter;
    } cases[] = {
        {"free during the tutorial", 0, "25", 3, false, "Fight <color=#FF80FF>Free</color>", true, false, 3},
        {"exactly the price", 1, "25", 25, true, "Fight <sprite name=Gem>25", true, false, 0},
        {"one gem short", 1, "25", 24, true, "Fight <sprite name=Gem>25", false, true, 24},
        {"a price that is no number", 1, "ten", 100, true, "Fight <sprite name=Gem>ten", false, false, 100},
        {"a price of 0", 1, "0", 100, true, "Fight <sprite name=Gem>0", false, false, 100},
        {"free, but the price is empty", 0, "", 100, false, "Fight <color=#FF80FF>Free</color>", false, false, 100},
        {"no price entry", 1, nullptr, 100, true, "Fight <sprite name=Gem>", false, false, 100},
    };
    // With 25 gems the price of 25 leaves 0 and revives; with 24 the shop opens and nothing is
    // taken. A price of "ten", of 0 or none at all does neither and leaves the popup open. The
    // free fight also needs a readable price: with an empty one the button shows Free but does not
    // revive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stages[8] = c.stage8;
        // The list is emptied for each case, so the case without an entry really finds none left
        // over from the case before.
        prices.prices.clear();
        if (c.priceText)
            prices.prices.push_back(PriceInfo("Revive", PriceInfo::PurchasedCurrency::Gem, c.priceText,
                                              PriceInfo::PurchasedProduct::Revive, "1", ""));
        SetResource(RT::Gem, c.gems);
        DefeatedPopUpController* d = OpenReady();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GiveUpBTN->activeSelf(), c.giveUpShown);
        EXPECT_EQ(d->fightBTNText->GetText(), c.fightText);
        EXPECT_EQ(d->gemText->GetText(), std::to_string(c.gems));
        ASSERT_TRUE(driver.Tap(kFight));
        EXPECT_EQ(engine().Find("RevivePopUp(Clone)") != nullptr, c.revives);
        EXPECT_EQ(engine().Find("ShopPopUp(Clone)") != nullptr, c.shop);
        EXPECT_EQ(Gems(), c.gemsAfter);
        game.AdvanceSeconds(1.1);  // the exit: 0.35 s panel, then 0.35 s wait and 0.35 s background
        // Only a revive closes the popup. After the shop or an unusable price it must stay, so the
        // player can still choose.
        EXPECT_EQ(DefeatedPopUpController::instance.get() == nullptr, c.revives) << "the exit removes the popup";
        // Clean up for the next case.
        for (const char* name : {"DefeatedPopUp(Clone)", "RevivePopUp(Clone)", "ShopPopUp(Clone)"})
            if (GameObject* o = engine().Find(name)) engine().Destroy(o);
        // The destroyed popups go in this step. Without it the next case could find the old ones
        // by the same names.
        game.Step(1);
    }
}

TEST_F(DefeatPopUpTest, ABoughtGemCountShowsAtOnceAndASecondFightRevives) {
    SetResource(RT::Gem, 24);
    DefeatedPopUpController* d = OpenReady();
    ASSERT_TRUE(driver.Tap(kFight));
    ASSERT_NE(engine().Find("ShopPopUp(Clone)"), nullptr);
    engine().Destroy(engine().Find("ShopPopUp(Clone)"));
    PlayerData::AddResource(RT::Gem, 1);
    // The gems were added behind the popup's back. This call refreshes its label at once, with no
    // frame in between: 24 + 1 = 25.
    AppManager::UpdateCurrency();
    EXPECT_EQ(d->gemText->GetText(), "25");
    d->OnFightButtonClick();
    EXPECT_EQ(Gems(), 0);
    // A press during the exit pays nothing more.
    SetResource(RT::Gem, 50);
    // The popup is already leaving and 50 gems would cover the price twice, so an unchanged count
    // shows that the exit blocks both buttons.
    d->OnFightButtonClick();
    d->OnGiveUpButtonClick();
    EXPECT_EQ(Gems(), 50);
    game.AdvanceSeconds(1.1);
    EXPECT_EQ(DefeatedPopUpController::instance.get(), nullptr);
    // Once the popup is gone a currency change reaches nothing.
    AppManager::UpdateCurrency();
    // -1 means that no scene was loaded, so the give up press during the exit had no effect
    // either.
    EXPECT_EQ(LoadedScene(), -1) << "the exit never went to the menu";
}

TEST_F(DefeatPopUpTest, GiveUpLoadsTheMenuOnceAndLocksThePopUp) {
    struct Case {
        const char* what;
        bool finished;
        bool flags;
    } cases[] = {{"tutorial finished: map and help dialog", true, true}, {"during the tutorial: neither", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine().LoadScene(0);
        game.Step(2);
        // Loading the scene starts each case from a fresh one, so the asset manager is created
        // again before the popup is opened.
        engine().CreateObject("AssetsManager")->AddComponent<AssetsManager>();
        LiftLoadingCover();
        GameObject* battle = engine().CreateObject("Battle");
        auto* controller = battle->AddComponent<GameController>();
        // The controller has to be present for the popup but stays disabled, so it runs no battle
        // of its own during the test.
        controller->SetEnabled(false);
        tutorialFinished = c.finished;
        // Both flags are static and outlive a case. Clearing them makes sure that a true value
        // comes from this tap.
        AppManager::SetAutoOpenMap(false);
        AppManager::SetOpenDefeatHelpDialog(false);
        SetResource(RT::Gem, 100);
        // Earlier events are dropped, so the count of Stage_failed below covers this case alone.
        events.Clear();
        DefeatedPopUpController* d = OpenReady();
        ASSERT_TRUE(driver.Tap(kGiveUp));
        EXPECT_EQ(AppManager::AutoOpenMap(), c.flags);
        EXPECT_EQ(AppManager::OpenDefeatHelpDialog(), c.flags);
        // The shield comes back with the press, as the popup stays on screen until the menu scene
        // replaces it.
        EXPECT_TRUE(d->antiTapPanel->activeSelf());
        // Nothing more goes through until the scene changes: no paid revive, no second log.
        d->OnFightButtonClick();
        d->OnGiveUpButtonClick();
        EXPECT_EQ(Gems(), 100);
        EXPECT_EQ(engine().Find("RevivePopUp(Clone)"), nullptr);
        int failed = 0;
        // Adding the comparison counts matches, since true adds 1.
        for (const auto& e : events.Events()) failed += e.name == "Stage_failed";
        EXPECT_EQ(failed, 1);
        game.AdvanceSeconds(1.0);
        EXPECT_EQ(LoadedScene(), 1);
        EXPECT_EQ(DefeatedPopUpController::instance.get(), nullptr);
    }
}

TEST_F(DefeatPopUpTest, RevivePlaysOnceThenLeavesNothingOverTheField) {
    GameObject* o = Open("RevivePopUp");
    auto* r = o->GetComponent<RevivePopUpController>();
    ASSERT_EQ(RevivePopUpController::instance.get(), r);
    // The popup opens transparent and at its start scale, so it does not flash at full size before
    // its animation begins.
    EXPECT_FLOAT_EQ(r->canvasGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(r->transformPopUp->gameObject()->transform().localScale.x, RevivePopUpController::kStartScale);
    game.Step(2);
    EXPECT_TRUE(r->fade->gameObject()->activeSelf());
    RevivePopUpController::Play();
    RevivePopUpController::Play();  // a second call does nothing
    // One sound for two calls: Play has to remember that it has started, as the instance is still
    // alive at the second call.
    EXPECT_EQ(Played("Hero_ressurection"), 1);
    game.AdvanceSeconds(1.0);
    EXPECT_FLOAT_EQ(r->wingRight->gameObject()->transform().localEulerAngles.z, 0.0f);
    // No battle is left to revive: the popup still goes away.
    game.AdvanceSeconds(1.5);
    EXPECT_EQ(RevivePopUpController::instance.get(), nullptr);
    EXPECT_EQ(engine().Find("RevivePopUp(Clone)"), nullptr);
    RevivePopUpController::Play();  // no live popup: nothing
}


// Whole battles lost through taps on the real game, with the popups' buttons pressed.
class DefeatPlaythroughTest : public ::testing::Test {};

TEST_F(DefeatPlaythroughTest, ALostBattleRevivesForFreeInTheTutorialThenGivesUpToTheMenu) {
    // A complete game with its own boot, taps and clock, which is why this test uses none of the
    // popup fixture's helpers.
    HeadlessGame headless;
    ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
    auto* episodes = GameSetting::Episodes();
    ASSERT_TRUE(episodes && !episodes->empty());
    // The last level of the last episode is chosen because the test needs a battle that a fresh
    // profile loses.
    const int32_t lastEpisode = static_cast<int32_t>(episodes->size()) - 1;
    const int32_t lastLevel = static_cast<int32_t>(episodes->back()->levelsIDs.size()) - 1;
    ASSERT_TRUE(headless.EnterBattle(lastEpisode, lastLevel)) << headless.error();
    TestGame& game = headless.game();
    // Checks the instance and the panel before reading the flag, because it is polled from a time
    // when the popup may not exist yet.
    auto defeatReady = [] {
        DefeatedPopUpController* d = DefeatedPopUpController::instance.get();
        return d && d->panel && d->panel->interactable;
    };
    ASSERT_EQ(headless.driver().PlayToEnd(), BattleDriver::Outcome::Defeat) << headless.driver().problem();
    ASSERT_TRUE(game.StepUntil(defeatReady, 60 * 10));
    // Taken before the first revive and compared twice: after the free revive and again after
    // giving up.
    const int32_t gems = PlayerData::GetGems();

    // A fresh profile: the revive is free, and the battle deals again.
    ASSERT_TRUE(headless.ui().Tap("DefeatedPopUp(Clone)/Panel/FightBTN"));
    ASSERT_TRUE(game.StepUntil([] { return !RevivePopUpController::instance && !DefeatedPopUpController::instance; },
                               60 * 5));
    // Shows that the revive reached the battle itself and that the popups did not merely close.
    EXPECT_EQ(GameController::instance()->revivesUsed, 1);
    EXPECT_EQ(PlayerData::GetGems(), gems);
    ASSERT_TRUE(game.StepUntil([] { return BattleDriver::PlayerTurnOpen(); }, 60 * 20));
    CardList* friends = FieldController::instance()->GetCards(GameSetting::GroupTypes::Friend);
    ASSERT_FALSE(friends->empty());
    // Whoever stands on the player's side after the new deal must be alive; a card still marked
    // dead would have been dealt back as it fell.
    for (const auto& card : *friends) EXPECT_FALSE(card->Cntrl()->dead) << card->CardName();

    // After the tutorial the second defeat offers give up, which goes to the map.
    TutorialHooks::getStage = [](int32_t) { return 1; };
    // With stage 1 the popup offers the give up button, and with the tutorial finished the press
    // sets the map and help dialog flags checked below.
    TutorialHooks::isFinished = [] { return true; };
    ASSERT_EQ(headless.driver().PlayToEnd(), BattleDriver::Outcome::Defeat) << headless.driver().problem();
    ASSERT_TRUE(game.StepUntil(defeatReady, 60 * 10));
    ASSERT_TRUE(DefeatedPopUpController::instance->GiveUpBTN->activeSelf());
    ASSERT_TRUE(headless.ui().Tap("DefeatedPopUp(Clone)/Panel/GiveUpBTN"));
    EXPECT_TRUE(AppManager::AutoOpenMap());
    EXPECT_TRUE(AppManager::OpenDefeatHelpDialog());
    headless.ui().Tap("DefeatedPopUp(Clone)/Panel/FightBTN");  // locked: goes nowhere
    // Waits on the engine's active scene, as the press only starts the change and the menu arrives
    // some frames later.
    EXPECT_TRUE(game.StepUntil([&game] { return game.engine().activeSceneIndex() == AppManager::kMenuScene; }, 60 * 5));
    EXPECT_EQ(PlayerData::GetGems(), gems) << "no paid revive after giving up";
}

}  // namespace
}  // namespace runemarch::test
