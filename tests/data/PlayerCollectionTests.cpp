// Cards, decks, resources, rank, roster slots, items, item slots and level progress.
#include <gtest/gtest.h>

#include <climits>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "tests/data/ProfileFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;

// Makes single calls on the profile and checks what they leave in memory, in the stored keys, in
// the flush count and in the raised events. A test starts from the collection that LoadProfile
// gives or fills the profile's containers directly to reach one exact state. The profile is shared
// static state, so a test that needs a second clean state calls Reset in between. Spending a
// regenerating resource also needs a game clock, which the ProfileWithClockTest fixture supplies.
TEST_F(ProfileTest, CopyNumbersFollowThePrefixRule) {
    struct Case {
        std::vector<int> owned;
        int expected;
    };
    // The new copy takes the lowest number n for which no owned id begins with "Unit1." and n.
    // With copies 2 and 10, number 1 counts as taken because of "Unit1.10", 2 is taken, and so 3
    // is given.
    const std::vector<Case> cases = {
        {{}, 1}, {{1}, 2}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 11},
        {{1, 3, 4, 5, 6, 7, 8, 9, 10}, 2},  // copy 2 removed from 1..10
        {{2, 10}, 3},                        // "Unit1.10" begins with "Unit1.1"
    };
    for (const auto& c : cases) {
        // Without this, the cards of the previous case would still count as owned.
        PlayerData::Reset();
        for (int n : c.owned)
            PlayerData::playerCardsDictionary().Insert(
                "Unit1." + std::to_string(n),
                std::make_shared<DeckCard>("Unit1", n, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Friend, 0));
        const CardRef added = PlayerData::AddNewCard("Unit1", false, true);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Count(), c.expected);
        EXPECT_EQ(added->Level(), 1);
    }
}

TEST_F(ProfileTest, RosterCapacityForDropsAndSummons) {
    LoadProfile();  // 9 units of 12 unit slots, 1 hero of 2 hero slots
    // 12 slots less 9 units.
    EXPECT_EQ(PlayerData::GetFreeCardSlots(), 3);
    for (int i = 0; i < 3; ++i) ASSERT_NE(PlayerData::AddNewCard("Unit10", true, false), nullptr);
    EXPECT_TRUE(PlayerData::IsRosterFull(GameSetting::FindCardData("Unit1")));
    // A level drop with a full roster adds nothing; a summon still does.
    EXPECT_EQ(PlayerData::AddNewCard("Unit10", true, false), nullptr);
    // The last argument is what separates the two calls: true adds the card even when there is no
    // room.
    EXPECT_NE(PlayerData::AddNewCard("Unit10", true, true), nullptr);
    // The free count is not held at zero: 12 slots less 13 units gives -1, so callers must test
    // for zero or less.
    EXPECT_EQ(PlayerData::GetFreeCardSlots(), -1);
    EXPECT_TRUE(PlayerData::IsRosterFull("Unit2"));
    // A name without a definition counts as a full roster, so nothing is offered room for it.
    EXPECT_TRUE(PlayerData::IsRosterFull("NoSuchCard"));
    // A boss counts against the hero roster but is not counted among its heroes.
    EXPECT_FALSE(PlayerData::IsRosterFull(GameSetting::FindCardData("Boss1")));
    ASSERT_NE(PlayerData::AddNewCard("Boss1", false, true), nullptr);
    // There are now a hero and a boss in 2 hero slots, and one is still reported free because the
    // boss is left out of the count.
    EXPECT_EQ(PlayerData::GetFreeHeroSlots(), 1);
    ASSERT_NE(PlayerData::AddNewCard("Hero2", false, false), nullptr);
    EXPECT_EQ(PlayerData::GetFreeHeroSlots(), 0);
    EXPECT_TRUE(PlayerData::IsRosterFull(GameSetting::FindCardData("Boss1")));
    // Bought slots add to the rank's and are stored with a full save.
    const int flushes = prefs->FlushCount();
    PlayerData::AddCardsSlots(5);
    // 12 slots from the rank and 5 bought. Just the bought 5 are stored below, so the rank's part
    // is never counted twice on loading.
    EXPECT_EQ(PlayerData::UnitsPoolCount(), 17);
    EXPECT_EQ(prefs->FlushCount(), flushes + 1);
    EXPECT_EQ(Preferences::GetInt("UnitPoolCount"), 5);
}

