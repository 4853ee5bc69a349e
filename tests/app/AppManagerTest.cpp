/*
 * Exercises the app shell in a stepped game loop: a test acts on the shell, advances game time by
 * a chosen amount, then reads the scene index, canvas orders, panel alpha or stored preferences.
 * The popup and full-screen stacks, the current shell and the layout mode are static in
 * AppManager, so results depend on the order of calls within a test. Saving is detected by
 * deleting the CurrentLevel key and looking for it afterwards, and tests that expect a save first
 * add experience, because without it nothing is written.
 */
#include "app/AppManager.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/system/Application.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::prefs::Preferences;
namespace ui = platform::ui;
using Res = GameSetting::ResourceType;

class AppManagerTest : public ShellFixture {
protected:
    void SetUp() override {
        RegisterMarkerScenes();
        // Scene 0 is loaded before the shell exists, and later tests read index 0 as "the change
        // has not happened yet".
        engine().LoadSceneNow(0);
        shell = MakeShell();
        game.Step();
    }
    // A stacked popup stand-in: an object with a canvas.
    GameObject* MakePopUp(const std::string& name) {
        // The canvas has to be there before SetOrder runs, since SetOrder writes the sorting order
        // into it at that moment. The call also registers the object, so each popup made here
        // raises the order of the next one.
        GameObject* o = engine().CreateObject(name);
        o->AddComponent<ui::Canvas>();
        AppManager::SetOrder(o);
        return o;
    }
    // The object must carry its own canvas, because the component pointer is used unchecked.
    int OrderOf(GameObject* o) { return o->GetComponent<ui::Canvas>()->sortingOrder; }
    // The engine owns the shell through its object, so this pointer must not be used once a test
    // has destroyed that object.
    AppManager* shell = nullptr;
};

TEST_F(AppManagerTest, ShellKeepsItsObjectAndFillsTheHooks) {
    EXPECT_EQ(AppManager::Instance(), shell);
    EXPECT_TRUE(shell->gameObject()->persistent());
    EXPECT_TRUE(DataHooks::loadAll && ShellHooks::save && ShellHooks::updateCurrency && ShellHooks::updateAlert);
    EXPECT_EQ(platform::system::Application::targetFrameRate(), 1000);
    // A second shell is neither kept nor registered.
    GameObject* other = engine().CreateObject("AppManager2");
    // Adding the component is enough to trigger the duplicate check. The second object stays
    // non-persistent, so a scene change can remove it while the first shell lives on.
    other->AddComponent<AppManager>();
    EXPECT_EQ(AppManager::Instance(), shell);
    EXPECT_FALSE(other->persistent());
    // Events start with one empty handler and reach added ones.
    int currency = 0, alert = 0;
    AppManager::UpdateCurrencyChanged().Add([&] { ++currency; });
    AppManager::UpdateAlertChanged().Add([&] { ++alert; });
    ShellHooks::UpdateCurrency();
    ShellHooks::UpdateAlert();
    EXPECT_EQ(currency, 1);
    EXPECT_EQ(alert, 1);
}

TEST_F(AppManagerTest, SceneChangeSavesFirstAndLoadsBehindTheFade) {
    PlayerData::AddResource(Res::Experience, 10);
    // Deleting the key after the experience is added means that its presence below can only come
    // from the save inside LoadScene.
    Preferences::DeleteKey("CurrentLevel");
    AppManager::LoadScene(1);
    // The save ran at once; the panel is closing.
    EXPECT_TRUE(Preferences::HasKey("CurrentLevel"));
    EXPECT_TRUE(shell->loadingPanel->activeSelf());
    EXPECT_EQ(Played("Screens_fade"), 1);
    // The fade ends between 0.35 s and 0.45 s. The two checks bracket that moment, showing that
    // the scene switches only once the panel covers the screen.
    game.AdvanceSeconds(0.35);
    EXPECT_EQ(engine().activeSceneIndex(), 0);
    game.AdvanceSeconds(0.1);
    EXPECT_EQ(engine().activeSceneIndex(), 1);
    EXPECT_FLOAT_EQ(shell->FadeValue(), 1.0f);
    // The new scene opens the panel again.
    shell->LoadPanelUnfade();
    game.AdvanceSeconds(0.45);
    EXPECT_FLOAT_EQ(shell->FadeValue(), 0.0f);
    EXPECT_FALSE(shell->loadingPanel->activeSelf());
}

