#pragma once
// GlobalSetting: the static registry of the global configuration, the rank table, the price list,
// the shop and summoning configurations and the live top bars, with the growth and price rules
// computed from them. Every rule reads its coefficients from the held configuration at the moment
// it is called; without a configuration the rules give 0 or nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EnumNames.h"
#include "data/GameSetting.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace runemarch {

class GlobalConfig;
class PricesInfo;
class ShopConfig;
class SummoningConfig;
class RanksConfig;
class ResourcesPrice;
class TopBarController;

class GlobalSetting {
public:
    enum class TextColor : int32_t { White = 0, Green = 1, Red = 2 };
    using Color = platform::engine::Color;

    // Holds the configuration and takes its copies.
    static void Set(::runemarch::GlobalConfig* config);
    static ::runemarch::GlobalConfig* GlobalConfig();
    static int32_t StartCoins();
    static int32_t SkipCraftGems();
    static float CardLongTapDelay();
    static int32_t MaxCardLevel();
    static float StrengthMultiplier();
    // The configuration's own array; nullptr before the configuration is set.
    static std::vector<int32_t>* CardStageLevel();
    // The configured text colour; opaque black for any other value.
    static Color GetColor(TextColor textColor);

    // The price list, shop and summoning configurations are adopted only while none is held; the
    // rank table every time it is set.
    static ::runemarch::PricesInfo* PricesInfo();
    static void SetPricesInfo(::runemarch::PricesInfo* value);
    static ::runemarch::ShopConfig* ShopConfig();
    static void SetShopConfig(::runemarch::ShopConfig* value);
    static ::runemarch::SummoningConfig* SummoningConfig();
    static void SetSummoningConfig(::runemarch::SummoningConfig* value);
    static RanksConfig* Ranks();
    static void SetRanks(RanksConfig* value);

    // The live top bars; the last one is the bar in front.
    static std::vector<platform::engine::Ref<TopBarController>>& TopBarControllers();

    // --- growth and price rules ---
    // E(level): the experience from level - 1 to level.
    static float GetExpToLvl(int32_t level);
    static int32_t GetExpToLevel(int32_t level);
    // Total experience from level 1 to `level`: the ceiling of the float sum of the steps.
    static int32_t GetExpSumToLevel(int32_t level);
    // The level an experience amount reaches with steps taken up to whole numbers one by one;
    // returns the experience left over.
    static int32_t ClampTotalExpToLevel(int32_t exp, int32_t maxLevel, int32_t& reachedLevel);
    static int32_t GetLevelFromExp(int32_t exp);
    static float GetUpgradePriceToLvl(int32_t level);
    static int32_t GetUpgradePriceSumToLevel(int32_t level);
    // The coin price of giving a card that much experience.
    static int32_t GetUpgradePriceFromExp(int32_t exp);
    // The experience a sacrificed card of that level and rarity gives.
    static int32_t GetExpSumFromCard(int32_t level, GameSetting::RarityType rarity);
    // K(rank): the player experience from rank - 1 to rank.
    static int32_t GetExpToRank(int32_t inRank);
    // The total player experience of a rank (ranks above the highest count as the highest).
    static int32_t GetAllExpToRank(int32_t inRank);
    // The player's rank for an experience total; returns the experience left over.
    static int32_t ClampExpToRank(int32_t exp, int32_t& reachedRank);
    // The bill to evolve to a rarity; nullptr for a rarity without an entry.
    static const ResourcesPrice* GetResourcePriceForEvolve(GameSetting::RarityType updateToRarity);
    static int32_t GetStaminaMaxValue(int32_t rank);
    // Whole seconds per regenerated stamina point.
    static int32_t GetStaminaRegenTime();
    static int32_t GetCardsSlotsByRank(int32_t rank);
    static int32_t GetHeroSlotsByRank(int32_t rank);
    static int32_t GetSlotsAddAMount();
    static int32_t GetSlotsAddPrice();
    // The card names of the start deck, in order.
    static std::vector<std::string> GetStartDeck();
    // Diagnostic: writes the level and rank tables to the log.
    static void TEST_TABLE();
    // The lines TEST_TABLE writes.
    static std::vector<std::string> TestTableLines();

    // Empties the registry (tests; the game fills it once per run).
    static void Reset();
};

template <> struct EnumNames<GlobalSetting::TextColor> {
    using E = GlobalSetting::TextColor;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::White, "White"}, {E::Green, "Green"}, {E::Red, "Red"}}};
};

}  // namespace runemarch
