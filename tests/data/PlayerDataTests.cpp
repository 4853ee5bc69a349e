// The profile's stored keys, load paths and the save and flush rules.
#include <gtest/gtest.h>

#include <climits>

#include "tests/data/ProfileFixture.h"
#include "platform/system/Log.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;
using platform::system::LogCapture;

// Treats the preferences as two layers, written values and flushed values, and checks which
// profile calls reach which layer. The load tests put raw text under the keys, call a loader and
// compare what arrives in memory; the save tests go the other way and look at keys and flush
// counts. Until the first experience is earned, counters, items and level progress stay in memory,
// while cards and decks are written at once. The restart test joins both directions, and a
// counting store at the end measures the writes of a repeated save.
TEST_F(ProfileTest, FreshProfileGetsStartDeckAndResourcesAndWritesOnlyCardsAndDecks) {
    LoadProfile();
    // Ten start names: the hero, eight deck units, one more card outside the deck.
    ASSERT_EQ(PlayerData::PlayerDecks().size(), 5u);
    const auto& first = PlayerData::PlayerDecks()[0];
    EXPECT_EQ(first.DeckName, "Deck 1");
    EXPECT_EQ(first.HeroID, "Hero1.1");
    ASSERT_EQ(first.CardsIds.size(), 8u);
    EXPECT_EQ(first.CardsIds.front(), "Unit1.1");
    EXPECT_EQ(first.CardsIds.back(), "Unit8.1");
    EXPECT_TRUE(PlayerData::HasCard("Unit9.1"));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(PlayerData::PlayerDecks()[static_cast<size_t>(i)].DeckName, "Deck " + std::to_string(i + 1));
        EXPECT_TRUE(PlayerData::PlayerDecks()[static_cast<size_t>(i)].HeroID.empty());
    }
    // One hero and nine units, the card outside the deck included.
    EXPECT_EQ(PlayerData::DeckNewCardCount(), 10);
    EXPECT_EQ(PlayerData::GetStamina(), 10);
    EXPECT_EQ(PlayerData::GetCoins(), 100);
    EXPECT_EQ(PlayerData::GetResource(RT::FreeSummonChip), 1);
    ASSERT_EQ(PlayerData::levelsProgress().size(), 1u);
    EXPECT_EQ(PlayerData::levelsProgress()[0], PlayerData::LevelProgress(1, 0));

    std::vector<std::string> keys;
    // Lists all stored keys and does not look for expected ones, so an unwanted extra key fails
    // the test as well.
    for (const auto& [k, v] : prefs->Values()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"CardsProgress", "SaveDeck_0", "SaveDeck_1", "SaveDeck_2",
                                              "SaveDeck_3", "SaveDeck_4"}));
    // Written but not flushed: a kill at this point would lose these keys.
    EXPECT_EQ(prefs->FlushCount(), 0);
    EXPECT_EQ(Str("SaveDeck_0"), "Hero1.1;Unit1.1;Unit2.1;Unit3.1;Unit4.1;Unit5.1;Unit6.1;Unit7.1;Unit8.1;");
    // An empty deck is stored as a lone separator after an empty hero id. It must not be stored as
    // empty text, because an empty deck key ends the loading of decks.
    EXPECT_EQ(Str("SaveDeck_1"), ";");
    // Each record is name, copy, level, rarity and experience, so Hero1 starts as copy 1 at level
    // 1 with rarity 2.
    EXPECT_TRUE(Str("CardsProgress").starts_with("Hero1,1,1,2,0;Unit1,1,1,1,0;Unit2,1,1,1,0;"));
}

TEST_F(ProfileTest, StartDeckSkipsNamesWithoutDefinitionAndNextCardBecomesHero) {
    LogCapture log;
    // The hero place goes to the first card that is really added, whatever its type. "Nobody" adds
    // none, so Unit1 takes the place and one card is left for the units.
    PlayerData::TrySetDefaultStartDeck({"Nobody", "Unit1", "Unit2"});
    EXPECT_TRUE(log.Contains("PlayerData.AddNewCard(): Card not found - Nobody."));
    EXPECT_EQ(PlayerData::PlayerDecks()[0].HeroID, "Unit1.1");
    EXPECT_EQ(PlayerData::PlayerDecks()[0].CardsIds, std::vector<std::string>{"Unit2.1"});
}

