/*
 * Runs the inventory popup: three pages, Craft, Items and Materials, of which SetPanel shows one
 * at a time and refills it on opening. Materials come from PlayerData and craft cells from
 * GameSetting, while the Items page is left to InventorySpellController. Only the Craft page
 * follows the timer, through a subscription held while that page is chosen. Awake enters the popup
 * in AppManager's order and instance registers, and either the close button or OnDestroy takes it
 * out, with `closed_` making sure this happens once.
 */
#include "collection/InventoryPopUpController.h"

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/ResourceItemUIController.h"
#include "app/TopBarController.h"
#include "app/UiWidgets.h"
#include "collection/BattleItemUIController.h"
#include "collection/InventorySpellController.h"
#include "data/GameSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"

namespace runemarch {

using platform::engine::GameObject;
using RT = GameSetting::ResourceType;
namespace ui = platform::ui;

platform::engine::Ref<InventoryPopUpController> InventoryPopUpController::instance;

namespace {
void SetText(const platform::engine::Ref<ui::Label>& label, const char* key) {
    if (ui::Label* l = label.get()) l->SetText(LocalizationManager::Localize(key));
}

// The child at `index` of `parent`, or a new one from the template when the page is being
// filled for the first time.
GameObject* ChildOrNew(GameObject* parent, int index, bool reuse, const platform::engine::Template* source) {
    // A refill never adds tiles: an index past the last child gives nullptr and the callers skip
    // it. The tiles are matched by position alone, so a list must keep its order and length after
    // the first fill.
    if (reuse) return index < parent->childCount() ? parent->GetChild(index) : nullptr;
    return source ? platform::engine::Instantiate(*source, parent) : nullptr;
}
}  // namespace

std::vector<RT> InventoryPopUpController::ShownMaterials() {
    std::vector<RT> out = {RT::SummonChip, RT::EpicHeroSummonChip, RT::EpicUnitSummonChip};
    // Takes each enum value from Soulstone to UnicornHorn inclusive, so a value inserted between
    // them appears here by itself. The three chips take places 0 to 2 and Soulstone place 3, which
    // are also the tiles' child indexes.
    for (int r = static_cast<int>(RT::Soulstone); r <= static_cast<int>(RT::UnicornHorn); ++r) out.push_back(static_cast<RT>(r));
    return out;
}

void InventoryPopUpController::Awake() {
    // The newest popup takes over the static, which is why OnDestroy and the close button clear it
    // only if it still points to this one.
    instance = this;
    AppManager::SetOrder(gameObject());
    AppManager::UpdateInstances();
    AppManager::SetMainInstance(gameObject());
}

void InventoryPopUpController::Start() {
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(false);
    SetText(textNameInventory, "PopUps.Inventory.Name");
    SetText(craftBTNText, "PopUps.Inventory.CraftBTN");
    SetText(itemsBTNText, "PopUps.Inventory.ItemsBTN");
    SetText(materialsBTNText, "PopUps.Inventory.MaterialsBTN");
    SetText(craftBTNLabel_DEV1, "PopUps.Inventory.CraftBTN");
    SetText(itemsBTNLabel_DEV2, "PopUps.Inventory.ItemsBTN");
    SetText(craftBTNText_DEV1, "Main.Text.InDeveloping");
    SetText(itemsBTNText_DEV2, "Main.Text.InDeveloping");
    TopBarController::ShowAll();
    // Creates the material tiles before any tab is tapped; opening the Materials page later only
    // updates them.
    UpdateMaterials();
}

void InventoryPopUpController::OnDestroy() {
    LeaveCraftTick();
    // A scene change destroys the inventory without its close button: the shell's registers
    // still get their entries back.
    if (!closed_) {
        closed_ = true;
        AppManager::SetOrder();
        AppManager::BackInstances();
    }
    if (instance.get() == this) instance.reset();
}

// Lets other code choose a tab without holding the popup; with none open the call does nothing.
void InventoryPopUpController::SetActivePanel(ActivePanel panel) {
    if (InventoryPopUpController* open = instance.get()) open->SetPanel(panel);
}

void InventoryPopUpController::LeaveCraftTick() {
    // May be called repeatedly: the token goes back to 0, so a second call removes nothing.
    if (craftTick_) TimersController::TimerUpdateChanged().Remove(craftTick_);
    craftTick_ = 0;
}

void InventoryPopUpController::SetPanel(ActivePanel panel) {
    auto parts = [this](ActivePanel p) -> std::pair<ButtonSwapState*, GameObject*> {
        switch (p) {
            case ActivePanel::Craft: return {craftBTN.get(), craftPanel.get()};
            case ActivePanel::Items: return {itemsBTN.get(), itemsPanel.get()};
            case ActivePanel::Materials: return {materialsBTN.get(), materialsPanel.get()};
            case ActivePanel::Null: break;
        }
        return {nullptr, nullptr};
    };
    // The old page is closed before the new one opens, even when both are the same, so tapping the
    // current tab hides, shows and refills it. Leaving Craft also ends its timer subscription.
    if (activePanel != ActivePanel::Null) {
        auto [button, page] = parts(activePanel);
        if (button) button->SwapStateOn();
        if (page) page->SetActive(false);
        if (activePanel == ActivePanel::Craft) LeaveCraftTick();
    } else {
        // The template keeps every page awake so the tabs' controllers exist before the first
        // switch; the first switch leaves only the chosen one.
        for (ActivePanel p : {ActivePanel::Craft, ActivePanel::Items, ActivePanel::Materials}) {
            auto [button, page] = parts(p);
            if (button) button->SwapStateOn();
            if (page) page->SetActive(false);
        }
    }
    // Null closes the page that was open and opens no other.
    if (panel == ActivePanel::Null) return;
    activePanel = panel;
    // The page shows before it is filled, so the cells it makes wake (and start) at once.
    auto [button, page] = parts(panel);
    if (page) page->SetActive(true);
    switch (panel) {
        case ActivePanel::Materials: UpdateMaterials(); break;
        case ActivePanel::Items:
            if (InventorySpellController* items = InventorySpellController::instance.get()) items->UpdateAll();
            break;
        case ActivePanel::Craft: {
            Ref<InventoryPopUpController> self(this);
            // Drops any earlier subscription first, so there is never more than one and its token
            // is not overwritten while still in use.
            LeaveCraftTick();
            craftTick_ = TimersController::TimerUpdateChanged().Add([self] {
                if (self) self->UpdateCraft();
            });
            UpdateCraft();
            break;
        }
        case ActivePanel::Null: break;
    }
    // The button states run opposite to the pages: the chosen tab gets SwapStateOff, the tabs left
    // behind SwapStateOn.
    if (button) button->SwapStateOff();
}

void InventoryPopUpController::UpdateMaterials() {
    GameObject* parent = materialsContent.get() ? materialsContent->gameObject() : nullptr;
    if (!parent) return;
    // Decided once before the loop, because the first tile created would already make the child
    // count positive and turn the rest of a first fill into lookups.
    const bool reuse = parent->childCount() > 0;
    const auto shown = ShownMaterials();
    for (size_t k = 0; k < shown.size(); ++k) {
        GameObject* tile = ChildOrNew(parent, static_cast<int>(k), reuse, materialsPrefab);
        auto* ui = tile ? tile->GetComponent<ResourceItemUIController>() : nullptr;
        if (!ui) continue;
        const int32_t amount = PlayerData::GetResource(shown[k]);
        ui->SetResource(shown[k], amount, amount == 0);
    }
}

void InventoryPopUpController::UpdateCraft() {
    GameObject* parent = craftContent.get() ? craftContent->gameObject() : nullptr;
    const auto* list = GameSetting::ItemsData();
    if (!parent || !list) return;
    // This runs on each timer update while the Craft page is chosen, so without reuse the page
    // would gain a whole new set of cells every time.
    const bool reuse = parent->childCount() > 0;
    for (size_t k = 0; k < list->size(); ++k) {
        GameObject* cell = ChildOrNew(parent, static_cast<int>(k), reuse, craftPrefab);
        if (auto* ui = cell ? cell->GetComponent<BattleItemUIController>() : nullptr)
            ui->SetItem((*list)[k], BattleItemUIController::ItemType::CraftItem, true);
    }
}

void InventoryPopUpController::OnCloseButtonClick() {
    // A second tap before the object is gone ends here; otherwise the registers would be given
    // back twice. The same flag tells OnDestroy that this part is done.
    if (closed_) return;
    closed_ = true;
    LeaveCraftTick();
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    AppManager::SetOrder();
    AppManager::BackInstances();
    // Cleared before the destruction, so SetActivePanel can no longer reach a popup that is
    // closing.
    if (instance.get() == this) instance.reset();
    platform::engine::Destroy(gameObject());
}

void InventoryPopUpController::DeclareFields(ui::Fields<InventoryPopUpController>& f) {
    using C = InventoryPopUpController;
    // The strings are the names under which members and click handlers are offered to layouts, so
    // renaming a member in code must leave its string as it is.
    f.Add("antiTapPanel", &C::antiTapPanel)
        .Add("textNameInventory", &C::textNameInventory)
        .Add("craftPrefab", &C::craftPrefab)
        .Add("materialsPrefab", &C::materialsPrefab)
        .Add("craftPanel", &C::craftPanel)
        .Add("itemsPanel", &C::itemsPanel)
        .Add("materialsPanel", &C::materialsPanel)
        .Add("craftContent", &C::craftContent)
        .Add("materialsContent", &C::materialsContent)
        .Add("craftBTN", &C::craftBTN)
        .Add("itemsBTN", &C::itemsBTN)
        .Add("materialsBTN", &C::materialsBTN)
        .Add("craftBTNText", &C::craftBTNText)
        .Add("itemsBTNText", &C::itemsBTNText)
        .Add("materialsBTNText", &C::materialsBTNText)
        .Add("craftBTNLabel_DEV1", &C::craftBTNLabel_DEV1)
        .Add("itemsBTNLabel_DEV2", &C::itemsBTNLabel_DEV2)
        .Add("craftBTNText_DEV1", &C::craftBTNText_DEV1)
        .Add("itemsBTNText_DEV2", &C::itemsBTNText_DEV2)
        .Method("OnCraftButtonClick", &C::OnCraftButtonClick)
        .Method("OnItemsButtonClick", &C::OnItemsButtonClick)
        .Method("OnMaterialsButtonClick", &C::OnMaterialsButtonClick)
        .Method("OnCloseButtonClick", &C::OnCloseButtonClick);
}

}  // namespace runemarch
