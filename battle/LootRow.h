#pragma once
// The loot row the victory and defeat popups share: the level's rolled loot as tiles, the
// resources first in list order, then the cards. More than four tiles in all switch the row's
// scroll view on and pivot the row to its left edge, so it grows rightwards from there.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class ResourceItemUIController;

struct LootRow {
    static constexpr size_t kRowFits = 4;

    // One tile per loot entry under `row`, from `prefab`. The victory (defeat = false) shows each
    // card by the id the grant left (not the defeat look, number 0); the defeat shows the card
    // names with the defeat look and each card's number counted from 1 among the loot cards.
    // Nothing is made without a prefab or a row; the scroll rule applies all the same.
    static std::vector<ResourceItemUIController*> Fill(platform::ui::ScrollRect* scroll, platform::ui::RectTransform* row,
                                                       const platform::engine::Template* prefab, bool defeat);
};

}  // namespace runemarch
