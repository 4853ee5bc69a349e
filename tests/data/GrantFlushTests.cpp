// Every grant reaches the disk in the same flush as the state change that caused it: whatever
// flush a kill follows, the stored profile holds the grant and its cause, or neither.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/data/ProfileFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::PrefMap;
using platform::prefs::Preferences;

class GrantFlushTest : public ProfileTest {
protected:
    // The given keys of a stored state (a missing key reads as missing).
    static PrefMap Pick(const PrefMap& m, const std::vector<std::string>& keys) {
        PrefMap out;
        for (const auto& k : keys)
            if (auto it = m.find(k); it != m.end()) out.emplace(k, it->second);
        return out;
    }
    // Runs `grant` and checks that every state it flushed is the state before it or after it.
    void ExpectWholeOrNothing(const std::vector<std::string>& keys, const std::function<void()>& grant) {
        ASSERT_TRUE(Preferences::Flush());
        const PrefMap before = Pick(prefs->Flushed(), keys);
        std::vector<PrefMap> stored;
        prefs->onFlush = [&](const PrefMap& m) { stored.push_back(Pick(m, keys)); };
        grant();
        prefs->onFlush = nullptr;
        const PrefMap after = Pick(prefs->Values(), keys);
        ASSERT_NE(before, after) << "the grant changed nothing";
        ASSERT_FALSE(stored.empty()) << "the grant was never flushed";
        EXPECT_EQ(stored.back(), after) << "the grant is not durable";
        for (size_t i = 0; i < stored.size(); ++i)
            EXPECT_TRUE(stored[i] == before || stored[i] == after) << "flush " << i << " of " << stored.size()
                                                                    << " stored half the grant";
    }
};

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