TEST_F(AppManagerTest, SceneChangeWithoutExperienceWritesNothing) {
    // With no experience the save is skipped, but the scene change must still go through.
    Preferences::DeleteAll();
    AppManager::LoadScene(3);
    game.AdvanceSeconds(0.45);
    EXPECT_EQ(engine().activeSceneIndex(), 3);
    EXPECT_FALSE(Preferences::HasKey("CurrentLevel"));
}

TEST_F(AppManagerTest, SecondChangeWithinTheFadeWins) {
    AppManager::LoadScene(1);
    game.AdvanceSeconds(0.2);
    AppManager::LoadScene(3);
    // Now 0.45 s have passed since the first call, long enough for its fade to end, but just 0.25
    // s since the second. Scene 0 still being active shows that the first load was cancelled, not
    // merely overtaken.
    game.AdvanceSeconds(0.25);
    EXPECT_EQ(engine().activeSceneIndex(), 0);  // the first fade's load never runs
    game.AdvanceSeconds(0.2);
    EXPECT_EQ(engine().activeSceneIndex(), 3);
    // The extra second would expose a leftover load of scene 1 arriving late.
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(engine().activeSceneIndex(), 3);
}

TEST_F(AppManagerTest, PauseAndQuitSave) {
    PlayerData::AddResource(Res::Experience, 5);
    Preferences::DeleteKey("CurrentLevel");
    // Pause is sent with false on resume, which must not save. The key is deleted again before the
    // quit so that the pause save cannot satisfy the last check.
    engine().SendApplicationPause(false);
    EXPECT_FALSE(Preferences::HasKey("CurrentLevel"));
    engine().SendApplicationPause(true);
    EXPECT_TRUE(Preferences::HasKey("CurrentLevel"));
    Preferences::DeleteKey("CurrentLevel");
    engine().RequestQuit();
    game.Step();
    EXPECT_TRUE(Preferences::HasKey("CurrentLevel"));
}

TEST_F(AppManagerTest, LoadAllSubscribesOneSaveToTheClockTick) {
    int tutorialLoads = 0;
    TutorialHooks::load = [&] { ++tutorialLoads; };
    AppManager::LoadAll();
    // The second call repeats the loading, hence two tutorial loads, but must not leave an extra
    // save handler on the clock tick. A handler that outlived the shell would write the key again
    // in the last check.
    AppManager::LoadAll();
    EXPECT_EQ(tutorialLoads, 2);
    PlayerData::AddResource(Res::Experience, 5);
    int flushes = 0;
    // This counter does not belong to the shell, so it keeps running after the shell is destroyed.
    // Its final value of 2 proves that the last tick did fire and that the missing key is not due
    // to a silent clock.
    TimersController::TimerUpdateChanged().Add([&] { ++flushes; });
    Preferences::DeleteKey("CurrentLevel");
    TimersController::TimerUpdate();
    EXPECT_TRUE(Preferences::HasKey("CurrentLevel"));
    // After the shell is gone, the tick no longer saves.
    platform::engine::Destroy(shell->gameObject());
    game.Step();
    Preferences::DeleteKey("CurrentLevel");
    TimersController::TimerUpdate();
    EXPECT_FALSE(Preferences::HasKey("CurrentLevel"));
    EXPECT_EQ(flushes, 2);
}

TEST_F(AppManagerTest, PopUpOrdersCountDestroyedEntriesUntilPruned) {
    GameObject* a = MakePopUp("A");
    GameObject* b = MakePopUp("B");
    // The order is 150 plus 100 for each registered entry, counting the new one: 150 + 100 = 250
    // for A, 150 + 200 = 350 for B.
    EXPECT_EQ(OrderOf(a), 250);
    EXPECT_EQ(OrderOf(b), 350);
    platform::engine::Destroy(b);
    game.Step();
    // B is gone but still registered: the third popup sorts above where B was.
    GameObject* c = MakePopUp("C");
    EXPECT_EQ(OrderOf(c), 450);
    EXPECT_EQ(AppManager::instancesPopUps.size(), 3u);
    // C's close prunes from the top (C is still live) and then just below it (B).
    AppManager::SetOrder();
    EXPECT_EQ(AppManager::instancesPopUps.size(), 2u);
    EXPECT_EQ(AppManager::instancesPopUps[1].get(), c);
    platform::engine::Destroy(c);
    game.Step();
    AppManager::SetOrder();
    // The size is asserted because the next line indexes the list.
    ASSERT_EQ(AppManager::instancesPopUps.size(), 1u);
    EXPECT_EQ(AppManager::instancesPopUps[0].get(), a);
    // The tutorial's shift of the base order.
    AppManager::SetOrder(5500);
    EXPECT_EQ(OrderOf(MakePopUp("D")), 150 + 5500 + 200);
}

