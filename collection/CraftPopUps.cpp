// The crafting order popup and the crafting queue popup.
#include <algorithm>

#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/UiWidgets.h"
#include "app/WarningPopUpController.h"
#include "collection/CraftInfoPopUpController.h"
#include "collection/CraftOrder.h"
#include "collection/CraftQueueInfoPopUpController.h"
#include "collection/InventoryCraftController.h"
#include "collection/ItemTexts.h"
#include "data/AssetsManager.h"
#include "data/EnumNames.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/SpriteStorage.h"
#include "data/StringModifier.h"
#include "data/Timer.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/SharedRandom.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::tween::Tween;
using L = LocalizationManager;
using TC = GlobalSetting::TextColor;
namespace ui = platform::ui;

platform::engine::Ref<CraftInfoPopUpController> CraftInfoPopUpController::instance;
platform::engine::Ref<CraftQueueInfoPopUpController> CraftQueueInfoPopUpController::instance;

namespace {
void SetText(const platform::engine::Ref<ui::Label>& label, const std::string& text) { ItemTexts::Set(label.get(), text); }

void Paint(const platform::engine::Ref<ui::Label>& label, platform::engine::Color color) {
    if (ui::Label* l = label.get()) l->color = color;
}

// The warning that a resource is short, with a button to the shop's resources page.
void ShortOf(const char* resourceKey) {
    // The texts and button below are set through static calls, so they are skipped when the popup
    // did not open.
    if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
    using W = WarningPopUpController;
    const std::string what[] = {L::Localize(resourceKey)};
    W::SetCloseEverywhere(true);
    W::SetText(L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorLabel"), what),
               L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorInfo"), what), false);
    // Runs later, on the press. The resources page is chosen on the shop object that Open
    // returned, so a shop that fails to open is left alone.
    W::SetButton(W::ButtonColor::Blue, "Main.Text.GoBTN", true, [] {
        if (GameObject* shop = MenuLinks::Open(AssetsManager::ShopPopUp())) MenuLinks::ShopResourcesTab(shop);
    });
}

// Writes the queue now, inside the order's transaction, so it lands with the payment, refund or
// grant that changed it; the clock's own save would only come at its next tick. A new profile
// writes nothing, as at that tick.
void StoreQueue() {
    TimersController* clock = TimersController::Instance();
    // Zero experience is what marks a profile as new here.
    if (clock && PlayerData::GetResource(GameSetting::ResourceType::Experience) != 0) clock->Save();
}

std::string CraftTime(const ItemData& item, int64_t count) {
    // The product is formed in double and its fraction dropped, so 7.5 seconds is shown as 7.
    const auto seconds = static_cast<int64_t>(static_cast<double>(item.ProductionTime()) * static_cast<double>(count));
    return L::Localize("PopUps.Inventory.Info.CraftTime", Timer::GetTimerString(TimeSpan::FromSeconds(seconds)));
}

// Turns a clock hand endlessly from a given start angle. The target lies one full turn below the
// start, for example -450 for a start of -90, so both ends look the same and the restart shows no
// jump. Linear easing keeps the speed even across that seam. A missing hand gives an empty tween.
Tween Spin(ui::RectTransform* hand, float from, float seconds) {
    if (!hand) return {};
    // The callbacks hold this reference and test it before each use, since the hand may be
    // destroyed while the tween still exists.
    platform::engine::Ref<ui::RectTransform> h(hand);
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
}  // namespace

// ------------------------------------------------------------------ crafting order

void CraftInfoPopUpController::Start() {
    // The callback captures a checked reference, not the bare pointer, and does nothing once the
    // popup is gone or before Set has given it an item. Only the owned count follows the clock;
    // material rows, price and buttons change in Refresh.
    Ref<CraftInfoPopUpController> self(this);
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        if (self && self->itemData) ItemTexts::CountLine(self->countText.get(), *self->itemData);
    });
    ModalPopUp::Start();
}

void CraftInfoPopUpController::OnDestroy() {
    // A token of 0 means no subscription. Clearing it after the removal keeps a second call from
    // removing it again.
    if (tickToken_) TimersController::TimerUpdateChanged().Remove(tickToken_);
    tickToken_ = 0;
    ModalPopUp::OnDestroy();
}

