// Every grant reaches the disk in the same flush as the state change that caused it: whatever
// flush a kill follows, the stored profile holds the grant and its cause, or neither.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/data/ProfileFixture.h"
#include "tests/support/FlushWatch.h"

namespace runemarch::test {
namespace {


class GrantFlushTest : public ProfileTest {};

TEST_F(GrantFlushTest, ACraftingDeliveryIsStoredWithTheQueueItLeaves) {
    platform::engine::Engine engine;
    auto* timers = engine.CreateObject("App")->AddComponent<TimersController>();
    timers->gameDateTime = GameDate::DeviceNow();
    GiveFirstExperience();
    timers->AddCraftItem("Fireball", 3);  // 60 s each
    timers->Save();
    timers->gameDateTime = timers->gameDateTime + TimeSpan::FromSeconds(130);
    ExpectWholeOrNothing({"Items", "CraftTimeStart", "CraftDateTimers_0"}, [&] { timers->Tick(); });
    EXPECT_EQ(Str("Items"), "Fireball|2");
    EXPECT_EQ(Str("CraftDateTimers_0"), "Fireball|1");
}

TEST_F(GrantFlushTest, RegeneratedStaminaIsStoredWithItsTimer) {
    platform::engine::Engine engine;
    auto* timers = engine.CreateObject("App")->AddComponent<TimersController>();
    GiveFirstExperience();
    PlayerData::playerResources()[static_cast<size_t>(RT::Stamina)] = 2;
    const GameDate now = GameDate::DeviceNow();
    timers->resourcesItemData = {{RT::Stamina, now}};
    timers->Save();
    timers->gameDateTime = now + TimeSpan::FromSeconds(650);
    ExpectWholeOrNothing({"Resources", "GameDateTimers_0"}, [&] { timers->Tick(); });
    EXPECT_EQ(PlayerData::GetStamina(), 4);
    // The timer kept the unfinished period: a restart from here grants nothing twice.
    EXPECT_EQ(platform::prefs::ReadString(prefs->Flushed(), "GameDateTimers_0", ""),
              "Stamina|" + (now + TimeSpan::FromSeconds(600)).ToStoredText());
}

TEST_F(GrantFlushTest, ARankRewardIsStoredWithTheRankAndTheExperienceThatReachedIt) {
    GiveFirstExperience();
    PlayerData::SaveAll();
    ExpectWholeOrNothing({"Rank", "Resources"}, [] { PlayerData::AddResource(RT::Experience, 150); });
    EXPECT_EQ(PlayerData::rank(), 2);
    EXPECT_EQ(PlayerData::GetGems(), 20);
}

TEST_F(GrantFlushTest, ABattlesLootIsStoredWithTheFinishedLevel) {
    LoadProfile();
    GiveFirstExperience();
    PlayerData::levelsProgress() = {PlayerData::LevelProgress(1, 0)};
    auto& row = loot.loot[0].LootResources;
    row = {};
    row[0] = 30;  // experience
    row[1] = 40;  // coins
    row[3] = 2;   // cards
    row[4] = 2;
    unitDrops = {DropInfo("Unit10", {1})};
    LevelLoot::seedSource = [] { return uint64_t{7}; };
    LevelLoot::GenerationGameLoot(0);
    ExpectWholeOrNothing({"Resources", "CardsProgress", "LevelProgress", "NewCards"}, [] { LevelLoot::GetGameLoot(); });
    EXPECT_EQ(PlayerData::GetLevelStatus(0, 0), 2);
}

}  // namespace
}  // namespace runemarch::test
