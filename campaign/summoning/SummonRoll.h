#pragma once
// The card roll of a summoning gate, as plain functions over the gate's pools so that the odds can
// be replayed from a seed.
//
// One draw takes r in [0, 1) and walks every chance entry of every pool in order with one running
// sum (not reset between pools): an entry adds its percentage / 100 while the sum is below r, and
// the walk stops at the first entry where the sum reaches r; the rolled rarity is that entry's
// index in its pool plus 1. A walk that never stops rolls rarity 0, which no card has. The card
// is then one of every pool's cards of that rarity (a card listed twice counts twice); a draw
// without a candidate is drawn again, at most kMaxDrawsPerCard times for one card.
#include <cstdint>
#include <functional>
#include <vector>

namespace runemarch {

class CardData;
class SummonCard;

struct SummonRoll {
    // A gate whose reachable rarities have no card would otherwise draw for ever: after this many
    // draws without a candidate for one card the roll stops with the cards it has.
    static constexpr int kMaxDrawsPerCard = 10000;

    using Uniform = std::function<double()>;   // uniform in [0, 1)
    using Pick = std::function<int(int)>;      // uniform whole number in [0, n)

    // The rarity (1 to 5, or 0) the walk rolls for the draw r.
    static int RollRarity(const std::vector<SummonCard*>& pools, double r);
    // Every card of every pool with that rarity, pools in order, cards in order.
    static std::vector<CardData*> Candidates(const std::vector<SummonCard*>& pools, int rarity);
    // `count` cards (fewer only when a card's draws ran out), in draw order.
    static std::vector<CardData*> Roll(const std::vector<SummonCard*>& pools, int32_t count, const Uniform& uniform,
                                       const Pick& pick);
    // The rarities a draw can roll with a positive share (the walk reaches the entry and it adds
    // something), in rising order.
    static std::vector<int> ReachableRarities(const std::vector<SummonCard*>& pools);
    // Reachable rarities without a card: each would make a paid summon draw again and again.
    static std::vector<int> RaritiesWithoutCards(const std::vector<SummonCard*>& pools);
};

}  // namespace runemarch