TEST_F(ProfileTest, EmptyAndPartialKeys) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stored;
        size_t cards, decks;
        std::string deck0Hero;
        size_t deck0Units;
    };
    // In the last case the unowned Unit9.1 and the empty piece after it are dropped, leaving one
    // unit. "SaveDeck_1" loads as an empty deck, "SaveDeck_2" stops the loop, and so "SaveDeck_3"
    // is not reached although it holds text: two decks.
    const std::vector<Case> cases = {
        {"decks but no cards key: no start cards, decks lose unowned ids",
         {{"SaveDeck_0", "Hero1.1;Unit1.1;"}}, 0, 1, "", 0},
        {"cards key empty: no collection and no start deck", {{"CardsProgress", ""}}, 0, 0, "", 0},
        {"deck ';' is a deck with nothing; an empty deck key stops loading",
         {{"CardsProgress", "Hero1,1,1,2,0;Unit1,3,2,1,5;"},
          {"SaveDeck_0", "Hero1.1;Unit1.3;Unit9.1;;"},
          {"SaveDeck_1", ";"},
          {"SaveDeck_2", ""},
          {"SaveDeck_3", "Hero1.1;"}},
         2, 2, "Hero1.1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData::Reset();
        // Reset clears the profile in memory and this clears the stored keys. With either one left
        // out, a case would see data of the one before.
        Preferences::DeleteAll();
        for (const auto& [k, v] : c.stored) Preferences::SetString(k, v);
        PlayerData::LoadData();
        EXPECT_EQ(PlayerData::playerCardsDictionary().size(), c.cards);
        // Asserted because the checks below index deck 0.
        ASSERT_EQ(PlayerData::PlayerDecks().size(), c.decks);
        if (c.decks > 0) {
            EXPECT_EQ(PlayerData::PlayerDecks()[0].HeroID, c.deck0Hero);
            EXPECT_EQ(PlayerData::PlayerDecks()[0].CardsIds.size(), c.deck0Units);
        }
        // Reads past the loaded decks answer nothing instead of reading past the end.
        EXPECT_EQ(PlayerData::GetDeckHeroData(4), nullptr);
        EXPECT_TRUE(PlayerData::GetDeckCardsData(4).empty());
        // The name of a deck that does not exist is made from its index: 4 + 1.
        EXPECT_EQ(PlayerData::GetDeckName(4), "Deck 5");
        EXPECT_EQ(PlayerData::GetDeckHeroData(-1), nullptr);
    }
    // Reads the profile that the last case left loaded, so that case must stay last. Its record
    // "Unit1,3,2,1,5" is copy 3 at level 2 with rarity 1 and experience 5.
    const auto card = PlayerData::GetCard("Unit1.3");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Level(), 2);
    EXPECT_EQ(card->Exp(), 5);
    EXPECT_EQ(card->GroupType(), GameSetting::GroupTypes::Friend);
}

TEST_F(ProfileTest, MalformedCardRecordsLoadWhatTheyCan) {
    LogCapture log;
    // Seven records give five cards: the second Unit1.1 is a repeat, and Unit2 has no readable
    // copy number. Unit3, Ghost and Unit4 are damaged or unknown but keep their place in the
    // collection.
    Preferences::SetString("CardsProgress",
                           "Unit1,1,1,1,0;Unit1,1,9,3,7;Unit2,x,1,1,0;Unit3,1,1;Ghost,2,4,5,0;Unit4,1,1,9,0;Unit5,1,2,1,0;");
    Preferences::SetInt("SelectedDeck", 9);
    PlayerData::LoadData();
    // The first record of a repeated id stands; a card without a definition is still owned.
    ASSERT_NE(PlayerData::GetCard("Unit1.1"), nullptr);
    EXPECT_EQ(PlayerData::GetCard("Unit1.1")->Level(), 1);
    EXPECT_TRUE(PlayerData::HasCard("Ghost.2"));
    EXPECT_TRUE(PlayerData::HasCard("Unit5.1"));
    EXPECT_FALSE(PlayerData::HasCard("Unit2.1"));  // no copy number: the id is unknown
    // A readable name and copy keep the card; what cannot be read is replaced, never the card lost.
    ASSERT_TRUE(PlayerData::HasCard("Unit3.1"));
    EXPECT_EQ(PlayerData::GetCard("Unit3.1")->Level(), 1);
    EXPECT_EQ(PlayerData::GetCard("Unit3.1")->Exp(), 0);
    ASSERT_TRUE(PlayerData::HasCard("Unit4.1"));  // rarity 9 does not exist
    const CardData* def = GameSetting::FindCardData("Unit4");
    // An unreadable rarity falls back to the one in the card's definition, or to R1 when there is
    // no definition.
    EXPECT_EQ(PlayerData::GetCard("Unit4.1")->RarityType(), def ? def->RarityType() : GameSetting::RarityType::R1);
    EXPECT_EQ(PlayerData::playerCardsDictionary().size(), 5u);
    EXPECT_EQ(log.Count("PlayerData.LoadCards()"), 4u);
    // A stored selected deck beyond the decks stays as loaded and reads as an empty deck.
    EXPECT_EQ(PlayerData::SelectedDeck(), 9);
    EXPECT_EQ(PlayerData::GetDeckHeroData(PlayerData::SelectedDeck()), nullptr);
}

