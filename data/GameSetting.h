#pragma once
// GameSetting: the game's shared enumerations and the static registry of cards, items, enemy
// decks, campaign episodes and loot tables, with the lookups, the card power curve and the
// battle item description numbers.
//
// The registry holds the routed assets' own lists (not copies); a list reads as absent (nullptr)
// until its asset has been routed by the configuration loader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/EnumNames.h"

namespace runemarch {

class CardData;
class ItemData;
class DungeonData;
class CampaignEpisode;
class DungeonInfo;
class DropInfo;

class GameSetting {
public:
    enum class CardTypes : int32_t { Unit = 0, Hero = 1, Boss = 2 };
    enum class AttackTypes : int32_t { Melee = 0, Range = 1 };
    enum class AttackPattern : int32_t { Default = 0, Cross = 1, LineVertical = 2, LineHorizontal = 3, Random = 4, All = 5 };
    // There is no rarity 0; tables indexed by rarity use rarity - 1.
    enum class RarityType : int32_t { R1 = 1, R2 = 2, R3 = 3, R4 = 4, R5 = 5 };
    enum class AbilityTargetTypes : int32_t { All = 0, Self = 1, Allies = 2 };
    enum class AbilityAttackTypes : int32_t { All = 0, Mellee = 1, Range = 2 };
    // The element members lie two above the matching DamageTypes member; Default is a card
    // without an elemental effect.
    enum class AbilityDamageTypes : int32_t { All = 0, Default = 1, Poison = 2, Frost = 3, Fire = 4, Lightning = 5 };
    enum class ItemTypes : int32_t { Attack = 0, Defence = 1 };
    enum class ResourceType : int32_t {
        Experience = 0, Coin = 1, Gem = 2, CardsIncome = 3, CardsIncomeMax = 4, SummonChip = 5,
        EpicHeroSummonChip = 6, EpicUnitSummonChip = 7, Stamina = 8, Soulstone = 9, GreatSoulstone = 10,
        SkipTicket = 11, Herbs = 12, WoodenPlank = 13, IronShard = 14, Rope = 15, FireStone = 16,
        IceStone = 17, SnakeFang = 18, MagicPaper = 19, FineSteel = 20, FineWood = 21, Clover = 22,
        ButterflyWing = 23, LightningStone = 24, BloodStone = 25, SunlightShard = 26, DragonHorn = 27,
        StarDust = 28, HarpyFeather = 29, DragonBlood = 30, UnicornHorn = 31, FreeSummonChip = 32,
        COUNT = 33,  // the number of counters, never a resource
    };
    enum class ResourceLootType : int32_t { UNLIMITED = 0, ONE_TIME = 1 };
    enum class ValueTypes : int32_t { Integer = 0, Percent = 1 };
    enum class DamageTypes : int32_t { Poison = 0, Frost = 1, Fire = 2, Lightning = 3 };
    enum class InflictTypes : int32_t { Default = 0, Attack = 1, Defense = 2 };
    enum class GroupTypes : int32_t { Enemy = 0, Friend = 1, All = 2 };
    enum class TargetTypes : int32_t { Target = 0, All = 1 };

    static constexpr int kResourceCount = 33;

    // --- registry state (the routed assets' own lists; nullptr until routed) ---
    static std::vector<CardData*>* HeroesData();
    static void SetHeroesData(std::vector<CardData*>* list);
    static std::vector<CardData*>* UnitsData();
    static void SetUnitsData(std::vector<CardData*>* list);
    static std::vector<CardData*>* BossesData();
    static void SetBossesData(std::vector<CardData*>* list);
    static std::vector<CardData*>* TransformationsData();
    static void SetTransformationsData(std::vector<CardData*>* list);
    static std::vector<::runemarch::ItemData*>* ItemsData();
    static void SetItemsData(std::vector<::runemarch::ItemData*>* list);
    static std::vector<::runemarch::DungeonData*>* DungeonsData();
    static void SetDungeonsData(std::vector<::runemarch::DungeonData*>* list);
    static std::vector<CampaignEpisode*>* Episodes();
    static void SetEpisodes(std::vector<CampaignEpisode*>* list);
    static DungeonInfo* DungeonsLootInfo();
    static void SetDungeonsLootInfo(DungeonInfo* info);
    static std::vector<DropInfo>* UnitsLootInfo();
    static void SetUnitsLootInfo(std::vector<DropInfo>* list);
    static std::vector<DropInfo>* HeroesLootInfo();
    static void SetHeroesLootInfo(std::vector<DropInfo>* list);

