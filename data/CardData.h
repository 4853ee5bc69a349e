#pragma once
// CardData: one card definition (a configuration asset per card).
#include <cstdint>
#include <string>
#include <vector>

#include "data/ConfigAsset.h"
#include "data/GameSetting.h"

namespace runemarch {

class PassiveAbility;

class CardData : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "CardData"; }

    // Authored fields, in declaration order. The game reads them through the properties below.
    bool complete = false;  // authoring mark; no rule reads it
    std::string cardName;   // unique; the key of every lookup
    std::string cardImage;  // texture name in the sprite bundle
    GameSetting::RarityType rarityType = GameSetting::RarityType::R1;
    GameSetting::CardTypes cardType = GameSetting::CardTypes::Unit;
    GameSetting::AttackTypes attackType = GameSetting::AttackTypes::Melee;
    GameSetting::AttackPattern attackPattern = GameSetting::AttackPattern::Default;
    int32_t attackTargetCount = 0;  // only for the Random pattern
    int32_t strength = 0;
    int32_t maxResurrectionCount = 0;  // 0 for heroes; a battle card treats 0 or less as no limit
    bool poisonResistance = false;
    bool freezeResistance = false;
    bool fireResistance = false;
    bool lightningResistance = false;
    // Entries may be empty (nullptr) and are then skipped everywhere.
    std::vector<PassiveAbility*> startPassiveAbility;
    std::vector<PassiveAbility*> openPassiveAbility;  // entry k opens at stage level k

    bool Complete() const { return complete; }
    const std::string& CardName() const { return cardName; }
    const std::string& CardImage() const { return cardImage; }
    GameSetting::RarityType RarityType() const { return rarityType; }
    GameSetting::CardTypes CardType() const { return cardType; }
    GameSetting::AttackTypes AttackType() const { return attackType; }
    GameSetting::AttackPattern AttackPattern() const { return attackPattern; }
    int32_t AttackTargetCount() const { return attackTargetCount; }
    int32_t Strength() const { return strength; }
    int32_t MaxResurrectionCount() const { return maxResurrectionCount; }
    bool PoisonResistance() const { return poisonResistance; }
    bool FreezeResistance() const { return freezeResistance; }
    bool FireResistance() const { return fireResistance; }
    bool LightningResistance() const { return lightningResistance; }
    std::vector<PassiveAbility*>& StartPassiveAbility() { return startPassiveAbility; }
    const std::vector<PassiveAbility*>& StartPassiveAbility() const { return startPassiveAbility; }
    void SetStartPassiveAbility(std::vector<PassiveAbility*> list) { startPassiveAbility = std::move(list); }
    std::vector<PassiveAbility*>& OpenPassiveAbility() { return openPassiveAbility; }
    const std::vector<PassiveAbility*>& OpenPassiveAbility() const { return openPassiveAbility; }
    void SetOpenPassiveAbility(std::vector<PassiveAbility*> list) { openPassiveAbility = std::move(list); }

    // The authoring rules, applied whenever a definition is edited or imported: a target count
    // only for the Random pattern, no resurrections for heroes.
    void OnValidate();
};

}  // namespace runemarch