TEST_F(AppManagerTest, PopUpWithSeveralCanvasesGetsConsecutiveOrders) {
    GameObject* p = engine().CreateObject("Multi");
    auto* order = p->AddComponent<CanvasOrder>();
    GameObject* c1 = engine().CreateObject("C1", p);
    GameObject* c2 = engine().CreateObject("C2", p);
    // The listed canvases share one popup slot: the first takes 250 and each following one adds 1.
    // The next popup would start at 350, so a popup has room for 100 canvases before orders
    // overlap.
    order->canvases = {c1->AddComponent<ui::Canvas>(), c2->AddComponent<ui::Canvas>()};
    AppManager::SetOrder(p);  // no canvas of its own: still registered
    EXPECT_EQ(AppManager::instancesPopUps.size(), 1u);
    EXPECT_EQ(c1->GetComponent<ui::Canvas>()->sortingOrder, 250);
    EXPECT_EQ(c2->GetComponent<ui::Canvas>()->sortingOrder, 251);
    // A nested canvas follows its parent's sorting unless this flag is set, so without it the
    // order 251 would have no effect.
    EXPECT_TRUE(c2->GetComponent<ui::Canvas>()->overrideSorting);
}

TEST_F(AppManagerTest, FullScreenPanelsStackAndSkipDestroyedEntries) {
    GameObject* menu = engine().CreateObject("MainUI");
    AppManager::SetMainInstance(menu);
    // The map opens over the menu, the shop over the map.
    GameObject* map = engine().CreateObject("Map");
    // UpdateInstances must come before SetMainInstance: it pushes the panel now in front onto the
    // stack, and the new panel then takes its place. After the shop opens, the stack holds menu
    // and map.
    AppManager::UpdateInstances();
    AppManager::SetMainInstance(map);
    GameObject* shop = engine().CreateObject("Shop");
    AppManager::UpdateInstances();
    AppManager::SetMainInstance(shop);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(map->activeSelf());
    // Closing the shop shows the map again.
    platform::engine::Destroy(shop);
    AppManager::BackInstances();
    EXPECT_TRUE(map->activeSelf());
    EXPECT_EQ(AppManager::mainIstance.get(), map);
    // The menu was destroyed meanwhile (a scene change): closing the map skips it quietly.
    platform::engine::Destroy(menu);
    platform::engine::Destroy(map);
    // The frame completes both destructions, so the stack entry for the menu is already empty when
    // BackInstances pops it.
    game.Step();
    AppManager::BackInstances();
    EXPECT_TRUE(AppManager::istances.empty());
    EXPECT_EQ(AppManager::mainIstance.get(), nullptr);
    // Empty stacks: a no-op.
    AppManager::BackInstances();
    AppManager::BackInstances();
    AppManager::UpdateInstances();  // nothing in front: an empty entry keeps the pairs
    EXPECT_EQ(AppManager::istances.size(), 1u);
}