    // --- loot of the current level (rolled and granted by the level loot rules) ---
    static int32_t LootLevel();
    static void SetLootLevel(int32_t level);
    static std::vector<std::string>& LootCardID();
    static std::vector<int32_t>& LootResourceCount();
    static std::vector<ResourceType>& LootResourceType();
    static void ClearLoot();
    // The level's loot: rolled when its battle starts, granted with its card drops on victory.
    static void GenerationGameLoot(int32_t level);
    static void GetGameLoot();
    // ONE_TIME for the first-clear rewards (Gem and indexes 6 to 11), UNLIMITED for the rest.
    static ResourceLootType GetResourceLootType(ResourceType resource);
    // Card names of the hero (unit) drop table that can drop on a level counted from 1, in table
    // order, once per listing of the level.
    static std::vector<std::string> HeroesDrop(int32_t level);
    static std::vector<std::string> UnitsDrop(int32_t level);

    // --- lookups (exact names, first match; nothing on a miss or before loading) ---
    static CardData* FindCardData(std::string_view id);
    static CardData* HeroData(std::string_view id);
    static CardData* UnitData(std::string_view id);
    static CardData* BossData(std::string_view id);
    static CardData* TransformationData(std::string_view id);
    static ::runemarch::ItemData* ItemData(std::string_view id);
    // The enemy deck at an index of the deck list; nothing (with a log line) outside it.
    static ::runemarch::DungeonData* DungeonData(int32_t id);
    // The enemy deck of level `id` of episode `episodeNum`; nothing (with a log line) when either
    // index or the episode's deck index is outside its list.
    static ::runemarch::DungeonData* DungeonData(int32_t episodeNum, int32_t id);
    static CampaignEpisode* GetEpisode(int32_t num);

    // --- card power ---
    // The level curve: mixes linear and exponential growth of a value with the card level.
    static float TargetCalculatePower(float strength, int32_t level);
    // The level-scaled whole value of an ability.
    static int32_t CalculateEffectPower(int32_t strength, int32_t level);
    // A card's strength at a level and rarity.
    static int32_t CalculateStrengthPower(int32_t strength, int32_t level, RarityType rarityType);
    static int32_t GetMaxLevelByRarity(RarityType rarityType);
    // The deck power rating of a definition at a level and rarity. A card met again while rating
    // the cards it summons or turns into rates 0 there, as does a missing card.
    static int32_t CalculationCardPower(const CardData* card, int32_t level, RarityType rarityType,
                                        GroupTypes groupType);

    // --- battle item description ---
    // The numbers that fill {0}, {1}, ... of an item's description: the fields above 0, in order.
    static std::vector<int32_t> GetBattleItemParameters(const ::runemarch::ItemData* itemData);
    static void DescFill(std::vector<int32_t>& parameters, int32_t value);

