// The real layout files: every scene and popup template builds without errors, carries the
// object names other screens and the tutorial look up, and the start-up road reaches the menu.
#include "app/GameBoot.h"
#include "data/SpriteStorage.h"

#include <gtest/gtest.h>

#include "data/ScriptableObjectsLoader.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutFile.h"
#include "tests/support/ShellFixture.h"
#include "tutorial/TutorialManager.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;

// Scenes name popup and panel templates; they come from the game's layout folder, as at boot.
class GameBootTest : public ShellFixture {
protected:
    GameBootTest() : library(ShellTemplates::LayoutsFolder()) { platform::ui::AssetLinks::templates = &library; }
    ~GameBootTest() override {
        if (platform::ui::AssetLinks::templates == &library) platform::ui::AssetLinks::templates = nullptr;
    }
    // The battle's leave button, then the red button of the confirmation it opens.
    void LeaveBattle() {
        ASSERT_TRUE(driver.Tap("UI/Buttons/LeaveBTN"));
        game.AdvanceSeconds(0.5);
        platform::engine::GameObject* buttons = engine().Find("WarningPopUp(Clone)/Background/Buttons");
        ASSERT_NE(buttons, nullptr);
        ASSERT_GT(buttons->childCount(), 0);
        ASSERT_TRUE(driver.Tap(buttons->GetChild(0)->Path()));
        game.AdvanceSeconds(1.0);
    }
    platform::ui::LayoutLibrary library;
};

TEST_F(GameBootTest, EveryLayoutReadsAndBuildsCleanly) {
    platform::system::LogCapture log;
    ASSERT_TRUE(RegisterGameScenes(engine()));
    for (int i = 0; i <= 5; ++i) {
        ASSERT_NE(engine().SceneByIndex(i), nullptr) << i;
        std::vector<std::string> errors;
        ASSERT_TRUE(platform::ui::LoadLayoutFile(ScenesFolder() + "/" + engine().SceneByIndex(i)->name + ".json",
                                                 errors))
            << i;
    }
    for (const char* t : {"WarningPopUp", "ConfirmPurchasePopUp", "InfoPopUp"}) {
        platform::ui::LayoutLibrary library(ShellTemplates::LayoutsFolder());
        auto* tmpl = dynamic_cast<const platform::ui::LayoutTemplate*>(library.FindTemplate(t));
        ASSERT_NE(tmpl, nullptr) << t;
        auto built = tmpl->BuildWithErrors(nullptr);
        EXPECT_TRUE(built.errors.empty()) << t << ": " << (built.errors.empty() ? "" : built.errors[0]);
    }
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, platform::system::LogLevel::Error) << line.text;
}

TEST_F(GameBootTest, MenuCarriesTheNamesOthersLookUp) {
    platform::system::LogCapture log;
    ASSERT_TRUE(RegisterGameScenes(engine()));
    ASSERT_TRUE(engine().LoadSceneNow(1));
    for (const char* name : {"AntiTapPanel", "CampaingBTN", "SummonBTN", "DeckBTN", "ShopBTN", "InventoryBTN",
                             "SettingsBTN", "EventsBTN", "ArenaBTN", "QuestBTN", "GuildBTN", "MainUI", "BottomBar"})
        EXPECT_NE(engine().FindAll(name).size(), 0u) << name;
    game.Step();
    // The stand-in registers the main interface and ends the first load, as the menu will.
    EXPECT_EQ(AppManager::mainIstance.get(), engine().Find("MainUI"));
    EXPECT_FALSE(AppManager::IsFirstLoad());
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, platform::system::LogLevel::Error) << line.text;
}

TEST_F(GameBootTest, StartSceneBuildsTheShellAndTheBattleLeavesToTheMenu) {
    // A returning profile whose tutorial is off would go to the menu; a fresh one to the battle.
    ASSERT_TRUE(RegisterGameScenes(engine()));
    ASSERT_TRUE(engine().LoadSceneNow(0));
    AppManager* shell = AppManager::Instance();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->loadingPanel && shell->errorPanel && shell->waitPanel && shell->clockRectBig);
    // Card and item pictures are served by the storage on the persistent object.
    ASSERT_TRUE(SpriteStorage::instance);
    EXPECT_EQ(SpriteStorage::instance->gameObject(), shell->gameObject());
    EXPECT_NE(engine().Find("Canvas/Logo"), nullptr);
    // The shell survives a change to a battle; with no profile loaded the battle has no deck to
    // play and goes back to the menu by itself.
    engine().LoadScene(5);
    game.Step(2);
    EXPECT_EQ(AppManager::Instance(), shell);
    EXPECT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 4));
}

}  // namespace
}  // namespace runemarch::test

namespace runemarch::test {
namespace {

TEST_F(GameBootTest, FreshProfileRoadFromBootToTheFirstBattleAndOnToTheMenu) {
    ASSERT_TRUE(BootGame(engine()));
    game.StepUntil([&] { return engine().activeSceneIndex() != 0; }, 60 * 8);
    auto* loader = ScriptableObjectsLoader::instance.get();
    ASSERT_EQ(engine().activeSceneIndex(), 5) << (loader ? loader->LoadError() : std::string());
    // The guide on the shell opened stage 1 at the load and started it with the battle: done in
    // memory, still open in the store until its battle is won.
    TutorialManager* guide = TutorialManager::Instance();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->gameObject()->root(), AppManager::Instance()->gameObject());
    game.Step();
    EXPECT_EQ(TutorialManager::GetStage(1), 1);
    EXPECT_EQ(Preferences::GetString("TutorialStage"), "Stage_0,0");
    // The stage's own road is the tutorial's test; without the guide the battle leaves as before.
    engine().Destroy(guide->gameObject());
    game.AdvanceSeconds(0.5);
    LeaveBattle();
    EXPECT_EQ(engine().activeSceneIndex(), 1);
}

}  // namespace
}  // namespace runemarch::test