TEST_F(ProfileTest, RemoveCardLeavesHeroIdAndMarksAndFlushes) {
    LoadProfile();
    PlayerData::SetDeck("Hero1.1", {"Unit1.1", "Unit2.1"}, 2);
    // Keeps a reference across the removal, to be read again at the end.
    const CardRef held = PlayerData::GetCard("Unit1.1");
    const int flushes = prefs->FlushCount();
    PlayerData::RemoveCard("Unit1.1");
    PlayerData::RemoveCard("Hero1.1");
    // Each removal flushes once by itself.
    EXPECT_EQ(prefs->FlushCount(), flushes + 2);
    EXPECT_EQ(PlayerData::PlayerDecks()[0].CardsIds.front(), "Unit2.1");
    EXPECT_EQ(PlayerData::PlayerDecks()[2].CardsIds, std::vector<std::string>{"Unit2.1"});
    // Removing a card takes it out of the unit lists but leaves a hero id in place, in memory and
    // in the stored deck. A filled HeroID is therefore no proof that the hero is owned; the lookup
    // returns null for it.
    EXPECT_EQ(PlayerData::PlayerDecks()[0].HeroID, "Hero1.1");
    EXPECT_EQ(PlayerData::GetDeckHeroData(0), nullptr);
    EXPECT_EQ(Str("SaveDeck_2"), "Hero1.1;Unit2.1;");
    // The new-card mark outlives the card, so a mark is no proof of ownership either.
    EXPECT_TRUE(PlayerData::IsNewCard("Unit1.1"));
    EXPECT_EQ(held->Name(), "Unit1");  // a card someone still holds stays readable
    PlayerData::RemoveCard("Unit1.1");  // not owned: nothing happens
    EXPECT_EQ(prefs->FlushCount(), flushes + 2);
}

TEST_F(ProfileTest, DecksMarksAndUpgrades) {
    LoadProfile();
    // Index 7 lies beyond the five decks. The deck is appended as the sixth, at index 5, but takes
    // its name from the requested index: 7 + 1 gives "Deck 8".
    PlayerData::SetDeck("Hero1.1", {"Unit3.1", "Nope.1"}, 7);
    ASSERT_EQ(PlayerData::PlayerDecks().size(), 6u);
    EXPECT_EQ(PlayerData::GetDeckName(5), "Deck 8");
    EXPECT_EQ(Str("SaveDeck_5"), "Hero1.1;Unit3.1;Nope.1;");
    // The unknown id stays in the deck and in its stored text; it is skipped when the ids are
    // turned into cards.
    EXPECT_EQ(PlayerData::GetDeckCardsData(5).size(), 1u);
    // Saving a deck writes its key without a flush.
    EXPECT_EQ(prefs->FlushCount(), 0);

    alertEvents = 0;
    // The start cards have already been counted as new, so the count must go back to zero for the
    // next line to give 1.
    PlayerData::ResetDeckNewCardCount();
    PlayerData::AddNewCard("Unit10", true, true);
    EXPECT_EQ(PlayerData::DeckNewCardCount(), 1);
    EXPECT_EQ(alertEvents, 1);
    EXPECT_TRUE(PlayerData::IsNewCard("Unit10.1"));

    ASSERT_NE(PlayerData::UpgradeCard("Unit10.1", 4, 17), nullptr);
    ASSERT_NE(PlayerData::UpgradeCardRarity("Unit10.1", GameSetting::RarityType::R3), nullptr);
    // The record holds name, copy, level, rarity and experience: copy 1, level 4, rarity 3,
    // experience 17.
    EXPECT_NE(Str("CardsProgress").find("Unit10,1,4,3,17;"), std::string::npos);
    // Upgrading a card that is not owned returns null and does not create it.
    EXPECT_EQ(PlayerData::UpgradeCard("Unit10.9", 4, 17), nullptr);
    EXPECT_EQ(PlayerData::GetAllCardsOfType(GameSetting::CardTypes::Hero).size(), 1u);
    // The name is matched as a prefix without the dot, so longer names that begin with it are
    // returned too.
    EXPECT_EQ(PlayerData::GetCards("Unit1").size(), 2u);  // Unit1.1 and Unit10.1
}

