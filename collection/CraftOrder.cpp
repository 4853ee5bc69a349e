/*
 * Turns an item's unit prices and a count into what an order costs, what the player can cover and
 * what a cancelled entry returns. Totals are computed in 64 bits and narrowed only for the
 * resource calls. Pay validates and checks the balances before its first spend, because nothing
 * here rolls a spend back.
 */
#include "collection/CraftOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"

namespace runemarch {

using RT = GameSetting::ResourceType;

namespace {
// Clamps instead of wrapping, so an oversized total becomes the nearest 32-bit limit and does not
// change sign.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
// Holding 250 at 100 per unit gives 2 units, and a negative balance gives 0. A price of zero or
// less sets no limit, which also keeps the division from meeting a zero.
int32_t UnitsFor(int64_t held, int64_t perUnit) {
    if (perUnit <= 0) return CraftOrder::kMaxCount;
    return Saturate(std::clamp<int64_t>(held / perUnit, 0, CraftOrder::kMaxCount));
}
}  // namespace

int64_t CraftOrder::CoinsTotal(const ItemData& item, int32_t count) { return int64_t{item.CoinsCost()} * count; }

int32_t CraftOrder::CoinsAllow(const ItemData& item) { return UnitsFor(PlayerData::GetCoins(), item.CoinsCost()); }

int32_t CraftOrder::MaterialsAllow(const ItemData& item) {
    // Starts at the cap and lets the scarcest material lower it: enough for 7 of one and 3 of
    // another gives 3.
    int32_t units = kMaxCount;
    for (const ItemCraftingMaterials& m : item.CraftingMaterials())
        units = std::min(units, UnitsFor(PlayerData::GetResource(m.CraftingMaterial()), m.Count()));
    return units;
}

bool CraftOrder::Valid(const ItemData& item, int32_t count) {
    if (count < 1 || count > kMaxCount || item.CoinsCost() < 0) return false;
    for (const ItemCraftingMaterials& m : item.CraftingMaterials())
        if (m.Count() < 0) return false;
    return true;
}

bool CraftOrder::Pay(const ItemData& item, int32_t count) {
    if (!Valid(item, count)) return false;
    const int64_t coins = CoinsTotal(item, count);
    if (coins > PlayerData::GetCoins()) return false;
    for (const ItemCraftingMaterials& m : item.CraftingMaterials())
        if (int64_t{m.Count()} * count > PlayerData::GetResource(m.CraftingMaterial())) return false;
    // Every price is covered (each total fits the counter it is taken from); zero totals spend nothing.
    if (coins > 0 && !PlayerData::SpendResource(RT::Coin, Saturate(coins))) return false;
    for (const ItemCraftingMaterials& m : item.CraftingMaterials())
        if (const int64_t need = int64_t{m.Count()} * count; need > 0)
            PlayerData::SpendResource(m.CraftingMaterial(), Saturate(need));
    return true;
}

void CraftOrder::Refund(const ItemData& item, int32_t count) {
    // A queue entry may hold several orders of the item, so its count can pass one order's cap.
    if (count < 1 || !Valid(item, 1)) return;
    if (const int64_t coins = CoinsTotal(item, count); coins > 0) PlayerData::AddResource(RT::Coin, Saturate(coins));
    for (const ItemCraftingMaterials& m : item.CraftingMaterials())
        if (const int64_t need = int64_t{m.Count()} * count; need > 0) PlayerData::AddResource(m.CraftingMaterial(), Saturate(need));
}

// Adding one tick less than a minute before dividing rounds up: 61 s left costs two minutes,
// 60.010 s costs one, and 15 ms or less is free.
int64_t CraftOrder::SkipPrice(TimeSpan left) {
    const int64_t ticks = left.ticks - 15 * TimeSpan::kTicksPerMillisecond;
    if (ticks <= 0) return 0;
    const int64_t minutes = (ticks + TimeSpan::kTicksPerMinute - 1) / TimeSpan::kTicksPerMinute;
    return minutes * GlobalSetting::SkipCraftGems();
}

}  // namespace runemarch
