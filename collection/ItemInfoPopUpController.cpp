/*
 * Fills a popup with one item's texts, picture and owned count, and passes its Equip and Unequip
 * taps on to the live inventory tab. Set stores the item on which the clock handler and both
 * button handlers depend; before it has run they do nothing. After passing a tap on the popup
 * closes, so its buttons need no redraw.
 */
#include "collection/ItemInfoPopUpController.h"

#include "app/LocalizationManager.h"
#include "collection/InventorySpellController.h"
#include "collection/ItemTexts.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/SpriteStorage.h"
#include "data/TimersController.h"

namespace runemarch {

namespace ui = platform::ui;
using platform::engine::GameObject;

platform::engine::Ref<ItemInfoPopUpController> ItemInfoPopUpController::instance;

void ItemInfoPopUpController::Awake() {
    // Both start hidden, because which one applies is known only when Set has the item.
    if (GameObject* b = equipBTN.get()) b->SetActive(false);
    if (GameObject* b = unequipBTN.get()) b->SetActive(false);
    ModalPopUp::Awake();
}

void ItemInfoPopUpController::Start() {
    Ref<ItemInfoPopUpController> self(this);
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        // The tick renews just the count, which can change while the popup is open; texts and
        // picture stay as Set left them.
        if (self) self->UpdateCount();
    });
    ModalPopUp::Start();
}

void ItemInfoPopUpController::OnDestroy() {
    if (tickToken_) TimersController::TimerUpdateChanged().Remove(tickToken_);
    tickToken_ = 0;
    ModalPopUp::OnDestroy();
}

void ItemInfoPopUpController::Set(ItemData* data) {
    if (!data) return;
    itemData = data;
    using L = LocalizationManager;
    ItemTexts::Set(textLabel.get(), ItemTexts::Name(*data));
    ItemTexts::Set(textInfo.get(), ItemTexts::Description(*data));
    ItemTexts::Set(textEquipBTN.get(), L::Localize("PopUps.Inventory.Item.EquipBTN"));
    ItemTexts::Set(textUnequipBTN.get(), L::Localize("PopUps.Inventory.Item.UnequipBTN"));
    SpriteStorage::GetCardImage(itemImage.get(), data->ItemImage(), nullptr, nullptr, false);
    UpdateCount();
    // Picks one of the two buttons: an item held by a slot offers Unequip, and one held by none
    // offers Equip.
    const bool equipped = PlayerData::BattleItemsInDeck(data->ItemName());
    if (GameObject* b = unequipBTN.get()) b->SetActive(equipped);
    if (GameObject* b = equipBTN.get()) b->SetActive(!equipped);
}

void ItemInfoPopUpController::UpdateCount() {
    if (itemData) ItemTexts::CountLine(textCountText.get(), *itemData);
}

void ItemInfoPopUpController::OnEquipButtonClick() {
    // A second tap while the popup is closing is dropped, so the item is passed on once.
    if (IsClosing() || !itemData) return;
    // Choice mode starts while this popup is still up. Without a live tab nothing is chosen, but
    // the popup closes all the same.
    if (InventorySpellController* items = InventorySpellController::instance.get()) items->SetChoiceMode(itemData);
    Close();
}

void ItemInfoPopUpController::OnUnequipButtonClick() {
    if (IsClosing() || !itemData) return;
    if (InventorySpellController* items = InventorySpellController::instance.get()) items->UnequipItems(itemData->ItemName());
    Close();
}

void ItemInfoPopUpController::DeclareFields(ui::Fields<ItemInfoPopUpController>& f) {
    // The shared modal fields go first, then this popup's own.
    DeclareModalFields(f);
    f.Add("equipBTN", &ItemInfoPopUpController::equipBTN)
        .Add("unequipBTN", &ItemInfoPopUpController::unequipBTN)
        .Add("textLabel", &ItemInfoPopUpController::textLabel)
        .Add("textInfo", &ItemInfoPopUpController::textInfo)
        .Add("textCountText", &ItemInfoPopUpController::textCountText)
        .Add("textEquipBTN", &ItemInfoPopUpController::textEquipBTN)
        .Add("textUnequipBTN", &ItemInfoPopUpController::textUnequipBTN)
        .Add("itemImage", &ItemInfoPopUpController::itemImage)
        .Method("OnEquipButtonClick", &ItemInfoPopUpController::OnEquipButtonClick)
        .Method("OnUnequipButtonClick", &ItemInfoPopUpController::OnUnequipButtonClick);
}

}  // namespace runemarch
