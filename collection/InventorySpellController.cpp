/*
 * Keeps a row of slot cells and a grid of item tiles in step with the player's stored slots and
 * stacks, and runs the mode that puts a chosen item into a slot. Start hooks UpdateAll to the game
 * clock, and a refresh reuses the cells that still match the data. SetChoiceMode and
 * LeaveChoiceMode swap two pages with fades whose callbacks check isChoiceMode again, since the
 * mode can change while a fade runs. Equipping stores the slot first, then leaves the mode, then
 * redraws.
 */
#include "collection/InventorySpellController.h"

#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "collection/BattleItemUIController.h"
#include "collection/ItemInfoPopUpController.h"
#include "data/GameSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::tween::Tween;
namespace ui = platform::ui;
using Type = BattleItemUIController::ItemType;

platform::engine::Ref<InventorySpellController> InventorySpellController::instance;
// Static, so it outlives the component: OnDestroy and ResetStatics put it back to false, or the
// next tab would start in choice mode without a chosen item.
bool InventorySpellController::isChoiceMode = false;

namespace {
// Out of the tree at once (destroyed at the end of the frame), so the new cell takes the index.
void Remove(GameObject* object) {
    if (!object) return;
    // Destroy alone would leave the cell among its parent's children until the frame ends; sibling
    // positions would be off and the childCount loop in LeaveChoiceMode would not end.
    object->SetParent(static_cast<GameObject*>(nullptr), false);
    platform::engine::Destroy(object);
}

// The two flags move together, so a page that takes no taps does not look usable to its controls
// either. Alpha is left to the fades.
void SetGroup(ui::CanvasGroup* group, bool hits) {
    if (!group) return;
    group->blocksRaycasts = hits;
    group->interactable = hits;
}
}  // namespace

void InventorySpellController::ResetStatics() {
    instance.reset();
    isChoiceMode = false;
}

void InventorySpellController::Awake() {
    if (!instance) instance = this;
}

void InventorySpellController::Start() {
    Ref<InventorySpellController> self(this);
    // The handler holds a Ref instead of the bare pointer, and OnDestroy removes it by its token,
    // so a tick after destruction does not reach a dead object.
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        if (self) self->UpdateAll();
    });
    if (ui::Label* t = textNameItems.get()) t->SetText(LocalizationManager::Localize("PopUps.Inventory.ItemsLabelText"));
    if (ui::Label* t = textChoicePanel.get())
        t->SetText(LocalizationManager::Localize("PopUps.Inventory.Item.ChoicePanelText"));
    // The choice page starts transparent and out of the hit test; the fade in SetChoiceMode raises
    // its alpha later.
    if (ui::CanvasGroup* g = choicePanelCanvas.get()) {
        g->alpha = 0.0f;
        SetGroup(g, false);
    }
    // Fills the page now instead of leaving it empty until the first clock tick.
    UpdateAll();
}

void InventorySpellController::OnDestroy() {
    // A zero token means Start has not subscribed, so there is no handler to take out.
    if (tickToken_) TimersController::TimerUpdateChanged().Remove(tickToken_);
    tickToken_ = 0;
    isChoiceMode = false;
    if (instance.get() == this) instance.reset();
}

// UpdateEmpty has to come after UpdateItems: it counts itemsData, which UpdateItems may have just
// extended, and moves the placeholders behind the new tiles.
void InventorySpellController::UpdateAll() {
    UpdateDeckItems();
    UpdateItems();
    UpdateEmpty();
}

// Makes the cell of one slot, from itemPrefab when data is set and from emptyPrefab otherwise.
// Returns null when the row or that prefab is absent; UpdateDeckItems stores the null too, so
// itemsDeck keeps one entry per slot and the next refresh tries again.
GameObject* InventorySpellController::MakeSlotCell(ItemData* data, const std::string& name, int position) {
    GameObject* row = contentDeck.get() ? contentDeck->gameObject() : nullptr;
    const Template* source = data ? itemPrefab : emptyPrefab;
    if (!row || !source) return nullptr;
    GameObject* cell = platform::engine::Instantiate(*source, row);
    cell->name = name;
    cell->SetSiblingIndex(position);
    if (data)
        if (auto* ui = cell->GetComponent<BattleItemUIController>()) ui->SetItem(data, Type::BattleItem, true);
    // A slot filled or emptied during choice mode shakes with the others.
    if (isChoiceMode) {
        if (auto* ui = cell->GetComponent<BattleItemUIController>()) ui->StartShake();
        if (auto* empty = cell->GetComponent<BattleItemChoiceController>()) empty->StartShake();
    }
    return cell;
}

