// Growth and price rules: experience steps and sums, level and rank clamps, prices, stamina, slots.
#include "tests/data/DataTestSupport.h"

#include "data/StringModifier.h"

namespace runemarch::test {
namespace {

using G = GlobalSetting;
using R = GameSetting::RarityType;

class ProgressionTest : public DataTest {};

TEST_F(ProgressionTest, RankTableOfTheWorkedExample) {
    auto& c = UseConfig();
    c.rankBaseExpValue = 100;
    c.rankExpMultCoefficient = 1.5f;
    c.maxRank = 5;
    EXPECT_EQ(G::GetExpToRank(1), 0);
    EXPECT_EQ(G::GetExpToRank(2), 100);
    EXPECT_EQ(G::GetExpToRank(3), 150);
    EXPECT_EQ(G::GetExpToRank(4), 225);
    EXPECT_EQ(G::GetExpToRank(5), 338);  // the ceiling of 337.5
    EXPECT_EQ(G::GetAllExpToRank(1), 0);
    EXPECT_EQ(G::GetAllExpToRank(2), 100);
    EXPECT_EQ(G::GetAllExpToRank(3), 250);
    EXPECT_EQ(G::GetAllExpToRank(4), 475);
    EXPECT_EQ(G::GetAllExpToRank(5), 813);
    EXPECT_EQ(G::GetAllExpToRank(9), 813);  // above the highest rank counts as the highest

    struct Case { int exp, rank, left; };
    for (Case k : {Case{0, 1, 0}, Case{99, 1, 99}, Case{100, 2, 0}, Case{800, 4, 325}, Case{813, 5, 0},
                   Case{5000, 5, 4187}, Case{-1, 1, -1}}) {
        int reached = -7;
        EXPECT_EQ(G::ClampExpToRank(k.exp, reached), k.left) << k.exp;
        EXPECT_EQ(reached, k.rank) << k.exp;
    }
}

TEST_F(ProgressionTest, RankStepsAreSinglePrecision) {
    // 1.1 and 1.2 are not exact in single precision; the steps are the ceilings of the float
    // products (a double computation would give 111 and 120).
    auto& c = UseConfig();
    c.rankBaseExpValue = 100;
    c.rankExpMultCoefficient = 1.1f;
    c.maxRank = 10;
    EXPECT_EQ(G::GetExpToRank(3), 110);
    c.rankExpMultCoefficient = 1.2f;
    EXPECT_EQ(G::GetExpToRank(3), 121);
}

TEST_F(ProgressionTest, LevelStepsSumsAndTheirRoundingDifference) {
    auto& c = UseConfig();
    c.baseExpValue = 10.2f;
    c.expMultCoefficient = 1;
    EXPECT_EQ(G::GetExpToLvl(1), 0.0f);
    EXPECT_EQ(G::GetExpToLvl(0), 0.0f);
    EXPECT_EQ(G::GetExpToLevel(2), 11);
    EXPECT_EQ(G::GetExpSumToLevel(0), 0);
    EXPECT_EQ(G::GetExpSumToLevel(1), 0);
    EXPECT_EQ(G::GetExpSumToLevel(4), 31);  // the ceiling of 30.6

    // The clamp takes each step up to a whole number: 11 + 11 + 11 for level 4.
    int reached = 0;
    EXPECT_EQ(G::ClampTotalExpToLevel(31, 40, reached), 9);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(G::ClampTotalExpToLevel(33, 40, reached), 0);
    EXPECT_EQ(reached, 4);
    EXPECT_EQ(G::ClampTotalExpToLevel(0, 40, reached), 0);
    EXPECT_EQ(reached, 1);
    // Enough for level 20 with a cap of 9: level 9 and what is left after eight steps of 11.
    EXPECT_EQ(G::ClampTotalExpToLevel(1000, 9, reached), 1000 - 8 * 11);
    EXPECT_EQ(reached, 9);

    // GetLevelFromExp uses the total, so 31 already reaches level 4 there.
    EXPECT_EQ(G::GetLevelFromExp(31), 4);
    EXPECT_EQ(G::GetLevelFromExp(30), 3);
    EXPECT_EQ(G::GetLevelFromExp(-1), 0);
    EXPECT_EQ(G::GetLevelFromExp(1000000), 40);  // never above the highest level
}

TEST_F(ProgressionTest, ExperienceSumsAreFormedInSinglePrecisionFromTheTopLevelDown) {
    auto& c = UseConfig();
    c.expMultCoefficient = 1;
    // Ten steps of 0.1 add up to just above 1 in single precision (just below in double).
    c.baseExpValue = 0.1f;
    EXPECT_EQ(G::GetExpSumToLevel(11), 2);
    c.baseExpValue = 0.7f;
    EXPECT_EQ(G::GetExpSumToLevel(11), 7);
    // Summing from the top level down differs from summing upward here.
    c.baseExpValue = 2;
    c.expMultCoefficient = 1.5f;
    EXPECT_EQ(G::GetExpSumToLevel(27), 151504);
}

TEST_F(ProgressionTest, SacrificedCardAndPrices) {
    auto& c = UseConfig();
    c.baseExpValue = 10.2f;
    c.expMultCoefficient = 1;
    c.priceMultCoefficient = 1.5f;
    EXPECT_EQ(G::GetExpSumFromCard(1, R::R3), 21);  // only the rarity 3 bonus of 20.5
    EXPECT_EQ(G::GetExpSumFromCard(3, R::R1), 26);  // 10.2 + 10.2 + 5
    EXPECT_EQ(G::GetExpSumFromCard(1, static_cast<R>(0)), 0);  // no bonus outside 1 to 5
    EXPECT_EQ(G::GetUpgradePriceFromExp(0), 0);
    EXPECT_EQ(G::GetUpgradePriceFromExp(7), 11);
    EXPECT_FLOAT_EQ(G::GetUpgradePriceToLvl(2), 15.3f);
    EXPECT_EQ(G::GetUpgradePriceSumToLevel(4), 46);  // the ceiling of 45.9
    EXPECT_EQ(G::GetUpgradePriceSumToLevel(0), 0);
}

TEST_F(ProgressionTest, RarityBonusWithAShortTableGivesNothing) {
    auto& c = UseConfig();
    c.rarityExpAdditionValue = {5, 10};
    platform::system::LogCapture log;
    EXPECT_EQ(c.RarityExpAdditionValue(2), 10.0f);
    EXPECT_EQ(c.RarityExpAdditionValue(3), 0.0f);
    EXPECT_TRUE(log.Contains("rarity 3"));
    EXPECT_EQ(c.RarityExpAdditionValue(6), 0.0f);
}

TEST_F(ProgressionTest, StaminaSlotsEvolveAndStartDeckFromTheFixture) {
    LoadFixture();
    EXPECT_EQ(G::GetStaminaRegenTime(), 300);  // 299.2 seconds configured
    EXPECT_EQ(G::GetStaminaMaxValue(3), 24);
    EXPECT_EQ(G::GetHeroSlotsByRank(5), 14);
    EXPECT_EQ(G::GetCardsSlotsByRank(5), 40);
    EXPECT_EQ(G::GetCardsSlotsByRank(6), 0);
    EXPECT_EQ(G::GetSlotsAddAMount(), 5);
    EXPECT_EQ(G::GetSlotsAddPrice(), 50);
    EXPECT_EQ(G::GetResourcePriceForEvolve(R::R1), nullptr);
    ASSERT_NE(G::GetResourcePriceForEvolve(R::R2), nullptr);
    EXPECT_EQ(G::GetResourcePriceForEvolve(R::R2)->priceItems.at(0).resourceAmount, 3);
    EXPECT_EQ(G::GetResourcePriceForEvolve(R::R3)->priceItems.size(), 2u);
    EXPECT_EQ(G::GetResourcePriceForEvolve(R::R4), nullptr);  // past the array
    EXPECT_EQ(G::GetStartDeck(), (std::vector<std::string>{"Warden", "Goblin", "Goblin"}));
    EXPECT_EQ(G::StartCoins(), 500);
    EXPECT_FLOAT_EQ(G::CardLongTapDelay(), 0.4f);
}

TEST_F(ProgressionTest, RankTableLookups) {
    RanksConfig ranks;
    ranks.ranks = {{{1, 2, 3, 4, 5, 6, 7}}, {{10, 20, 30, 40, 50, 60, 70}}, {{9, 9}}};
    using Res = GameSetting::ResourceType;
    EXPECT_EQ(ranks.GetResourceRewardForRank(2, Res::Gem), 10);
    EXPECT_EQ(ranks.GetResourceRewardForRank(2, Res::SummonChip), 20);
    EXPECT_EQ(ranks.GetResourceRewardForRank(2, Res::EpicHeroSummonChip), 30);
    EXPECT_EQ(ranks.GetResourceRewardForRank(2, Res::EpicUnitSummonChip), 40);
    EXPECT_EQ(ranks.GetStaminaMaxValue(2), 50);
    EXPECT_EQ(ranks.GetHeroSlotsMaxValue(1), 6);
    EXPECT_EQ(ranks.GetUnitSlotsMaxValue(1), 7);
    EXPECT_EQ(ranks.GetResourceRewardForRank(0, Res::Gem), 0);
    EXPECT_EQ(ranks.GetResourceRewardForRank(4, Res::Gem), 0);  // one past the table
    EXPECT_EQ(ranks.GetResourceRewardForRank(1, Res::Coin), 0);
    EXPECT_EQ(ranks.GetHeroSlotsMaxValue(0), 0);
    // A short row gives 0 for its missing values, with a log line, instead of failing.
    platform::system::LogCapture log;
    EXPECT_EQ(ranks.GetResourceRewardForRank(3, Res::SummonChip), 9);
    EXPECT_EQ(ranks.GetStaminaMaxValue(3), 0);
    EXPECT_EQ(ranks.GetUnitSlotsMaxValue(3), 0);
    EXPECT_EQ(log.Count("rank 3 has no value"), 2u);
}

TEST_F(ProgressionTest, RulesBeforeLoadingGiveNothing) {
    int reached = 0;
    EXPECT_EQ(G::GetExpToLevel(5), 0);
    EXPECT_EQ(G::GetAllExpToRank(5), 0);
    EXPECT_EQ(G::GetStaminaMaxValue(1), 0);
    EXPECT_EQ(G::GetResourcePriceForEvolve(R::R2), nullptr);
    EXPECT_TRUE(G::GetStartDeck().empty());
    EXPECT_EQ(G::ClampExpToRank(50, reached), 50);
}

TEST_F(ProgressionTest, TestTableWritesEveryLevelAndRank) {
    LoadFixture();
    const auto lines = G::TestTableLines();
    ASSERT_EQ(lines.size(), 70u + 102u);
    EXPECT_EQ(lines[0], "1 - 0 - 0 - 0 - 0 - 5 - 10 - 21 - 40 - 80");
    EXPECT_EQ(StringModifier::SplitString(lines[69], ' ').size(), 19u);
    EXPECT_EQ(lines[1].substr(0, 15), "2 - 15.3 - 16 -");
    EXPECT_EQ(lines[70], "1 - 0 - 0");
    EXPECT_EQ(lines[71], "2 - 100 - 100");
    EXPECT_EQ(lines.back(), "102 - " + std::to_string(G::GetExpToRank(102)) + " - 813");
    platform::system::LogCapture log;
    G::TEST_TABLE();
    EXPECT_EQ(log.Lines().size(), lines.size());
}

}  // namespace
}  // namespace runemarch::test