// Fills the popup for one item. The material rows must exist before the closing Refresh, because
// UpdateMaterials writes its amounts into the labels collected here. A null item leaves the popup
// as it was.
void CraftInfoPopUpController::Set(ItemData* data) {
    if (!data) return;
    itemData = data;
    SetText(labelText, ItemTexts::Name(*data));
    SetText(infoText, ItemTexts::Description(*data));
    SetText(requiredText, L::Localize("PopUps.Inventory.Info.RequiredText"));
    SetText(btnText, L::Localize("PopUps.Inventory.Info.CraftBTN"));
    SetText(btnDisableText, L::Localize("PopUps.Inventory.Info.CraftBTN"));
    SpriteStorage::GetCardImage(itemImage.get(), data->ItemImage(), nullptr, nullptr, false);
    amounts_.clear();
    GameObject* row = requiredItem.get();
    GameObject* parent = content.get() ? content->gameObject() : nullptr;
    if (row && parent) {
        row->SetActive(false);  // the template row stays hidden
        for (const ItemCraftingMaterials& m : data->CraftingMaterials()) {
            GameObject* copy = platform::engine::Instantiate(row, parent);
            // The row was copied from a hidden template, so the copy has to be switched on itself.
            copy->SetActive(true);
            // The name doubles as the key for the icon lookup below, so it has to be set first.
            copy->name = EnumToString(m.CraftingMaterial());
            if (copy->childCount() > 0)
                if (auto* icon = copy->GetChild(0)->GetComponent<ui::Image>()) icon->sprite = MenuLinks::ResourceIcon(copy->name);
            // An entry is added even when the row has no label. That keeps index i here equal to
            // index i in the item's material list, which UpdateMaterials relies on.
            amounts_.emplace_back(copy->childCount() > 1 ? copy->GetChild(1)->GetComponent<ui::Label>() : nullptr);
        }
    }
    buyCount = 1;
    ItemTexts::CountLine(countText.get(), *data);
    Refresh(false);
}

// Recomputes both flags from the current balances; one short material is enough to clear a flag.
// With 10 owned, 4 per unit and a count of 2, the row reads 10/8 in green and canCreate holds, but
// a third unit would need 12, so canCreateNext falls. An item without materials leaves both true.
void CraftInfoPopUpController::UpdateMaterials() {
    canCreate = true;
    canCreateNext = true;
    const auto& materials = itemData->CraftingMaterials();
    for (size_t i = 0; i < materials.size(); ++i) {
        const int64_t owned = PlayerData::GetResource(materials[i].CraftingMaterial());
        const int64_t need = int64_t{materials[i].Count()} * buyCount;
        if (owned < need) canCreate = false;
        if (owned < int64_t{materials[i].Count()} * (buyCount + 1)) canCreateNext = false;
        // The label list stays empty when the row template or its parent is missing; the flags
        // above are still worked out.
        if (i < amounts_.size())
            if (ui::Label* amount = amounts_[i].get())
                amount->SetText(StringModifier::TextColor(std::to_string(owned), owned >= need ? TC::Green : TC::Red) + "/" +
                                std::to_string(need));
    }
}

// Writes the price to the labels of both the enabled and the disabled button, so either look is
// right whichever one is showing. Being short of coins only turns the price red here; it does not
// block the button.
void CraftInfoPopUpController::UpdatePrice() {
    const int64_t price = CraftOrder::CoinsTotal(*itemData, buyCount);
    const std::string text = "<sprite name=Coin> " + std::to_string(price);
    SetText(btnPriceText, text);
    SetText(btnDisablePriceText, text);
    if (PlayerData::GetCoins() < price) {
        Paint(btnPriceText, GlobalSetting::GetColor(TC::Red));
        Paint(btnDisablePriceText, GlobalSetting::GetColor(TC::Red));
    } else {
        platform::engine::Color white = GlobalSetting::GetColor(TC::White), faded = white;
        faded.a = 0.5f;
        Paint(btnPriceText, white);
        Paint(btnDisablePriceText, faded);
    }
}

