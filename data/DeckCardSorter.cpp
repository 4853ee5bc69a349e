/*
 * Keeps a snapshot of a card's keys in the slot order of DeckCardsSortType, so GetSortValue can
 * index by enum value. SetupSortingValues must run again after the card changes.
 */
#include "data/DeckCardSorter.h"

#include <string>

#include "data/DeckCard.h"
#include "platform/system/Log.h"

namespace runemarch {

void DeckCardSorter::SetupSortingValues(DeckCard& card) {
    sortValues[0] = EnumValue(card.RarityType());
    sortValues[1] = card.Level();
    sortValues[2] = card.GetCardPower();
    sortValues[3] = EnumValue(card.GetAttackType());
}

void DeckCardSorter::SetDefaultSortValue(int32_t value) {
    defaultSortIndex = value;
    sortValues.fill(value);
}

int32_t DeckCardSorter::GetSortValue(DeckCardsSortType type) const {
    const int32_t index = EnumValue(type);
    // Count has the value 4 and so is refused here like any unknown kind.
    if (index < 0 || index >= static_cast<int32_t>(sortValues.size())) {
        platform::system::LogError("DeckCardSorter.GetSortValue(): no sort key " + std::to_string(index));
        return 0;
    }
    return sortValues[static_cast<size_t>(index)];
}

}  // namespace runemarch
