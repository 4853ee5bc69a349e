/*
 * Answers questions about one card copy by joining its own level, rarity and group with a shared
 * definition found by name. The getters that need the definition go through GetCardData, which
 * looks it up on first use and then keeps the pointer. When no definition is found they return a
 * neutral value such as 0, an empty string or nullptr. Changing the name leaves the cached pointer
 * alone, so only a forced UpdateCardData follows a rename.
 */
#include "data/DeckCard.h"

#include "data/CardData.h"
#include "data/DataHooks.h"
#include "data/GlobalSetting.h"
#include "data/PassiveAbility.h"
#include "platform/system/Log.h"

namespace runemarch {

// Takes count before level, while the fields are declared level first; both are int32_t, so
// swapped arguments compile without complaint.
DeckCard::DeckCard(std::string name_, int32_t count_, int32_t level_, GameSetting::RarityType rarityType_,
                   GameSetting::GroupTypes groupType_, int32_t exp_)
    : name(std::move(name_)), level(level_), count(count_), rarityType(rarityType_), groupType(groupType_), exp(exp_) {}

DeckCard::DeckCard(std::string name_, GameSetting::RarityType rarityType_, GameSetting::GroupTypes groupType_)
    : name(std::move(name_)), level(0), count(1), rarityType(rarityType_), groupType(groupType_), exp(0) {}

void DeckCard::UpdateCardData(bool forcibly) {
    if (!forcibly) {
        // Only a hit ends the searching: after a miss the pointer stays null, so the next getter
        // looks up and logs again.
        if (cardData_) return;
        cardData_ = GameSetting::FindCardData(name);
        if (!cardData_) platform::system::LogError(name);
        return;
    }
    if (CardData* found = GameSetting::FindCardData(name)) cardData_ = found;
}

CardData* DeckCard::GetCardData() {
    UpdateCardData(false);
    return cardData_;
}

std::string DeckCard::GetPlayerDataId() const { return name + "." + std::to_string(count); }

GameSetting::CardTypes DeckCard::GetUnitType() {
    CardData* d = GetCardData();
    // A missing definition reads as Unit here, so callers can't tell it from a real unit by this
    // value.
    return d ? d->CardType() : GameSetting::CardTypes::Unit;
}

std::string DeckCard::GetSpriteName() {
    CardData* d = GetCardData();
    return d ? d->CardImage() : std::string();
}

GameSetting::AttackTypes DeckCard::GetAttackType() {
    CardData* d = GetCardData();
    return d ? d->AttackType() : GameSetting::AttackTypes::Melee;
}

std::vector<PassiveAbility*>* DeckCard::GetStartPassiveAbilities() {
    CardData* d = GetCardData();
    return d ? &d->StartPassiveAbility() : nullptr;
}

std::vector<PassiveAbility*>* DeckCard::GetOpenPassiveAbilities() {
    CardData* d = GetCardData();
    return d ? &d->OpenPassiveAbility() : nullptr;
}

std::string DeckCard::LocalizedKey(std::string_view part) {
    CardData* d = GetCardData();
    if (!d) return std::string();
    // The part brings both dots: ".Name." with card name "Wolf" gives the type name followed by
    // ".Name.Wolf".
    return EnumToString(d->CardType()) + std::string(part) + d->CardName();
}

std::string DeckCard::GetLocalizedName() {
    const std::string key = LocalizedKey(".Name.");
    // An empty key means there is no definition, and it is returned without calling the localize
    // hook.
    return key.empty() ? key : DataHooks::Localize(key);
}

std::string DeckCard::GetLocalizedDescription() {
    const std::string key = LocalizedKey(".Desc.");
    return key.empty() ? key : DataHooks::Localize(key);
}

std::string DeckCard::GetLocalizedStory() {
    const std::string key = LocalizedKey(".Story.");
    return key.empty() ? key : DataHooks::Localize(key);
}

std::string ClassIconName(const CardData& card) {
    std::string element = "Default";
    for (const PassiveAbility* a : card.StartPassiveAbility()) {
        if (!a || a->Ability() != PassiveAbility::Abilities::Effect) continue;
        // The Ability() check above is what justifies this cast. The loop runs on after a match,
        // so a later effect ability replaces the element of an earlier one.
        element = EnumToString(static_cast<const EffectAbilityObject*>(a)->DamageTypes());
    }
    return EnumToString(card.AttackType()) + "_" + element;
}

std::string DeckCard::GetAttackTypeName(bool localized) {
    CardData* d = GetCardData();
    if (!d) return std::string();
    if (localized) return DataHooks::Localize("Card_" + EnumToString(d->AttackType()));
    return ClassIconName(*d);
}

// Compares with the global maximum, not with the rarity's own bound that GetMaxRarityLevel
// returns.
bool DeckCard::IsAtMaxLevel() const { return level == GlobalSetting::MaxCardLevel(); }

int32_t DeckCard::GetCardPower() {
    CardData* d = GetCardData();
    return d ? GameSetting::CalculateStrengthPower(d->Strength(), level, rarityType) : 0;
}

int32_t DeckCard::GetCardBasePower() {
    CardData* d = GetCardData();
    return d ? d->Strength() : 0;
}

int32_t DeckCard::GetCardDeckPower() {
    CardData* d = GetCardData();
    return d ? GameSetting::CalculationCardPower(d, level, rarityType, groupType) : 0;
}

int32_t DeckCard::GetMaxRarityLevel() {
    // Only fills the cache; the result depends on rarityType alone.
    UpdateCardData(false);
    return GameSetting::GetMaxLevelByRarity(rarityType);
}

}  // namespace runemarch
