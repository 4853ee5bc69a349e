// The card roll: the rarity walk over the pools, the odds over many seeded rolls, redraws for
// rarities without cards, the draw bound, and the cards joining the collection.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "campaign/summoning/SummonRoll.h"
#include "data/ConfigJson.h"
#include "tests/campaign/SummonFixture.h"

namespace runemarch::test {
namespace {

// The position in chance gives the rarity: entry 0 is the odds of rarity 1 and entry 4 of rarity
// 5, in percent. The cards are borrowed pointers, so the definitions must outlive the pool; the
// walk tests leave them out because they check the odds alone.
SummonCard Pool(std::vector<double> chance, std::vector<CardData*> cards = {}) {
    SummonCard p;
    p.chance = std::move(chance);
    p.cards = std::move(cards);
    return p;
}

TEST(SummonRollWalk, RollsTheRarityWhoseRunningSumFirstReachesTheDraw) {
    // The running sums are 60, 85, 95, 99 and 100. A draw of 0.7 counts as 70, which passes 60 and
    // is first reached at 85, the second entry, so rarity 2.
    SummonCard one = Pool({60, 25, 10, 4, 1});
    // The sum carries on from one pool to the next: it stands at 50 through all of the first pool
    // and reaches 100 at the second pool's second entry. So 0.5 still stops in the first pool and
    // 0.51 does not.
    SummonCard first = Pool({50, 0, 0, 0, 0}), second = Pool({0, 50, 0, 0, 0});
    // These odds end at 90, so a draw of 95 is never reached.
    SummonCard short90 = Pool({50, 20, 10, 10, 0});
    struct Case {
        const char* what;
        std::vector<SummonCard*> pools;
        double r;
        // Rarities count from 1; 0 means the walk ran out of entries before reaching the draw.
        int rarity;
    } cases[] = {
        {"0.3 in 60/25/10/4/1", {&one}, 0.3, 1},      {"0.7", {&one}, 0.7, 2},
        {"0.9", {&one}, 0.9, 3},                      {"0.97", {&one}, 0.97, 4},
        {"0.995", {&one}, 0.995, 5},                  {"exactly 0 stops at the first entry", {&one}, 0.0, 1},
        {"0.5 across two pools", {&first, &second}, 0.5, 1},
        {"0.51 reaches the second pool's second entry", {&first, &second}, 0.51, 2},
        {"0.95 past odds adding up to 90", {&short90}, 0.95, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SummonRoll::RollRarity(c.pools, c.r), c.rarity) << c.what;
}

TEST(SummonRollWalk, ARolledRarityOffersTheCardsOfEveryPool) {
    CardData a, b;
    a.cardName = "A";
    a.rarityType = GameSetting::RarityType::R2;
    b.cardName = "B";
    b.rarityType = GameSetting::RarityType::R2;
    // The first pool gives rarity 2 no odds, yet its card is expected among the candidates: the
    // odds choose the rarity, and then the cards of all the pools compete for it.
    SummonCard first = Pool({50, 0, 0, 0, 0}, {&a}), second = Pool({0, 50, 0, 0, 0}, {&b, &a});
    const auto c = SummonRoll::Candidates({&first, &second}, 2);
    EXPECT_EQ(c, (std::vector<CardData*>{&a, &b, &a})) << "pools in order, a card listed twice counts twice";
    EXPECT_EQ(SummonRoll::ReachableRarities({&first, &second}), (std::vector<int>{1, 2}));
    // A first pool adding up to 100 leaves nothing of a later pool to reach.
    SummonCard full = Pool({60, 40, 0, 0, 0}), later = Pool({0, 0, 50, 50, 0});
    EXPECT_EQ(SummonRoll::ReachableRarities({&full, &later}), (std::vector<int>{1, 2}));
}

// The share of each rarity over 20 000 seeded draws stays within 1 percentage point of its odds
// (about four standard deviations for the largest share).
TEST(SummonRollOdds, ManySeededRollsFollowTheOdds) {
    // The vector of owners keeps the definitions alive while the pool and the result hold raw
    // pointers to them.
    std::vector<std::unique_ptr<CardData>> store;
    std::vector<CardData*> cards;
    for (int r = 1; r <= 5; ++r) {
        store.push_back(std::make_unique<CardData>());
        store.back()->rarityType = static_cast<GameSetting::RarityType>(r);
        cards.push_back(store.back().get());
    }
    SummonCard pool = Pool({60, 25, 10, 4, 1}, cards);
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> u(0, 1);
    constexpr int kDraws = 20000;
    // The first callable supplies the draws from 0 to 1, the second the index among the
    // candidates. With one card per rarity the index can stay 0.
    const auto result = SummonRoll::Roll({&pool}, kDraws, [&] { return u(rng); }, [](int) { return 0; });
    ASSERT_EQ(result.size(), size_t(kDraws));
    std::map<int, int> seen;
    for (const CardData* c : result) ++seen[static_cast<int>(c->RarityType())];
    const double odds[] = {60, 25, 10, 4, 1};
    for (int r = 1; r <= 5; ++r) EXPECT_NEAR(100.0 * seen[r] / kDraws, odds[r - 1], 1.0) << "rarity " << r;
}

TEST(SummonRollOdds, RaritiesWithoutCardsAreDrawnAgainAndAnEmptyGateStopsAtTheBound) {
    CardData common;
    common.rarityType = GameSetting::RarityType::R1;
    // A draw above 0.99 lands on rarity 5, for which this pool has no card.
    SummonCard noFive = Pool({99, 0, 0, 0, 1}, {&common});
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    int draws = 0;
    auto uniform = [&] {
        ++draws;
        return u(rng);
    };
    const auto ten = SummonRoll::Roll({&noFive}, 1000, uniform, [](int) { return 0; });
    EXPECT_EQ(ten.size(), 1000u) << "the missing rarity is drawn again, the count still holds";
    // With one draw in a hundred missing, a thousand cards need about ten extra draws; the fixed
    // seed keeps the number repeatable.
    EXPECT_GT(draws, 1000);
    EXPECT_EQ(SummonRoll::RaritiesWithoutCards({&noFive}), std::vector<int>{5});

    SummonCard nothing = Pool({0, 0, 0, 0, 100}, {&common});
    // The lambda counts into this variable by reference, so it restarts for the second roll.
    draws = 0;
    EXPECT_TRUE(SummonRoll::Roll({&nothing}, 3, uniform, [](int) { return 0; }).empty());
    // Three cards were asked for, but the count equals the bound of a single card: the roll gives
    // up altogether at the first card it cannot find.
    EXPECT_EQ(draws, SummonRoll::kMaxDrawsPerCard) << "bounded, not endless";
}

// The configuration is checked as it loads: a gate that can give no card stops the start with
// its file and field; a rarity without cards only costs a redraw and is read.
TEST(SummonGateCheck, AGateWithoutAnyCardItCanRollStopsTheStart) {
    // The only card is of rarity 1, so whether a pool can give a card depends on the first number
    // of its chance list.
    const std::string card = R"({"name": "Goblin", "type": "CardData", "cardName": "Goblin", "cardImage": "goblin_art",
        "rarityType": "R1", "cardType": "Unit", "attackType": "Melee", "attackPattern": "Default", "strength": 5})";
    auto read = [&](const std::string& chance) {
        const auto r = ReadConfigFiles({{"cards/Goblin.json", card},
                                {"pools/P.json", R"({"name": "P", "type": "SummonCard", "chance": )" + chance +
                                                     R"(, "cards": ["Goblin"]})"},
                                {"SummoningConfig.json", R"({"name": "SummoningConfig", "type": "SummoningConfig",
                                  "summoningPanels": [{"namePanel": "Unit", "summonList": ["P"]}]})"}});
        return r;
    };
    const auto why = [](const ConfigReadResult& r) { return r.error ? r.error->Text() : std::string(); };
    EXPECT_TRUE(read("[100, 0, 0, 0, 0]").ok()) << why(read("[100, 0, 0, 0, 0]"));
    EXPECT_TRUE(read("[60, 40, 0, 0, 0]").ok()) << "rarity 2 is drawn again; the summon keeps its count";
    const auto broken = read("[0, 60, 40, 0, 0]");
    ASSERT_TRUE(broken.error.has_value());
    // The error points at the panel that lists the pool, not at the pool's own file.
    EXPECT_EQ(broken.error->file, "SummoningConfig.json");
    EXPECT_EQ(broken.error->field, "summoningPanels[0].summonList");
    EXPECT_NE(broken.error->message.find("no card it can roll"), std::string::npos) << broken.error->message;
}

class SummonRollTest : public SummonFixture {};

TEST_F(SummonRollTest, TheRollAddsEveryCardToTheCollectionWithItsCopyNumber) {
    ASSERT_NE(OpenMenu(), nullptr);
    // The pools are set first, because GenerateRandomCard takes only a count.
    SummoningPopUpController::SetSummonCard(summoning.summoningPanels[0].summonList);
    // One copy is owned beforehand, so the numbering has to continue: the first U1a rolled becomes
    // U1a.2, and the collection ends at 1 + 10 = 11 cards.
    PlayerData::AddNewCard("U1a", false, true);
    const auto& result = SummoningPopUpController::GenerateRandomCard(10);
    ASSERT_EQ(result.size(), 10u);
    EXPECT_EQ(&result, &SummoningPopUpController::GetRandomCard());
    EXPECT_EQ(OwnedCards(), 11);
    std::map<std::string, int> copies{{"U1a", 1}};
    for (const CardData* c : result) {
        const int copy = ++copies[c->CardName()];
        EXPECT_TRUE(PlayerData::GetCard(c->CardName() + "." + std::to_string(copy))) << c->CardName() << " copy " << copy;
    }
}

}  // namespace
}  // namespace runemarch::test