    // Empties the registry (tests; the game fills it once per run).
    static void Reset();

private:
    static int32_t CardPower(const CardData* card, int32_t level, RarityType rarityType, GroupTypes groupType,
                             std::vector<const CardData*>& chain);
};

template <> struct EnumNames<GameSetting::CardTypes> {
    using E = GameSetting::CardTypes;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::Unit, "Unit"}, {E::Hero, "Hero"}, {E::Boss, "Boss"}}};
};
template <> struct EnumNames<GameSetting::AttackTypes> {
    using E = GameSetting::AttackTypes;
    static constexpr std::array<EnumEntry<E>, 2> table{{{E::Melee, "Melee"}, {E::Range, "Range"}}};
};
template <> struct EnumNames<GameSetting::AttackPattern> {
    using E = GameSetting::AttackPattern;
    static constexpr std::array<EnumEntry<E>, 6> table{{{E::Default, "Default"}, {E::Cross, "Cross"},
        {E::LineVertical, "LineVertical"}, {E::LineHorizontal, "LineHorizontal"}, {E::Random, "Random"}, {E::All, "All"}}};
};
template <> struct EnumNames<GameSetting::RarityType> {
    using E = GameSetting::RarityType;
    static constexpr std::array<EnumEntry<E>, 5> table{{{E::R1, "R1"}, {E::R2, "R2"}, {E::R3, "R3"}, {E::R4, "R4"}, {E::R5, "R5"}}};
};
template <> struct EnumNames<GameSetting::AbilityTargetTypes> {
    using E = GameSetting::AbilityTargetTypes;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::All, "All"}, {E::Self, "Self"}, {E::Allies, "Allies"}}};
};
template <> struct EnumNames<GameSetting::AbilityAttackTypes> {
    using E = GameSetting::AbilityAttackTypes;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::All, "All"}, {E::Mellee, "Mellee"}, {E::Range, "Range"}}};
};
template <> struct EnumNames<GameSetting::AbilityDamageTypes> {
    using E = GameSetting::AbilityDamageTypes;
    static constexpr std::array<EnumEntry<E>, 6> table{{{E::All, "All"}, {E::Default, "Default"}, {E::Poison, "Poison"},
        {E::Frost, "Frost"}, {E::Fire, "Fire"}, {E::Lightning, "Lightning"}}};
};
template <> struct EnumNames<GameSetting::ItemTypes> {
    using E = GameSetting::ItemTypes;
    static constexpr std::array<EnumEntry<E>, 2> table{{{E::Attack, "Attack"}, {E::Defence, "Defence"}}};
};
template <> struct EnumNames<GameSetting::ResourceType> {
    using E = GameSetting::ResourceType;
    static constexpr std::array<EnumEntry<E>, 34> table{{
        {E::Experience, "Experience"}, {E::Coin, "Coin"}, {E::Gem, "Gem"}, {E::CardsIncome, "CardsIncome"},
        {E::CardsIncomeMax, "CardsIncomeMax"}, {E::SummonChip, "SummonChip"}, {E::EpicHeroSummonChip, "EpicHeroSummonChip"},
        {E::EpicUnitSummonChip, "EpicUnitSummonChip"}, {E::Stamina, "Stamina"}, {E::Soulstone, "Soulstone"},
        {E::GreatSoulstone, "GreatSoulstone"}, {E::SkipTicket, "SkipTicket"}, {E::Herbs, "Herbs"},
        {E::WoodenPlank, "WoodenPlank"}, {E::IronShard, "IronShard"}, {E::Rope, "Rope"}, {E::FireStone, "FireStone"},
        {E::IceStone, "IceStone"}, {E::SnakeFang, "SnakeFang"}, {E::MagicPaper, "MagicPaper"}, {E::FineSteel, "FineSteel"},
        {E::FineWood, "FineWood"}, {E::Clover, "Clover"}, {E::ButterflyWing, "ButterflyWing"},
        {E::LightningStone, "LightningStone"}, {E::BloodStone, "BloodStone"}, {E::SunlightShard, "SunlightShard"},
        {E::DragonHorn, "DragonHorn"}, {E::StarDust, "StarDust"}, {E::HarpyFeather, "HarpyFeather"},
        {E::DragonBlood, "DragonBlood"}, {E::UnicornHorn, "UnicornHorn"}, {E::FreeSummonChip, "FreeSummonChip"},
        {E::COUNT, "COUNT"}}};
};
template <> struct EnumNames<GameSetting::ResourceLootType> {
    using E = GameSetting::ResourceLootType;
    static constexpr std::array<EnumEntry<E>, 2> table{{{E::UNLIMITED, "UNLIMITED"}, {E::ONE_TIME, "ONE_TIME"}}};
};
template <> struct EnumNames<GameSetting::ValueTypes> {
    using E = GameSetting::ValueTypes;
    static constexpr std::array<EnumEntry<E>, 2> table{{{E::Integer, "Integer"}, {E::Percent, "Percent"}}};
};
template <> struct EnumNames<GameSetting::DamageTypes> {
    using E = GameSetting::DamageTypes;
    static constexpr std::array<EnumEntry<E>, 4> table{{{E::Poison, "Poison"}, {E::Frost, "Frost"}, {E::Fire, "Fire"}, {E::Lightning, "Lightning"}}};
};
template <> struct EnumNames<GameSetting::InflictTypes> {
    using E = GameSetting::InflictTypes;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::Default, "Default"}, {E::Attack, "Attack"}, {E::Defense, "Defense"}}};
};
template <> struct EnumNames<GameSetting::GroupTypes> {
    using E = GameSetting::GroupTypes;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::Enemy, "Enemy"}, {E::Friend, "Friend"}, {E::All, "All"}}};
};
template <> struct EnumNames<GameSetting::TargetTypes> {
    using E = GameSetting::TargetTypes;
    static constexpr std::array<EnumEntry<E>, 2> table{{{E::Target, "Target"}, {E::All, "All"}}};
};

}  // namespace runemarch