// Compares by name: a cell already named after its slot's item, or kEmptyName, stays and just gets
// its item set again. When slots A, B, empty, empty become A, empty, empty, empty, only the cell
// at index 1 is made anew.
void InventorySpellController::UpdateDeckItems() {
    const auto& slots = PlayerData::BattleItemsDeck();
    for (size_t i = 0; i < slots.size(); ++i) {
        const int position = static_cast<int>(i);
        // A slot naming an item the configuration no longer has shows as empty: the row keeps
        // one cell per slot, in slot order.
        ItemData* data = slots[i].empty() ? nullptr : GameSetting::ItemData(slots[i]);
        const std::string name = data ? slots[i] : kEmptyName;
        // On the first pass itemsDeck is still empty, so this is null and the cell is appended;
        // later passes replace in place.
        GameObject* existing = i < itemsDeck.size() ? itemsDeck[i].get() : nullptr;
        if (existing && existing->name == name) {
            if (data)
                if (auto* ui = existing->GetComponent<BattleItemUIController>()) ui->SetItem(data, Type::BattleItem, true);
            continue;
        }
        // The new cell goes in before the old one leaves. Replacing slot 1 puts the new cell at
        // index 1 and pushes the old one to 2; Remove then brings the later cells back to their
        // slots' indices.
        GameObject* cell = MakeSlotCell(data, name, position);
        if (i < itemsDeck.size()) {
            Remove(existing);
            itemsDeck[i] = cell;
        } else {
            itemsDeck.emplace_back(cell);
        }
    }
}

void InventorySpellController::UpdateItems() {
    // Runs before the stacks are read, because the loop below turns their order into the sibling
    // order of the tiles.
    PlayerData::SortItem();
    GameObject* grid = contentAll.get() ? contentAll->gameObject() : nullptr;
    if (!grid) return;
    const auto& stacks = PlayerData::GetItems();
    int position = 0;
    for (const PlayerItems& stack : stacks) {
        ItemData* data = GameSetting::ItemData(stack.Name());
        // A stack without a definition uses up no position, so the tiles stay together: for stacks
        // A, unknown, C the tiles A and C get indices 0 and 1.
        if (!data) continue;
        BattleItemUIController* cell = nullptr;
        // itemsData and battleItems run in parallel, index k meaning the same item in both. The
        // match is by definition pointer, so it relies on that pointer staying the same between
        // refreshes.
        for (size_t k = 0; k < itemsData.size(); ++k)
            if (itemsData[k] == data) cell = battleItems[k].get();
        if (!cell) {
            if (!itemPrefab) return;
            GameObject* object = platform::engine::Instantiate(*itemPrefab, grid);
            cell = object->GetComponent<BattleItemUIController>();
            // A prefab without this component can't serve the other items either, so the object
            // just made is taken out and the pass stops.
            if (!cell) {
                Remove(object);
                return;
            }
            // Both lists grow in the same step, or the shared index would no longer match.
            itemsData.push_back(data);
            battleItems.emplace_back(cell);
        }
        cell->gameObject()->name = data->ItemName();
        // Set on reused tiles as well, since a newly gained item can sort in front of them.
        cell->gameObject()->SetSiblingIndex(position++);
        cell->SetItem(data, Type::BattleItem, true);
        cell->UseUpdate();
    }
}

// Pads the grid with placeholders, made once at one per item definition, and hides as many as
// there are item tiles. With 10 definitions and 3 tiles, shown is 7: placeholders 0 to 6 appear
// and 7 to 9 are hidden.
void InventorySpellController::UpdateEmpty() {
    GameObject* grid = contentAll.get() ? contentAll->gameObject() : nullptr;
    if (!grid || !emptyPrefab) return;
    if (!emptyMade_) {
        emptyMade_ = true;
        if (const auto* list = GameSetting::ItemsData())
            for (size_t k = 0; k < list->size(); ++k) {
                GameObject* placeholder = platform::engine::Instantiate(*emptyPrefab, grid);
                placeholder->name = kEmptyName;
                itemsEmpty.emplace_back(placeholder);
            }
    }
    // Compared before subtracting because the sizes are unsigned: 2 - 3 would wrap to a huge count
    // instead of giving 0.
    const size_t shown = itemsEmpty.size() > itemsData.size() ? itemsEmpty.size() - itemsData.size() : 0;
    for (size_t k = 0; k < itemsEmpty.size(); ++k) {
        GameObject* placeholder = itemsEmpty[k].get();
        if (!placeholder) continue;
        if (k < shown) {
            placeholder->SetActive(true);
            // Sending the shown ones to the end in turn keeps their own order and puts them behind
            // tiles added since the last pass.
            placeholder->SetAsLastSibling();
        } else {
            placeholder->SetActive(false);
        }
    }
}

