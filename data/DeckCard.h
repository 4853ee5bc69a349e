#pragma once
// DeckCard: one card instance, a copy the player owns or an entry of an enemy deck. It refers to
// its definition by name and finds it in the registry the first time it needs it.
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameSetting.h"

namespace runemarch {

class CardData;
class PassiveAbility;

class DeckCard {
public:
    DeckCard() = default;
    DeckCard(std::string name, int32_t count, int32_t level, GameSetting::RarityType rarityType,
             GameSetting::GroupTypes groupType, int32_t exp);
    // A fresh copy: level 0, count 1, no experience.
    DeckCard(std::string name, GameSetting::RarityType rarityType, GameSetting::GroupTypes groupType);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int32_t Level() const { return level; }
    void SetLevel(int32_t value) { level = value; }
    // Copy number in the collection; number of copies in an enemy deck.
    int32_t Count() const { return count; }
    void SetCount(int32_t value) { count = value; }
    GameSetting::RarityType RarityType() const { return rarityType; }
    void SetRarityType(GameSetting::RarityType value) { rarityType = value; }
    GameSetting::GroupTypes GroupType() const { return groupType; }
    void SetGroupType(GameSetting::GroupTypes value) { groupType = value; }
    int32_t Exp() const { return exp; }
    void SetExp(int32_t value) { exp = value; }

    // Caches the definition. Not forced: looks up only while nothing is cached, and logs a miss.
    // Forced: looks up again and replaces the cache only on a hit, silently on a miss.
    void UpdateCardData(bool forcibly);
    // The cached definition (nullptr until found).
    CardData* GetCardData();

    // Name, ".", copy number.
    std::string GetPlayerDataId() const;
    GameSetting::CardTypes GetUnitType();
    std::string GetSpriteName();
    GameSetting::AttackTypes GetAttackType();
    // The definition's lists themselves; nullptr when the definition is missing.
    std::vector<PassiveAbility*>* GetStartPassiveAbilities();
    std::vector<PassiveAbility*>* GetOpenPassiveAbilities();
    std::string GetLocalizedName();
    std::string GetLocalizedDescription();
    std::string GetLocalizedStory();
    // Localized: the attack label ("Card_" + attack type). Not localized: the class icon name,
    // attack type, "_" and the element of the last start effect ability, or "Default".
    std::string GetAttackTypeName(bool localized);
    bool IsAtMaxLevel() const;

    // Strength at the copy's level and rarity.
    int32_t GetCardPower();
    int32_t GetCardBasePower();
    int32_t GetCardDeckPower();
    int32_t GetMaxRarityLevel();

    // Fields, in declaration order (the enemy decks are authored with them).
    std::string name;
    int32_t level = 0;
    int32_t count = 0;
    GameSetting::RarityType rarityType = GameSetting::RarityType::R1;
    GameSetting::GroupTypes groupType = GameSetting::GroupTypes::Enemy;
    int32_t exp = 0;

private:
    std::string LocalizedKey(std::string_view part);
    CardData* cardData_ = nullptr;  // cached definition, not stored
};

// The class icon name of a definition (see DeckCard::GetAttackTypeName).
std::string ClassIconName(const CardData& card);

}  // namespace runemarch
