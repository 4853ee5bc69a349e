// The menu scene: the first-visit intro and its skip, the pop-up check, badges and the bottom bar.
#include <gtest/gtest.h>

#include "app/FlyController.h"
#include "app/MainSceneController.h"
#include "app/RankPopUpController.h"
#include "app/SettingsPopUpController.h"
#include "app/TopBarController.h"
#include "app/WarningPopUpController.h"
#include "campaign/ShopPopUpController.h"
#include "collection/InventoryPopUpController.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;
using platform::prefs::Preferences;

// Builds the menu from bare objects, with a logo clip of known length, so that the intro's timing
// can be checked in steps. The flags in AppManager are set before the menu's first frame, because
// start-up acts on them there.
class MainSceneTest : public MenuFixture {
protected:
    void SetUp() override {
        MakeServices();
        RegisterMarkerScenes();
        // Registered before a menu exists, so that its start-up check and its buttons find a
        // template under these names.
        AddStandIn("SummoningPopUp");
        AddStandIn("ShopPopUp", "ShopPopUpController");
        AddStandIn("InventoryPopUp", "InventoryPopUpController");
        AddStandIn("MapPopUp", "MapController");
        AddStandIn("DungeonInfoPopup");
    }

    // The menu's objects as the scene sets them; the logo clip lasts 3 s.
    MainSceneController* MakeMenu() {
        GameObject* canvas = SceneCanvas();
        // Each child is stretched over its parent: anchors from corner to corner and no extra
        // size.
        auto child = [&](const char* name, GameObject* parent) {
            GameObject* o = engine().CreateObject(name, parent);
            auto* r = ui::EnsureRect(o);
            r->SetAnchors({0, 0}, {1, 1});
            r->SetSizeDelta({0, 0});
            return o;
        };
        GameObject* main = child("MainUI", canvas);
        auto* group = main->AddComponent<ui::CanvasGroup>();
        GameObject* bar = Open("TopBar");
        bar->SetParent(main, false);
        GameObject* deck = child("DeckAlert", main);
        GameObject* deckText = child("Text", deck);
        deckText->AddComponent<ui::Label>();
        GameObject* summon = child("SummonAlert", main);
        GameObject* summonText = child("Text", summon);
        summonText->AddComponent<ui::Label>();
        // The alerts start hidden; the menu has to show them itself when there is something to
        // count.
        deck->SetActive(false);
        summon->SetActive(false);
        GameObject* logo = child("Logo", canvas);
        auto* back = logo->AddComponent<ui::Image>();
        auto* anim = logo->AddComponent<ui::FrameAnimator>();
        ui::FrameAnimator::Clip clip;
        clip.name = "LogoGame";
        // 36 frames at 12 per second make the 3 s, and without looping the clip comes to an end.
        clip.frames.resize(36);
        clip.frameRate = 12;
        clip.loop = false;
        anim->clips.push_back(clip);
        GameObject* skip = child("SkipBTN", logo);
        skip->AddComponent<ui::TouchTarget>();
        auto* skipButton = skip->AddComponent<ui::Button>();
        logo->SetActive(false);
        GameObject* blocker = child("AntiTapPanel", canvas);
        // The blocker starts off, so a first visit has to switch it on, while a later visit leaves
        // it off.
        blocker->SetActive(false);

        GameObject* host = engine().CreateObject("MainSceneController");
        // The controller is reachable through Instance from here on, but its references must be
        // filled in before the next game step, when its start-up uses them.
        auto* menu = host->AddComponent<MainSceneController>();
        menu->antiTapPanel = blocker;
        menu->mainUI = main;
        menu->mainCanvasGroup = group;
        menu->logoParent = logo;
        menu->logoBackground = back;
        menu->logoAnim = anim;
        menu->UISkipButton = skipButton;
        menu->eventsPos = ui::RectOf(main);
        menu->infoDeck = deck;
        menu->infoDeckText = deckText->GetComponent<ui::Label>();
        menu->infoSummon = summon;
        menu->infoSummonText = summonText->GetComponent<ui::Label>();
        // Wired by hand here, in place of what the scene would do.
        skipButton->onClick.AddListener([menu] { menu->UILoadSkip(); });
        return menu;
    }
    // Instantiated templates carry "(Clone)" after their name. An object that was closed in this
    // frame can still be found until it is destroyed, so one with a pending destruction does not
    // count as open.
    bool Opened(const char* name) const {
        GameObject* o = engine().Find(std::string(name) + "(Clone)");
        return o && !o->destroyPending();
    }
    platform::engine::Engine& engine() const { return gamePtr->engine(); }
    // Counts the offers that exist now, including those of earlier menus in the same test, so
    // callers compare the number before and after.
    int RateOffers() const { return static_cast<int>(engine().FindAll("ConfirmPurchasePopUp(Clone)").size()); }
};

