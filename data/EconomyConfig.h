#pragma once
// The economy configuration: global numbers and curves, the rank table, the price list, the shop
// layout and the summoning gates with their odds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigAsset.h"
#include "data/GameSetting.h"
#include "platform/engine/Math.h"

namespace runemarch {

class CardData;
using Color = platform::engine::Color;

class ResourcePriceItem {
public:
    GameSetting::ResourceType resourceType = GameSetting::ResourceType::Experience;
    int32_t resourceAmount = 0;
};

// One bill of several resources, as the evolve price of one rarity step.
class ResourcesPrice {
public:
    std::vector<ResourcePriceItem> priceItems;
};

class GlobalConfig : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "GlobalConfig"; }

    int32_t startCoins = 0;
    int32_t skipCraftGems = 0;       // gems per started minute to finish a queued craft
    float cardLongTapDelay = 0;      // seconds
    int32_t maxCardLevel = 0;
    float strengthMultiplier = 0;    // growth factor of the level curve
    std::vector<int32_t> cardStageLevel;  // entry r-1 bounds rarity r; entry k opens opened ability k
    std::vector<CardData*> startDeckCardsIds;
    float baseExpValue = 0;
    std::vector<float> rarityExpAdditionValue;  // by rarity - 1
    float expMultCoefficient = 0;
    float priceMultCoefficient = 0;
    std::vector<ResourcesPrice> evolvePrice;  // entry 0 evolves to rarity 2
    float rankBaseExpValue = 0;
    float rankExpMultCoefficient = 0;
    int32_t maxRank = 0;
    float staminaRegenBaseValue = 0;  // seconds per stamina point
    int32_t cardsSlotsBuyAmount = 0;
    int32_t slotGemsPrice = 0;
    Color whiteColor = Color::Black();
    Color greenColor = Color::Black();
    Color redColor = Color::Black();

    int32_t StartCoins() const { return startCoins; }
    int32_t SkipCraftGems() const { return skipCraftGems; }
    float CardLongTapDelay() const { return cardLongTapDelay; }
    int32_t MaxCardLevel() const { return maxCardLevel; }
    float StrengthMultiplier() const { return strengthMultiplier; }
    std::vector<int32_t>& CardStageLevel() { return cardStageLevel; }
    const std::vector<CardData*>& StartDeckCardsIds() const { return startDeckCardsIds; }
    float BaseExpValue() const { return baseExpValue; }
    // The bonus of a sacrificed card of a rarity 1 to 5; 0 for any other value or a missing entry.
    float RarityExpAdditionValue(int32_t rarity) const;
    float ExpMultCoefficient() const { return expMultCoefficient; }
    float PriceMultCoefficient() const { return priceMultCoefficient; }
    const std::vector<ResourcesPrice>& EvolvePrice() const { return evolvePrice; }
    float RankBaseExpValue() const { return rankBaseExpValue; }
    float RankExpMultCoefficient() const { return rankExpMultCoefficient; }
    int32_t MaxRank() const { return maxRank; }
    float StaminaRegenBaseValue() const { return staminaRegenBaseValue; }
    int32_t CardsSlotsBuyAmount() const { return cardsSlotsBuyAmount; }
    int32_t SlotGemsPrice() const { return slotGemsPrice; }
    Color WhiteColor() const { return whiteColor; }
    Color GreenColor() const { return greenColor; }
    Color RedColor() const { return redColor; }
};

class RanksConfig : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "RanksConfig"; }
    static constexpr int kValuesPerRank = 7;

    // Gems, summon chips, epic hero chips, epic unit chips, stamina maximum, hero slots, unit slots.
    class RankItem {
    public:
        std::vector<int32_t> values;
    };
    std::vector<RankItem> ranks;  // entry 0 is rank 1

    // The reward of a rank (Gem, SummonChip, EpicHeroSummonChip, EpicUnitSummonChip, Stamina);
    // 0 for any other resource and for a rank outside the table.
    int32_t GetResourceRewardForRank(int32_t rank, GameSetting::ResourceType resource) const;
    int32_t GetStaminaMaxValue(int32_t rank) const;
    int32_t GetHeroSlotsMaxValue(int32_t rank) const;
    int32_t GetUnitSlotsMaxValue(int32_t rank) const;

private:
    // Value `index` of a rank's row; 0 (with a log line for a short row) when absent.
    int32_t RankValue(int32_t rank, int32_t index) const;
};

class PriceInfo {
public:
    enum class PurchasedCurrency : int32_t { Gem = 0, Coin = 1, Money = 2 };
    enum class PurchasedProduct : int32_t { Gem = 0, Coin = 1, Resource = 2, Summon = 3, Revive = 4 };

    PriceInfo() = default;
    PriceInfo(std::string id, PurchasedCurrency currency, std::string price, PurchasedProduct product,
              std::string amount, std::string other);

    const std::string& ID() const { return id; }
    PurchasedCurrency Currency() const { return currency; }
    // A decimal whole number; for Money the store product id.
    const std::string& Price() const { return price; }
    PurchasedProduct Product() const { return product; }
    const std::string& Amount() const { return amount; }
    const std::string& Other() const { return other; }

    // The price as a number; nothing when the text is empty or not a decimal whole number.
    std::optional<int32_t> PriceValue() const;
    // The amount as a number; nothing when the text is not a decimal whole number.
    std::optional<int32_t> AmountValue() const;