TEST_F(ProfileTest, RankUpGrantsOnlyTheReachedRanksRow) {
    LoadProfile();
    PlayerData::AddResource(RT::Experience, 100);  // rank 2
    ASSERT_EQ(PlayerData::rank(), 2);
    const int gems = PlayerData::GetGems(), chips = PlayerData::GetResource(RT::SummonChip);
    // Cleared after the first rank-up, so that the check below sees the flag being set by the
    // second one.
    PlayerData::SetNewRankAchieved(false);
    events.Clear();
    // One grant takes the rank from 2 to 5. The 50 gems and 5 chips are the row of rank 5 alone,
    // and one event is raised; ranks 3 and 4 pay nothing when they are passed over.
    PlayerData::AddResource(RT::Experience, 300);  // 400: rank 5
    EXPECT_EQ(PlayerData::rank(), 5);
    EXPECT_EQ(Preferences::GetInt("Rank"), 5);
    EXPECT_TRUE(Flushed("Rank"));
    EXPECT_EQ(CountEvents("Rank_achieved"), 1u);
    EXPECT_EQ(PlayerData::GetGems(), gems + 50);
    EXPECT_EQ(PlayerData::GetResource(RT::SummonChip), chips + 5);
    EXPECT_TRUE(PlayerData::NewRankAchieved());
    EXPECT_EQ(PlayerData::GetResourceMaxValue(RT::Stamina), 18);

    // A stored rank above the computed one grants nothing.
    PlayerData::rank() = 9;
    PlayerData::AddResource(RT::Experience, 100);
    EXPECT_EQ(PlayerData::GetGems(), gems + 50);
    EXPECT_EQ(PlayerData::rank(), 9);
}

TEST_F(ProfileTest, ResourceIndexesAndSaturation) {
    PlayerData::AddResource(static_cast<RT>(-1), 5);
    // There are 33 counters, 0 to 32, so 33 is the first index past the end.
    PlayerData::AddResource(static_cast<RT>(33), 5);
    // An index out of range reads as -1, while an empty counter reads as 0.
    EXPECT_EQ(PlayerData::GetResource(static_cast<RT>(-1)), -1);
    EXPECT_EQ(PlayerData::GetResource(static_cast<RT>(33)), -1);
    // An amount of 0 could always be afforded, so the refusal here comes from the index alone.
    EXPECT_FALSE(PlayerData::SpendResource(static_cast<RT>(-3), 0));
    EXPECT_FALSE(PlayerData::SpendResource(static_cast<RT>(40), 0));
    PlayerData::AddResource(RT::Coin, INT_MAX);
    // The second addition would overflow a 32-bit counter; the sum stops at the limit instead of
    // wrapping to a negative number. The gems below show the same at the lower end.
    PlayerData::AddResource(RT::Coin, INT_MAX);
    EXPECT_EQ(PlayerData::GetCoins(), INT_MAX);
    PlayerData::AddResource(RT::Gem, INT_MIN);
    PlayerData::AddResource(RT::Gem, -5);
    EXPECT_EQ(PlayerData::GetGems(), INT_MIN);
    // Seconds for one point: 300 is five minutes, and 86400 is one day.
    EXPECT_EQ(PlayerData::GetResourceRegenTime(RT::Stamina), 300);
    EXPECT_EQ(PlayerData::GetResourceRegenTime(RT::FreeSummonChip), 86400);
    EXPECT_EQ(PlayerData::GetResourceMaxValue(RT::Coin), -1);
}

// The profile with a live game clock on an engine.
class ProfileWithClockTest : public ProfileTest {
protected:
    std::unique_ptr<platform::engine::Engine> engine;
    // Owned by the engine through its game object, so it must not be used once the engine is
    // reset.
    TimersController* timers = nullptr;
    void SetUp() override {
        ProfileTest::SetUp();
        engine = std::make_unique<platform::engine::Engine>();
        timers = engine->CreateObject("App")->AddComponent<TimersController>();
    }
    void TearDown() override {
        // The engine goes first, so the clock component is destroyed while the profile's fixture
        // is still set up.
        engine.reset();
        ProfileTest::TearDown();
    }
};