TEST_F(MainSceneTest, FirstVisitPlaysTheIntroThenChecksPopUpsOnce) {
    AppManager::SetAutoOpenMap(true);
    MainSceneController* menu = MakeMenu();
    EXPECT_EQ(MainSceneController::Instance(), menu);  // reachable before its first frame
    game.Step(1);
    // The first-load flag is cleared in the first frame, not at the end of the intro.
    EXPECT_FALSE(AppManager::IsFirstLoad());
    EXPECT_EQ(AppManager::mainIstance.get(), menu->mainUI.get());
    EXPECT_TRUE(menu->antiTapPanel->activeSelf());
    EXPECT_FLOAT_EQ(menu->mainCanvasGroup->alpha, 0.0f);
    EXPECT_TRUE(TopBarController::Instance()->rankBar->activeSelf());
    // The map was asked for, but it has to wait until the intro is over.
    EXPECT_FALSE(Opened("MapPopUp"));
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(Played("Logo_reveal"), 1);
    EXPECT_EQ(Played("RM_Menu"), 0);
    game.AdvanceSeconds(2.0);
    EXPECT_EQ(Played("Logo_Dissapear"), 1);
    game.AdvanceSeconds(1.0);  // 3.5 s: the clip is over, the fades run
    EXPECT_EQ(Played("RM_Menu"), 1);
    // 4.3 s in total, enough for both fades. Only then is the menu usable and the pop-up check
    // done, which opens the map and clears its flag.
    game.AdvanceSeconds(0.8);
    EXPECT_FALSE(menu->logoParent->activeSelf());
    EXPECT_FALSE(menu->antiTapPanel->activeSelf());
    EXPECT_FLOAT_EQ(menu->mainCanvasGroup->alpha, 1.0f);
    EXPECT_TRUE(Opened("MapPopUp"));
    EXPECT_FALSE(AppManager::AutoOpenMap());
    // The skip does nothing once the intro has ended.
    menu->UILoadSkip();
    // Time for a wrongly started skip to run to its end and open a second map.
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(engine().FindAll("MapPopUp(Clone)").size(), 1u);
}

TEST_F(MainSceneTest, LaterVisitsPlayTheMusicAndCheckAtOnce) {
    // Without a first load there is no intro: the music and the pop-up check both come in the
    // first frame.
    AppManager::SetIsFirstLoad(false);
    // This flag alone brings up both the map and the level popup on it.
    AppManager::SetAutoOpenCurrentLevel(true);
    MainSceneController* menu = MakeMenu();
    game.Step(1);
    EXPECT_FALSE(menu->antiTapPanel->activeSelf());
    EXPECT_EQ(Played("RM_Menu"), 1);
    EXPECT_TRUE(Opened("MapPopUp"));
    // The map clears it as it reopens the level popup.
    EXPECT_FALSE(AppManager::AutoOpenCurrentLevel());
    EXPECT_TRUE(Opened("DungeonInfoPopup"));
    EXPECT_EQ(Played("Logo_reveal"), 0);
}

// The parameter is the number of seconds between the menu's first frame and the press on skip.
class IntroSkipTest : public MainSceneTest, public ::testing::WithParamInterface<double> {};

TEST_P(IntroSkipTest, SkippingTheIntroEndsWithOnePopUpCheck) {
    AppManager::SetAutoOpenMap(true);
    MainSceneController* menu = MakeMenu();
    game.Step(1);
    game.AdvanceSeconds(GetParam());
    // The press has to fall within the intro; after it, UILoadSkip does nothing and the test would
    // prove nothing.
    ASSERT_TRUE(menu->IntroRunning());
    menu->UILoadSkip();
    EXPECT_FALSE(menu->UISkipButton->interactable);
    // At least one play, since at the later moments the intro may have started the music before
    // the skip.
    EXPECT_GE(Played("RM_Menu"), 1);
    menu->UILoadSkip();  // a second press changes nothing, at once or during the skip's fades
    // Still inside the skip's fades of 0.95 s, so this press meets a skip under way.
    game.AdvanceSeconds(0.5);
    ASSERT_TRUE(menu->IntroRunning());
    menu->UILoadSkip();
    game.AdvanceSeconds(0.6);  // 1.1 s after the skip; its fades end at 0.95 s
    EXPECT_FALSE(menu->IntroRunning());
    EXPECT_FALSE(menu->logoParent->activeSelf());
    EXPECT_FALSE(menu->antiTapPanel->activeSelf());
    EXPECT_FLOAT_EQ(menu->mainCanvasGroup->alpha, 1.0f);
    // Neither the interrupted intro nor the repeated presses may run the check again, which would
    // open a second map.
    EXPECT_EQ(engine().FindAll("MapPopUp(Clone)").size(), 1u);
}

