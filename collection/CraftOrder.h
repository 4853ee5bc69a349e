#pragma once
// What a crafting order costs and what taking it back returns, in 64-bit totals: coins and each
// material per unit times the count. Pay checks every price before it spends any, so an order is
// either paid in full or not at all; Refund gives back at most what the undelivered units of a
// queue entry cost.
#include <cstdint>

#include "data/GameDate.h"

namespace runemarch {

class ItemData;

struct CraftOrder {
    // The most units one order may hold, whatever the player can pay for.
    static constexpr int32_t kMaxCount = 99;

    static int64_t CoinsTotal(const ItemData& item, int32_t count);
    // Units the player's coins pay for (kMaxCount when the item costs no coins).
    static int32_t CoinsAllow(const ItemData& item);
    // Units the player's materials cover (kMaxCount when the item needs none).
    static int32_t MaterialsAllow(const ItemData& item);
    // Whether an order of `count` is well formed: 1 to kMaxCount units, and no negative price.
    static bool Valid(const ItemData& item, int32_t count);
    // Spends the coins and materials of `count` units when the order is valid and every price is
    // covered; false (nothing spent) otherwise.
    static bool Pay(const ItemData& item, int32_t count);
    // Gives back the coins and materials of `count` units.
    static void Refund(const ItemData& item, int32_t count);
    // The gems that finish a queue entry with `left` remaining: whole minutes, rounded up, of
    // the time left less 15 ms (the 10 ms the clock adds never rounds a whole minute up).
    static int64_t SkipPrice(TimeSpan left);
};

}  // namespace runemarch