void InventorySpellController::OnItemClick(ItemData* data, BattleItemUIController* cell) {
    if (!data || !cell) return;
    if (isChoiceMode) {
        // Only a cell of the slot row names a slot.
        GameObject* row = contentDeck.get() ? contentDeck->gameObject() : nullptr;
        if (choiceData && row && cell->gameObject()->parent() == row)
            EquipItems(cell->gameObject()->GetSiblingIndex(), choiceData->ItemName());
        // A tap elsewhere in choice mode ends here, so it neither fills a slot nor opens the
        // information popup.
        return;
    }
    if (!infoPrefab) return;
    GameObject* popUp = MenuLinks::Open(infoPrefab);
    if (auto* info = popUp ? popUp->GetComponent<ItemInfoPopUpController>() : nullptr) info->Set(data);
}

void InventorySpellController::OnItemClick(BattleItemChoiceController* cell) {
    GameObject* row = contentDeck.get() ? contentDeck->gameObject() : nullptr;
    // The grid's placeholders come from the same prefab as empty slot cells but have another
    // parent. Without the parent test a placeholder's grid index would be taken for a slot number.
    if (!isChoiceMode || !choiceData || !cell || !row || cell->gameObject()->parent() != row) return;
    EquipItems(cell->gameObject()->GetSiblingIndex(), choiceData->ItemName());
}

Tween InventorySpellController::Fade(const Ref<ui::CanvasGroup>& group, float to, float seconds) {
    ui::CanvasGroup* g = group.get();
    if (!g) return {};
    // The lambdas hold the Ref, not g, so a step after the group has gone reads 0 and writes
    // nothing. SetLink ties the tween to the group's object.
    return Tween::To<float>([group] { return group ? group->alpha : 0.0f; },
                            [group](float a) {
                                if (group) group->alpha = a;
                            },
                            to, seconds)
        .SetEase(platform::tween::Ease::Linear)
        .SetLink(g->gameObject());
}

void InventorySpellController::SetChoiceMode(ItemData* data) {
    if (!data) return;
    if (isChoiceMode) LeaveChoiceMode();
    choiceData = data;
    isChoiceMode = true;
    if (ui::ScrollRect* s = scroll.get()) {
        // Dragging is locked while the view glides up to position 1, the top, where the slot row
        // is; LeaveChoiceMode unlocks it.
        s->vertical = false;
        Ref<ui::ScrollRect> view(s);
        scrollTween_ = Tween::To<float>([view] { return view ? view->verticalNormalizedPosition() : 1.0f; },
                                        [view](float v) {
                                            if (view) view->SetVerticalNormalizedPosition(v);
                                        },
                                        1.0f, kScrollTopSeconds)
                           .SetLink(s->gameObject());
    }
    for (const auto& slot : itemsDeck) {
        GameObject* cell = slot.get();
        if (!cell) continue;
        // Filled and empty slots come from different prefabs, so both components are looked for.
        if (auto* ui = cell->GetComponent<BattleItemUIController>()) ui->StartShake();
        if (auto* empty = cell->GetComponent<BattleItemChoiceController>()) empty->StartShake();
    }
    // Blocked before the fade starts, so a tile can't be tapped while its page is on the way out.
    SetGroup(itemPanelCanvas.get(), false);
    // A fade left over from the last switch would go on driving the same alpha against the new
    // one.
    if (choiceFade_.IsActive()) choiceFade_.Kill();
    if (itemFade_.IsActive()) itemFade_.Kill();
    Ref<InventorySpellController> self(this);
    itemFade_ = Fade(itemPanelCanvas, 0.0f, kFadeOutSeconds).OnComplete([self] {
        // The mode may have ended during the fade out; the pages then belong to LeaveChoiceMode
        // and must not be swapped here.
        if (!self || !isChoiceMode) return;
        if (GameObject* page = self->itemPanel.get()) page->SetActive(false);
        if (GameObject* page = self->choicePanel.get()) page->SetActive(true);
        // The chosen item's cell is made once its page shows, so it wakes with its picture.
        GameObject* holder = self->contentChoice.get() ? self->contentChoice->gameObject() : nullptr;
        if (holder && self->itemPrefab && self->choiceData) {
            GameObject* chosen = platform::engine::Instantiate(*self->itemPrefab, holder);
            chosen->name = self->choiceData->ItemName();
            if (auto* ui = chosen->GetComponent<BattleItemUIController>())
                ui->SetItem(self->choiceData, Type::BattleItem, false);
        }
        // The choice page stays out of the hit test: only the slot row takes the tap.
        self->choiceFade_ = self->Fade(self->choicePanelCanvas, 1.0f, kFadeInSeconds);
    });
}

