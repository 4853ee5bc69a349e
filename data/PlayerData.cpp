// The profile's state, its stored keys and text formats, and the load and save operations.
#include "data/PlayerData.h"

#include <algorithm>

#include "data/AnalyticsHooks.h"
#include "data/CardData.h"
#include "data/GlobalSetting.h"
#include "data/Numeric.h"
#include "data/PlayerDataState.h"
#include "data/StringModifier.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"

namespace runemarch {

using platform::prefs::Preferences;
namespace sys = platform::system;
using detail::Player;
using detail::StoreInt;
using detail::StoreString;

namespace detail {

// Built on the first call, so the start-up order of other statics does not matter; the fields
// themselves have no lock.
PlayerState& Player() {
    static PlayerState state;
    return state;
}

// A missing key is written even when the value is empty, because LoadData() goes by the presence
// of the cards key and not by its content.
void StoreString(std::string_view key, std::string_view value) {
    if (Preferences::HasKey(key)) {
        // An integer under the key reads as the default text: compare against a value it cannot hold.
        const std::string current = Preferences::GetString(key, "\x01");
        if (current == value) return;
    }
    Preferences::SetString(key, value);
}

void StoreInt(std::string_view key, int32_t value) {
    if (Preferences::HasKey(key)) {
        // Two reads with different defaults tell a stored integer from something that is not one:
        // a real 0 gives 0 and 0, while text under the key gives 0 and 1, and the mismatch leads
        // to the write.
        const int32_t a = Preferences::GetInt(key, 0), b = Preferences::GetInt(key, 1);
        if (a == b && a == value) return;  // an integer is stored there and it is this one
    }
    Preferences::SetInt(key, value);
}

}  // namespace detail

namespace {

// These names are part of the stored format: change one and existing data under the old name reads
// as absent.
constexpr const char* kCardsProgress = "CardsProgress";
constexpr const char* kSaveDeck = "SaveDeck_";
constexpr const char* kResources = "Resources";
constexpr const char* kLevelProgress = "LevelProgress";
constexpr const char* kItems = "Items";
constexpr const char* kBattleItems = "BattleItems";
constexpr const char* kNewCards = "NewCards";

// Zero-based, while deck names start at 1: the first deck is stored under SaveDeck_0.
std::string DeckKey(size_t i) { return kSaveDeck + std::to_string(i); }

std::vector<std::string> Split(std::string_view text, char sep) { return StringModifier::SplitString(text, sep); }

}  // namespace

// --- CardCollection ---

CardRef CardCollection::Find(std::string_view id) const {
    auto it = map_.find(std::string(id));
    return it == map_.end() ? nullptr : it->second;
}

// Keeps map_ and order_ in step: an id stands once in both, and no null card gets in. Cards() and
// SaveCards() look ids up without a check on the strength of this, and Find() can use null for
// "absent".
bool CardCollection::Insert(const std::string& id, CardRef card) {
    if (!card || map_.count(id)) return false;
    map_.emplace(id, std::move(card));
    order_.push_back(id);
    return true;
}

bool CardCollection::Erase(std::string_view id) {
    auto it = map_.find(std::string(id));
    if (it == map_.end()) return false;
    map_.erase(it);
    // The id was in map_, so the search cannot miss here; erasing end() would be undefined.
    order_.erase(std::find(order_.begin(), order_.end(), id));
    return true;
}

void CardCollection::Clear() {
    map_.clear();
    order_.clear();
}

std::vector<CardRef> CardCollection::Cards() const {
    std::vector<CardRef> out;
    out.reserve(order_.size());
    for (const auto& id : order_) out.push_back(map_.at(id));
    return out;
}

uint8_t PlayerData::LevelProgress::Add(uint8_t value, int32_t amount) {
    // The sum is made in 32 bits so that a byte cannot wrap: 250 + 10 gives 255, not 4, and 3 - 5
    // gives 0.
    const int32_t v = static_cast<int32_t>(value) + amount;
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// --- raw state ---

int32_t& PlayerData::unitsPoolCount() { return Player().unitsPoolCount; }
int32_t& PlayerData::heroesPoolCount() { return Player().heroesPoolCount; }
int32_t& PlayerData::rank() { return Player().rank; }
CardCollection& PlayerData::playerCardsDictionary() { return Player().playerCardsDictionary; }
std::vector<PlayerData::LevelProgress>& PlayerData::levelsProgress() { return Player().levelsProgress; }
std::array<int32_t, GameSetting::kResourceCount>& PlayerData::playerResources() { return Player().playerResources; }
std::vector<std::string>& PlayerData::newCardsIds() { return Player().newCardsIds; }

// Assigns into the same object, so references to whole fields handed out by the raw accessors
// still point at the live state. Cards held elsewhere stay alive through their own pointers.
void PlayerData::Reset() { Player() = detail::PlayerState{}; }

// Gates SaveResources(), SaveItems() and SaveBattleItemsDeck(): while counter 0 is zero they
// return without writing, and the store keeps what it had.
bool PlayerData::HasExperience() { return Player().playerResources[0] != 0; }

// --- text forms ---

std::string PlayerData::SaveCard(const DeckCard& card) {
    // Count() is the field LoadCard() reads back as the copy number. Name "archer", copy 1, level
    // 3, rarity 2 and experience 40 give "archer,1,3,2,40;". Nothing is escaped, so a name must
    // not contain a comma or a semicolon.
    return card.Name() + "," + std::to_string(card.Count()) + "," + std::to_string(card.Level()) + "," +
           std::to_string(static_cast<int32_t>(card.RarityType())) + "," + std::to_string(card.Exp()) + ";";
}

std::optional<DeckCard> PlayerData::LoadCard(std::string_view record) {
    const auto f = Split(record, ',');
    if (f.size() != 5 || f[0].empty()) return std::nullopt;
    const auto copy = ParseInt32(f[1]), level = ParseInt32(f[2]), rarity = ParseInt32(f[3]), exp = ParseInt32(f[4]);
    if (!copy || !level || !rarity || !exp) return std::nullopt;
    const auto r = EnumFromValue<GameSetting::RarityType>(*rarity);
    if (!r) return std::nullopt;
    return DeckCard(f[0], *copy, *level, *r, GameSetting::GroupTypes::Friend, *exp);
}

std::optional<DeckCard> PlayerData::LoadCardRepairing(std::string_view record, bool& repaired) {
    repaired = false;
    if (auto card = LoadCard(record)) return card;
    const auto f = Split(record, ',');
    // "archer,1" is the shortest record kept and becomes level 1 with no experience; six fields
    // are refused even if the first two read.
    if (f.size() < 2 || f.size() > 5 || f[0].empty()) return std::nullopt;
    const auto copy = ParseInt32(f[1]);
    if (!copy) return std::nullopt;  // without its copy number the card's id is unknown
    auto field = [&f](size_t i) { return i < f.size() ? ParseInt32(f[i]) : std::nullopt; };
    const auto level = field(2), rarity = field(3), exp = field(4);
    std::optional<GameSetting::RarityType> r = rarity ? EnumFromValue<GameSetting::RarityType>(*rarity) : std::nullopt;
    if (!r) {
        const CardData* def = GameSetting::FindCardData(f[0]);
        r = def ? def->RarityType() : GameSetting::RarityType::R1;
    }
    repaired = true;
    return DeckCard(f[0], *copy, level ? *level : 1, *r, GameSetting::GroupTypes::Friend, exp ? *exp : 0);
}

std::string PlayerData::DeckToString(const PlayerDeckData& deck) {
    // A deck without a hero starts with a bare ';', which holds position 0 so that LoadDecks()
    // does not take the first unit for the hero. It also keeps an empty deck's text non-empty, and
    // LoadDecks() stops at an empty value.
    std::string s = deck.HeroID + ";";
    for (const auto& id : deck.CardsIds) s += id + ";";
    return s;
}

std::string PlayerData::ResourcesToString() {
    std::string s;
    const auto& r = Player().playerResources;
    // Counters are stored by index alone, so the array order is the format: a resource inserted in
    // the middle would shift the stored amounts on the next load.
    for (size_t i = 0; i < r.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(r[i]);
    }
    return s;
}

std::string PlayerData::LevelToString(const LevelProgress& l) {
    return std::to_string(l.status) + "," + std::to_string(l.cardReceived) + "," + std::to_string(l.levelStarts) +
           "," + std::to_string(l.levelWins);
}

std::string PlayerData::LevelsProgressToString() {
    std::string s;
    const auto& levels = Player().levelsProgress;
    s.reserve(levels.size() * 8);
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i) s += ';';
        s += LevelToString(levels[i]);
    }
    return s;
}