// Right after it starts, during the logo, during the logo's fade and during the menu's fade.
INSTANTIATE_TEST_SUITE_P(Moments, IntroSkipTest, ::testing::Values(0.05, 2.5, 3.05, 3.3));

TEST_F(MainSceneTest, DefeatHelpFollowsTheMapAndItsButtonsCloseTheMapAndOpenSummoningOrTheDeckEditor) {
    AppManager::SetIsFirstLoad(false);
    AppManager::SetAutoOpenMap(true);
    // Both flags are set, so the dialog has to come up in the same frame as the map, on top of it.
    AppManager::SetOpenDefeatHelpDialog(true);
    MakeMenu();
    game.Step(1);
    EXPECT_TRUE(Opened("MapPopUp"));
    WarningPopUpController* help = WarningPopUpController::Instance();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(AppManager::OpenDefeatHelpDialog());
    EXPECT_TRUE(help->closeEverywhere);
    EXPECT_EQ(help->labelText->GetText(), LocalizationManager::Localize("Main.DefeatHelp.Title"));
    // The dialog's two buttons as callbacks: the first leads to summoning, the second to the deck
    // editor. They are called directly, so the test does not depend on where the buttons stand.
    ASSERT_EQ(help->messages.size(), 2u);
    help->messages[0]();  // summon
    game.Step(1);
    EXPECT_FALSE(Opened("MapPopUp"));
    EXPECT_TRUE(Opened("SummoningPopUp"));
    EXPECT_EQ(Taps(), (std::vector<std::string>{"Summon_tap"}));

    // With the map closed the buttons only close the dialog.
    help->messages[1]();
    // Long enough for a scene change to show if one had been started.
    game.AdvanceSeconds(0.5);
    // -1 means that no scene is active: with the map gone, the second button led nowhere.
    EXPECT_EQ(engine().activeSceneIndex(), -1);

    // With a map open again, the same callback closes it and goes on to the deck editor, which is
    // scene 3.
    engine().Instantiate(*library.FindTemplate("MapPopUp"));
    help->messages[1]();  // deck editor
    game.AdvanceSeconds(0.6);
    EXPECT_EQ(engine().activeSceneIndex(), 3);
}

// The stored stage selects the episode to look at: 0 for episode 1, 1 for episode 3 and 2 for
// episode 5, while stage 3 asks no more. An offer raises the stage by one, so stage 1 with
// progress in episode 3 gives one offer and stores 2. With progress in episode 1 instead, stage 1
// gives none and stays. Once rated, a due stage is not offered and does not move.
TEST_F(MainSceneTest, RateUsOffersEachDueStageOnceAndNeverAfterRating) {
    struct Case {
        int stored;  // -1: absent
        int episode;
        int rated;
        int offers;
        int stageAfter;
    } cases[] = {
        {-1, 1, 0, 1, 1}, {-1, 3, 0, 0, 0},  // stage 0 looks at episode 1 only
        {1, 3, 0, 1, 2},  {1, 1, 0, 0, 1},  {2, 5, 0, 1, 3}, {3, 5, 0, 0, 3}, {1, 3, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stored << " episode " << c.episode << " rated " << c.rated);
        // Clears the stage and the rating of the previous case; a stored value of -1 then leaves
        // the stage absent, which counts as 0.
        Preferences::Reset();
        // If this were taken for a first visit, the intro would hold the check back beyond the
        // single frame stepped below.
        AppManager::SetIsFirstLoad(false);
        if (c.stored >= 0) Preferences::SetInt("RateUSStage", c.stored);
        if (c.rated) Preferences::SetInt("RateUS", 1);
        // Fresh progress for each case, with just one level marked, so that no episode of an
        // earlier case still counts.
        PlayerData::levelsProgress().assign(18, PlayerData::LevelProgress());
        PlayerData::levelsProgress()[static_cast<size_t>(PlayerData::EpisodeAndLevelToNum(c.episode, 2))].status = 1;
        // The popups of earlier cases are still there, so only the difference belongs to this
        // case.
        const int before = RateOffers();
        MakeMenu();
        game.Step(1);
        EXPECT_EQ(RateOffers() - before, c.offers);
        EXPECT_EQ(Preferences::GetInt("RateUSStage", 0), c.stageAfter);
    }
}