// Ends the mode at once for taps and shaking, while the pages follow later: when the choice page
// has faded out, the callback clears it, shows the item page and lets that page take taps again.
void InventorySpellController::LeaveChoiceMode() {
    choiceData = nullptr;
    isChoiceMode = false;
    if (ui::ScrollRect* s = scroll.get()) s->vertical = true;
    for (const auto& slot : itemsDeck) {
        GameObject* cell = slot.get();
        if (!cell) continue;
        if (auto* ui = cell->GetComponent<BattleItemUIController>()) ui->StopShake();
        if (auto* empty = cell->GetComponent<BattleItemChoiceController>()) empty->StopShake();
    }
    if (itemFade_.IsActive()) itemFade_.Kill();
    if (choiceFade_.IsActive()) choiceFade_.Kill();
    Ref<InventorySpellController> self(this);
    choiceFade_ = Fade(choicePanelCanvas, 0.0f, kFadeOutSeconds).OnComplete([self] {
        // Choice mode entered again during the fade keeps its page, the mirror of the check in
        // SetChoiceMode.
        if (!self || isChoiceMode) return;
        if (GameObject* holder = self->contentChoice.get() ? self->contentChoice->gameObject() : nullptr)
            while (holder->childCount() > 0) Remove(holder->GetChild(0));
        if (GameObject* page = self->choicePanel.get()) page->SetActive(false);
        if (GameObject* page = self->itemPanel.get()) page->SetActive(true);
        SetGroup(self->itemPanelCanvas.get(), true);
        self->itemFade_ = self->Fade(self->itemPanelCanvas, 1.0f, kFadeInSeconds);
    });
}

void InventorySpellController::AfterSlotsChanged() {
    UpdateDeckItems();
    UpdateItems();
    UpdateEmpty();
    if (DungeonInfoPopUpController* level = DungeonInfoPopUpController::instance.get()) level->UpdatePlayerSpell();
}

// The mode ends before the redraw, so MakeSlotCell sees isChoiceMode false and the newly filled
// cell does not start to shake.
void InventorySpellController::EquipItems(int32_t position, const std::string& itemName) {
    PlayerData::EquipBattleItemsDeck(position, itemName);
    LeaveChoiceMode();
    AfterSlotsChanged();
}

void InventorySpellController::UnequipItems(const std::string& itemName) {
    PlayerData::UnequipBattleItemsDeck(itemName);
    AfterSlotsChanged();
}

// Registers the prefabs and scene parts under their text names. The cell lists and choiceData are
// left out, as they are filled at run time.
void InventorySpellController::DeclareFields(ui::Fields<InventorySpellController>& f) {
    f.Add("infoPrefab", &InventorySpellController::infoPrefab)
        .Add("emptyPrefab", &InventorySpellController::emptyPrefab)
        .Add("itemPrefab", &InventorySpellController::itemPrefab)
        .Add("scroll", &InventorySpellController::scroll)
        .Add("itemPanel", &InventorySpellController::itemPanel)
        .Add("choicePanel", &InventorySpellController::choicePanel)
        .Add("itemPanelCanvas", &InventorySpellController::itemPanelCanvas)
        .Add("choicePanelCanvas", &InventorySpellController::choicePanelCanvas)
        .Add("contentDeck", &InventorySpellController::contentDeck)
        .Add("contentAll", &InventorySpellController::contentAll)
        .Add("contentChoice", &InventorySpellController::contentChoice)
        .Add("textNameItems", &InventorySpellController::textNameItems)
        .Add("textChoicePanel", &InventorySpellController::textChoicePanel);
}

}  // namespace runemarch