// UpdateMaterials has to run first, because the plus and buy buttons read the flags it sets. Call
// this after each change of buyCount, or the texts and buttons keep describing the old count.
void CraftInfoPopUpController::Refresh(bool animated) {
    if (!itemData) return;
    UpdateMaterials();
    SetText(buyCountText, std::to_string(buyCount));
    if (ButtonScript* minus = minusButton.get()) minus->SetEnabled(buyCount > 1, animated);
    // The flag covers materials as of this refresh; MostCount adds the limits set by coins and by
    // the order cap.
    if (ButtonScript* plus = plusButton.get()) plus->SetEnabled(canCreateNext && buyCount < MostCount(), animated);
    // Coins are left out of this condition, so a player short only of coins can still press the
    // button and be offered the shop.
    if (ButtonScript* buy = buyButton.get()) buy->SetEnabled(canCreate && CraftOrder::Valid(*itemData, buyCount), animated);
    SetText(timerText, CraftTime(*itemData, buyCount));
    UpdatePrice();
}

// Materials for 5 units and coins for 3 give 3. When not even one unit can be paid for, the result
// is still 1, so the popup keeps a count to show and price.
int32_t CraftInfoPopUpController::MostCount() const {
    if (!itemData) return 1;
    // The count stops at what the coins and materials pay for and at one order's cap.
    return std::max(1, std::min({CraftOrder::MaterialsAllow(*itemData), CraftOrder::CoinsAllow(*itemData), CraftOrder::kMaxCount}));
}

void CraftInfoPopUpController::OnMinusButtonClick() {
    if (buyCount <= 1) return;
    --buyCount;
    Refresh(true);
}

void CraftInfoPopUpController::OnPlusButtonClick() {
    // Repeats the test behind the button state because coins or materials may have changed since
    // the last refresh; MostCount reads them live.
    if (!itemData || !canCreateNext || buyCount >= MostCount()) return;
    ++buyCount;
    Refresh(true);
}

void CraftInfoPopUpController::OnBuyButtonClick() {
    // The coins, each material and the queue entry they paid for reach the disk in one flush.
    platform::prefs::Preferences::Transaction ordering;
    // A press that arrives while the popup is closing is dropped, so one order is not paid twice.
    if (!itemData || IsClosing()) return;
    // Pay answers only true or false, so coins are tested separately first to tell a coin
    // shortage, which leads to the shop, from a material shortage, which does not.
    if (PlayerData::GetCoins() < CraftOrder::CoinsTotal(*itemData, buyCount)) {
        ShortOf("PopUps.ConfirmPurchase.ResourceCoin");
        return;
    }
    // Pay checks every price before spending any: short materials spend nothing.
    if (!CraftOrder::Pay(*itemData, buyCount)) {
        // Redraws the rows and buttons from the current balances, so the popup shows what is now
        // lacking.
        Refresh(false);
        return;
    }
    // Exactly one path queues the order: the inventory controller when it exists, otherwise the
    // clock directly. Doing both would queue the paid units twice.
    if (InventoryCraftController* row = InventoryCraftController::instance.get()) row->AddToCraft(itemData->ItemName(), buyCount);
    else if (TimersController* clock = TimersController::Instance()) clock->AddCraftItem(itemData->ItemName(), buyCount);
    // Has to follow the queueing above, or the stored queue would lack the entry just paid for.
    StoreQueue();
    Close();
}

void CraftInfoPopUpController::DeclareFields(ui::Fields<CraftInfoPopUpController>& f) {
    using C = CraftInfoPopUpController;
    // The modal parts come first, matching the declared field order that the header describes.
    DeclareModalFields(f);
    f.Add("requiredItem", &C::requiredItem)
        .Add("content", &C::content)
        .Add("labelText", &C::labelText)
        .Add("infoText", &C::infoText)
        .Add("countText", &C::countText)
        .Add("requiredText", &C::requiredText)
        .Add("timerText", &C::timerText)
        .Add("buyCountText", &C::buyCountText)
        .Add("btnText", &C::btnText)
        .Add("btnPriceText", &C::btnPriceText)
        .Add("btnDisableText", &C::btnDisableText)
        .Add("btnDisablePriceText", &C::btnDisablePriceText)
        .Add("minusButton", &C::minusButton)
        .Add("plusButton", &C::plusButton)
        .Add("buyButton", &C::buyButton)
        .Add("itemImage", &C::itemImage)
        .Method("OnMinusButtonClick", &C::OnMinusButtonClick)
        .Method("OnPlusButtonClick", &C::OnPlusButtonClick)
        .Method("OnBuyButtonClick", &C::OnBuyButtonClick);
}