TEST_F(MainSceneTest, BadgesCountNewCardsAndSummonChips) {
    AppManager::SetIsFirstLoad(false);
    MainSceneController* menu = MakeMenu();
    game.Step(1);
    EXPECT_FALSE(menu->infoSummon->activeSelf());
    EXPECT_FALSE(menu->infoDeck->activeSelf());
    // The summon badge adds up both kinds of chip: 1 free and 2 ordinary ones show as 3. No frame
    // is stepped before the checks, so the badge must follow the change at once.
    PlayerData::AddResource(RT::FreeSummonChip, 1);
    PlayerData::AddResource(RT::SummonChip, 2);
    EXPECT_TRUE(menu->infoSummon->activeSelf());
    EXPECT_EQ(menu->infoSummonText->GetText(), "3");
    PlayerData::AddNewCard("Wolf", false, true);
    EXPECT_EQ(menu->infoDeckText->GetText(), "1");
    EXPECT_TRUE(menu->infoDeck->activeSelf());
    PlayerData::SpendResource(RT::FreeSummonChip, 1);
    PlayerData::SpendResource(RT::SummonChip, 2);
    // The badge goes away when the sum is back at zero.
    EXPECT_FALSE(menu->infoSummon->activeSelf());
    engine().Destroy(menu->gameObject());
    // The destruction takes effect in this frame; until then the menu could still receive changes.
    game.Step(1);
    EXPECT_EQ(MainSceneController::Instance(), nullptr);
    PlayerData::AddResource(RT::SummonChip, 2);  // no handler is left behind
}

// Calls the handlers behind the bar's buttons one after the other and checks what each one opens.
// The deck editor comes last because it changes the scene.
TEST_F(MainSceneTest, BottomBarOpensEveryScreen) {
    AppManager::SetIsFirstLoad(false);
    MainSceneController* menu = MakeMenu();
    game.Step(1);
    menu->OnSettingsButtonClick();
    EXPECT_TRUE(Opened("SettingsPopUp"));
    menu->OnInventoryClick();
    ASSERT_NE(InventoryPopUpController::instance.get(), nullptr);
    // The inventory opens on its materials tab.
    EXPECT_EQ(InventoryPopUpController::instance->activePanel, InventoryPopUpController::ActivePanel::Materials);
    InventoryPopUpController::instance->OnCloseButtonClick();
    menu->OnShopClick();
    // The shop is switched to its resources tab before it has run.
    ASSERT_NE(ShopPopUpController::instance.get(), nullptr);
    EXPECT_EQ(ShopPopUpController::instance->activePanel, ShopPopUpController::ActivePanel::Resources);
    menu->OnCampaignClick();
    EXPECT_TRUE(Opened("MapPopUp"));
    menu->OnGuildInfoClick();
    ASSERT_NE(InfoPopUpController::Instance(), nullptr);
    EXPECT_EQ(InfoPopUpController::Instance()->label, LocalizationManager::Localize("Info.Main.GuildBTN.InfoLabel"));
    menu->OnDeckManagerButtonClick();
    // The scene change is not immediate, so it gets time to finish.
    game.AdvanceSeconds(0.6);
    EXPECT_EQ(engine().activeSceneIndex(), 3);
    // Opening the map and the guild info records no tap; the other four appear in the order of the
    // calls.
    EXPECT_EQ(Taps(), (std::vector<std::string>{"Settings_tap", "Inventory_tap", "Shop_bottom_tap", "Deck_tap"}));
}

}  // namespace
}  // namespace runemarch::test

