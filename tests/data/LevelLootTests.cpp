// Rolling and granting a level's loot.
#include <gtest/gtest.h>

#include "platform/system/Log.h"
#include "tests/data/ProfileFixture.h"

namespace runemarch::test {
namespace {

// Rolls loot for a level from a hand-filled row of counters and then grants it, with a seed source
// that makes the runs repeatable. GenerationGameLoot leaves its roll in the lists held by
// GameSetting, where Rolled and the tests read it; GetGameLoot turns that roll into resources,
// cards and a finished level. A roll stays with its level until it is cleared, so a test that
// changes a row and wants a new result for the same level calls ClearLoot first.
class LootTest : public ProfileTest {
protected:
    uint64_t seed = 1;
    void SetUp() override {
        ProfileTest::SetUp();
        // Counting up gives successive rolls different seeds, while the sequence is the same in
        // each run, so the tests that repeat a roll many times do not vary by chance.
        LevelLoot::seedSource = [this] { return seed++; };
        PlayerData::levelsProgress() = {PlayerData::LevelProgress(1, 0)};
    }
    std::array<int32_t, 33>& Row(size_t level) { return loot.loot[level].LootResources; }
    // Joins two parallel lists by index. The type list sets the length, so the count list must be
    // at least as long.
    std::vector<std::pair<RT, int32_t>> Rolled() const {
        std::vector<std::pair<RT, int32_t>> out;
        for (size_t i = 0; i < GameSetting::LootResourceType().size(); ++i)
            out.emplace_back(GameSetting::LootResourceType()[i], GameSetting::LootResourceCount()[i]);
        return out;
    }
};

TEST_F(LootTest, FirstClearResourcesOnlyUntilTheLevelIsCompleted) {
    auto& row = Row(0);
    row[0] = 20;   // experience, always
    row[1] = 50;   // coins, always
    row[2] = 5;    // gems, first clear
    row[9] = 1;    // soulstone, first clear
    row[4] = 3;    // the cap: never granted
    row[13] = 2;   // a material, always
    row[32] = 7;   // the free summon chip: ignored
    LevelLoot::GenerationGameLoot(0);
    EXPECT_EQ(Rolled(), (std::vector<std::pair<RT, int32_t>>{
                            {RT::Experience, 20}, {RT::Coin, 50}, {RT::Gem, 5}, {RT::Soulstone, 1}, {RT::WoodenPlank, 2}}));
    // Status 2 marks the level completed. ClearLoot is needed before rolling again, because the
    // same level would otherwise keep its first roll with the gems and the soulstone still in it.
    PlayerData::levelsProgress()[0].status = 2;
    LevelLoot::ClearLoot();
    LevelLoot::GenerationGameLoot(0);
    EXPECT_EQ(Rolled(), (std::vector<std::pair<RT, int32_t>>{{RT::Experience, 20}, {RT::Coin, 50}, {RT::WoodenPlank, 2}}));
}

TEST_F(LootTest, SummonChipChanceAndSameLevelKeepsItsRoll) {
    int chips100 = 0, chips0 = 0;
    for (int i = 0; i < 50; ++i) {
        // A chance of 150 acts like certainty: 50 rolls give 50 entries. With 0 the same 50 rolls
        // give none.
        Row(0)[5] = 150;
        LevelLoot::ClearLoot();
        LevelLoot::GenerationGameLoot(0);
        chips100 += static_cast<int>(Rolled().size());
        Row(0)[5] = 0;
        LevelLoot::ClearLoot();
        LevelLoot::GenerationGameLoot(0);
        chips0 += static_cast<int>(Rolled().size());
    }
    EXPECT_EQ(chips100, 50);
    EXPECT_EQ(chips0, 0);

    Row(1)[5] = 50;
    Row(1)[3] = 5;
    Row(1)[4] = 5;
    unitDrops = {DropInfo("Unit1", {2}), DropInfo("Unit2", {2}), DropInfo("Unit3", {2})};
    LevelLoot::ClearLoot();
    LevelLoot::GenerationGameLoot(1);
    const auto first = Rolled();
    const auto cards = GameSetting::LootCardID();
    // A new roll here would use new seeds, with an even chance of a chip and several names to draw
    // from, so ten repeats that all leave the result equal show that the first roll was kept.
    for (int i = 0; i < 10; ++i) LevelLoot::GenerationGameLoot(1);
    EXPECT_EQ(Rolled(), first);
    EXPECT_EQ(GameSetting::LootCardID(), cards);
}

TEST_F(LootTest, CardDrawsRespectTheCapAndDropTables) {
    struct Case {
        int32_t income, cap, received;
        size_t draws;
    };
    heroDrops = {DropInfo("Hero2", {1, 5})};
    unitDrops = {DropInfo("Unit1", {1}), DropInfo("Unit2", {3})};
    // The draws are the smaller of the income and what the cap leaves: income 5, cap 3 and 2
    // received gives min(5, 3 - 2) = 1, and with 3 received nothing is left.
    for (const Case c : {Case{5, 3, 2, 1}, Case{5, 3, 3, 0}, Case{2, 9, 0, 2}, Case{0, 9, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.income << " " << c.cap << " " << c.received);
        Row(0)[3] = c.income;
        Row(0)[4] = c.cap;
        PlayerData::levelsProgress()[0].cardReceived = static_cast<uint8_t>(c.received);
        LevelLoot::ClearLoot();
        LevelLoot::GenerationGameLoot(0);
        EXPECT_EQ(GameSetting::LootCardID().size(), c.draws);
        // Drop tables number levels from 1, so level index 0 matches the entry 1. Unit2 lists 3
        // and must not appear.
        for (const auto& name : GameSetting::LootCardID()) EXPECT_TRUE(name == "Hero2" || name == "Unit1") << name;
        EXPECT_TRUE(Rolled().empty());  // the card counters themselves are never loot
    }
    // A level whose tables list no card gives none.
    PlayerData::levelsProgress().resize(2);
    // Level index 1 looks for the entry 2, which neither drop table lists, so an income of 5 still
    // draws nothing.
    Row(1)[3] = 5;
    Row(1)[4] = 5;
    LevelLoot::GenerationGameLoot(1);
    EXPECT_TRUE(GameSetting::LootCardID().empty());
}

TEST_F(LootTest, ANameListedTwiceIsTwiceAsLikely) {
    unitDrops = {DropInfo("Unit1", {1, 1}), DropInfo("Unit2", {1})};
    Row(0)[3] = 1;
    Row(0)[4] = 1;
    int ones = 0;
    const int rolls = 3000;
    for (int i = 0; i < rolls; ++i) {
        LevelLoot::ClearLoot();
        LevelLoot::GenerationGameLoot(0);
        // The size is asserted because the next line reads element 0.
        ASSERT_EQ(GameSetting::LootCardID().size(), 1u);
        ones += GameSetting::LootCardID()[0] == "Unit1";
    }
    // Unit1 holds two of the three entries for this level, hence 2/3. Over 3000 rolls the standard
    // deviation is about 0.009, so 0.04 leaves wide room for an even draw but would not accept
    // 1/2.
    EXPECT_NEAR(static_cast<double>(ones) / rolls, 2.0 / 3.0, 0.04);
}

TEST_F(LootTest, GrantAddsResourcesCardsAndFinishesTheLevel) {
    LoadProfile();
    Row(0) = {};
    Row(0)[0] = 30;
    Row(0)[1] = 40;
    Row(0)[3] = 2;
    Row(0)[4] = 2;
    unitDrops = {DropInfo("Unit10", {1})};
    LevelLoot::GenerationGameLoot(0);
    // The loaded profile already has coins, so the grant is measured as a difference.
    const int coins = PlayerData::GetCoins();
    events.Clear();
    LevelLoot::GetGameLoot();
    EXPECT_EQ(PlayerData::GetResource(RT::Experience), 30);
    EXPECT_EQ(PlayerData::GetCoins(), coins + 40);
    EXPECT_EQ(PlayerData::GetResource(RT::CardsIncome), 2);
    // Granting replaces each drawn name with the id of the card it became; two draws of Unit10
    // become copies 1 and 2.
    EXPECT_EQ(GameSetting::LootCardID(), (std::vector<std::string>{"Unit10.1", "Unit10.2"}));
    EXPECT_EQ(CountEvents("Unit_drop_reward"), 2u);
    EXPECT_EQ(PlayerData::GetLevelStatus(0, 0), 2);
    EXPECT_EQ(PlayerData::GetLevelCards(0), 2);
    // A level of -1 means that no roll is waiting, which is what makes the second GetGameLoot
    // below a no-op.
    EXPECT_EQ(GameSetting::LootLevel(), -1);
    // The grant ends with the shell save: level progress is durable now.
    EXPECT_TRUE(Flushed("LevelProgress"));
    // The fields are status, cards, starts and wins: level 0 is completed with 2 cards and 1 win,
    // and the level after it has been opened.
    EXPECT_EQ(Str("LevelProgress"), "2,2,0,1;1,0,0,0");

    // Nothing rolled: nothing granted, the level is not finished again.
    LevelLoot::GetGameLoot();
    EXPECT_EQ(PlayerData::GetResource(RT::Experience), 30);
    EXPECT_EQ(PlayerData::GetLevelWins(0), 1);
}

TEST_F(LootTest, FullRosterMissesDropsAndKeepsTheirNames) {
    LoadProfile();
    PlayerData::AddCardsSlots(-3);  // 9 units in 9 slots
    Row(0)[3] = 2;
    Row(0)[4] = 2;
    unitDrops = {DropInfo("Unit10", {1})};
    LevelLoot::GenerationGameLoot(0);
    events.Clear();
    LevelLoot::GetGameLoot();
    // The names stay without a copy number, which tells a missed drop from a granted one.
    EXPECT_EQ(GameSetting::LootCardID(), (std::vector<std::string>{"Unit10", "Unit10"}));
    EXPECT_EQ(CountEvents("Unit_drop_missed"), 2u);
    EXPECT_EQ(PlayerData::GetResource(RT::CardsIncome), 0);
    // Missed cards do not count against the level's cap, yet the level is still finished.
    EXPECT_EQ(PlayerData::GetLevelCards(0), 0);
    EXPECT_EQ(PlayerData::GetLevelStatus(0, 0), 2);
}

}  // namespace
}  // namespace runemarch::test