std::optional<PlayerData::LevelProgress> PlayerData::LevelFromString(std::string_view record) {
    const auto f = Split(record, ',');
    // Two fields are enough: "2,3" loads as completed with 3 cards, and starts and wins stay 0.
    if (f.size() < 2) return std::nullopt;
    // 300 reads as 255, the ceiling LevelProgress::Add() keeps as well, while -1 counts as
    // unreadable.
    auto counter = [](const std::string& text) -> std::optional<uint8_t> {
        const auto v = ParseInt32(text);
        if (!v || *v < 0) return std::nullopt;
        return static_cast<uint8_t>(std::min(*v, 255));  // counters stop at 255
    };
    const auto status = ParseInt32(f[0]);
    const auto cards = counter(f[1]);
    if (!status || *status < 0 || *status > 2 || !cards) return std::nullopt;
    LevelProgress l(static_cast<uint8_t>(*status), *cards);
    if (f.size() == 4) {
        // Unreadable counts cost only themselves: the level keeps its status and cards.
        const auto starts = counter(f[2]), wins = counter(f[3]);
        if (!starts || !wins)
            sys::LogError("PlayerData.LevelFromString(): unreadable starts or wins read as 0 - " +
                          std::string(record.substr(0, 80)));
        l.levelStarts = starts.value_or(0);
        l.levelWins = wins.value_or(0);
    }
    return l;
}

