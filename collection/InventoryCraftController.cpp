/*
 * Keeps a row of cells in step with the game clock's crafting queue and opens the popups for
 * ordering an item and for a queued entry. The row rereads the queue when it wakes, on timer
 * updates and after AddToCraft; UpdateCraftItems then drops, adds and refills cells so that cell i
 * stands for queue entry i. A cell copies the entry's id, count and position and refreshes its own
 * time text through its own timer subscription. A tap travels from the cell through the static
 * `instance` back to the row. `uiControllers`, `items` and `itemsLoad` run parallel and must
 * change together.
 */
#include "collection/InventoryCraftController.h"

#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "collection/CraftInfoPopUpController.h"
#include "collection/CraftQueueInfoPopUpController.h"
#include "data/GameSetting.h"
#include "data/ItemData.h"
#include "data/SpriteStorage.h"
#include "data/Timer.h"
#include "platform/engine/Engine.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Vec3;
using platform::tween::Tween;
namespace ui = platform::ui;

platform::engine::Ref<InventoryCraftController> InventoryCraftController::instance;

namespace {
// An endless clockwise turn of the hand, one full turn per `seconds`, from angle `from`.
Tween Spin(ui::RectTransform* hand, float from, float seconds) {
    if (!hand) return {};
    platform::engine::Ref<ui::RectTransform> h(hand);
    // The start angle is set first because the tween reads its starting value from the hand. From
    // 0 it runs to -360, where Restart jumps back to 0 unseen, and the linear ease avoids a
    // slowdown at that seam. At 5 seconds a turn that is 72 degrees a second, at 60 seconds 6
    // degrees.
    hand->SetLocalEulerAngles({0, 0, from});
    return Tween::To<float>([h] { return h ? h->localEulerAngles().z : 0.0f; },
                            [h](float z) {
                                if (h) h->SetLocalEulerAngles({0, 0, z});
                            },
                            from - 360.0f, seconds)
        .SetEase(platform::tween::Ease::Linear)
        .SetLoops(-1, platform::tween::LoopType::Restart)
        .SetLink(hand->gameObject());
}

void Remove(GameObject* object) {
    if (!object) return;
    // Detached before it is destroyed, so the row stops counting it as a child at once, whenever
    // the destruction itself takes effect.
    object->SetParent(static_cast<GameObject*>(nullptr), false);
    platform::engine::Destroy(object);
}
}  // namespace

// ------------------------------------------------------------------ queue cell

void CraftItemUIController::Start() {
    platform::engine::Ref<CraftItemUIController> self(this);
    // The callback holds a Ref and checks it, so an update that comes after the cell is gone does
    // nothing. The token is kept for OnDestroy, where 0 means not subscribed.
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        if (self) self->UpdateTimer();
    });
}

void CraftItemUIController::OnDestroy() {
    if (tickToken_) TimersController::TimerUpdateChanged().Remove(tickToken_);
    tickToken_ = 0;
    if (moveClockRectBig.IsActive()) moveClockRectBig.Kill();
    if (moveClockRectSmall.IsActive()) moveClockRectSmall.Kill();
}

void CraftItemUIController::Show() {
    if (ui::CanvasGroup* g = canvasGroup.get()) {
        g->alpha = 1.0f;
        g->blocksRaycasts = true;
    }
}

void CraftItemUIController::SetItem(const CraftItemData& entry, bool full, int32_t position) {
    // A full pass looks up the item and loads its picture; UpdateCraftItems asks for it once per
    // cell. Later passes can keep `itemData`, because a cell survives only while its entry has the
    // same item id.
    if (full) {
        itemData = GameSetting::ItemData(entry.ItemID);
        // Hidden and untappable until the picture arrives, when the callback calls Show. An
        // unknown item has no picture to wait for, so its cell shows at once.
        if (ui::CanvasGroup* g = canvasGroup.get()) {
            g->alpha = 0.0f;
            g->blocksRaycasts = false;
        }
        platform::engine::Ref<CraftItemUIController> self(this);
        if (itemData)
            SpriteStorage::GetCardImage(itemImage.get(), itemData->ItemImage(), mainRect.get(), [self] {
                if (self) self->Show();
            }, false);
        else
            Show();
    }
    itemId = entry.ItemID;
    itemCount = entry.Count;
    ID = position;
    if (ui::Label* t = text.get()) t->SetText("x" + std::to_string(entry.Count));
    // Must follow the assignments above: UpdateTimer reads both `itemId` and `ID`, and a cell that
    // has just moved to position 0 starts its clock here.
    UpdateTimer();
}

