/*
 * Turns the pools' chance entries into summoned cards. Roll is the main path: for each card it
 * asks RollRarity for a rarity, has Candidates gather the matching cards, and lets the caller's
 * pick choose one. ReachableRarities repeats the same running-sum walk without a draw, and
 * RaritiesWithoutCards uses it to find rarities that would leave Roll without candidates. Nothing
 * is kept between calls, so the same pools, draws and picks give the same cards.
 */
#include "campaign/summoning/SummonRoll.h"

#include <algorithm>

#include "data/CardData.h"
#include "data/EconomyConfig.h"

namespace runemarch {

// With entries of 70, 25 and 5, r = 0.8 passes 0.7 and stops at 0.95, giving rarity 2.
int SummonRoll::RollRarity(const std::vector<SummonCard*>& pools, double r) {
    double sum = 0;
    for (const SummonCard* pool : pools) {
        if (!pool) continue;
        const auto& chance = pool->Chance();
        for (size_t i = 0; i < chance.size(); ++i) {
            if (sum < r) sum += chance[i] / 100.0;
            if (sum >= r) return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::vector<CardData*> SummonRoll::Candidates(const std::vector<SummonCard*>& pools, int rarity) {
    std::vector<CardData*> out;
    for (const SummonCard* pool : pools) {
        if (!pool) continue;
        for (CardData* card : pool->Cards())
            if (card && static_cast<int>(card->RarityType()) == rarity) out.push_back(card);
    }
    return out;
}

std::vector<CardData*> SummonRoll::Roll(const std::vector<SummonCard*>& pools, int32_t count, const Uniform& uniform,
                                        const Pick& pick) {
    std::vector<CardData*> result;
    if (count <= 0) return result;
    // The reservation is capped so that a huge count doesn't allocate up front; the vector still
    // grows past 1000.
    result.reserve(static_cast<size_t>(std::min(count, 1000)));
    int misses = 0;
    while (static_cast<int32_t>(result.size()) < count) {
        const std::vector<CardData*> candidates = Candidates(pools, RollRarity(pools, uniform()));
        if (candidates.empty()) {
            if (++misses >= kMaxDrawsPerCard) break;
            continue;
        }
        // Misses are counted per card, so a success gives the next card its full allowance.
        misses = 0;
        const int n = static_cast<int>(candidates.size());
        // The clamp keeps the index valid even if the supplied pick returns a number outside [0,
        // n).
        result.push_back(candidates[static_cast<size_t>(std::clamp(pick(n), 0, n - 1))]);
    }
    return result;
}

std::vector<int> SummonRoll::ReachableRarities(const std::vector<SummonCard*>& pools) {
    // The walk stops for good once the running sum reaches 1: nothing after that entry is drawn.
    std::vector<int> out;
    double sum = 0;
    for (const SummonCard* pool : pools) {
        if (!pool) continue;
        const auto& chance = pool->Chance();
        for (size_t i = 0; i < chance.size(); ++i) {
            // This leaves the inner loop only, but the sum stays at 1 or more, so later pools add
            // nothing either. Pools of 50, 50 and then 100 yield rarities 1 and 2 from the first
            // pool alone.
            if (sum >= 1.0) break;
            const double before = sum;
            sum += chance[i] / 100.0;
            const int rarity = static_cast<int>(i) + 1;
            if (sum > before && std::find(out.begin(), out.end(), rarity) == out.end()) out.push_back(rarity);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> SummonRoll::RaritiesWithoutCards(const std::vector<SummonCard*>& pools) {
    std::vector<int> out;
    for (int rarity : ReachableRarities(pools))
        if (Candidates(pools, rarity).empty()) out.push_back(rarity);
    return out;
}

}  // namespace runemarch