TEST_F(ProfileTest, LevelProgressRecords) {
    struct Case {
        std::string stored;
        std::vector<PlayerData::LevelProgress> expected;
    };
    // Takes its arguments in the order of the stored text: status, cards, starts, wins.
    auto L = [](uint8_t s, uint8_t c, uint8_t st = 0, uint8_t w = 0) {
        PlayerData::LevelProgress l(s, c);
        l.levelStarts = st;
        l.levelWins = w;
        return l;
    };
    // Starts and wins are read only when both are there, so "2,1,5" loses its 5. Counts above 255
    // are held at 255. A trailing ";" makes one more, unreadable record, which as the last one
    // becomes an open level; "7,0" has no valid status and is treated the same way.
    const std::vector<Case> cases = {
        {"", {L(1, 0)}},
        {"2,1", {L(2, 1)}},
        {"2,1,5", {L(2, 1)}},
        {"2,1,5,4;1,0,3,0", {L(2, 1, 5, 4), L(1, 0, 3, 0)}},
        // An unreadable record keeps its place so later levels keep their numbers, with the status
        // its place always has: completed before the last record, open as the last one (a locked
        // last record would leave no level to play).
        {"2,1,1,1;x,1;1,0,0,0", {L(2, 1, 1, 1), L(2, 0), L(1, 0)}},
        {"2,0,1,1;x,0", {L(2, 0, 1, 1), L(1, 0)}},
        {"2,0,1,1;", {L(2, 0, 1, 1), L(1, 0)}},
        {"7,0", {L(1, 0)}},
        {"2,300,999,1", {L(2, 255, 255, 1)}},
        // Unreadable starts or wins cost only themselves.
        {"2,3,x,4;1,0", {L(2, 3, 0, 4), L(1, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerData::Reset();
        Preferences::SetString("LevelProgress", c.stored);
        PlayerData::LoadLevelProgress();
        EXPECT_EQ(PlayerData::levelsProgress(), c.expected);
        // The highest reached level follows from the number of records, which is why an unreadable
        // one must not be dropped.
        EXPECT_EQ(PlayerData::MaxReachedLevelZeroBased(), static_cast<int32_t>(c.expected.size()) - 1);
    }
    PlayerData::levelsProgress() = {L(2, 1, 3, 4), L(1, 0)};
    // Writing always gives four fields, also for a level that was loaded from a shorter record.
    EXPECT_EQ(PlayerData::LevelsProgressToString(), "2,1,3,4;1,0,0,0");
}

TEST_F(ProfileTest, ResourcesLoadAndFormat) {
    LogCapture log;
    // The unreadable third counter becomes 0 and the 9 after it stays at index 3, so one bad value
    // does not shift the others. Counters past the end of the text are 0.
    Preferences::SetString("Resources", "5,7,x,9");
    PlayerData::LoadResources();
    EXPECT_EQ(PlayerData::GetResource(RT::Experience), 5);
    EXPECT_EQ(PlayerData::GetCoins(), 7);
    EXPECT_EQ(PlayerData::GetGems(), 0);
    EXPECT_EQ(PlayerData::GetResource(RT::CardsIncome), 9);
    EXPECT_EQ(PlayerData::GetResource(RT::FreeSummonChip), 0);
    EXPECT_TRUE(log.Contains("counter 2 is not a number"));

    std::string forty;
    // Each value equals its index, so a shifted counter would show. Of the 40 values the first 33
    // are kept, 0 to 32, and the rest are ignored.
    for (int i = 0; i < 40; ++i) forty += (i ? "," : "") + std::to_string(i);
    Preferences::SetString("Resources", forty);
    PlayerData::LoadResources();
    EXPECT_EQ(PlayerData::GetResource(RT::FreeSummonChip), 32);
    std::string expected;
    for (int i = 0; i < 33; ++i) expected += (i ? "," : "") + std::to_string(i);
    EXPECT_EQ(PlayerData::ResourcesToString(), expected);

    // An empty value counts as absent: the start resources are granted.
    Preferences::SetString("Resources", "");
    PlayerData::LoadResources();
    EXPECT_EQ(PlayerData::GetCoins(), 100);
    EXPECT_EQ(PlayerData::GetStamina(), 10);
    EXPECT_EQ(PlayerData::GetResource(RT::Experience), 0);
}

TEST_F(ProfileTest, ItemsAndBattleSlotsLoad) {
    LogCapture log;
    // Stacks of one name are added up: Fireball is 2 + 3 = 5, and Shield is 1 - 1 = 0 and
    // disappears. "Bad" has no count and "Rope|x" no readable one, which makes the two log lines.
    Preferences::SetString("Items", "Fireball|2,Shield|1,Fireball|3,Bad,Shield|-1,Rope|x");
    // The position between the commas is the slot, so empty pieces must be kept: Fireball belongs
    // in slot 2.
    Preferences::SetString("BattleItems", ",,Fireball,");
    const auto before = prefs->Values();
    PlayerData::LoadItems();
    PlayerData::LoadBattleItemsDeck();
    ASSERT_EQ(PlayerData::GetItems().size(), 1u);
    EXPECT_EQ(PlayerData::GetItem("Fireball")->Count(), 5);
    EXPECT_EQ(log.Count("PlayerData.LoadItems()"), 2u);
    EXPECT_EQ(prefs->Values(), before);  // loading writes nothing
    const auto slots = PlayerData::BattleItemsDeck();
    EXPECT_EQ(slots, (std::array<std::string, 4>{"", "", "Fireball", ""}));

    PlayerData::Reset();
    Preferences::SetString("BattleItems", "A,B,C,D,E,F");
    PlayerData::LoadBattleItemsDeck();
    // Six names fill four slots and the last two are dropped. The text form shows the slots as
    // they are and does not purge them, since none of these items is held.
    EXPECT_EQ(PlayerData::BattleItemsToString(), "A,B,C,D");
    PlayerData::Reset();
    PlayerData::GetItems() = {{"Fireball", 1}};
    PlayerData::EquipBattleItemsDeck(0, "Fireball");
    EXPECT_EQ(PlayerData::BattleItemsToString(), "Fireball,,,");
    EXPECT_EQ(PlayerData::ItemsToString(), "Fireball|1");
}

TEST_F(ProfileTest, SaveAndFlushMatrixBeforeAndAfterFirstExperience) {
    LoadProfile();
    const int flushes = prefs->FlushCount();
    // Loading may raise events itself, so the counts start here.
    currencyEvents = alertEvents = 0;

    // Experience 0: counters change and events fire, but only card, deck and full saves write.
    PlayerData::AddResource(RT::Coin, 5);
    EXPECT_EQ(PlayerData::GetCoins(), 105);
    EXPECT_EQ(currencyEvents, 1);
    EXPECT_EQ(alertEvents, 1);
    PlayerData::AddItems("Fireball", 2);
    PlayerData::EquipBattleItemsDeck(1, "Fireball");
    PlayerData::OnLevelStarted(0);
    // Even the explicit shell save writes nothing while experience is 0, as the loop below checks.
    ShellHooks::Save();
    for (const char* k : {"Resources", "Items", "BattleItems", "LevelProgress", "NewCards", "CurrentLevel"})
        EXPECT_FALSE(Has(k)) << k;
    EXPECT_EQ(prefs->FlushCount(), flushes);
    PlayerData::SetSelectedDeck(2);
    PlayerData::SaveAll();
    // One flush for both calls: selecting a deck does not flush by itself.
    EXPECT_EQ(prefs->FlushCount(), flushes + 1);
    for (const char* k : {"UnitPoolCount", "HeroPoolCount", "SelectedDeck", "Rank", "CardsProgress", "SaveDeck_4"})
        EXPECT_TRUE(Flushed(k)) << k;
    EXPECT_EQ(Preferences::GetInt("SelectedDeck"), 2);

    // The first experience writes all 33 counters and flushes.
    GiveFirstExperience();
    // Experience 1, coins 100 + 5, and stamina 10 at index 8. Indexes 9 to 31 are zero and the
    // free summon chip at 32 is 1, which makes 33 values.
    std::string expected = "1,105,0,0,0,0,0,0,10";
    for (int i = 9; i < 32; ++i) expected += ",0";
    EXPECT_EQ(Str("Resources"), expected + ",1");
    EXPECT_TRUE(Flushed("Resources"));
    PlayerData::AddItems("Shield", 1);
    // The Fireballs were added while nothing was written. They had stayed in memory and go out
    // with this first item save.
    EXPECT_EQ(Str("Items"), "Fireball|2,Shield|1");
    PlayerData::EquipBattleItemsDeck(1, "Fireball");
    EXPECT_EQ(Str("BattleItems"), ",Fireball,,");
    EXPECT_TRUE(Flushed("BattleItems"));
    // Level progress and marks are the shell save's, written and flushed by it alone.
    EXPECT_FALSE(Has("LevelProgress"));
    ShellHooks::Save();
    EXPECT_TRUE(Flushed("LevelProgress"));
    // The single start was counted before the first experience and is stored now.
    EXPECT_EQ(Str("LevelProgress"), "1,0,1,0");
    // The two marks are 8 characters each, hence 16; the rest of the list is not compared.
    EXPECT_EQ(Str("NewCards").substr(0, 16), "Hero1.1;Unit1.1;");
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt("NewEpisodeUnlocked", -1), 0);
}

TEST_F(ProfileTest, RestartLoadsExactlyWhatWasFlushed) {
    LoadProfile();
    GiveFirstExperience(50);
    PlayerData::AddItems("Fireball", 3);
    PlayerData::EquipBattleItemsDeck(3, "Fireball");
    PlayerData::AddNewCard("Unit10", true, false);  // written, not flushed yet
    PlayerData::OnLevelFinished(0, 0, 1);
    PlayerData::SetCurrentLevel(1);
    // A flush covers all that has been written so far, not just the keys of this save, and so
    // Unit10.1 becomes durable here.
    ShellHooks::Save();  // flushes the unflushed card too
    PlayerData::AddNewCard("Hero2", true, true);  // written after the last flush: lost on a kill
    // Taken from memory after the last flush. Adding a card changes neither resources nor level
    // progress, so both must match the flushed state.
    const auto resources = PlayerData::ResourcesToString();
    const auto levels = PlayerData::LevelsProgressToString();

    Restart();
    EXPECT_EQ(PlayerData::ResourcesToString(), resources);
    EXPECT_EQ(PlayerData::LevelsProgressToString(), levels);
    EXPECT_EQ(PlayerData::CurrentLevel(), 1);
    EXPECT_TRUE(PlayerData::HasCard("Unit10.1"));
    // Written after the last flush, so the restarted profile does not know it.
    EXPECT_FALSE(PlayerData::HasCard("Hero2.1"));
    EXPECT_EQ(PlayerData::BattleItemsDeck()[3], "Fireball");
    EXPECT_EQ(PlayerData::GetItem("Fireball")->Count(), 3);
    EXPECT_EQ(PlayerData::PlayerDecks().size(), 5u);
    EXPECT_TRUE(PlayerData::IsNewCard("Unit10.1"));
}

// Counts the writes that reach the store, to see what a save that changed nothing costs.
class CountingPreferences final : public platform::prefs::PreferencesStore {
public:
    platform::prefs::MemoryPreferences inner;
    // Each changing call counts before it is passed on, even when the value equals the stored one.
    // A count of zero therefore means that the caller did not write, not that the store ignored
    // it.
    int writes = 0;
    int32_t GetInt(std::string_view k, int32_t d) const override { return inner.GetInt(k, d); }
    void SetInt(std::string_view k, int32_t v) override { ++writes; inner.SetInt(k, v); }
    std::string GetString(std::string_view k, std::string_view d) const override { return inner.GetString(k, d); }
    void SetString(std::string_view k, std::string_view v) override { ++writes; inner.SetString(k, v); }
    bool HasKey(std::string_view k) const override { return inner.HasKey(k); }
    void DeleteKey(std::string_view k) override { ++writes; inner.DeleteKey(k); }
    void DeleteAll() override { ++writes; inner.DeleteAll(); }
    // Passed on without counting, since a flush is not a write of a key.
    bool Flush() override { return inner.Flush(); }
};

TEST_F(ProfileTest, ShellSaveThatChangedNothingWritesNothing) {
    auto store = std::make_unique<CountingPreferences>();
    // Taken before the move, which leaves the unique_ptr empty. The pointer is valid for as long
    // as this store is the current one.
    CountingPreferences* counting = store.get();
    // Must come before LoadProfile, so that the profile's first writes already go to the counting
    // store.
    Preferences::SetCurrent(std::move(store));
    LoadProfile();
    GiveFirstExperience();
    ShellHooks::Save();
    EXPECT_GT(counting->writes, 0);
    // The first save had new data to write. Starting again from zero isolates the second save,
    // which finds nothing changed.
    counting->writes = 0;
    ShellHooks::Save();
    EXPECT_EQ(counting->writes, 0);
    // Raises the start count of level 0, which is part of the level progress text alone, so one
    // key differs at the next save.
    PlayerData::OnLevelStarted(0);
    ShellHooks::Save();
    EXPECT_EQ(counting->writes, 1);  // only "LevelProgress"
}

}  // namespace
}  // namespace runemarch::test