std::string PlayerData::ItemsToString() {
    std::string s;
    const auto& items = Player().playerItems;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ',';
        s += items[i].name + "|" + std::to_string(items[i].count);
    }
    return s;
}

std::string PlayerData::BattleItemsToString() {
    const auto& slots = Player().battleItemsDeck;
    std::string s;
    // Empty slots keep their comma, so "a" in slot 0 and "b" in slot 2 give "a,,b," and the
    // position still tells the slot.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (i) s += ',';
        s += slots[i];
    }
    return s;
}

// --- loading ---

void PlayerData::LoadData() {
    auto& p = Player();
    p.unitsPoolCount = Preferences::GetInt("UnitPoolCount", 0);
    p.heroesPoolCount = Preferences::GetInt("HeroPoolCount", 0);
    p.selectedDeck = Preferences::GetInt("SelectedDeck", 0);
    p.rank = Preferences::GetInt("Rank", 1);
    // The presence of the cards key tells a returning player from a new one. Cards are loaded
    // first because LoadDecks() drops ids that the collection does not hold.
    if (HasCardsProgress()) {
        LoadCards();
        LoadDecks();
    } else {
        TrySetDefaultStartDeck(GlobalSetting::GetStartDeck());
    }
    LoadDeckNewCardCount();
    InstallAnalyticsHooks();
}

bool PlayerData::HasCardsProgress() { return Preferences::HasKey(kCardsProgress); }

