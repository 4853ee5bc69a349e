// The campaign as the player sees it, from the real game's start: the menu's campaign button opens
// the map on the furthest episode reached, previous walks back through the six regions, a level's
// button opens its popup with the enemy cards and the deck, and Play starts the battle. Each
// screen is rendered off-screen at 540 x 960 and probed at a few pixels.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "collection/ItemInfoPopUpController.h"
#include "data/ItemData.h"
#include "tests/support/ScreenshotFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;

class CampaignScreenshotTest : public ScreenshotFixture {
protected:
    void ToTheMenu() {
        Preferences::SetInt("TutorialDisable", 1);
        ASSERT_TRUE(BootGame(engine()));
        ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() == 1; }, 60 * 8));
        game.AdvanceSeconds(5.0);
    }
    // The campaign played up to global level `open`: every level before it won.
    void PlayedUpTo(int32_t open) {
        auto& records = PlayerData::levelsProgress();
        records.assign(static_cast<size_t>(open) + 1, PlayerData::LevelProgress(2));
        records.back().status = 1;
    }
};

TEST_F(CampaignScreenshotTest, TheMapOpensOnTheFurthestRegionAndWalksBackThroughAllSix) {
    ToTheMenu();
    PlayedUpTo(57);  // level 9 of the sixth episode is next
    PlayerData::SetMaxReachedEpisode(5);
    ASSERT_TRUE(driver.Tap("Canvas/MainUI/CampaingBTN"));
    game.AdvanceSeconds(1.5);
    ASSERT_NE(MapController::instance.get(), nullptr);
    Shoot("map_5");
    EXPECT_TRUE(Near(270, 362, 0xC09A40, 30)) << "the next level's gold medallion (it breathes)";
    EXPECT_TRUE(Near(110, 405, 0x3E874E, 12)) << "a won level's green medallion";
    EXPECT_TRUE(Near(430, 300, 0x555966, 12)) << "a locked level's grey medallion";
    EXPECT_TRUE(Near(190, 416, 0xE8CE80, 12)) << "a lit path dot after a won level";
    EXPECT_TRUE(Near(20, 500, 0x343056, 16)) << "the storm region's ground";
    EXPECT_TRUE(Near(270, 900, 0x171A28, 8)) << "the navigation bar";

    // Each region has its own ground at the same place; half way between two the map is zoomed out.
    const uint32_t grounds[] = {0x352F29, 0x516838, 0x5B6648, 0x322623, 0xA5AEB7};
    for (int e = 4; e >= 0; --e) {
        SCOPED_TRACE("episode " + std::to_string(e + 1));
        ASSERT_TRUE(driver.Tap("SafeArea/BottomPanel/PreviousBTN"));
        if (e == 4) {
            game.AdvanceSeconds(0.5);
            Shoot("map_moving");
            EXPECT_TRUE(Near(20, 500, 0x141A28, 8)) << "the backdrop beside the zoomed-out map";
        }
        game.AdvanceSeconds(2.0);
        Shoot(("map_" + std::to_string(e)).c_str());
        EXPECT_TRUE(Near(20, 300, grounds[e], 16));
        EXPECT_EQ(MapController::instance->episodeNum, e);
    }
}

TEST_F(CampaignScreenshotTest, ALevelsPopUpShowsItsEnemiesAndTheDeckAndPlayStartsTheBattle) {
    ToTheMenu();
    PlayedUpTo(2);
    PlayerData::AddItems("Fire_Flask", 3);
    PlayerData::EquipBattleItemsDeck(0, "Fire_Flask");
    ASSERT_TRUE(driver.Tap("Canvas/MainUI/CampaingBTN"));
    game.AdvanceSeconds(1.5);
    driver.TapAt(driver.ScreenPointOf(engine().Find("EpisodeController/Levels")->GetChild(2)));
    LoadPictures();
    DungeonInfoPopUpController* popUp = DungeonInfoPopUpController::instance.get();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->stageNameText->GetText(), "Stage 3");
    Shoot("level");
    EXPECT_TRUE(Near(20, 20, 0x272C3A, 8)) << "the popup's backdrop over the map";
    EXPECT_TRUE(Near(500, 500, 0x222736, 8)) << "the deck panel";
    EXPECT_TRUE(Near(100, 300, 0x735230, 24)) << "the first enemy card's picture";
    EXPECT_TRUE(Near(30, 580, 0x704F2F, 24)) << "the hero card's picture";
    EXPECT_TRUE(Near(160, 868, 0x5CB463, 10)) << "the Fight button";
    EXPECT_TRUE(Near(62, 775, 0xE0702C, 40)) << "the equipped Fire Flask in the item row";

    // The item cell opens the item's information.
    driver.TapAt(driver.ScreenPointOf(popUp->spellsContent->gameObject()->GetChild(0)));
    game.AdvanceSeconds(1.0);
    ItemInfoPopUpController* info = ItemInfoPopUpController::instance.get();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->itemData, nullptr);
    EXPECT_EQ(info->itemData->ItemName(), "Fire_Flask");
    EXPECT_EQ(info->textLabel->GetText(), "Fire Flask");
    info->Close();
    game.AdvanceSeconds(1.0);

    const int32_t stamina = PlayerData::GetStamina();
    ASSERT_TRUE(driver.Tap("PlayBTN"));
    EXPECT_EQ(PlayerData::GetStamina(), stamina - popUp->levelStaminaCost);
    ASSERT_TRUE(game.StepUntil([&] { return engine().activeSceneIndex() != 1; }, 60));
    EXPECT_EQ(engine().activeSceneIndex(), AppManager::BattleSceneForMode(AppManager::mode));
}

}  // namespace
}  // namespace runemarch::test
