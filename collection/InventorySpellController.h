#pragma once
// The inventory's Items tab: the row of the four battle item slots above a grid of one tile per
// item definition (the owned items first, in configuration order, then "Empty" placeholders).
// Tapping an owned item opens its information popup; its Equip button puts the tab into choice
// mode, where the chosen item is shown alone, every slot shakes, and the next tap on a slot puts
// the item there. Choice mode ends only by equipping or by closing the inventory.
//
// Slot row cells are named after their item ("Empty" for an empty slot). A slot naming an item
// without a definition gets an "Empty" cell too, so the row always has one cell per slot in slot
// order and a tap's sibling position is the slot's index.
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class BattleItemChoiceController;
class BattleItemUIController;
class ItemData;

class InventorySpellController : public platform::ui::UIBehaviour {
    RM_COMPONENT(InventorySpellController, "InventorySpellController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Template = platform::engine::Template;

    static constexpr const char* kEmptyName = "Empty";
    static constexpr float kScrollTopSeconds = 0.25f;
    static constexpr float kFadeOutSeconds = 0.1f;
    static constexpr float kFadeInSeconds = 0.25f;

    // The live tab: set when it wakes if none is set, cleared when destroyed.
    static Ref<InventorySpellController> instance;
    static bool isChoiceMode;

    // Fields, in declared order.
    const Template* infoPrefab = nullptr;
    const Template* emptyPrefab = nullptr;
    const Template* itemPrefab = nullptr;
    Ref<platform::ui::ScrollRect> scroll;
    Ref<GameObject> itemPanel;
    Ref<GameObject> choicePanel;
    Ref<platform::ui::CanvasGroup> itemPanelCanvas;
    Ref<platform::ui::CanvasGroup> choicePanelCanvas;
    Ref<platform::ui::RectTransform> contentDeck;
    Ref<platform::ui::RectTransform> contentAll;
    Ref<platform::ui::RectTransform> contentChoice;
    Ref<platform::ui::Label> textNameItems;
    Ref<platform::ui::Label> textChoicePanel;
    std::vector<Ref<GameObject>> itemsDeck;
    std::vector<Ref<GameObject>> itemsEmpty;
    std::vector<ItemData*> itemsData;
    std::vector<Ref<BattleItemUIController>> battleItems;
    ItemData* choiceData = nullptr;

    void UpdateAll();
    void UpdateDeckItems();
    void UpdateItems();
    void UpdateEmpty();
    // From an item cell: in choice mode the cell's sibling position is the slot to fill;
    // otherwise the item's information popup opens.
    void OnItemClick(ItemData* data, BattleItemUIController* cell);
    // From an empty slot cell, in choice mode only.
    void OnItemClick(BattleItemChoiceController* cell);
    void SetChoiceMode(ItemData* data);
    void EquipItems(int32_t position, const std::string& itemName);
    void UnequipItems(const std::string& itemName);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<InventorySpellController>& f);

private:
    void LeaveChoiceMode();
    void AfterSlotsChanged();
    GameObject* MakeSlotCell(ItemData* data, const std::string& name, int position);
    platform::tween::Tween Fade(const Ref<platform::ui::CanvasGroup>& group, float to, float seconds);
    uint64_t tickToken_ = 0;
    bool emptyMade_ = false;
    platform::tween::Tween scrollTween_, itemFade_, choiceFade_;
};

}  // namespace runemarch
