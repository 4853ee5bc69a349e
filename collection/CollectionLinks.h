#pragma once
// What the card information popup needs from the deck editor, behind small replaceable entry
// points. The deck editor fills them when its roster tiles (CardUI) and its DeckManager exist;
// until then a popup opened with a tile offers Equip and its buttons only log what they would do.
// Every popup opened without a tile (battle, loot, summoning, level information) never calls them.
#include <functional>

#include "data/DeckCard.h"

namespace runemarch {

class CardUI;

struct CollectionLinks {
    // CardUI: whether the tile is a deck slot or its card is in the selected deck.
    static std::function<bool(CardUI* tile)> isUsedInCurrentDeck;
    // CardUI::CardUse (use mode) and CardUI::UnequipCard on the tile.
    static std::function<void(CardUI* tile)> cardUse;
    static std::function<void(CardUI* tile)> unequipCard;
    // DeckManager::SetEvolve(card) and DeckManager::SetLevelUp(state, card).
    static std::function<void(const DeckCard& card)> setEvolve;
    static std::function<void(bool state, const DeckCard& card)> setLevelUp;

    // Unset: false (the popup offers Equip).
    static bool IsUsedInCurrentDeck(CardUI* tile);
    // Unset: a log line naming the card and what was asked.
    static void CardUse(CardUI* tile, const DeckCard& card);
    static void UnequipCard(CardUI* tile, const DeckCard& card);
    static void SetEvolve(const DeckCard& card);
    static void SetLevelUp(bool state, const DeckCard& card);

    static void Reset();
};

}  // namespace runemarch
