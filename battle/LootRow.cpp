/*
 * Turns the configured loot into a row of tiles, resources first and cards after them, and returns
 * the tiles in that order. A row with too many entries is made scrollable before any tile is
 * created.
 */
#include "battle/LootRow.h"

#include "app/ResourceItemUIController.h"
#include "data/GameSetting.h"

namespace runemarch {

namespace ui = platform::ui;
using platform::engine::GameObject;

std::vector<ResourceItemUIController*> LootRow::Fill(ui::ScrollRect* scroll, ui::RectTransform* row,
                                                     const platform::engine::Template* prefab, bool defeat) {
    const auto& types = GameSetting::LootResourceType();
    const auto& counts = GameSetting::LootResourceCount();
    const auto& cards = GameSetting::LootCardID();
    // Exactly kRowFits entries still count as fitting. Beyond that, the pivot moves to the left
    // edge so the row extends to the right from its start.
    if (types.size() + cards.size() > kRowFits) {
        if (scroll) {
            scroll->SetEnabled(true);
            scroll->horizontal = true;
        }
        if (row) row->SetPivot({0.0f, 0.5f});
    }
    std::vector<ResourceItemUIController*> tiles;
    // Comes after the scroll setup, which therefore applies even when no tiles can be made.
    if (!prefab || !row) return tiles;
    // Returns null when no tile component is found and adds nothing to the list, so the result may
    // be shorter than the loot.
    auto make = [&]() -> ResourceItemUIController* {
        GameObject* o = platform::engine::Instantiate(*prefab, row->gameObject());
        auto* tile = o ? o->GetComponent<ResourceItemUIController>() : nullptr;
        if (tile) tiles.push_back(tile);
        return tile;
    };
    // The two lists are parallel; a count missing at the end reads as nothing.
    for (size_t i = 0; i < types.size(); ++i)
        if (ResourceItemUIController* tile = make()) tile->SetResource(types[i], i < counts.size() ? counts[i] : 0, false);
    // On defeat the cards are numbered from 1, so three cards get 1, 2 and 3; otherwise each gets
    // 0.
    for (size_t i = 0; i < cards.size(); ++i)
        if (ResourceItemUIController* tile = make())
            tile->SetCard(cards[i], 1, defeat, defeat ? static_cast<int32_t>(i) + 1 : 0);
    return tiles;
}

}  // namespace runemarch
