#pragma once
// PlayerData: the one process-wide record of everything the player owns and has reached - the
// card collection and five decks, the 33 resource counters, owned battle items and the four
// battle item slots, campaign progress and the new-card marks - with its stored text formats.
//
// Class-level state only. Cards are shared records: a card handed out stays valid (and simply
// stops being owned) when it is removed from the collection.
//
// What is durable when: cards and decks are written as they change and reach the disk with the
// next flush; a full save (SaveAll) flushes; resources, items and item slots are written and
// flushed at every change, but only once the player has some experience; level progress and
// new-card marks are written by the shell save, under the same rule.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/DeckCard.h"
#include "data/GameSetting.h"

namespace runemarch {

class CardData;

using CardRef = std::shared_ptr<DeckCard>;

// A saved deck: hero id, unit ids and a name derived from its position ("Deck 1" ...).
class PlayerDeckData {
public:
    explicit PlayerDeckData(std::string deckName = {}) : DeckName(std::move(deckName)) {}
    std::string HeroID;                 // empty when the deck has no hero
    std::vector<std::string> CardsIds;  // unit ids, at most eight by the deck editor's rules
    std::string DeckName;
};

// An owned battle item stack.
class PlayerItems {
public:
    PlayerItems(std::string name_, int32_t count_) : name(std::move(name_)), count(count_) {}
    const std::string& Name() const { return name; }
    int32_t Count() const { return count; }
    void SetCount(int32_t value) { count = value; }
    std::string name;
    int32_t count = 0;
};

// The player card collection, kept in the order cards were added.
class CardCollection {
public:
    CardRef Find(std::string_view id) const;
    bool Contains(std::string_view id) const { return Find(id) != nullptr; }
    // False (nothing changes) when the id is already present.
    bool Insert(const std::string& id, CardRef card);
    bool Erase(std::string_view id);
    void Clear();
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // Ids in the order the cards were added.
    const std::vector<std::string>& Ids() const { return order_; }
    std::vector<CardRef> Cards() const;

private:
    std::unordered_map<std::string, CardRef> map_;
    std::vector<std::string> order_;
};

class PlayerData {
public:
    // One level's record; each counter holds 0 to 255 and stops there.
    class LevelProgress {
    public:
        LevelProgress(uint8_t status_ = 0, uint8_t cardReceived_ = 0) : status(status_), cardReceived(cardReceived_) {}
        uint8_t status = 0;  // 0 locked, 1 open, 2 completed
        uint8_t cardReceived = 0;
        uint8_t levelStarts = 0;
        uint8_t levelWins = 0;

        void SetCompleted() { status = 2; }
        void AddWin() { levelWins = Add(levelWins, 1); }
        void AddStart() { levelStarts = Add(levelStarts, 1); }
        void AddCardsReceived(int32_t cards) { cardReceived = Add(cardReceived, cards); }
        uint8_t Status() const { return status; }
        uint8_t CardReceived() const { return cardReceived; }
        uint8_t Starts() const { return levelStarts; }
        uint8_t Wins() const { return levelWins; }
        bool operator==(const LevelProgress&) const = default;

        static uint8_t Add(uint8_t value, int32_t amount);
    };

    static constexpr int kDeckCount = 5;
    static constexpr int kBattleItemSlots = 4;
    static constexpr int kDeckUnits = 8;
    static constexpr int kFreeSummonChipPeriod = 86400;

    // --- loading (in this order, by the shell's start-up load) ---
    static void LoadData();
    static bool HasCardsProgress();
    static void LoadCards();
    static void LoadDecks();
    static void TrySetDefaultStartDeck(const std::vector<std::string>& startDeck);
    static void LoadDeckNewCardCount();
    static void LoadResources();
    static void LoadLevelProgress();
    static void LoadItems();
    static void LoadBattleItemsDeck();

    // --- saving ---
    static void SaveCards();
    static void SaveDecks();
    static void SaveAll();
    static void SaveResources();
    static void SaveItems();
    static void SaveBattleItemsDeck();
    static void SaveLevelProgress();
    static void SaveDeckNewCardCount();
    static void ClearCards();

    // --- stored text forms ---
    static std::string SaveCard(const DeckCard& card);
    // Nothing for a record that is not "name,copy,level,rarity,exp".
    static std::optional<DeckCard> LoadCard(std::string_view record);
    // As LoadCard, but a record whose name and copy number read is kept, its unreadable level,
    // rarity or experience replaced (level 1, the definition's rarity, no experience), so a damaged
    // record never costs the player a card; `repaired` tells whether anything was replaced.
    static std::optional<DeckCard> LoadCardRepairing(std::string_view record, bool& repaired);
    static std::string DeckToString(const PlayerDeckData& deck);
    static std::string ResourcesToString();
    static std::string LevelsProgressToString();
    static std::string LevelToString(const LevelProgress& level);
    // Nothing for a record whose status or cards field is missing or not a number (status 0 to 2);
    // unreadable starts or wins read as 0.
    static std::optional<LevelProgress> LevelFromString(std::string_view record);
    static std::string ItemsToString();
    static std::string BattleItemsToString();

