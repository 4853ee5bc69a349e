#pragma once
// DeckCardSorter: the four sort keys a roster card tile carries for the deck editor's sort.
#include <array>
#include <cstdint>

#include "data/EnumNames.h"
#include "platform/engine/Component.h"

namespace runemarch {

class DeckCard;

// The deck editor's sort kinds; each is an index into the four sort values. Count is the number
// of keys, never a key.
enum class DeckCardsSortType : int32_t { Rarity = 0, Level = 1, Strength = 2, AttackType = 3, Count = 4 };

template <> struct EnumNames<DeckCardsSortType> {
    using E = DeckCardsSortType;
    static constexpr std::array<EnumEntry<E>, 5> table{{{E::Rarity, "Rarity"}, {E::Level, "Level"},
        {E::Strength, "Strength"}, {E::AttackType, "AttackType"}, {E::Count, "Count"}}};
};

class DeckCardSorter : public platform::engine::Component {
    RM_COMPONENT(DeckCardSorter, "DeckCardSorter")
public:
    // Rarity value, level, card power, attack type value.
    void SetupSortingValues(DeckCard& card);
    // Empty (-1) and locked tiles: every key takes the value.
    void SetDefaultSortValue(int32_t value);
    // The key of a sort kind; a kind outside the four keys gives 0 with a log line.
    int32_t GetSortValue(DeckCardsSortType type) const;
    int32_t DefaultSort() const { return defaultSortIndex; }

    std::array<int32_t, 4> sortValues{};
    int32_t defaultSortIndex = 0;
};

}  // namespace runemarch