// Checks position and item id again, since the queue may have moved after the last SetItem. The
// result points into the queue itself, so use it at once and don't keep it across a change of the
// queue.
CraftItemData* CraftItemUIController::GetItem() const {
    TimersController* clock = TimersController::Instance();
    if (!clock || ID < 0) return nullptr;
    auto& queue = clock->GetCraftItems();
    if (static_cast<size_t>(ID) >= queue.size() || queue[static_cast<size_t>(ID)].ItemID != itemId) return nullptr;
    return &queue[static_cast<size_t>(ID)];
}

void CraftItemUIController::StartClock() {
    clock = true;
    if (GameObject* group = timer.get()) group->SetActive(true);
    moveClockRectBig = Spin(clockRectBig.get(), 0.0f, kBigHandTurnSeconds);
    moveClockRectSmall = Spin(clockRectSmall.get(), 0.0f, kSmallHandTurnSeconds);
}

void CraftItemUIController::UpdateTimer() {
    if (!clock) {
        // Cells behind the head stop here, as does a cell not yet set, whose `ID` is -1. `clock`
        // then stays true, so the hands' tweens are started once and not on each update.
        if (ID != 0) return;
        StartClock();
    }
    TimersController* game = TimersController::Instance();
    if (ui::Label* t = time.get(); t && game) t->SetText(Timer::GetTimerString(game->GetItem(itemId, ID)));
}

void CraftItemUIController::OnButtonClick() {
    if (InventoryCraftController* row = InventoryCraftController::instance.get())
        if (itemData) row->ShowCraftQueueInfo(itemData, gameObject());
}

void CraftItemUIController::DeclareFields(ui::Fields<CraftItemUIController>& f) {
    using C = CraftItemUIController;
    f.Add("mainRect", &C::mainRect)
        .Add("canvasGroup", &C::canvasGroup)
        .Add("itemImage", &C::itemImage)
        .Add("text", &C::text)
        .Add("time", &C::time)
        .Add("timer", &C::timer)
        .Add("clockRectBig", &C::clockRectBig)
        .Add("clockRectSmall", &C::clockRectSmall)
        .Method("OnButtonClick", &C::OnButtonClick);
}

// ------------------------------------------------------------------ queue row

void InventoryCraftController::Awake() {
    // The first row to wake keeps the static; OnDestroy clears it only for the row that holds it,
    // so a second row's end leaves the first reachable.
    if (!instance) instance = this;
    if (GameObject* row = content.get() ? content->gameObject() : nullptr; row && itemsEmptyPrefab)
        for (int k = 0; k < kPlaceholders; ++k) {
            GameObject* placeholder = platform::engine::Instantiate(*itemsEmptyPrefab, row);
            placeholder->name = itemsEmptyPrefab->TemplateName();
            itemsEmpty.emplace_back(placeholder);
        }
    // Fills the row already on waking, without waiting for the first timer update; the
    // subscription comes only in Start.
    UpdateCraftItems();
}

void InventoryCraftController::Start() {
    platform::engine::Ref<InventoryCraftController> self(this);
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        if (self) self->UpdateCraftItems();
    });
    if (ui::Label* t = textCraftItems.get()) t->SetText(LocalizationManager::Localize("PopUps.Inventory.QueueLabelText"));
    if (ui::Label* t = textNameItems.get()) t->SetText(LocalizationManager::Localize("PopUps.Inventory.ItemsLabelText"));
}

void InventoryCraftController::OnDestroy() {
    if (tickToken_) TimersController::TimerUpdateChanged().Remove(tickToken_);
    tickToken_ = 0;
    if (instance.get() == this) instance.reset();
}

// Erases the same index from the three parallel vectors; missing one would pair cells with the
// wrong objects or load flags.
void InventoryCraftController::RemoveCell(size_t index) {
    Remove(items[index].get());
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    uiControllers.erase(uiControllers.begin() + static_cast<std::ptrdiff_t>(index));
    itemsLoad.erase(itemsLoad.begin() + static_cast<std::ptrdiff_t>(index));
}