    std::string id;
    PurchasedCurrency currency = PurchasedCurrency::Gem;
    std::string price;
    PurchasedProduct product = PurchasedProduct::Gem;
    std::string amount;
    std::string other;  // "Stamina", "Cards_Gap", "Add_Deck"
};

template <> struct EnumNames<PriceInfo::PurchasedCurrency> {
    using E = PriceInfo::PurchasedCurrency;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::Gem, "Gem"}, {E::Coin, "Coin"}, {E::Money, "Money"}}};
};
template <> struct EnumNames<PriceInfo::PurchasedProduct> {
    using E = PriceInfo::PurchasedProduct;
    static constexpr std::array<EnumEntry<E>, 5> table{{{E::Gem, "Gem"}, {E::Coin, "Coin"}, {E::Resource, "Resource"},
        {E::Summon, "Summon"}, {E::Revive, "Revive"}}};
};

class PricesInfo : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "PricesInfo"; }
    std::vector<PriceInfo> prices;
    std::vector<PriceInfo>& Prices() { return prices; }
    void SetPrices(std::vector<PriceInfo> v) { prices = std::move(v); }
    // The first entry with exactly this id; nullptr when none.
    const PriceInfo* FindPrice(std::string_view id) const;
};

// Panel kinds of the shop's resources tab (the shop view knows them as
// ShopPopUpController::ResourcesPanel).
enum class ShopResourcesPanel : int32_t { Gem = 0, Coin = 1, Resource = 2 };
// Ribbons of a shop tile (the shop view knows them as ShopItem::RibbonType).
enum class ShopRibbonType : int32_t { Disabled = 0, TypeBestValue = 1, TypeMostPopular = 2 };

template <> struct EnumNames<ShopResourcesPanel> {
    using E = ShopResourcesPanel;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::Gem, "Gem"}, {E::Coin, "Coin"}, {E::Resource, "Resource"}}};
};
template <> struct EnumNames<ShopRibbonType> {
    using E = ShopRibbonType;
    static constexpr std::array<EnumEntry<E>, 3> table{{{E::Disabled, "Disabled"}, {E::TypeBestValue, "TypeBestValue"},
        {E::TypeMostPopular, "TypeMostPopular"}}};
};

// One configured shop tile: a price entry id (also the tile's picture name) and its ribbon.
class ShopResourcesItem {
public:
    const std::string& ID() const { return id; }
    ShopRibbonType RibbonType() const { return ribbonType; }

    std::string id;
    ShopRibbonType ribbonType = ShopRibbonType::Disabled;
};

class ShopConfig : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "ShopConfig"; }
    std::vector<ShopResourcesPanel> panels;  // display order
    std::vector<Color> panelsColor;          // indexed by panel kind value
    std::vector<ShopResourcesItem> gemPanels;
    std::vector<ShopResourcesItem> coinPanels;
    std::vector<ShopResourcesItem> resourcesPanels;

    const std::vector<ShopResourcesPanel>& Panels() const { return panels; }
    const std::vector<Color>& PanelsColor() const { return panelsColor; }
    const std::vector<ShopResourcesItem>& GemPanels() const { return gemPanels; }
    const std::vector<ShopResourcesItem>& CoinPanels() const { return coinPanels; }
    const std::vector<ShopResourcesItem>& ResourcesPanels() const { return resourcesPanels; }
};

// One card pool of a summoning gate: the odds of rarity 1 to 5 in percent, and its cards.
class SummonCard : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "SummonCard"; }
    static constexpr size_t kChanceCount = 5;
    std::vector<double> chance;
    std::vector<CardData*> cards;

    const std::vector<double>& Chance() const { return chance; }
    const std::vector<CardData*>& Cards() const { return cards; }
    // Exactly five odds: missing ones are added as 0 at the end, extra ones removed from the end.
    void OnValidate();
};

// Which of the two background looks a gate panel shows (SummoningConfig::TimerType).
enum class SummoningTimerType : int32_t { TypeGray = 0, TypeViolet = 1 };

template <> struct EnumNames<SummoningTimerType> {
    using E = SummoningTimerType;
    static constexpr std::array<EnumEntry<E>, 2> table{{{E::TypeGray, "TypeGray"}, {E::TypeViolet, "TypeViolet"}}};
};

// One summoning gate.
class SummoningPanels {
public:

    const std::string& NamePanel() const { return namePanel; }
    Color BackgroundColor() const { return backgroundColor; }
    Color ShadowColor() const { return shadowColor; }
    Color ImageShadowColor() const { return imageShadowColor; }
    SummoningTimerType TimerType() const { return timerType; }
    const std::vector<SummonCard*>& SummonList() const { return summonList; }

    std::string namePanel;  // forms the object name, text keys, sprite names and price ids
    Color backgroundColor = Color::Black();
    Color shadowColor = Color::Black();
    Color imageShadowColor = Color::Black();
    SummoningTimerType timerType = SummoningTimerType::TypeGray;
    std::vector<SummonCard*> summonList;  // the gate's pools
};

class SummoningConfig : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "SummoningConfig"; }
    using TimerType = SummoningTimerType;
    std::vector<::runemarch::SummoningPanels> summoningPanels;  // one per gate, in panel order
    const std::vector<::runemarch::SummoningPanels>& SummoningPanels() const { return summoningPanels; }
};

}  // namespace runemarch
