#pragma once
// Small pieces of the roster: two layout helpers that act late in every frame, after layout, and
// the tile of a card the player does not own yet.
//
// ContentCardSize (on the roster's scrolled content, with a vertical layout group) follows the
// group's preferred height with a short size tween, and on narrow screens (aspect ratio 0.5 or
// below) gives the content 90 more units of top inset. BlockCardSize (on a block with a grid)
// follows the grid's size. CardUILocked shows where a card first drops ("Dungeon N") and sorts
// earlier unlocks first.
#include <cstdint>

#include "data/DeckCardSorter.h"
#include "data/PlayerData.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class ContentCardSize : public platform::ui::UIBehaviour {
    RM_COMPONENT(ContentCardSize, "ContentCardSize")
public:
    static constexpr int kNarrowExtraPadding = 90;
    platform::engine::Ref<platform::ui::VerticalLayoutGroup> verticalLayoutGroup;
    float size = 0;
    int32_t startPadding = 0;
    float camAspect = 0;

    void Start() override;
    void LateUpdate() override;
    static void DeclareFields(platform::ui::Fields<ContentCardSize>& f);
};

class BlockCardSize : public platform::ui::UIBehaviour {
    RM_COMPONENT(BlockCardSize, "BlockCardSize")
public:
    platform::engine::Ref<platform::ui::GridLayoutGroup> gridLayoutGroup;
    float size = 0;

    void LateUpdate() override;
    static void DeclareFields(platform::ui::Fields<BlockCardSize>& f);
};

class CardUILocked : public platform::ui::UIBehaviour {
    RM_COMPONENT(CardUILocked, "CardUILocked")
public:
    platform::engine::Ref<platform::ui::Label> unlockText;
    int32_t unlockLevel = 0;

    // Looks the card up in its kind's drop table; found, it shows the first level it drops on.
    void Setup(const DeckCard& card);
    static void DeclareFields(platform::ui::Fields<CardUILocked>& f);
};

}  // namespace runemarch
