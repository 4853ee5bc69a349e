/*
 * Builds the shop screen from the configuration and switches between its tabs. Awake publishes the
 * shared instance that the static tab functions work on. Start then creates the resource panels,
 * collects the ribboned offers into the featured tab, fills the battle items and picks a default
 * tab. Offer tiles get their data from two sources, the shop entry and the price entry with the
 * same ID, and a panel's height follows from the number of tiles set up. Closing blocks further
 * taps, hands the screen back to AppManager and destroys the shop object.
 */
#include "campaign/ShopPopUpController.h"

#include <algorithm>

#include "app/AppManager.h"
#include "app/FlyController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/TopBarController.h"
#include "campaign/ShopItem.h"
#include "campaign/ShopItemInfoPopUpController.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCommon.h"

namespace runemarch {

using platform::engine::GameObject;
using L = LocalizationManager;
namespace ui = platform::ui;

platform::engine::Ref<ShopPopUpController> ShopPopUpController::instance;

void ShopPopUpController::Awake() {
    // Set before Start runs, so a tab can be requested in between. Start respects that choice
    // because it selects a default only while activePanel is still Null.
    instance = this;
    AppManager::SetOrder(gameObject());
    AppManager::UpdateInstances();
    AppManager::SetMainInstance(gameObject());
    // Every tab starts in its normal look; the tab switch presses the one shown.
    for (ActivePanel p : {ActivePanel::Featured, ActivePanel::Resources, ActivePanel::BattleItem})
        if (ButtonSwapState* b = ButtonOf(p); b && !b->isPressed && b->stateOff) b->stateOff->Component::SetEnabled(false);
}

void ShopPopUpController::Start() {
    // The blocker stays hidden while the shop is in use; OnCloseButtonClick shows it again to
    // catch taps.
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(false);
    auto text = [](const Ref<ui::Label>& label, const char* key) {
        if (ui::Label* l = label.get()) l->SetText(L::Localize(key));
    };
    text(textNameShop, "PopUps.Shop.Name");
    text(featuredBTNText, "Main.Text.Featured");
    text(resourcesBTNText, "Main.Text.Resources");
    text(battleItemBTNText, "Main.Text.BattleItem");
    text(itemsBTNLabel_DEV1, "Main.Text.BattleItem");
    text(itemsBTNText_DEV1, "Main.Text.InDeveloping");
    using Item = TopBarController::TopBarItem;
    TopBarController::ShowItem({Item::StaminaBar, Item::CoinBar, Item::GemBarNoBTN});

    const ShopConfig* config = GlobalSetting::ShopConfig();
    // Without a configuration the resources and featured tabs get no panels, but the battle items
    // below are still filled, since they come from GameSetting.
    if (config) {
        const auto& colors = config->PanelsColor();
        // Colours are looked up by the numeric value of the panel kind, not by the panel's
        // position on screen. With two colours configured, a kind of value 2 falls back to white.
        auto colorOf = [&](ResourcesPanel kind) {
            const size_t i = static_cast<size_t>(kind);
            return i < colors.size() ? colors[i] : ui::Color::White();
        };
        for (ResourcesPanel kind : config->Panels()) {
            // Kinds other than Gem and Coin share the general resources title, and the list chosen
            // below follows the same rule. The featured pass repeats that choice, so a new kind
            // has to be added in both places.
            const char* title = kind == ResourcesPanel::Gem    ? "Main.Text.Gems"
                                : kind == ResourcesPanel::Coin ? "Main.Text.Coins"
                                                               : "Main.Text.Resources";
            const auto& list = kind == ResourcesPanel::Gem    ? config->GemPanels()
                               : kind == ResourcesPanel::Coin ? config->CoinPanels()
                                                              : config->ResourcesPanels();
            if (GameObject* panel = MakePanel(resourcesContent.get(), title)) FillPanelItem(list, panel, colorOf(kind));
        }
        // The featured tab: every offer the configuration marks with a ribbon, in panel order.
        std::vector<ShopResourcesItem> featured;
        ui::Color featuredColor = ui::Color::White();
        for (ResourcesPanel kind : config->Panels()) {
            const auto& list = kind == ResourcesPanel::Gem    ? config->GemPanels()
                               : kind == ResourcesPanel::Coin ? config->CoinPanels()
                                                              : config->ResourcesPanels();
            for (const ShopResourcesItem& item : list)
                if (item.RibbonType() != ShopRibbonType::Disabled) {
                    // The featured tab is one panel with one colour, taken from the kind of its
                    // first offer. The test must come before push_back, while the list is still
                    // empty.
                    if (featured.empty()) featuredColor = colorOf(kind);
                    featured.push_back(item);
                }
        }
        if (!featured.empty())
            if (GameObject* panel = MakePanel(featuredContent.get(), "Main.Text.Featured"))
                FillPanelItem(featured, panel, featuredColor);
    }
    FillBattleItems();
    // Opened without a tab asked for: the resources, where most ways into the shop lead.
    if (activePanel == ActivePanel::Null) SetActivePanel(ActivePanel::Resources);
}

void ShopPopUpController::OnDestroy() {
    // If another shop has taken over the instance, destroying this one must leave that handle
    // alone.
    if (instance.get() == this) instance.reset();
    AppManager::SetOrder();
}

GameObject* ShopPopUpController::MakePanel(ui::RectTransform* content, const std::string& titleKey) {
    // Callers check for null and skip filling, so a missing content area or prefab costs only that
    // panel.
    if (!content || !shopPanelPrefab) return nullptr;
    GameObject* panel = platform::engine::Instantiate(*shopPanelPrefab, content->gameObject());
    // The title: the panel's first child, its second child, its first child.
    if (panel->childCount() > 0) {
        // The title is found by child position, so reordering the prefab's children would leave it
        // unset; the count checks keep a different layout from being indexed out of range.
        GameObject* head = panel->GetChild(0);
        if (head->childCount() > 1 && head->GetChild(1)->childCount() > 0)
            if (auto* title = head->GetChild(1)->GetChild(0)->GetComponent<ui::Label>())
                title->SetText(L::Localize(titleKey));
    }
    return panel;
}

void ShopPopUpController::FillPanelItem(const std::vector<ShopResourcesItem>& items, GameObject* panel,
                                        ui::Color color) {
    // Child 1 of the panel is the container for the tiles, child 0 being the header that MakePanel
    // titles.
    if (!panel || panel->childCount() < 2 || !resourcesItemPrefab) return;
    GameObject* tiles = panel->GetChild(1);
    const PricesInfo* prices = GlobalSetting::PricesInfo();
    int made = 0;
    for (const ShopResourcesItem& entry : items) {
        const PriceInfo* price = prices ? prices->FindPrice(entry.ID()) : nullptr;
        // An offer without a price entry is logged and left out before a tile is created, so it
        // leaves no empty slot and adds nothing to the height.
        if (!price) {
            platform::system::LogError("ShopPopUpController: no price entry \"" + entry.ID() + "\" for a shop tile");
            continue;
        }
        GameObject* tile = platform::engine::Instantiate(*resourcesItemPrefab, tiles);
        ShopItem* item = tile->GetComponent<ShopItem>();
        if (!item) continue;
        item->SetImage(MenuLinks::ResourceIcon(entry.ID()));
        // The price entry goes in before SetText, SetSale and SetCost, which take no arguments and
        // so depend on what the tile already holds.
        item->SetPriceInfo(*price);
        item->SetText();
        item->SetSale();
        item->SetCost();
        item->SetRibbon(entry.RibbonType());
        item->SetLight(color);
        ++made;
    }
    // The panel grows with its rows of tiles.
    const int rows = (made + kTilesPerRow - 1) / kTilesPerRow;
    // The row count is rounded up: at three tiles per row, 4 tiles give (4 + 2) / 3 = 2 rows.
    // Spacing lies only between rows, so 2 rows need one gap, and the max keeps an empty panel
    // from subtracting one.
    const float height = kPanelHeader + kPanelPadding + static_cast<float>(rows) * kTileHeight +
                         static_cast<float>(std::max(rows - 1, 0)) * kTileSpacing;
    // The height goes both to the layout element, for a parent layout that reads preferred sizes,
    // and to the rectangle itself, whose width is kept.
    if (auto* element = panel->GetComponent<ui::LayoutElement>()) element->preferredHeight_ = height;
    if (ui::RectTransform* r = ui::RectOf(panel)) r->SetSizeDelta({r->sizeDelta().x, height});
}

void ShopPopUpController::FillBattleItems() {
    ui::RectTransform* content = battleItemContent.get();
    const auto* items = GameSetting::ItemsData();
    int made = 0;
    if (content && battleItemPrefab && items) {
        for (const ItemData* item : *items) {
            // Items without a positive gem cost get no tile, matching the popup's refusal to sell
            // at a total of zero or less.
            if (!item || item->GemCost() <= 0) continue;
            GameObject* tile = platform::engine::Instantiate(*battleItemPrefab, content->gameObject());
            // The item's name serves as its id, which the information popup later uses to look up
            // the item, its texts and the owned count.
            if (auto* b = tile->GetComponent<ShopBattleItem>()) b->Set(item->ItemName(), item->ItemImage());
            ++made;
        }
    }
    // The title and notice say the tab is still being stocked; they stand only while nothing is sold there.
    for (const Ref<ui::Label>& l : {itemsBTNLabel_DEV1, itemsBTNText_DEV1})
        if (ui::Label* label = l.get()) label->gameObject()->SetActive(made == 0);
}

// Null has no button and gives nullptr, as does a tab whose button is not assigned, so each caller
// tests the result. PageOf follows the same pattern.
ButtonSwapState* ShopPopUpController::ButtonOf(ActivePanel panel) const {
    switch (panel) {
        case ActivePanel::Featured: return featuredBTN.get();
        case ActivePanel::Resources: return resourcesBTN.get();
        case ActivePanel::BattleItem: return battleItemBTN.get();
        default: return nullptr;
    }
}

GameObject* ShopPopUpController::PageOf(ActivePanel panel) const {
    switch (panel) {
        case ActivePanel::Featured: return featuredPanel.get();
        case ActivePanel::Resources: return resourcesPanel.get();
        case ActivePanel::BattleItem: return battleItemPanel.get();
        default: return nullptr;
    }
}

void ShopPopUpController::SetActivePanel(ActivePanel panel) {
    ShopPopUpController* shop = instance.get();
    if (!shop) return;
    // Only the previous tab's page is hidden, so the other pages have to start inactive in the
    // prefab. Selecting the tab already shown hides it and shows it again, ending in the same
    // state.
    if (shop->activePanel != ActivePanel::Null) {
        if (ButtonSwapState* b = shop->ButtonOf(shop->activePanel)) b->SwapStateOn();
        if (GameObject* page = shop->PageOf(shop->activePanel)) page->SetActive(false);
    }
    if (panel == ActivePanel::Null) return;
    shop->activePanel = panel;
    // The "off" state is the pressed look of the shown tab and "on" the normal look, which is why
    // Awake disables stateOff on buttons that are not pressed.
    if (ButtonSwapState* b = shop->ButtonOf(panel)) b->SwapStateOff();
    if (GameObject* page = shop->PageOf(panel)) page->SetActive(true);
}

void ShopPopUpController::OpenResourcesTab(GameObject* shop) {
    if (!shop) return;
    // SetActivePanel works on the shared instance, so the request is dropped when the given object
    // is not that shop; otherwise it would switch the tab of a different one.
    if (ShopPopUpController* s = shop->GetComponent<ShopPopUpController>(); s && instance.get() == s)
        SetActivePanel(ActivePanel::Resources);
}

void ShopPopUpController::OnCloseButtonClick() {
    // A second tap before the object is gone would call BackInstances again and step back one
    // screen too many.
    if (closing_) return;
    closing_ = true;
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    if (FlyController* fly = FlyController::Instance()) fly->FlyAllDestroy(FlyController::Prefab::None);
    AppManager::BackInstances();
    platform::engine::Destroy(gameObject());
}

void ShopPopUpController::ShowItemInfo(const std::string& id, const std::string& image) {
    // Without the prefab nothing opens. Otherwise Set must follow creation, because it supplies
    // the id from which the popup derives its texts, price and owned count.
    if (!itemInfoPopUpPrefab) return;
    GameObject* popUp = platform::engine::Instantiate(*itemInfoPopUpPrefab);
    if (auto* info = popUp->GetComponent<ShopItemInfoPopUpController>()) info->Set(id, image);
}

int32_t ShopPopUpController::GetCanvasOrder() const {
    const ui::Canvas* c = canvas.get();
    // Without a canvas the order is reported as 0.
    return c ? c->sortingOrder : 0;
}

void ShopPopUpController::DeclareFields(ui::Fields<ShopPopUpController>& f) {
    using S = ShopPopUpController;
    // activePanel and closing_ are left out because they are run-time state: Start relies on
    // activePanel being Null unless a tab was requested.
    f.Add("antiTapPanel", &S::antiTapPanel)
        .Add("canvas", &S::canvas)
        .Add("textNameShop", &S::textNameShop)
        .Add("shopPanelPrefab", &S::shopPanelPrefab)
        .Add("resourcesItemPrefab", &S::resourcesItemPrefab)
        .Add("battleItemPrefab", &S::battleItemPrefab)
        .Add("itemInfoPopUpPrefab", &S::itemInfoPopUpPrefab)
        .Add("featuredPanel", &S::featuredPanel)
        .Add("resourcesPanel", &S::resourcesPanel)
        .Add("battleItemPanel", &S::battleItemPanel)
        .Add("featuredContent", &S::featuredContent)
        .Add("resourcesContent", &S::resourcesContent)
        .Add("battleItemContent", &S::battleItemContent)
        .Add("featuredBTN", &S::featuredBTN)
        .Add("resourcesBTN", &S::resourcesBTN)
        .Add("battleItemBTN", &S::battleItemBTN)
        .Add("featuredBTNText", &S::featuredBTNText)
        .Add("resourcesBTNText", &S::resourcesBTNText)
        .Add("battleItemBTNText", &S::battleItemBTNText)
        .Add("itemsBTNLabel_DEV1", &S::itemsBTNLabel_DEV1)
        .Add("itemsBTNText_DEV1", &S::itemsBTNText_DEV1)
        .Method("OnFeaturedButtonClick", &S::OnFeaturedButtonClick)
        .Method("OnResourcesButtonClick", &S::OnResourcesButtonClick)
        .Method("OnBattleItemButtonClick", &S::OnBattleItemButtonClick)
        .Method("OnCloseButtonClick", &S::OnCloseButtonClick);
}

}  // namespace runemarch
