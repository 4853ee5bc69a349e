/*
 * Turns one level's loot row into a row of tiles and answers taps on them. PreviewFor works out
 * what to show without touching the UI, and SetLoot then instantiates one prefab tile per result,
 * under separate parents for resources and for cards. The same tile type serves both kinds:
 * SetResource or SetCard decides which one it is, and ShowInfo later picks the popup to open from
 * that choice. Card tiles stay transparent until their picture has been handled.
 */
#include "campaign/LootPopUpController.h"

#include <algorithm>

#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/AssetsManager.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/EnumNames.h"
#include "data/PlayerData.h"
#include "data/SpriteStorage.h"

namespace runemarch {

using platform::engine::GameObject;
using RT = GameSetting::ResourceType;
namespace ui = platform::ui;

// RegisterInstance sets it; ClearInstance resets it only while it still points to the popup being
// cleared, so an older popup cannot wipe a newer one's entry.
platform::engine::Ref<LootPopUpController> LootPopUpController::instance;

namespace {
// This entry of a loot row is read as the level's card limit, not as an amount of loot, so it
// never becomes a tile.
constexpr int kCardCapIndex = static_cast<int>(RT::CardsIncomeMax);
constexpr int kCardIncomeIndex = static_cast<int>(RT::CardsIncome);
constexpr int kLastShownIndex = 31;  // FreeSummonChip (32) is never loot
}  // namespace

// ------------------------------------------------------------------ tile

void LootPopUpItem::SetResource(RT type) {
    resourceType = type;
    // A tile is either a resource or a card. Each setter clears the other's field because ShowInfo
    // tests resourceType first.
    card = nullptr;
    const std::string name = EnumToString(type);
    if (ui::Image* icon = resourceIcon.get()) icon->sprite = MenuLinks::ResourceIcon(name);
    if (ui::Label* l = label.get()) l->SetText(LocalizationManager::Localize("Info.Inventory.Materials." + name + "Label"));
}

void LootPopUpItem::SetCard(const std::string& cardId) {
    resourceType.reset();
    // Hidden until Show() runs, so the tile is not seen before its image is set. An unknown id
    // returns early and leaves it hidden.
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
    SetSize({kCardWidth, kCardHeight});
    card = GameSetting::FindCardData(cardId);
    if (!card) return;
    if (ui::Label* l = label.get())
        l->SetText(LocalizationManager::Localize(EnumToString(card->CardType()) + ".Name." + card->CardName()));
    ui::Image* icon = resourceIcon.get();
    // With no image to wait for, the tile appears with its label alone.
    if (!icon) {
        Show();
        return;
    }
    if (MenuLinks::getCardImage) {
        MenuLinks::GetCardImage(icon, card->CardImage());
        Show();
        return;
    }
    // The callback may run after the tile has been destroyed, so it captures a Ref and tests it
    // instead of using a bare this.
    Ref<LootPopUpItem> self(this);
    SpriteStorage::GetCardImage(icon, card->CardImage(), mainRect.get(), [self] {
        if (self) self->Show();
    });
}

void LootPopUpItem::SetSize(platform::engine::Vec2 size) {
    if (ui::RectTransform* r = mainRect.get()) r->SetSizeDelta(size);
}

void LootPopUpItem::Show() {
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 1.0f;
}

void LootPopUpItem::ShowInfo() {
    if (resourceType) {
        const std::string name = EnumToString(*resourceType);
        // The text and position are set only after the popup has opened; if it does not open, the
        // tap does nothing.
        if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
        InfoPopUpController::SetText(LocalizationManager::Localize("Info.Inventory.Materials." + name + "Label"),
                                     LocalizationManager::Localize("Info.Inventory.Materials." + name));
        InfoPopUpController::SetPosition(mainRect.get());
        return;
    }
    if (!card) return;
    CardDeckInfoPopUp::OpenDefault(DeckCard(card->CardName(), 0, 1, card->RarityType(), GameSetting::GroupTypes::Enemy, 0));
}

void LootPopUpItem::DeclareFields(ui::Fields<LootPopUpItem>& f) {
    f.Add("mainRect", &LootPopUpItem::mainRect)
        .Add("resourceIcon", &LootPopUpItem::resourceIcon)
        .Add("label", &LootPopUpItem::label)
        .Add("canvasGroup", &LootPopUpItem::canvasGroup)
        .Method("ShowInfo", &LootPopUpItem::ShowInfo);
}

// ------------------------------------------------------------------ popup

LootPopUpController::Preview LootPopUpController::PreviewFor(int32_t level) {
    // `level` counts from 0 and indexes the loot table directly. Missing loot info or a level
    // outside the table gives an empty preview with layoutCount 0.
    Preview out;
    const DungeonInfo* info = GameSetting::DungeonsLootInfo();
    if (!info || level < 0 || static_cast<size_t>(level) >= info->Loot().size()) return out;
    const auto& row = info->Loot()[static_cast<size_t>(level)].LootResources;
    const bool finished = PlayerData::GetLevelStatus(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel()) == 2;
    for (int i = 0; i <= kLastShownIndex && static_cast<size_t>(i) < row.size(); ++i) {
        if (i == kCardCapIndex || row[static_cast<size_t>(i)] <= 0) continue;
        const auto type = static_cast<RT>(i);
        // One-time rewards are left out once the level status is 2.
        if (finished && GameSetting::GetResourceLootType(type) == GameSetting::ResourceLootType::ONE_TIME) continue;
        out.resources.push_back(type);
    }
    // With a limit of 5, a level that has given 4 cards still lists its drops; at 5 it lists none.
    const bool cardsLeft = PlayerData::GetLevelCards(level) < row[static_cast<size_t>(kCardCapIndex)];
    if (cardsLeft) {
        // The drop lookups count levels from 1, so level 0 asks for 1. Heroes go in first, then
        // units.
        out.cards = GameSetting::HeroesDrop(level + 1);
        for (std::string& id : GameSetting::UnitsDrop(level + 1)) out.cards.push_back(std::move(id));
    }
    // Counted before the cards may be cleared below, and card income counts although it gets no
    // tile, so this can exceed the number of tiles built.
    out.layoutCount = static_cast<int32_t>(out.resources.size()) + static_cast<int32_t>(out.cards.size());
    // Without card income shown there are no card tiles, whatever the tables list.
    const bool income = std::find(out.resources.begin(), out.resources.end(), RT::CardsIncome) != out.resources.end();
    if (!income) out.cards.clear();
    return out;
}

// Adds tiles without removing earlier ones, so a second call on the same popup would append to the
// row.
void LootPopUpController::SetLoot(int32_t level) {
    const Preview preview = PreviewFor(level);
    // A count of 3 keeps the prefab's layout; 4 turns on horizontal scrolling and moves the pivot
    // to the left edge, so the row extends to the right from its start.
    if (preview.layoutCount > kRowFits) {
        if (ui::ScrollRect* scroll = scrollRect.get()) {
            scroll->SetEnabled(true);
            scroll->horizontal = true;
        }
        if (ui::RectTransform* r = lootParentTransform.get()) r->SetPivot({0.0f, 0.5f});
    }
    if (!lootPrefab) return;
    GameObject* items = lootItemParentTransform.get() ? lootItemParentTransform->gameObject() : nullptr;
    GameObject* cards = lootCardParentTransform.get() ? lootCardParentTransform->gameObject() : nullptr;
    for (RT type : preview.resources) {
        // Card income is represented by the card tiles, so it gets no resource tile of its own.
        if (static_cast<int>(type) == kCardIncomeIndex || !items) continue;
        GameObject* tile = platform::engine::Instantiate(*lootPrefab, items);
        if (auto* t = tile->GetComponent<LootPopUpItem>()) t->SetResource(type);
    }
    if (!cards) return;
    for (const std::string& id : preview.cards) {
        // An id the card lists do not know gets no tile.
        if (!GameSetting::FindCardData(id)) continue;
        GameObject* tile = platform::engine::Instantiate(*lootPrefab, cards);
        if (auto* t = tile->GetComponent<LootPopUpItem>()) t->SetCard(id);
    }
}

void LootPopUpController::Resize() {
    if (ui::Label* l = labelText.get()) l->SetText(LocalizationManager::Localize("PopUps.Loot.Name"));
}

void LootPopUpController::DeclareFields(ui::Fields<LootPopUpController>& f) {
    // The inherited ModalPopUp members are declared here too, next to this class's own. The
    // strings are independent of the member names, so renaming a member does not change the
    // declared name.
    f.Add("antiTapPanel", &ModalPopUp::antiTapPanel)
        .Add("canvasGroup", &ModalPopUp::canvasGroup)
        .Add("backPanel", &ModalPopUp::backPanel)
        .Add("backgroundRect", &ModalPopUp::backgroundRect)
        .Method("Show", &ModalPopUp::Show)
        .Method("Close", &ModalPopUp::Close)
        .Add("lootPrefab", &LootPopUpController::lootPrefab)
        .Add("labelText", &LootPopUpController::labelText)
        .Add("scrollRect", &LootPopUpController::scrollRect)
        .Add("lootParentTransform", &LootPopUpController::lootParentTransform)
        .Add("lootItemParentTransform", &LootPopUpController::lootItemParentTransform)
        .Add("lootCardParentTransform", &LootPopUpController::lootCardParentTransform)
        .Method("OnCloseButtonClick", &LootPopUpController::OnCloseButtonClick);
}

}  // namespace runemarch
