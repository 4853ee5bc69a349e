/*
 * Calls the shared card popup hook when it is filled and otherwise logs the card's name; Reset
 * empties it again.
 */
#include "battle/BattleHooks.h"

#include "platform/system/Log.h"

namespace runemarch {

std::function<void(const DeckCard&)> BattleHooks::cardInfoPopUp;

void BattleHooks::OpenCardInfo(const DeckCard& card) {
    if (cardInfoPopUp) {
        cardInfoPopUp(card);
        return;
    }
    platform::system::LogInfo("BattleHooks: no card information popup yet for " + card.Name());
}

void BattleHooks::Reset() { cardInfoPopUp = nullptr; }

}  // namespace runemarch
