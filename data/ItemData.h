#pragma once
// Battle item definitions: one-use spells of two kinds, attack and defence, crafted from
// materials and cast from the battle item bar. "Items" lists them all.
#include <cstdint>
#include <string>
#include <vector>

#include "data/ConfigAsset.h"
#include "data/GameSetting.h"

namespace runemarch {

class ItemCraftingMaterials {
public:
    ItemCraftingMaterials() = default;
    ItemCraftingMaterials(GameSetting::ResourceType material, int32_t amount) : craftingMaterial(material), count(amount) {}
    GameSetting::ResourceType CraftingMaterial() const { return craftingMaterial; }
    void SetCraftingMaterial(GameSetting::ResourceType value) { craftingMaterial = value; }
    int32_t Count() const { return count; }
    void SetCount(int32_t value) { count = value; }

    GameSetting::ResourceType craftingMaterial = GameSetting::ResourceType::Herbs;  // a material, 12 to 31
    int32_t count = 0;  // per crafted item
};

class ItemData : public ConfigAsset {
public:
    // Attack or defence; callers dispatch on it and treat the asset as the matching kind.
    virtual GameSetting::ItemTypes ItemTypes() const = 0;
    virtual void OnValidate() {}

    bool complete = false;
    std::string itemName;   // unique; key of stacks, the crafting queue and the item texts
    std::string itemImage;  // texture name in the sprite bundle
    int32_t coinsCost = 0;  // coins to craft one
    int32_t gemCost = 0;    // gems to buy one outright
    std::vector<ItemCraftingMaterials> craftingMaterials;
    int32_t rankUnlock = 0;         // shown locked below this rank
    float productionTime = 0;       // seconds to craft one
    int32_t maxBattleCapacity = 0;  // most uses in one battle

    bool Complete() const { return complete; }
    const std::string& ItemName() const { return itemName; }
    const std::string& ItemImage() const { return itemImage; }
    int32_t CoinsCost() const { return coinsCost; }
    int32_t GemCost() const { return gemCost; }
    const std::vector<ItemCraftingMaterials>& CraftingMaterials() const { return craftingMaterials; }
    int32_t RankUnlock() const { return rankUnlock; }
    float ProductionTime() const { return productionTime; }
    int32_t MaxBattleCapacity() const { return maxBattleCapacity; }
};

class ItemAttack : public ItemData {
public:
    std::string_view AssetType() const override { return "ItemAttack"; }
    GameSetting::ItemTypes ItemTypes() const override { return GameSetting::ItemTypes::Attack; }

    int32_t damage = 0;
    int32_t effectPower = 0;  // 0 or less: no effect
    int32_t effectMoves = 0;
    GameSetting::DamageTypes damageType = GameSetting::DamageTypes::Poison;
    GameSetting::AttackPattern attackPattern = GameSetting::AttackPattern::Default;
    int32_t attackTargetCount = 0;  // Random pattern: further cards hit besides the tapped one

    int32_t Damage() const { return damage; }
    int32_t EffectPower() const { return effectPower; }
    int32_t EffectMoves() const { return effectMoves; }
    GameSetting::DamageTypes DamageType() const { return damageType; }
    GameSetting::AttackPattern AttackPattern() const { return attackPattern; }
    int32_t AttackTargetCount() const { return attackTargetCount; }
};

class ItemDefence : public ItemData {
public:
    std::string_view AssetType() const override { return "ItemDefence"; }
    GameSetting::ItemTypes ItemTypes() const override { return GameSetting::ItemTypes::Defence; }
    // A buff needs both a value and a duration.
    void OnValidate() override;

    int32_t healValue = 0;
    GameSetting::TargetTypes healTarget = GameSetting::TargetTypes::Target;
    int32_t buffValue = 0;
    int32_t buffMoves = 0;
    GameSetting::TargetTypes buffTarget = GameSetting::TargetTypes::Target;
    int32_t immortalMoves = 0;
    GameSetting::TargetTypes immortalTarget = GameSetting::TargetTypes::Target;
    int32_t immunityMoves = 0;
    GameSetting::TargetTypes immunityTarget = GameSetting::TargetTypes::Target;
    bool removePoison = false;
    bool removeFrost = false;
    bool removeFire = false;
    bool removeLightning = false;
    GameSetting::TargetTypes removeTarget = GameSetting::TargetTypes::Target;

    int32_t HealValue() const { return healValue; }
    GameSetting::TargetTypes HealTarget() const { return healTarget; }
    int32_t BuffValue() const { return buffValue; }
    int32_t BuffMoves() const { return buffMoves; }
    GameSetting::TargetTypes BuffTarget() const { return buffTarget; }
    int32_t ImmortalMoves() const { return immortalMoves; }
    GameSetting::TargetTypes ImmortalTarget() const { return immortalTarget; }
    int32_t ImmunityMoves() const { return immunityMoves; }
    GameSetting::TargetTypes ImmunityTarget() const { return immunityTarget; }
    bool RemovePoison() const { return removePoison; }
    bool RemoveFrost() const { return removeFrost; }
    bool RemoveFire() const { return removeFire; }
    bool RemoveLightning() const { return removeLightning; }
    GameSetting::TargetTypes RemoveTarget() const { return removeTarget; }
};

class Items : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "Items"; }
    std::vector<ItemData*> items;
    std::vector<ItemData*>& GetItems() { return items; }
};

}  // namespace runemarch