TEST_F(ProfileWithClockTest, SpendingStartsRegenerationEvenWhenRefused) {
    LoadProfile();
    GiveFirstExperience();
    PlayerData::playerResources()[static_cast<size_t>(RT::Stamina)] = 3;
    // The refused spend leaves the counter at 3 but still starts the stamina timer, since 3 is
    // below the maximum of 10.
    EXPECT_FALSE(PlayerData::SpendResource(RT::Stamina, 5));
    EXPECT_EQ(PlayerData::GetStamina(), 3);
    ASSERT_EQ(timers->resourcesItemData.size(), 1u);
    EXPECT_EQ(timers->resourcesItemData[0].ResourceType, RT::Stamina);

    events.Clear();
    EXPECT_TRUE(PlayerData::SpendResource(RT::Stamina, 3));
    // The finished event belongs to reaching exactly zero: 3 - 3.
    EXPECT_EQ(CountEvents("Stamina_finished"), 1u);
    EXPECT_EQ(timers->resourcesItemData.size(), 1u);  // one timer per type
    EXPECT_TRUE(PlayerData::SpendResource(RT::Coin, 10));
    EXPECT_EQ(CountEvents("Coin_spent"), 1u);
    // Coins do not regenerate, so spending them adds no timer.
    EXPECT_EQ(timers->resourcesItemData.size(), 1u);

    PlayerData::playerResources()[static_cast<size_t>(RT::Stamina)] = 15;
    PlayerData::RefillStamina();
    // A refill sets the counter to its maximum and does not add to it, so a surplus of 15 comes
    // down to 10.
    EXPECT_EQ(PlayerData::GetStamina(), 10);
}

TEST_F(ProfileTest, ItemsSpendAndSlotPurge) {
    PlayerData::GetItems() = {{"Fireball", 1}, {"Shield", 2}};
    PlayerData::EquipBattleItemsDeck(0, "Fireball");
    // The same item may sit in two slots, so the purge below has to clear both.
    PlayerData::EquipBattleItemsDeck(2, "Fireball");
    PlayerData::EquipBattleItemsDeck(1, "Shield");
    PlayerData::EquipBattleItemsDeck(4, "Shield");  // no such slot
    PlayerData::EquipBattleItemsDeck(3, "");
    // Two wanted and one held: the spend is refused whole and the one item stays.
    EXPECT_FALSE(PlayerData::SpendItems("Fireball", 2));
    EXPECT_FALSE(PlayerData::SpendItems("Nothing", 1));
    // Spending the last one removes the stack and empties slots 0 and 2, which named it.
    EXPECT_TRUE(PlayerData::SpendItems("Fireball", 1));
    EXPECT_EQ(PlayerData::GetItem("Fireball"), nullptr);
    EXPECT_EQ(PlayerData::BattleItemsDeck(), (std::array<std::string, 4>{"", "Shield", "", ""}));
    EXPECT_TRUE(PlayerData::BattleItemsInDeck("Shield"));

    // A slot whose stack went to zero some other way is emptied when the slots are next read.
    PlayerData::GetItem("Shield")->SetCount(0);
    // The question is about Fireball, but reading the slots purges all of them, so the Shield in
    // slot 1 goes too.
    EXPECT_FALSE(PlayerData::BattleItemsInDeck("Fireball"));
    EXPECT_EQ(PlayerData::BattleItemsDeck()[1], "");

    PlayerData::GetItems() = {{"Ghost", 1}, {"Shield", 2}, {"Fireball", 3}};
    // Sorting also drops stacks whose item has no definition, here Ghost, so 3 stacks become 2.
    PlayerData::SortItem();
    ASSERT_EQ(PlayerData::GetItems().size(), 2u);
    EXPECT_EQ(PlayerData::GetItems()[0].Name(), "Fireball");
    EXPECT_EQ(PlayerData::GetItems()[1].Name(), "Shield");
}