TEST_F(AppManagerTest, ErrorPanelFadesAndAReopenStopsTheClose) {
    LocalizationManager::ReadTable("Info", "Key,English\nError.NoInternet,No connection\n");
    LocalizationManager::AutoLanguage();
    // With true the text is a localization key, table name first and then the row key. With false,
    // as further down, the string is shown as it is.
    shell->OpenErrorPanel("Info.Error.NoInternet", true);
    EXPECT_EQ(shell->errorPanelText->GetText(), "No connection");
    EXPECT_TRUE(shell->errorPanel->blocksRaycasts);
    // The panel blocks clicks to what lies behind it from the first moment, but its own controls
    // respond only after the fade-in ends.
    EXPECT_FALSE(shell->errorPanel->interactable);
    game.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(shell->errorPanel->alpha, 1.0f);
    EXPECT_TRUE(shell->errorPanel->interactable);
    // Closing, then opening again before the close ends: the panel stays up and blocking.
    shell->CloseErrorPanel();
    EXPECT_FALSE(shell->errorPanel->interactable);
    game.AdvanceSeconds(0.1);
    shell->OpenErrorPanel("plain text", false);
    EXPECT_EQ(shell->errorPanelText->GetText(), "plain text");
    // By now 0.6 s have passed since the close began, so a close still running would have hidden
    // the panel and released the clicks.
    game.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(shell->errorPanel->alpha, 1.0f);
    EXPECT_TRUE(shell->errorPanel->blocksRaycasts);
    EXPECT_TRUE(shell->errorPanel->interactable);
    shell->OnCloseErrorPanel();
    game.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(shell->errorPanel->alpha, 0.0f);
    EXPECT_FALSE(shell->errorPanel->blocksRaycasts);
}

TEST_F(AppManagerTest, WaitPanelTurnsItsClockWhileOpenAndRunsBesideTheErrorPanel) {
    shell->OpenErrorPanel("x", false);
    game.AdvanceSeconds(0.3);
    shell->CloseErrorPanel();
    // The wait panel opens while the error panel is still fading out. Both must reach their end
    // values, so neither fade may stop the other.
    shell->OpenWaitPanel();
    EXPECT_TRUE(shell->waitPanel->blocksRaycasts);
    game.AdvanceSeconds(1.25);
    EXPECT_FLOAT_EQ(shell->errorPanel->alpha, 0.0f);
    EXPECT_FLOAT_EQ(shell->waitPanel->alpha, 1.0f);
    // The big hand turns a quarter in 1.25 s, the small one 1/48 of that.
    EXPECT_NEAR(shell->clockRectBig->localEulerAngles().z, -90.0f, 2.0f);
    // The small hand turns at a twelfth of the big hand's speed, like an hour hand: 90 / 12 = 7.5
    // degrees. The tolerances absorb the frame in which the turning starts.
    EXPECT_NEAR(shell->clockRectSmall->localEulerAngles().z, -7.5f, 0.5f);
    shell->CloseWaitPanel();
    EXPECT_FALSE(shell->moveClockRectBig.IsActive());
    EXPECT_FALSE(shell->moveClockRectSmall.IsActive());
    game.AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(shell->waitPanel->alpha, 0.0f);
    EXPECT_FALSE(shell->waitPanel->blocksRaycasts);
}

TEST_F(AppManagerTest, RateUsOffersOnceUntilThePlayerRates) {
    std::vector<std::string> opened;
    // The hook captures the requested address instead of opening a browser. It refers to the local
    // vector, so it is removed at the end of the test.
    platform::system::SetOpenUrlHook([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    shell->RateUS(1);
    auto* popup = ConfirmPurchasePopUpController::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Preferences::GetInt("RateUSStage"), 1);
    EXPECT_FALSE(popup->closeEverywhere);
    EXPECT_EQ(popup->buttonCount, 2);
    game.Step(2);
    // The right (green) button rates.
    GameObject* right = popup->buttons->GetChild(1);
    ASSERT_TRUE(driver.Tap(right->Path()));
    EXPECT_EQ(Preferences::GetInt("RateUS"), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("com.corvagen.runemarch"), std::string::npos);
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(ConfirmPurchasePopUpController::Instance(), nullptr);
    // Once RateUS is stored as 1, a later stage neither opens the popup nor overwrites the stored
    // stage, which stays at 1.
    shell->RateUS(2);
    EXPECT_EQ(ConfirmPurchasePopUpController::Instance(), nullptr);
    EXPECT_EQ(Preferences::GetInt("RateUSStage"), 1);
    platform::system::SetOpenUrlHook(nullptr);
}

TEST_F(AppManagerTest, BattleSceneFollowsTheLayoutMode) {
    // The mapping is not a fixed offset, since scene 3 is skipped. The call also stores the mode
    // it was given, so the last one, 3, remains.
    EXPECT_EQ(AppManager::BattleSceneForMode(1), 2);
    EXPECT_EQ(AppManager::BattleSceneForMode(2), 4);
    EXPECT_EQ(AppManager::BattleSceneForMode(3), 5);
    EXPECT_EQ(AppManager::mode, 3);
}

}  // namespace
}  // namespace runemarch::test