void PlayerData::LoadCards() {
    auto& cards = Player().playerCardsDictionary;
    cards.Clear();
    const std::string value = Preferences::GetString(kCardsProgress);
    if (value.empty()) return;
    for (const auto& piece : Split(value, ';')) {
        if (piece.empty()) continue;
        bool repaired = false;
        auto card = LoadCardRepairing(piece, repaired);
        if (!card) {
            sys::LogError("PlayerData.LoadCards(): malformed card record skipped - " + piece.substr(0, 80));
            continue;
        }
        if (repaired) sys::LogError("PlayerData.LoadCards(): malformed card record repaired - " + piece.substr(0, 80));
        // No card grows past the game's last level or below the first: a stored level outside
        // them is damage, read as the nearest level a card can have.
        const int32_t maxLevel = GlobalSetting::MaxCardLevel();
        // The check is skipped for a maximum below 1, as std::clamp is undefined when its upper
        // bound is under its lower one. With a maximum of 60, a stored 75 becomes 60 and 0 becomes
        // 1.
        if (maxLevel >= 1 && (card->Level() < 1 || card->Level() > maxLevel)) {
            sys::LogError("PlayerData.LoadCards(): card level " + std::to_string(card->Level()) +
                          " outside 1 to " + std::to_string(maxLevel) + " read as the nearest - " + piece.substr(0, 80));
            card->SetLevel(std::clamp(card->Level(), 1, maxLevel));
        }
        // Read before the next line moves the card away; the log message needs it as well.
        const std::string id = card->GetPlayerDataId();
        if (!cards.Insert(id, std::make_shared<DeckCard>(std::move(*card))))
            sys::LogError("PlayerData.LoadCards(): card " + id + " stored twice, the first record kept");
    }
}

void PlayerData::LoadDecks() {
    auto& p = Player();
    p.playerDecks.clear();
    // Not bounded by kDeckCount: reading goes on while consecutive keys exist. The first missing
    // or empty one ends it, so a deck stored past a gap is not read.
    for (size_t i = 0;; ++i) {
        const std::string key = DeckKey(i);
        if (!Preferences::HasKey(key)) break;
        const std::string value = Preferences::GetString(key);
        if (value.empty()) break;
        PlayerDeckData deck(DeckNameAt(static_cast<int32_t>(i)));
        const auto pieces = Split(value, ';');
        for (size_t k = 0; k < pieces.size(); ++k) {
            const auto& id = pieces[k];
            if (id.empty() || !p.playerCardsDictionary.Contains(id)) continue;
            // Goes by position, not by the first id that is found: if the hero is not owned,
            // HeroID stays empty and the id after it remains a unit.
            if (k == 0) deck.HeroID = id;
            else deck.CardsIds.push_back(id);
        }
        p.playerDecks.push_back(std::move(deck));
    }
}

void PlayerData::TrySetDefaultStartDeck(const std::vector<std::string>& startDeck) {
    LoadDecks();
    auto& p = Player();
    if (!p.playerDecks.empty()) return;
    PlayerDeckData first(DeckNameAt(0));
    bool heroSet = false;
    for (const auto& name : startDeck) {
        CardRef card = AddNewCard(name, false, true);
        if (!card) continue;
        const std::string id = card->GetPlayerDataId();
        // The first card AddNewCard() returns becomes the hero whatever its type, so the start
        // list must name the hero first. Up to eight units follow: in a list of ten names that all
        // succeed, the tenth gets no place in the deck.
        if (!heroSet) {
            first.HeroID = id;
            heroSet = true;
        } else if (first.CardsIds.size() <= 7) {
            first.CardsIds.push_back(id);
        }
    }
    p.playerDecks.push_back(std::move(first));
    for (int32_t i = 1; i < kDeckCount; ++i) p.playerDecks.emplace_back(DeckNameAt(i));
    SaveDecks();
    SaveCards();
}

void PlayerData::LoadDeckNewCardCount() {
    for (const auto& piece : Split(Preferences::GetString(kNewCards), ';'))
        if (!piece.empty()) Player().newCardsIds.push_back(piece);
}