TEST_F(ProfileTest, LevelProgressAndGlobalLevelNumber) {
    // The levels of the earlier episodes plus the level: with 10, 12 and 8 levels in the three
    // episodes, 10 + 12 + 3 = 25.
    EXPECT_EQ(PlayerData::EpisodeAndLevelToNum(2, 3), 25);
    EXPECT_EQ(PlayerData::EpisodeAndLevelToNum(9, 0), 30);  // never more than the existing episodes
    // A negative episode adds no earlier levels, so only the 4 remains.
    EXPECT_EQ(PlayerData::EpisodeAndLevelToNum(-2, 4), 4);
    PlayerData::SetCurrentLevel(40);
    // The setter limits the index to the last of 30 levels, 29.
    EXPECT_EQ(PlayerData::CurrentLevel(), 29);
    PlayerData::SetCurrentEpisode(-1);
    EXPECT_EQ(PlayerData::CurrentEpisode(), 0);

    // Stored indexes beyond the campaign stay as loaded; every lookup with them is checked.
    Preferences::SetInt("CurrentEpisode", 7);
    Preferences::SetInt("MaxReachedEpisode", 12);
    Preferences::SetInt("NewEpisodeUnlocked", 2);
    PlayerData::LoadLevelProgress();
    EXPECT_EQ(PlayerData::CurrentEpisode(), 7);
    EXPECT_EQ(PlayerData::MaxReachedEpisode(), 12);
    // The stored 2 does not load as true.
    EXPECT_FALSE(PlayerData::NewEpisodeUnlocked());
    EXPECT_EQ(PlayerData::GetLevelStatus(7, 3), 0);
    EXPECT_EQ(PlayerData::GetLevelCards(-1), 0);
    PlayerData::OnLevelFinished(7, 3, 1);  // no record there: nothing breaks

    PlayerData::Reset();
    PlayerData::levelsProgress() = {PlayerData::LevelProgress(1, 0)};
    // Level 0 is the highest one reached, so finishing it completes it, adds the cards and appends
    // a record for the next level.
    PlayerData::OnLevelFinished(0, 0, 2);
    ASSERT_EQ(PlayerData::levelsProgress().size(), 2u);
    EXPECT_EQ(PlayerData::GetLevelStatus(0, 0), 2);
    EXPECT_EQ(PlayerData::GetLevelCards(0), 2);
    // The highest reached level is the index of the last record: 2 - 1 = 1.
    EXPECT_EQ(PlayerData::MaxReachedLevelZeroBased(), 1);
    PlayerData::OnLevelFinished(0, 0, 1);  // an earlier level: a win and cards only
    EXPECT_EQ(PlayerData::levelsProgress().size(), 2u);
    EXPECT_EQ(PlayerData::GetLevelWins(0), 2);
    EXPECT_EQ(PlayerData::GetLevelCards(0), 3);
    for (int i = 0; i < 300; ++i) PlayerData::OnLevelStarted(1);
    EXPECT_EQ(PlayerData::GetLevelStarts(1), 255);  // stops at the stored form's limit
    PlayerData::OnLevelFinished(0, 1, 250);
    PlayerData::OnLevelFinished(0, 1, 250);
    // 250 + 250 is 500, more than the one-byte field can hold; the count stops at 255 where plain
    // byte arithmetic would wrap to 244.
    EXPECT_EQ(PlayerData::GetLevelCards(1), 255);
}

TEST_F(ProfileTest, FinishingLastLevelOfHighestEpisodeUnlocksTheNext) {
    PlayerData::levelsProgress().assign(10, PlayerData::LevelProgress(2, 0));
    // Reopens the tenth and last level of episode 0, so that it can be finished as the highest
    // reached level.
    PlayerData::levelsProgress()[9].status = 1;
    // Level 8 is not the last of its episode, so nothing unlocks although it is finished.
    PlayerData::OnLevelFinished(0, 8, 0);
    EXPECT_EQ(PlayerData::MaxReachedEpisode(), 0);
    EXPECT_FALSE(PlayerData::NewEpisodeUnlocked());
    PlayerData::OnLevelFinished(0, 9, 0);
    EXPECT_EQ(PlayerData::MaxReachedEpisode(), 1);
    EXPECT_TRUE(PlayerData::NewEpisodeUnlocked());
    // The unlock also opens the first level of the next episode: 10 records become 11.
    EXPECT_EQ(PlayerData::levelsProgress().size(), 11u);
    // At the last episode the value stays and the flag is still set.
    PlayerData::SetMaxReachedEpisode(2);
    // Cleared so that the last check sees the flag set by this finish and not by the one before.
    PlayerData::SetNewEpisodeUnlocked(false);
    // Level 7 is the last of episode 2. Its global index is 10 + 12 + 7 = 29, far past the 11
    // records, and the episode check still runs.
    PlayerData::OnLevelFinished(2, 7, 0);
    EXPECT_EQ(PlayerData::MaxReachedEpisode(), 2);
    EXPECT_TRUE(PlayerData::NewEpisodeUnlocked());
}

}  // namespace
}  // namespace runemarch::test
