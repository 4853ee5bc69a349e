/*
 * Looks up values in the economy tables, giving 0 or nothing where an entry is absent. Ranks and
 * rarities count from 1 and the tables from 0, so those lookups subtract 1. The rank getters share
 * RankValue and differ only in the column they ask for.
 */
#include "data/EconomyConfig.h"

#include "data/Numeric.h"
#include "platform/system/Log.h"

namespace runemarch {

using platform::system::LogError;

float GlobalConfig::RarityExpAdditionValue(int32_t rarity) const {
    if (rarity < 1 || rarity > 5) return 0;
    const size_t index = static_cast<size_t>(rarity - 1);
    // A rarity outside 1 to 5 gives 0 silently, but a short table is logged: rarity 4 with three
    // entries asks for index 3 and ends here.
    if (index >= rarityExpAdditionValue.size()) {
        LogError("GlobalConfig.RarityExpAdditionValue(): no entry for rarity " + std::to_string(rarity));
        return 0;
    }
    return rarityExpAdditionValue[index];
}

int32_t RanksConfig::RankValue(int32_t rank, int32_t index) const {
    // An unknown rank is an ordinary 0 without a log line; only a row that is too short is
    // reported below.
    if (rank < 1 || rank > static_cast<int32_t>(ranks.size())) return 0;
    const auto& values = ranks[static_cast<size_t>(rank - 1)].values;
    if (index < 0 || index >= static_cast<int32_t>(values.size())) {
        LogError("RanksConfig: rank " + std::to_string(rank) + " has no value " + std::to_string(index));
        return 0;
    }
    return values[static_cast<size_t>(index)];
}

int32_t RanksConfig::GetResourceRewardForRank(int32_t rank, GameSetting::ResourceType resource) const {
    using R = GameSetting::ResourceType;
    // These column numbers must match the order of the values in each rank row.
    switch (resource) {
        case R::Gem: return RankValue(rank, 0);
        case R::SummonChip: return RankValue(rank, 1);
        case R::EpicHeroSummonChip: return RankValue(rank, 2);
        case R::EpicUnitSummonChip: return RankValue(rank, 3);
        case R::Stamina: return RankValue(rank, 4);
        default: return 0;
    }
}

int32_t RanksConfig::GetStaminaMaxValue(int32_t rank) const {
    return GetResourceRewardForRank(rank, GameSetting::ResourceType::Stamina);
}
// Columns 5 and 6 hold slot counts, which no resource type maps to.
int32_t RanksConfig::GetHeroSlotsMaxValue(int32_t rank) const { return RankValue(rank, 5); }
int32_t RanksConfig::GetUnitSlotsMaxValue(int32_t rank) const { return RankValue(rank, 6); }

PriceInfo::PriceInfo(std::string id_, PurchasedCurrency currency_, std::string price_, PurchasedProduct product_,
                     std::string amount_, std::string other_)
    : id(std::move(id_)),
      currency(currency_),
      price(std::move(price_)),
      product(product_),
      amount(std::move(amount_)),
      other(std::move(other_)) {}

std::optional<int32_t> PriceInfo::PriceValue() const { return ParseInt32(price); }
std::optional<int32_t> PriceInfo::AmountValue() const { return ParseInt32(amount); }

const PriceInfo* PricesInfo::FindPrice(std::string_view id) const {
    // The result points into prices, so changing that list can leave it dangling.
    for (const PriceInfo& p : prices)
        if (p.ID() == id) return &p;
    return nullptr;
}

// The other odds are not rescaled: {60, 30} becomes {60, 30, 0, 0, 0}.
void SummonCard::OnValidate() { chance.resize(kChanceCount, 0.0); }

}  // namespace runemarch
