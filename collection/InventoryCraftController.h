#pragma once
// The crafting queue row of the inventory's Craft tab: one cell per entry of the game clock's
// crafting queue, in production order, followed by placeholders so at least four tiles show.
// Only the head cell runs its clock and shows the time left. Tapping a cell opens the queue
// popup (finish now for gems, or cancel); tapping a craft cell above opens the crafting order.
// More than four entries make the row scroll, with an edge shade.
#include <vector>

#include "data/TimersController.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class ItemData;

class CraftItemUIController : public platform::ui::UIBehaviour {
    RM_COMPONENT(CraftItemUIController, "CraftItemUIController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    static constexpr float kBigHandTurnSeconds = 5.0f;
    static constexpr float kSmallHandTurnSeconds = 60.0f;

    Ref<platform::ui::RectTransform> mainRect;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::Image> itemImage;
    Ref<platform::ui::Label> text;
    Ref<platform::ui::Label> time;
    Ref<platform::engine::GameObject> timer;
    Ref<platform::ui::RectTransform> clockRectBig, clockRectSmall;
    platform::tween::Tween moveClockRectBig, moveClockRectSmall;
    ItemData* itemData = nullptr;
    // The entry as last set (a copy: the queue's own entries move as it changes).
    std::string itemId;
    int32_t itemCount = 0;
    int32_t ID = -1;
    bool clock = false;

    void SetItem(const CraftItemData& entry, bool full, int32_t position);
    void UpdateTimer();
    // The queue's entry this cell stands for now, or nullptr.
    CraftItemData* GetItem() const;
    void StartClock();
    void Show();
    void OnButtonClick();

    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<CraftItemUIController>& f);

private:
    uint64_t tickToken_ = 0;
};

class InventoryCraftController : public platform::ui::UIBehaviour {
    RM_COMPONENT(InventoryCraftController, "InventoryCraftController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Template = platform::engine::Template;
    static constexpr int kPlaceholders = 4;
    static constexpr float kSlideBackSeconds = 0.5f;

    // The live row: set when it wakes if none is set, cleared when destroyed.
    static Ref<InventoryCraftController> instance;

    Ref<platform::ui::RectTransform> content;
    Ref<platform::ui::ScrollRect> scroll;
    Ref<GameObject> shadow;
    const Template* infoPrefab = nullptr;
    const Template* craftPrefab = nullptr;
    const Template* itemsEmptyPrefab = nullptr;
    const Template* itemsPrefab = nullptr;
    Ref<platform::ui::Label> textCraftItems;
    Ref<platform::ui::Label> textNameItems;
    std::vector<Ref<GameObject>> itemsEmpty;
    std::vector<Ref<CraftItemUIController>> uiControllers;
    std::vector<Ref<GameObject>> items;
    std::vector<bool> itemsLoad;
    int32_t emptyItems = 0;

    void UpdateCraftItems();
    void ShowCraftInfo(ItemData* data);
    void ShowCraftQueueInfo(ItemData* data, GameObject* cell);
    // Queues the units on the game clock and refreshes the row.
    void AddToCraft(const std::string& itemId, int32_t count);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<InventoryCraftController>& f);

private:
    void RemoveCell(size_t index);
    uint64_t tickToken_ = 0;
    platform::tween::Tween slideBack_;
};

}  // namespace runemarch
