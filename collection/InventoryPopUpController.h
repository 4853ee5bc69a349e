#pragma once
// The inventory: a full-screen popup of the menu with three tabs. Craft lists every battle item
// definition as a cell that opens the crafting order (locked below its unlock rank) above the
// crafting queue; Items is the battle item slots and the owned items (InventorySpellController);
// Materials is a tile per crafting material and summon chip.
//
// Openers make it from the template registry's "InventoryPopUp" and switch it to a tab at once:
//     if (GameObject* p = MenuLinks::Open(AssetsManager::InventoryPopUp()))
//         InventoryPopUpController::SetActivePanel(InventoryPopUpController::ActivePanel::Materials);
// The Craft page refreshes on the game clock's tick while it is the active tab.
#include <cstdint>
#include <vector>

#include "data/EnumNames.h"
#include "data/GameSetting.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ButtonSwapState;

class InventoryPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(InventoryPopUpController, "InventoryPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    enum class ActivePanel : int32_t { Null = 0, Craft = 1, Items = 2, Materials = 3 };

    // The open inventory: set when it wakes, cleared when it closes.
    static Ref<InventoryPopUpController> instance;

    // Fields, in declared order (the four development labels may be left out).
    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::Label> textNameInventory;
    const platform::engine::Template* craftPrefab = nullptr;
    const platform::engine::Template* materialsPrefab = nullptr;
    Ref<GameObject> craftPanel, itemsPanel, materialsPanel;
    Ref<platform::ui::RectTransform> craftContent, materialsContent;
    Ref<ButtonSwapState> craftBTN, itemsBTN, materialsBTN;
    Ref<platform::ui::Label> craftBTNText, itemsBTNText, materialsBTNText;
    Ref<platform::ui::Label> craftBTNLabel_DEV1, itemsBTNLabel_DEV2, craftBTNText_DEV1, itemsBTNText_DEV2;
    ActivePanel activePanel = ActivePanel::Null;

    // The materials page's resources, in the order shown.
    static std::vector<GameSetting::ResourceType> ShownMaterials();

    // Switches the open inventory to a tab (nothing when none is open; Null only hides the
    // current one).
    static void SetActivePanel(ActivePanel panel);
    void SetPanel(ActivePanel panel);
    void OnCraftButtonClick() { SetPanel(ActivePanel::Craft); }
    void OnItemsButtonClick() { SetPanel(ActivePanel::Items); }
    void OnMaterialsButtonClick() { SetPanel(ActivePanel::Materials); }
    void OnCloseButtonClick();
    void UpdateMaterials();
    void UpdateCraft();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<InventoryPopUpController>& f);

private:
    void LeaveCraftTick();
    uint64_t craftTick_ = 0;
    bool closed_ = false;
};

template <> struct EnumNames<InventoryPopUpController::ActivePanel> {
    using E = InventoryPopUpController::ActivePanel;
    static constexpr std::array<EnumEntry<E>, 4> table{
        {{E::Null, "Null"}, {E::Craft, "Craft"}, {E::Items, "Items"}, {E::Materials, "Materials"}}};
};

}  // namespace runemarch
