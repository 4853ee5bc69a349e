// Numbers read from a damaged profile cost only themselves: a card level past the game's last
// level is read as that level, and sums over levels end whatever level they are given.
#include <gtest/gtest.h>

#include "platform/system/Log.h"
#include "tests/data/ProfileFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;

TEST_F(ProfileTest, StoredCardLevelsAreBoundedByTheLastLevelACardCanHave) {
    global.maxCardLevel = 50;
    global.baseExpValue = 10;
    global.expMultCoefficient = 1;
    GlobalSetting::Set(&global);
    Preferences::SetString("CardsProgress", "Unit1,1,2000000000,1,0;Unit2,1,-7,1,0;Unit3,1,12,1,0;");
    platform::system::LogCapture log;
    PlayerData::LoadCards();
    EXPECT_EQ(PlayerData::GetCardLevel("Unit1.1"), 50);
    EXPECT_EQ(PlayerData::GetCardLevel("Unit2.1"), 1);
    EXPECT_EQ(PlayerData::GetCardLevel("Unit3.1"), 12);
    EXPECT_EQ(log.Count("outside 1 to 50"), 2u);
    EXPECT_EQ(PlayerData::GetTotalUnitsExpSum(),
              GlobalSetting::GetExpSumFromCard(50, GameSetting::RarityType::R1) +
                  GlobalSetting::GetExpSumFromCard(1, GameSetting::RarityType::R1) +
                  GlobalSetting::GetExpSumFromCard(12, GameSetting::RarityType::R1));
}

// Used to loop two billion times (minutes) for a level no card can reach.
TEST_F(ProfileTest, SumsOverLevelsEndWhateverLevelTheyAreGiven) {
    global.baseExpValue = 10;
    global.expMultCoefficient = 1;
    GlobalSetting::Set(&global);
    const int32_t huge = 2'000'000'000;
    EXPECT_EQ(GlobalSetting::GetExpSumFromCard(huge, GameSetting::RarityType::R1),
              GlobalSetting::GetExpSumFromCard(1000, GameSetting::RarityType::R1));
    EXPECT_GT(GlobalSetting::GetExpSumToLevel(huge), 0);
    EXPECT_GE(GlobalSetting::GetUpgradePriceSumToLevel(huge), 0);
}

}  // namespace
}  // namespace runemarch::test