// ------------------------------------------------------------------ queue entry

void CraftQueueInfoPopUpController::Start() {
    Ref<CraftQueueInfoPopUpController> self(this);
    // Unlike the order popup, this one repeats its whole update on a tick, which also closes it
    // once its queue entry is gone.
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        if (self) self->UpdateFrame();
    });
    ModalPopUp::Start();
}

void CraftQueueInfoPopUpController::OnDestroy() {
    if (tickToken_) TimersController::TimerUpdateChanged().Remove(tickToken_);
    tickToken_ = 0;
    ModalPopUp::OnDestroy();
}

// Ties the popup to a queue cell as well as an item, since the cell's ID is needed to find the
// entry. With no cell, or one lacking the controller component, the first UpdateFrame closes the
// popup.
void CraftQueueInfoPopUpController::Set(ItemData* data, GameObject* cell) {
    if (!data) return;
    itemData = data;
    mainObj = cell;
    controller = cell ? cell->GetComponent<CraftItemUIController>() : nullptr;
    SetText(labelText, ItemTexts::Name(*data));
    SetText(infoText, ItemTexts::Description(*data));
    SetText(btnText, L::Localize("PopUps.Inventory.Info.SkipBTN"));
    SetText(cancelText, L::Localize("PopUps.Inventory.Info.CancelBTN"));
    SpriteStorage::GetCardImage(itemImage.get(), data->ItemImage(), nullptr, nullptr, false);
    UpdateFrame();
}

// Looks the entry up by item name and cell ID, and copies out what callers need, so they hold no
// pointer into the queue while it changes. The position is the distance from the start of the
// queue's storage: the third element gives 2. On false, out is not written.
bool CraftQueueInfoPopUpController::FindEntry(Entry& out) const {
    TimersController* clock = TimersController::Instance();
    CraftItemUIController* cell = controller.get();
    if (!clock || !cell || !itemData) return false;
    const CraftItemData* entry = clock->GetCraftItem(itemData->ItemName(), cell->ID);
    if (!entry) return false;
    const auto& queue = clock->GetCraftItems();
    out.id = entry->ItemID;
    out.position = static_cast<int32_t>(entry - queue.data());
    out.count = entry->Count;
    return true;
}

int64_t CraftQueueInfoPopUpController::SkipPrice() const { return CraftOrder::SkipPrice(span); }

void CraftQueueInfoPopUpController::UpdateFrame() {
    if (IsClosing()) return;
    // Either reference can become empty when the cell is destroyed while the popup is open.
    if (!mainObj || !controller) {
        Close();
        return;
    }
    // The flag makes this run once, at the first update that finds the cell's ID at 0. Without it,
    // each tick would start another pair of tweens on the same hands.
    if (!clock && controller->ID == 0) {
        clock = true;
        // The random start angles keep the two hands from beginning in the same pose each time; a
        // turn takes 5 seconds for the big hand and 60 for the small one.
        moveClockRectBig = Spin(clockRectBig.get(), platform::system::SharedRandom::Range(0.0f, -360.0f), 5.0f);
        moveClockRectSmall = Spin(clockRectSmall.get(), platform::system::SharedRandom::Range(0.0f, -360.0f), 60.0f);
        if (ui::Image* img = timerImage.get(); img && timerBackground) img->sprite = timerBackground;
    }
    Entry entry;
    // The entry is searched again on each update, since it may have finished or lost units since
    // the last one.
    if (!FindEntry(entry)) {
        Close();
        return;
    }
    craftCount = entry.count;
    ItemTexts::CountLine(countText.get(), *itemData);
    // Must be stored before SkipPrice is called below, because that method reads the span member.
    span = TimersController::Instance()->GetItem(itemData->ItemName(), controller->ID);
    SetText(timerText, L::Localize("PopUps.Inventory.Info.CraftTime", Timer::GetTimerString(span)));
    SetText(buyCountText, L::Localize("PopUps.Inventory.Info.CraftCount", std::to_string(craftCount)));
    const int64_t price = SkipPrice();
    SetText(btnPriceText, "<sprite name=Gem> " + std::to_string(price));
    Paint(btnPriceText, GlobalSetting::GetColor(PlayerData::GetGems() < price ? TC::Red : TC::White));
}

