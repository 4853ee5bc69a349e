#pragma once
// Seams from the battle view to screens built elsewhere. Each hook is filled by the screen that
// serves it; until then the stated fallback runs.
//   cardInfoPopUp: filled by the card information popup (collection screens). Fallback: the
//     long press is logged and nothing opens.
#include <functional>

#include "data/DeckCard.h"

namespace runemarch {

struct BattleHooks {
    // Opens the card information popup in its Default mode for a battle card's entry (built with
    // the definition's name, count 0, the card's level, rarity, side and experience).
    static std::function<void(const DeckCard&)> cardInfoPopUp;

    static void OpenCardInfo(const DeckCard& card);
    static void Reset();
};

}  // namespace runemarch
