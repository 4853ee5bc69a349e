// The profile's card collection, decks and new-card marks.
#include <algorithm>

#include "data/AnalyticsHooks.h"
#include "data/CardData.h"
#include "data/GlobalSetting.h"
#include "data/Numeric.h"
#include "data/PlayerData.h"
#include "data/PlayerDataState.h"
#include "data/ShellHooks.h"
#include "data/StringModifier.h"
#include "platform/system/Log.h"

namespace runemarch {

using detail::Player;

// Gives null for an id that is not owned. The result shares the stored card, so a change made
// through it changes the collection.
CardRef PlayerData::GetCard(std::string_view id) { return Player().playerCardsDictionary.Find(id); }
bool PlayerData::HasCard(std::string_view id) { return Player().playerCardsDictionary.Contains(id); }

// 0 stands for a card that is not owned.
int32_t PlayerData::GetCardLevel(std::string_view id) {
    const CardRef c = GetCard(id);
    return c ? c->Level() : 0;
}

// Matches plain text from the start of the id: "name.1" finds "name.1" and also "name.10". Include
// the trailing dot to get the copies of one card name.
std::vector<CardRef> PlayerData::GetCards(std::string_view idPrefix) {
    std::vector<CardRef> out;
    const auto& cards = Player().playerCardsDictionary;
    for (const auto& id : cards.Ids())
        if (id.starts_with(idPrefix)) out.push_back(cards.Find(id));
    return out;
}

std::vector<CardRef> PlayerData::GetAllCards() { return Player().playerCardsDictionary.Cards(); }

std::vector<CardRef> PlayerData::GetAllCardsOfType(GameSetting::CardTypes type) {
    std::vector<CardRef> out;
    for (const CardRef& c : Player().playerCardsDictionary.Cards())
        if (c->GetUnitType() == type) out.push_back(c);
    return out;
}

// Uses the same prefix rule as GetCards but stops at the first match.
bool PlayerData::HasSameCard(std::string_view idPrefix) {
    for (const auto& id : Player().playerCardsDictionary.Ids())
        if (id.starts_with(idPrefix)) return true;
    return false;
}

// Returns null for an unknown name, which is logged, and for a full roster, which is not. Callers
// must handle both. ignoreCapacity skips the roster check only.
CardRef PlayerData::AddNewCard(std::string_view name, bool save, bool ignoreCapacity) {
    CardData* data = GameSetting::FindCardData(name);
    if (!data) {
        platform::system::LogError(StringModifier::Format("PlayerData.AddNewCard(): Card not found - {0}.",
                                                          std::vector<std::string>{std::string(name)}));
        return nullptr;
    }
    if (!ignoreCapacity && IsRosterFull(data)) return nullptr;
    // The prefix test makes "name.1" taken while "name.10" is owned: copy numbers are reused
    // only when no longer id starts with them.
    const std::string base = std::string(name) + ".";
    // The dot in the base keeps names apart: "Elf" does not collide with "ElfKing.1". With copies
    // 1 and 2 owned, the loop stops at 3.
    int32_t copy = 1;
    while (HasSameCard(base + std::to_string(copy))) ++copy;
    auto card = std::make_shared<DeckCard>(std::string(name), copy, 1, data->RarityType(),
                                           GameSetting::GroupTypes::Friend, 0);
    // The same id serves as the collection key and the new-card mark, so IsNewCard can be asked
    // with it.
    const std::string id = card->GetPlayerDataId();
    Player().playerCardsDictionary.Insert(id, card);
    AddDeckNewCardCount(id);
    // Without save the card exists in memory only until a later SaveCards, which lets a bulk
    // caller avoid a save per card.
    if (save) SaveCards();
    return card;
}

// Sets the level and experience to the given values rather than adding to them. An id that is not
// owned changes nothing and sends no event.
CardRef PlayerData::UpgradeCard(std::string_view id, int32_t level, int32_t remainingExp) {
    CardRef c = GetCard(id);
    if (!c) return nullptr;
    c->SetLevel(level);
    c->SetExp(remainingExp);
    SaveCards();
    AnalyticsHooks::CardUpgraded(c->Name(), c->Level(), static_cast<int32_t>(c->RarityType()),
                                      c->GetUnitType() == GameSetting::CardTypes::Unit);
    return c;
}

// Changes only the rarity; level and experience stay as they were.
CardRef PlayerData::UpgradeCardRarity(std::string_view id, GameSetting::RarityType rarity) {
    CardRef c = GetCard(id);
    if (!c) return nullptr;
    c->SetRarityType(rarity);
    AnalyticsHooks::CardEvolved(c->Name(), c->Level(), static_cast<int32_t>(rarity),
                                     c->GetUnitType() == GameSetting::CardTypes::Unit);
    SaveCards();
    return c;
}

// The id is also taken out of each deck's card list, so both parts are saved together. It is still
// read after the erase, so it must not view text owned by the removed card.
void PlayerData::RemoveCard(std::string_view id) {
    auto& p = Player();
    if (!p.playerCardsDictionary.Erase(id)) return;
    for (auto& deck : p.playerDecks) std::erase(deck.CardsIds, id);
    SaveAll();
}

// Positions count from 0 and names from 1: position 0 is "Deck 1".
std::string PlayerData::DeckNameAt(int32_t position) {
    return StringModifier::Format("Deck {0}", std::vector<int32_t>{position + 1});
}

// Null covers both a bad deck index and a hero id that is not owned.
CardRef PlayerData::GetDeckHeroData(int32_t deck) {
    const auto& decks = Player().playerDecks;
    if (deck < 0 || static_cast<size_t>(deck) >= decks.size()) return nullptr;
    return GetCard(decks[static_cast<size_t>(deck)].HeroID);
}

std::string PlayerData::GetDeckName(int32_t deck) {
    const auto& decks = Player().playerDecks;
    if (deck < 0 || static_cast<size_t>(deck) >= decks.size()) return DeckNameAt(deck);
    return decks[static_cast<size_t>(deck)].DeckName;
}

// Ids that are no longer owned are skipped, so the result can be shorter than the deck and its
// positions need not match the stored list.
std::vector<CardRef> PlayerData::GetDeckCardsData(int32_t deck) {
    std::vector<CardRef> out;
    const auto& decks = Player().playerDecks;
    if (deck < 0 || static_cast<size_t>(deck) >= decks.size()) return out;
    for (const auto& id : decks[static_cast<size_t>(deck)].CardsIds)
        if (CardRef c = GetCard(id)) out.push_back(std::move(c));
    return out;
}

// An existing index replaces the hero and cards but keeps the deck's name. Any other index appends
// a deck: with two decks, index 2 adds "Deck 3".
void PlayerData::SetDeck(const std::string& heroId, const std::vector<std::string>& unitIds, int32_t deck) {
    auto& decks = Player().playerDecks;
    if (deck >= 0 && static_cast<size_t>(deck) < decks.size()) {
        decks[static_cast<size_t>(deck)].HeroID = heroId;
        decks[static_cast<size_t>(deck)].CardsIds = unitIds;
    } else {
        PlayerDeckData d(DeckNameAt(deck));
        d.HeroID = heroId;
        d.CardsIds = unitIds;
        decks.push_back(std::move(d));
    }
    SaveDecks();
}

int32_t PlayerData::SelectedDeck() { return Player().selectedDeck; }
// Neither checked nor saved here; the deck getters above tolerate an index out of range.
void PlayerData::SetSelectedDeck(int32_t deck) { Player().selectedDeck = deck; }
// Hands out the live list, so edits take effect at once but are stored only by a later save.
// SetDeck can append and so invalidate references to its elements.
std::vector<PlayerDeckData>& PlayerData::PlayerDecks() { return Player().playerDecks; }

namespace {
// Sums in 64 bits and saturates at the end, so a huge collection reports 2147483647 instead of
// wrapping.
int32_t ExpSumOfType(GameSetting::CardTypes type) {
    int64_t sum = 0;
    for (const CardRef& c : PlayerData::GetAllCardsOfType(type))
        sum += GlobalSetting::GetExpSumFromCard(c->Level(), c->RarityType());
    return SaturateToInt(sum);
}
}  // namespace

int32_t PlayerData::GetTotalUnitsExpSum() { return ExpSumOfType(GameSetting::CardTypes::Unit); }
int32_t PlayerData::GetTotalHeroesExpSum() { return ExpSumOfType(GameSetting::CardTypes::Hero); }

// The mark is added before the alert update, so the update can already see it.
void PlayerData::AddDeckNewCardCount(const std::string& id) {
    Player().newCardsIds.push_back(id);
    ShellHooks::UpdateAlert();
}

int32_t PlayerData::DeckNewCardCount() { return static_cast<int32_t>(Player().newCardsIds.size()); }
void PlayerData::ResetDeckNewCardCount() { Player().newCardsIds.clear(); }

bool PlayerData::IsNewCard(std::string_view id) {
    const auto& marks = Player().newCardsIds;
    return std::find(marks.begin(), marks.end(), id) != marks.end();
}

// Adds one more copy of each listed card, even if it is already owned and even past the roster
// limit. Nothing is saved here, so the caller has to do it.
void PlayerData::CHeatAddAllCards() {
    for (auto* list : {GameSetting::HeroesData(), GameSetting::UnitsData()}) {
        if (!list) continue;
        // The names are copied out first, so the card list is not being walked while cards are
        // added. Null entries are skipped.
        const auto names = [&] {
            std::vector<std::string> n;
            for (const CardData* c : *list)
                if (c) n.push_back(c->CardName());
            return n;
        }();
        for (const auto& name : names) AddNewCard(name, false, true);
    }
}

}  // namespace runemarch