    // --- card collection and decks ---
    static CardRef GetCard(std::string_view id);
    static bool HasCard(std::string_view id);
    static int32_t GetCardLevel(std::string_view id);
    static std::vector<CardRef> GetCards(std::string_view idPrefix);
    static std::vector<CardRef> GetAllCards();
    static std::vector<CardRef> GetAllCardsOfType(GameSetting::CardTypes type);
    static CardRef AddNewCard(std::string_view name, bool save, bool ignoreCapacity);
    static bool HasSameCard(std::string_view idPrefix);
    static CardRef UpgradeCard(std::string_view id, int32_t level, int32_t remainingExp);
    static CardRef UpgradeCardRarity(std::string_view id, GameSetting::RarityType rarity);
    static void RemoveCard(std::string_view id);
    // Deck reads answer none, an empty list or the derived name for an index without a deck.
    static CardRef GetDeckHeroData(int32_t deck);
    static std::string GetDeckName(int32_t deck);
    static std::vector<CardRef> GetDeckCardsData(int32_t deck);
    static void SetDeck(const std::string& heroId, const std::vector<std::string>& unitIds, int32_t deck);
    static int32_t SelectedDeck();
    static void SetSelectedDeck(int32_t deck);
    static std::vector<PlayerDeckData>& PlayerDecks();
    static int32_t GetTotalUnitsExpSum();
    static int32_t GetTotalHeroesExpSum();
    static void AddDeckNewCardCount(const std::string& id);
    static int32_t DeckNewCardCount();
    static void ResetDeckNewCardCount();
    static bool IsNewCard(std::string_view id);
    static void CHeatAddAllCards();
    // "Deck {0}" with the position + 1.
    static std::string DeckNameAt(int32_t position);

    // --- resources, rank and roster slots ---
    // -1 for an index outside 0 to 32.
    static int32_t GetResource(GameSetting::ResourceType type);
    static int32_t GetCoins();
    static int32_t GetGems();
    static int32_t GetStamina();
    static int32_t GetResourceMaxValue(GameSetting::ResourceType type);
    static int32_t GetResourceRegenTime(GameSetting::ResourceType type);
    static void AddResource(GameSetting::ResourceType type, int32_t amount);
    static bool SpendResource(GameSetting::ResourceType type, int32_t amount);
    static void RefillStamina();
    static int32_t PlayerRank();
    static bool NewRankAchieved();
    static void SetNewRankAchieved(bool value);
    static int32_t UnitsPoolCount();
    static int32_t HeroPoolCount();
    static int32_t GetFreeCardSlots();
    static int32_t GetFreeHeroSlots();
    static bool IsRosterFull(const CardData* card);
    static bool IsRosterFull(std::string_view name);
    static void AddCardsSlots(int32_t count);
    static void AddHeroSlots(int32_t count);
    static void CHeAtLeVelUp();

    // --- owned items and battle item slots ---
    static PlayerItems* GetItem(std::string_view name);
    static std::vector<PlayerItems>& GetItems();
    static void AddItems(const std::string& name, int32_t count);
    static bool SpendItems(std::string_view name, int32_t count);
    static void UpdateItems();
    static void SortItem();
    static std::array<std::string, kBattleItemSlots>& BattleItemsDeck();
    static bool BattleItemsInDeck(std::string_view name);
    static void EquipBattleItemsDeck(int32_t slot, const std::string& name);
    static void UnequipBattleItemsDeck(const std::string& name);
    static void UpdateItemsDeck();

    // --- level progress ---
    static int32_t CurrentLevel();
    static void SetCurrentLevel(int32_t level);
    static int32_t CurrentEpisode();
    static void SetCurrentEpisode(int32_t episode);
    static int32_t MaxReachedEpisode();
    static void SetMaxReachedEpisode(int32_t episode);
    static bool NewEpisodeUnlocked();
    static void SetNewEpisodeUnlocked(bool value);
    static int32_t EpisodeAndLevelToNum(int32_t episode, int32_t level);
    static int32_t GetLevelStatus(int32_t episode, int32_t level);
    static int32_t GetLevelCards(int32_t levelNum);
    static int32_t GetLevelStarts(int32_t levelNum);
    static int32_t GetLevelWins(int32_t levelNum);
    static void OnLevelStarted(int32_t levelNum);
    static void OnLevelFinished(int32_t episode, int32_t level, uint8_t cards);
    static int32_t MaxReachedLevelZeroBased();

    // --- raw state (the fields as declared; tests and debug options read them) ---
    static int32_t& unitsPoolCount();
    static int32_t& heroesPoolCount();
    static int32_t& rank();
    static CardCollection& playerCardsDictionary();
    static std::vector<LevelProgress>& levelsProgress();
    static std::array<int32_t, GameSetting::kResourceCount>& playerResources();
    static std::vector<std::string>& newCardsIds();

    // Back to the state at process start (tests; the game loads once per run).
    static void Reset();
    // Lets the analytics events read the profile's counts.
    static void InstallAnalyticsHooks();

private:
    static LevelProgress* Level(int32_t levelNum);
    static bool HasExperience();
    static void AddItemsWithoutSave(const std::string& name, int32_t count);
};

}  // namespace runemarch