void PlayerData::LoadResources() {
    auto& r = Player().playerResources;
    const std::string value = Preferences::GetString(kResources);
    if (!Preferences::HasKey(kResources) || value.empty()) {
        r.fill(0);
        using RT = GameSetting::ResourceType;
        AddResource(RT::Stamina, GetResourceMaxValue(RT::Stamina));
        AddResource(RT::Coin, GlobalSetting::StartCoins());
        AddResource(RT::FreeSummonChip, 1);
        AnalyticsHooks::ResourceFarmed(RT::Coin, GlobalSetting::StartCoins());
        AnalyticsHooks::ResourceFarmed(RT::FreeSummonChip, 1);
        return;
    }
    r.fill(0);
    const auto pieces = Split(value, ',');
    // A short text leaves the remaining counters at 0, and surplus fields are ignored. "5,x,7"
    // gives 5, 0, 7: the bad field keeps its place, so later counters do not shift.
    for (size_t i = 0; i < pieces.size() && i < r.size(); ++i) {
        const auto v = ParseInt32(pieces[i]);
        if (v) r[i] = *v;
        else sys::LogError("PlayerData.LoadResources(): counter " + std::to_string(i) + " is not a number, read as 0");
    }
}

void PlayerData::LoadLevelProgress() {
    auto& p = Player();
    p.currentLevel = Preferences::GetInt("CurrentLevel", 0);
    p.currentEpisode = Preferences::GetInt("CurrentEpisode", 0);
    p.newEpisodeUnlocked = Preferences::GetInt("NewEpisodeUnlocked", 0) == 1;
    p.maxReachedEpisode = Preferences::GetInt("MaxReachedEpisode", 0);
    p.levelsProgress.clear();
    const std::string value = Preferences::GetString(kLevelProgress);
    if (!Preferences::HasKey(kLevelProgress) || value.empty()) {
        // A new campaign needs one open record, because OnLevelFinished() extends the list from
        // its last record and could not extend an empty one.
        p.levelsProgress.emplace_back(1, 0);
        return;
    }
    const auto pieces = Split(value, ';');
    for (size_t i = 0; i < pieces.size(); ++i) {
        auto level = LevelFromString(pieces[i]);
        if (!level) {
            // Keep the place so later records keep their level numbers, with the status that place
            // always has: the list only grows by opening a record after its last one is completed,
            // so every record before the last is completed and the last is open. A locked record
            // there would leave the campaign with no level to play.
            const bool last = i + 1 == pieces.size();
            sys::LogError("PlayerData.LoadLevelProgress(): malformed record of level " + std::to_string(i) +
                          (last ? " read as open" : " read as completed"));
            // In "2,3,1,1;x;1,0" the middle record comes back as completed with 0 cards, and the
            // open level keeps number 2.
            level = LevelProgress(last ? 1 : 2, 0);
        }
        p.levelsProgress.push_back(*level);
    }
}

void PlayerData::LoadItems() {
    auto& items = Player().playerItems;
    const std::string value = Preferences::GetString(kItems);
    if (!value.empty()) {
        for (const auto& piece : Split(value, ',')) {
            const auto f = Split(piece, '|');
            const auto count = f.size() == 2 ? ParseInt32(f[1]) : std::nullopt;
            if (f.size() != 2 || f[0].empty() || !count) {
                sys::LogError("PlayerData.LoadItems(): malformed item record skipped - " + piece.substr(0, 80));
                continue;
            }
            // Repeated names add up: "potion|2,potion|3" gives one stack of 5. AddItems() would
            // run a save here while the list is still half read.
            AddItemsWithoutSave(f[0], *count);
        }
    }
    // Runs after the loop, since a zero or negative record may be made good by a later one of the
    // same name.
    std::erase_if(items, [](const PlayerItems& s) { return s.count <= 0; });
}

void PlayerData::LoadBattleItemsDeck() {
    const std::string value = Preferences::GetString(kBattleItems);
    if (value.empty()) return;
    const auto fields = Split(value, ',');
    auto& slots = Player().battleItemsDeck;
    // Fields match slots by position and surplus fields are dropped. Ownership is not checked
    // here; UpdateItemsDeck() clears slots whose item is gone.
    for (size_t i = 0; i < fields.size() && i < slots.size(); ++i)
        if (!fields[i].empty()) slots[i] = fields[i];
}

// --- saving ---

