// The enumeration names are data (text keys, sprite names, configuration values): each table must
// hold exactly the names and values the assets are authored against.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/DeckCardSorter.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/PassiveAbility.h"

namespace runemarch {
namespace {

using Expected = std::vector<std::pair<int, std::string>>;

// Compares a name table with the expected pairs entry by entry, so the order counts as well as the
// content. A failed ASSERT leaves only this function, and the caller goes on with its next table.
template <class E>
void ExpectTable(const Expected& expected) {
    const auto& table = EnumNames<E>::table;
    // The loop indexes the table by the expected length, so a shorter table would be read past its
    // end if the sizes were not checked first.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(static_cast<int>(table[i].value), expected[i].first) << expected[i].second;
        EXPECT_EQ(table[i].name, expected[i].second);
        // Both directions of the table agree.
        EXPECT_EQ(EnumToString(static_cast<E>(expected[i].first)), expected[i].second);
        // The parsed value is optional and is dereferenced below, so it must be present before the
        // numbers are compared.
        auto parsed = EnumFromString<E>(expected[i].second);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(static_cast<int>(*parsed), expected[i].first);
    }
}

// Numbers the names upwards from first without gaps, so {"R1", "R2"} with first 1 gives 1 and 2.
// An enumeration with gaps would need its pairs written out.
Expected Sequence(std::initializer_list<const char*> names, int first = 0) {
    Expected out;
    int v = first;
    for (const char* n : names) out.emplace_back(v++, n);
    return out;
}

TEST(EnumNames, GameSettingTables) {
    using G = GameSetting;
    ExpectTable<G::CardTypes>(Sequence({"Unit", "Hero", "Boss"}));
    ExpectTable<G::AttackTypes>(Sequence({"Melee", "Range"}));
    ExpectTable<G::AttackPattern>(Sequence({"Default", "Cross", "LineVertical", "LineHorizontal", "Random", "All"}));
    ExpectTable<G::RarityType>(Sequence({"R1", "R2", "R3", "R4", "R5"}, 1));
    ExpectTable<G::AbilityTargetTypes>(Sequence({"All", "Self", "Allies"}));
    // "Mellee" differs from the "Melee" of AttackTypes, and both spellings are checked as data.
    // Changing one means changing the table and every asset that uses it.
    ExpectTable<G::AbilityAttackTypes>(Sequence({"All", "Mellee", "Range"}));
    ExpectTable<G::AbilityDamageTypes>(Sequence({"All", "Default", "Poison", "Frost", "Fire", "Lightning"}));
    ExpectTable<G::ItemTypes>(Sequence({"Attack", "Defence"}));
    // COUNT comes last with the value 33, which equals the number of resources before it. A
    // resource added ahead of it shifts COUNT and the length of lists with one value per resource.
    ExpectTable<G::ResourceType>(Sequence(
        {"Experience", "Coin", "Gem", "CardsIncome", "CardsIncomeMax", "SummonChip", "EpicHeroSummonChip",
         "EpicUnitSummonChip", "Stamina", "Soulstone", "GreatSoulstone", "SkipTicket", "Herbs", "WoodenPlank",
         "IronShard", "Rope", "FireStone", "IceStone", "SnakeFang", "MagicPaper", "FineSteel", "FineWood", "Clover",
         "ButterflyWing", "LightningStone", "BloodStone", "SunlightShard", "DragonHorn", "StarDust", "HarpyFeather",
         "DragonBlood", "UnicornHorn", "FreeSummonChip", "COUNT"}));
    ExpectTable<G::ResourceLootType>(Sequence({"UNLIMITED", "ONE_TIME"}));
    ExpectTable<G::ValueTypes>(Sequence({"Integer", "Percent"}));
    ExpectTable<G::DamageTypes>(Sequence({"Poison", "Frost", "Fire", "Lightning"}));
    // "Defense" here and "Defence" in ItemTypes are separate names, and parsing accepts only the
    // exact one.
    ExpectTable<G::InflictTypes>(Sequence({"Default", "Attack", "Defense"}));
    ExpectTable<G::GroupTypes>(Sequence({"Enemy", "Friend", "All"}));
    ExpectTable<G::TargetTypes>(Sequence({"Target", "All"}));
}

TEST(EnumNames, OtherTables) {
    ExpectTable<PassiveAbility::Abilities>(Sequence(
        {"Buff", "Debuff", "Effect", "Heal", "Resurrection", "SpellBlock", "Summoning", "Transformation"}));
    // Gem comes before Coin in these price tables but after it in ResourceType, so a number from
    // one cannot be cast to the other.
    ExpectTable<PriceInfo::PurchasedCurrency>(Sequence({"Gem", "Coin", "Money"}));
    ExpectTable<PriceInfo::PurchasedProduct>(Sequence({"Gem", "Coin", "Resource", "Summon", "Revive"}));
    ExpectTable<GlobalSetting::TextColor>(Sequence({"White", "Green", "Red"}));
    ExpectTable<ShopResourcesPanel>(Sequence({"Gem", "Coin", "Resource"}));
    ExpectTable<ShopRibbonType>(Sequence({"Disabled", "TypeBestValue", "TypeMostPopular"}));
    ExpectTable<SummoningConfig::TimerType>(Sequence({"TypeGray", "TypeViolet"}));
    ExpectTable<DeckCardsSortType>(Sequence({"Rarity", "Level", "Strength", "AttackType", "Count"}));
}

TEST(EnumNames, ElementsOfAbilityFiltersLieTwoAboveTheEffects) {
    using G = GameSetting;
    // All and Default take the values 0 and 1 in the filter table, so Poison moves from 0 to 2 and
    // Lightning from 3 to 5. Reordering either enumeration breaks this offset.
    for (auto d : {G::DamageTypes::Poison, G::DamageTypes::Frost, G::DamageTypes::Fire, G::DamageTypes::Lightning})
        EXPECT_EQ(EnumToString(static_cast<G::AbilityDamageTypes>(EnumValue(d) + 2)), EnumToString(d));
}

TEST(EnumNames, ValueWithoutAMemberTurnsIntoItsNumberAndParsesToNothing) {
    // Rarity starts at 1, so 0 has no name and prints as its number, while the conversion from a
    // value refuses it.
    EXPECT_EQ(EnumToString(static_cast<GameSetting::RarityType>(0)), "0");
    EXPECT_FALSE(EnumFromString<GameSetting::AttackTypes>("melee").has_value());  // case matters
    EXPECT_FALSE(EnumFromValue<GameSetting::RarityType>(0).has_value());
}

}  // namespace
}  // namespace runemarch