void InventoryCraftController::UpdateCraftItems() {
    TimersController* clock = TimersController::Instance();
    GameObject* row = content.get() ? content->gameObject() : nullptr;
    if (!clock || !row) return;
    const auto& queue = clock->GetCraftItems();
    // 1. Cells whose entry left (or was emptied) go; later cells move up and are judged again.
    for (size_t i = 0; i < uiControllers.size();) {
        CraftItemUIController* cell = uiControllers[i].get();
        const bool keep = cell && i < queue.size() && queue[i].ItemID == cell->itemId && queue[i].Count != 0;
        if (keep) ++i;
        else RemoveCell(i);
    }
    // 2. New entries get a cell each (an emptied entry waits for the clock to drop it).
    while (uiControllers.size() < queue.size() && itemsPrefab) {
        // A cell made for an emptied entry would be removed again by step 1 on the next pass.
        if (queue[uiControllers.size()].Count == 0) break;
        GameObject* object = platform::engine::Instantiate(*itemsPrefab, row);
        object->name = itemsPrefab->TemplateName();
        auto* cell = object->GetComponent<CraftItemUIController>();
        // Leaving the loop matters: without a new cell the size would not grow and the same entry
        // would be tried forever.
        if (!cell) {
            Remove(object);
            break;
        }
        items.emplace_back(object);
        uiControllers.emplace_back(cell);
        itemsLoad.push_back(true);
    }
    // 3. Each cell shows its entry and position.
    for (size_t i = 0; i < uiControllers.size(); ++i) {
        GameObject* object = items[i].get();
        // New cells are created behind the placeholders, so the index puts them in queue order at
        // the front.
        if (object) object->SetSiblingIndex(static_cast<int>(i));
        if (CraftItemUIController* cell = uiControllers[i].get()) cell->SetItem(queue[i], itemsLoad[i], static_cast<int32_t>(i));
        // From now on this cell gets light passes, which change count, position and time but don't
        // reload the picture.
        itemsLoad[i] = false;
    }
    // 4. The placeholders fill the row up to four tiles.
    emptyItems = 0;
    for (size_t k = 0; k < itemsEmpty.size(); ++k) {
        GameObject* placeholder = itemsEmpty[k].get();
        if (!placeholder) continue;
        placeholder->SetAsLastSibling();
        // One cell hides placeholder 0 and leaves 1 to 3, four tiles in all; with four or more
        // cells none is shown.
        const bool shown = uiControllers.size() < k + 1;
        placeholder->SetActive(shown);
        if (!shown) ++emptyItems;
    }
    // 5. Scrolling only when the row holds more than four cells.
    GameObject* shade = shadow.get();
    ui::ScrollRect* view = scroll.get();
    if (uiControllers.size() > static_cast<size_t>(kPlaceholders)) {
        // The shade's active state doubles as the memory of whether scrolling is on, so the switch
        // happens only when the count crosses the limit: on at five cells, off again at four.
        if (shade && !shade->activeSelf()) {
            shade->SetActive(true);
            if (view) view->horizontal = true;
        }
    } else if (shade && shade->activeSelf()) {
        shade->SetActive(false);
        if (view) view->horizontal = false;
        if (ui::RectTransform* c = content.get()) {
            platform::engine::Ref<ui::RectTransform> rect(c);
            // With scrolling off the player could not drag the row back, so it slides from its
            // current offset to 0; the height offset is kept.
            slideBack_ = Tween::To<float>([rect] { return rect ? rect->anchoredPosition().x : 0.0f; },
                                          [rect](float x) {
                                              if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
                                          },
                                          0.0f, kSlideBackSeconds)
                             .SetLink(c->gameObject());
        }
    }
}

// The popup is opened first and then told its item, as its controller exists only on the opened
// object. ShowCraftQueueInfo works alike and also passes the tapped cell.
void InventoryCraftController::ShowCraftInfo(ItemData* data) {
    if (!data || !infoPrefab) return;
    GameObject* popUp = MenuLinks::Open(infoPrefab);
    if (auto* order = popUp ? popUp->GetComponent<CraftInfoPopUpController>() : nullptr) order->Set(data);
}

void InventoryCraftController::ShowCraftQueueInfo(ItemData* data, GameObject* cell) {
    if (!data || !craftPrefab) return;
    GameObject* popUp = MenuLinks::Open(craftPrefab);
    if (auto* queue = popUp ? popUp->GetComponent<CraftQueueInfoPopUpController>() : nullptr) queue->Set(data, cell);
}

void InventoryCraftController::AddToCraft(const std::string& itemId, int32_t count) {
    if (TimersController* clock = TimersController::Instance()) clock->AddCraftItem(itemId, count);
    // Refreshes right away so the new entry doesn't wait for the next timer update.
    UpdateCraftItems();
}

void InventoryCraftController::DeclareFields(ui::Fields<InventoryCraftController>& f) {
    using C = InventoryCraftController;
    f.Add("content", &C::content)
        .Add("scroll", &C::scroll)
        .Add("shadow", &C::shadow)
        .Add("infoPrefab", &C::infoPrefab)
        .Add("craftPrefab", &C::craftPrefab)
        .Add("itemsEmptyPrefab", &C::itemsEmptyPrefab)
        .Add("itemsPrefab", &C::itemsPrefab)
        .Add("textCraftItems", &C::textCraftItems)
        .Add("textNameItems", &C::textNameItems);
}

}  // namespace runemarch