void PlayerData::SaveCards() {
    std::string s;
    const auto& cards = Player().playerCardsDictionary;
    for (const auto& id : cards.Ids()) s += SaveCard(*cards.Find(id));
    StoreString(kCardsProgress, s);
}

void PlayerData::SaveDecks() {
    const auto& decks = Player().playerDecks;
    for (size_t i = 0; i < decks.size(); ++i) StoreString(DeckKey(i), DeckToString(decks[i]));
}

void PlayerData::SaveAll() {
    // Covers the pool counts, selected deck, rank, cards and decks. Resources, items, item slots,
    // level progress and new-card marks have their own save methods. HasExperience() is not asked
    // here, and the literal keys must match those in LoadData().
    auto& p = Player();
    StoreInt("UnitPoolCount", p.unitsPoolCount);
    StoreInt("HeroPoolCount", p.heroesPoolCount);
    StoreInt("SelectedDeck", p.selectedDeck);
    StoreInt("Rank", p.rank);
    SaveCards();
    SaveDecks();
    Preferences::Flush();
}

void PlayerData::SaveResources() {
    if (!HasExperience()) return;
    StoreString(kResources, ResourcesToString());
    Preferences::Flush();
}

void PlayerData::SaveItems() {
    // Runs before the gate, so used-up stacks leave memory even when nothing is written.
    UpdateItems();
    if (!HasExperience()) return;
    StoreString(kItems, ItemsToString());
    Preferences::Flush();
}

void PlayerData::SaveBattleItemsDeck() {
    if (!HasExperience()) return;
    StoreString(kBattleItems, BattleItemsToString());
    Preferences::Flush();
}

void PlayerData::SaveLevelProgress() {
    // This method neither flushes nor asks HasExperience(); both are left to the caller.
    auto& p = Player();
    StoreInt("CurrentLevel", p.currentLevel);
    StoreInt("CurrentEpisode", p.currentEpisode);
    StoreInt("NewEpisodeUnlocked", p.newEpisodeUnlocked ? 1 : 0);
    StoreInt("MaxReachedEpisode", p.maxReachedEpisode);
    StoreString(kLevelProgress, LevelsProgressToString());
}

void PlayerData::SaveDeckNewCardCount() {
    std::string s;
    // The trailing ';' can yield an empty last piece, which LoadDeckNewCardCount() skips.
    for (const auto& id : Player().newCardsIds) s += id + ";";
    StoreString(kNewCards, s);
}

void PlayerData::ClearCards() {
    // Touches the store and not memory, so a later SaveAll() would write the cards and decks back.
    // The deck keys must go along with the cards key: TrySetDefaultStartDeck() returns early if it
    // still finds a deck.
    for (size_t i = 0; i <= 5; ++i) Preferences::DeleteKey(DeckKey(i));
    Preferences::DeleteKey(kCardsProgress);
}

void PlayerData::InstallAnalyticsHooks() {
    // The hooks hold no copies: they call back into PlayerData when asked, so the figures are
    // current and the hooks still work after Reset().
    AnalyticsProfileHooks::maxReachedLevelZeroBased = [] { return MaxReachedLevelZeroBased(); };
    AnalyticsProfileHooks::getLevelStarts = [](int32_t l) { return GetLevelStarts(l); };
    AnalyticsProfileHooks::getLevelWins = [](int32_t l) { return GetLevelWins(l); };
    AnalyticsProfileHooks::countCardsOfType = [](GameSetting::CardTypes t) {
        return static_cast<int32_t>(GetAllCardsOfType(t).size());
    };
    AnalyticsProfileHooks::unitsPoolCount = [] { return UnitsPoolCount(); };
    AnalyticsProfileHooks::heroPoolCount = [] { return HeroPoolCount(); };
    AnalyticsProfileHooks::totalUnitsExpSum = [] { return GetTotalUnitsExpSum(); };
    AnalyticsProfileHooks::totalHeroesExpSum = [] { return GetTotalHeroesExpSum(); };
}

}  // namespace runemarch