namespace runemarch::test {
namespace {

// The menu scene as the game loads it.
class MenuSceneTest : public MenuFixture {};

// Uses the real scene, whose clip is half a second shorter than the one built by hand above. The
// title has to fade between the sound at 2.4 s and the end of the clip at 2.9 s.
TEST_F(MenuSceneTest, TheLogoTitleLeavesWithTheStarAsTheDisappearSoundPlays) {
    MakeServices();
    ASSERT_TRUE(RegisterGameScenes(engine()));
    ASSERT_TRUE(engine().LoadSceneNow(AppManager::kMenuScene));
    game.Step(1);
    MainSceneController* menu = MainSceneController::Instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->logoTitle && menu->logoAnim);
    // The clip starts 0.4 s in and the sound 2 s later; the clip (2.5 s) ends at 2.9 s.
    game.AdvanceSeconds(2.3);
    EXPECT_EQ(Played("Logo_Dissapear"), 0);
    EXPECT_FLOAT_EQ(menu->logoTitle->color.a, 1.0f);
    game.AdvanceSeconds(0.3);
    EXPECT_EQ(Played("Logo_Dissapear"), 1);
    // At 2.6 s the fade is 0.2 s old. The wide bounds only ask that it is under way, whatever its
    // curve.
    EXPECT_GT(menu->logoTitle->color.a, 0.2f);
    EXPECT_LT(menu->logoTitle->color.a, 0.9f);
    // 2.95 s, just past the clip's end.
    game.AdvanceSeconds(0.35);
    EXPECT_LT(menu->logoTitle->color.a, 0.02f) << "gone with the clip's last frame, not after it";
}

TEST_F(MenuSceneTest, TheMenuComesAliveWithItsTopBarAndRankPopUp) {
    MakeServices();
    platform::system::LogCapture log;
    ASSERT_TRUE(RegisterGameScenes(engine()));
    // Set before the scene is loaded, so the top bar has to show these values from its first
    // frame, without a change event.
    SetResource(RT::Experience, 150);
    SetResource(RT::Gem, 42);
    ASSERT_TRUE(engine().LoadSceneNow(AppManager::kMenuScene));
    game.Step(1);
    MainSceneController* menu = MainSceneController::Instance();
    ASSERT_NE(menu, nullptr);
    // Registering and loading the scene must not log the word "unknown". The message after it is
    // built only on failure, so an empty log is not touched.
    EXPECT_FALSE(log.Contains("unknown")) << log.Lines().front().text;
    // These references are filled by the scene here, not by the test, so an empty one means that
    // the scene did not connect the object.
    for (auto* ref : {&menu->antiTapPanel, &menu->mainUI, &menu->logoParent, &menu->infoDeck, &menu->infoSummon})
        EXPECT_TRUE(*ref);
    ASSERT_TRUE(menu->logoAnim && menu->logoBackground && menu->UISkipButton && menu->eventsPos);
    TopBarController* bar = TopBarController::Instance();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gemBar->activeInHierarchy());
    EXPECT_EQ(bar->gemsText->GetText(), "42");
    // 150 experience gives rank 2; the rank popup further down shows the same amount as 150 of
    // 200.
    EXPECT_EQ(bar->rankText->GetText(), "2");
    ASSERT_NE(FlyController::Instance(), nullptr);

    // The intro covers the menu; a tap skips it.
    EXPECT_TRUE(menu->IntroRunning());
    game.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.Tap("Canvas/Logo/SkipBTN"));
    // Longer than the skip's fades of 0.95 s.
    game.AdvanceSeconds(1.0);
    EXPECT_FALSE(menu->IntroRunning());
    EXPECT_FALSE(menu->logoParent->activeSelf());
    EXPECT_EQ(Played("RM_Menu"), 1);

    ASSERT_TRUE(driver.Tap("TopBar/RankBar"));
    game.Step(2);
    ASSERT_NE(RankPopUpController::Instance(), nullptr);
    EXPECT_EQ(RankPopUpController::Instance()->experienceValue->GetText(), "150 / 200");
    game.AdvanceSeconds(0.6);
    // A tap near the corner dismisses the rank popup, and the wait after it lets the popup go
    // before the settings button is tapped.
    driver.TapAt({20, 20});
    game.AdvanceSeconds(0.4);

    ASSERT_TRUE(driver.Tap("Canvas/MainUI/BottomBar/Buttons/SettingsBTN"));
    game.Step(1);
    ASSERT_NE(SettingsPopUpController::Instance(), nullptr);
    // The tap on skip leaves no entry, so only the rank bar and the settings button are listed.
    EXPECT_EQ(Taps(), (std::vector<std::string>{"Rank_tap", "Settings_tap"}));
}

}  // namespace
}  // namespace runemarch::test
