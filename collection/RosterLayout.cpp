/*
 * Keeps roster containers as tall as their layout groups and fills in the tile of a locked card.
 * The two layout helpers poll in LateUpdate, remember the last height they acted on and start a
 * tween only when its whole part changes. The locked tile does its work in one Setup call, which
 * sets its text and its sort value together.
 */
#include "collection/RosterLayout.h"

#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/GameSetting.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
using GS = GameSetting;

void ContentCardSize::Start() {
    if (ui::VerticalLayoutGroup* group = verticalLayoutGroup.get()) startPadding = group->padding.top;
}

void ContentCardSize::LateUpdate() {
    ui::VerticalLayoutGroup* group = verticalLayoutGroup.get();
    if (!group) return;
    const float preferred = group->preferredHeight();
    // Comparing whole units ignores fractional jitter: 400.2 to 400.9 starts no tween, 400.9 to
    // 401.0 does.
    if (static_cast<int>(preferred) != static_cast<int>(size)) {
        if (ui::RectTransform* r = rectTransform()) ui::SizeDelta(*r, {0, preferred}, 0.15f).SetLink(gameObject());
        // Stored as soon as the tween starts, so the following frames don't start it again.
        size = preferred;
    }
    if (ui::Camera* camera = ui::Camera::main()) {
        const float aspect = camera->aspect();
        if (aspect != camAspect) {
            camAspect = aspect;
            // Built from the padding saved in Start, not the current one, so repeated aspect
            // changes never add up.
            group->padding.top = aspect > 0.5f ? startPadding : startPadding + kNarrowExtraPadding;
        }
    }
}

void ContentCardSize::DeclareFields(ui::Fields<ContentCardSize>& f) { f.Add("verticalLayoutGroup", &ContentCardSize::verticalLayoutGroup); }

void BlockCardSize::LateUpdate() {
    ui::GridLayoutGroup* grid = gridLayoutGroup.get();
    if (!grid) return;
    const float preferred = grid->preferredHeight();
    // Only height is compared; a change in width alone doesn't resize the block.
    if (static_cast<int>(preferred) == static_cast<int>(size)) return;
    if (ui::RectTransform* r = rectTransform()) ui::SizeDelta(*r, {grid->minWidth() + 30, preferred + 20}, 0.05f).SetLink(gameObject());
    size = preferred;
}

void BlockCardSize::DeclareFields(ui::Fields<BlockCardSize>& f) { f.Add("gridLayoutGroup", &BlockCardSize::gridLayoutGroup); }

void CardUILocked::Setup(const DeckCard& card) {
    const CardData* definition = GS::FindCardData(card.Name());
    // A card without a definition is looked up among the heroes.
    const std::vector<DropInfo>* table = definition && definition->CardType() == GS::CardTypes::Unit ? GS::UnitsLootInfo() : GS::HeroesLootInfo();
    const DropInfo* entry = nullptr;
    if (table)
        for (const DropInfo& d : *table)
            if (!entry && d.ID() == card.Name() && !d.DropsOutLevels().empty()) entry = &d;
    if (entry) {
        unlockLevel = entry->DropsOutLevels().front();
        if (ui::Label* text = unlockText.get()) text->SetText("Dungeon " + std::to_string(unlockLevel));
    } else if (ui::Label* text = unlockText.get()) {
        text->SetText("");
    }
    // Descending sort: the earlier a card unlocks, the sooner it comes.
    if (auto* sorter = GetComponent<DeckCardSorter>()) sorter->SetDefaultSortValue(1 - unlockLevel);
}

void CardUILocked::DeclareFields(ui::Fields<CardUILocked>& f) {
    f.Add("unlockText", &CardUILocked::unlockText).Add("unlockLevel", &CardUILocked::unlockLevel);
}

}  // namespace runemarch
