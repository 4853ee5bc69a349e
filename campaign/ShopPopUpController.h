#pragma once
// The shop: a full-screen view of the shell's view stack with three tabs.
// - Featured: the offers the configuration marks with a ribbon, as one panel.
// - Resources: one panel per configured panel kind (gems, coins, other resources) in the
//   configured order, each filled with its tiles (ShopItem) and tinted by the kind's colour.
// - Battle items: a tile per battle item sold for gems (ShopBattleItem), each opening the shop
//   item information popup; the "in development" notice shows only while none is sold.
//
// Other screens make the shop from its template and switch it to a tab at once
// (SetActivePanel), before it has run: the tab shown is whatever was asked last.
#include <cstdint>
#include <string>
#include <vector>

#include "app/UiWidgets.h"
#include "data/EconomyConfig.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ShopPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(ShopPopUpController, "ShopPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Template = platform::engine::Template;
    using ResourcesPanel = ShopResourcesPanel;
    enum class ActivePanel : int32_t { Null = 0, Featured = 1, Resources = 2, BattleItem = 3 };

    // Tiles per row of a panel and the panel's measures, in canvas units.
    static constexpr int kTilesPerRow = 3;
    static constexpr float kTileHeight = 430.0f;
    static constexpr float kTileSpacing = 24.0f;
    static constexpr float kPanelHeader = 110.0f;
    static constexpr float kPanelPadding = 30.0f;

    // The open shop: set when it wakes, cleared when destroyed.
    static Ref<ShopPopUpController> instance;

    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::Canvas> canvas;
    Ref<platform::ui::Label> textNameShop;
    const Template* shopPanelPrefab = nullptr;
    const Template* resourcesItemPrefab = nullptr;
    const Template* battleItemPrefab = nullptr;
    const Template* itemInfoPopUpPrefab = nullptr;
    Ref<GameObject> featuredPanel;
    Ref<GameObject> resourcesPanel;
    Ref<GameObject> battleItemPanel;
    Ref<platform::ui::RectTransform> featuredContent;
    Ref<platform::ui::RectTransform> resourcesContent;
    Ref<platform::ui::RectTransform> battleItemContent;
    Ref<ButtonSwapState> featuredBTN;
    Ref<ButtonSwapState> resourcesBTN;
    Ref<ButtonSwapState> battleItemBTN;
    Ref<platform::ui::Label> featuredBTNText;
    Ref<platform::ui::Label> resourcesBTNText;
    Ref<platform::ui::Label> battleItemBTNText;
    Ref<platform::ui::Label> itemsBTNLabel_DEV1;
    Ref<platform::ui::Label> itemsBTNText_DEV1;
    ActivePanel activePanel = ActivePanel::Null;

    // The tab switch of the open shop (nothing without one).
    static void SetActivePanel(ActivePanel panel);
    void OnFeaturedButtonClick() { SetActivePanel(ActivePanel::Featured); }
    void OnResourcesButtonClick() { SetActivePanel(ActivePanel::Resources); }
    void OnBattleItemButtonClick() { SetActivePanel(ActivePanel::BattleItem); }
    void OnCloseButtonClick();
    void ShowItemInfo(const std::string& id, const std::string& image);
    int32_t GetCanvasOrder() const;
    // Fills one panel (its tiles go under its second child) and sizes it to its rows.
    void FillPanelItem(const std::vector<ShopResourcesItem>& items, GameObject* panel, platform::ui::Color color);

    // The menu's way in: a just-made shop switched to its resources tab.
    static void OpenResourcesTab(GameObject* shop);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<ShopPopUpController>& f);

private:
    GameObject* MakePanel(platform::ui::RectTransform* content, const std::string& titleKey);
    void FillBattleItems();
    ButtonSwapState* ButtonOf(ActivePanel panel) const;
    GameObject* PageOf(ActivePanel panel) const;
    bool closing_ = false;
};

template <> struct EnumNames<ShopPopUpController::ActivePanel> {
    using E = ShopPopUpController::ActivePanel;
    static constexpr std::array<EnumEntry<E>, 4> table{
        {{E::Null, "Null"}, {E::Featured, "Featured"}, {E::Resources, "Resources"}, {E::BattleItem, "BattleItem"}}};
};

}  // namespace runemarch
