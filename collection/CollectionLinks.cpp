/*
 * Forwards the popup's requests to handlers kept in static function slots. The slots start empty,
 * and a request tests its slot first: a filled slot receives the call, while an empty one yields
 * false for the query or a logged warning for an action. Reset brings back that starting state.
 */
#include "collection/CollectionLinks.h"

#include "platform/system/Log.h"

namespace runemarch {

std::function<bool(CardUI*)> CollectionLinks::isUsedInCurrentDeck;
std::function<void(CardUI*)> CollectionLinks::cardUse;
std::function<void(CardUI*)> CollectionLinks::unequipCard;
std::function<void(const DeckCard&)> CollectionLinks::setEvolve;
std::function<void(bool, const DeckCard&)> CollectionLinks::setLevelUp;

namespace {
void NotYet(const char* what, const DeckCard& card) {
    platform::system::LogWarning(std::string("The deck editor cannot ") + what + " " + card.Name() + " yet");
}
}  // namespace

bool CollectionLinks::IsUsedInCurrentDeck(CardUI* tile) { return isUsedInCurrentDeck ? isUsedInCurrentDeck(tile) : false; }

void CollectionLinks::CardUse(CardUI* tile, const DeckCard& card) {
    // The handler receives the tile alone; the card serves only the fallback warning, which needs
    // a name to print.
    if (cardUse) cardUse(tile);
    else NotYet("equip", card);
}

void CollectionLinks::UnequipCard(CardUI* tile, const DeckCard& card) {
    if (unequipCard) unequipCard(tile);
    else NotYet("unequip", card);
}

void CollectionLinks::SetEvolve(const DeckCard& card) {
    if (setEvolve) setEvolve(card);
    else NotYet("evolve", card);
}

void CollectionLinks::SetLevelUp(bool state, const DeckCard& card) {
    if (setLevelUp) setLevelUp(state, card);
    else NotYet("level up", card);
}

void CollectionLinks::Reset() {
    isUsedInCurrentDeck = nullptr;
    cardUse = nullptr;
    unequipCard = nullptr;
    setEvolve = nullptr;
    setLevelUp = nullptr;
}

}  // namespace runemarch