// The clock drops the entry before the inventory row is refreshed, so the row is drawn from the
// shortened queue.
void CraftQueueInfoPopUpController::RemoveEntry(const Entry& entry) {
    if (TimersController* clock = TimersController::Instance()) clock->RemoveCraftItem(entry.id, entry.position, -1);
    if (InventoryCraftController* row = InventoryCraftController::instance.get()) row->UpdateCraftItems();
}

void CraftQueueInfoPopUpController::OnBuyButtonClick() {
    // The gems, the finished items and the entry leaving the queue reach the disk in one flush:
    // a kill never keeps the gems without the items, nor the entry to deliver them again.
    platform::prefs::Preferences::Transaction finishing;
    if (IsClosing() || !itemData) return;
    // Read the entry afresh: the clock may have delivered a unit since the last refresh.
    Entry entry;
    if (!FindEntry(entry)) {
        Close();
        return;
    }
    // The price comes from the time left at this moment, not from the figure last drawn.
    span = TimersController::Instance()->GetItem(itemData->ItemName(), entry.position);
    const int64_t price = SkipPrice();
    if (PlayerData::GetGems() < price) {
        ShortOf("PopUps.ConfirmPurchase.ResourceGem");
        return;
    }
    // Gems are taken before anything is delivered, and a refused spend stops here with the entry
    // still queued. A price of 0 skips the spend and still finishes the entry.
    if (price > 0 && !PlayerData::SpendResource(GameSetting::ResourceType::Gem, static_cast<int32_t>(price))) return;
    // All remaining units arrive at once: an entry with 3 left adds 3 items.
    if (entry.count > 0) PlayerData::AddItems(entry.id, entry.count);
    // Works from the copied id and position, which must still match the queue; nothing between the
    // lookup and this call may reorder it.
    RemoveEntry(entry);
    StoreQueue();
    Close();
}

void CraftQueueInfoPopUpController::OnCancelButtonClick() {
    // The refund and the entry leaving the queue reach the disk in one flush: a kill never pays
    // an order back and still crafts it.
    platform::prefs::Preferences::Transaction cancelling;
    if (IsClosing() || !itemData) return;
    Entry entry;
    // An entry that has already left the queue has nothing to pay back, so the popup just closes.
    // Otherwise the count read here sets the refund: an order of 5 with 2 delivered returns the
    // price of 3.
    if (!FindEntry(entry)) {
        Close();
        return;
    }
    // Only the units still in the queue are paid back; delivered ones stay with the player.
    CraftOrder::Refund(*itemData, entry.count);
    RemoveEntry(entry);
    // Runs after the removal so that the stored queue no longer holds the refunded entry.
    StoreQueue();
    Close();
}

void CraftQueueInfoPopUpController::DeclareFields(ui::Fields<CraftQueueInfoPopUpController>& f) {
    using C = CraftQueueInfoPopUpController;
    DeclareModalFields(f);
    f.Add("labelText", &C::labelText)
        .Add("infoText", &C::infoText)
        .Add("countText", &C::countText)
        .Add("timerText", &C::timerText)
        .Add("buyCountText", &C::buyCountText)
        .Add("btnText", &C::btnText)
        .Add("btnPriceText", &C::btnPriceText)
        .Add("cancelText", &C::cancelText)
        .Add("itemImage", &C::itemImage)
        .Add("timerImage", &C::timerImage)
        .Add("timerBackground", &C::timerBackground)
        .Add("clockRectBig", &C::clockRectBig)
        .Add("clockRectSmall", &C::clockRectSmall)
        .Method("OnBuyButtonClick", &C::OnBuyButtonClick)
        .Method("OnCancelButtonClick", &C::OnCancelButtonClick);
}

}  // namespace runemarch
