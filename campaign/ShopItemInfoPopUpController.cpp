/*
 * Sells one battle item in a quantity the player picks. Set stores the item id and picture and
 * draws the texts; after that the plus and minus buttons change buyCount and redraw the quantity
 * and price from it. A clock subscription made in Start keeps the owned count current until
 * OnDestroy drops it. Buying charges the same Total that the button shows and spends the gems
 * before adding the items, then opens a notice and closes. Too few gems lead to a warning whose
 * button switches the shop to its resources tab.
 */
#include "campaign/ShopItemInfoPopUpController.h"

#include <algorithm>
#include <limits>

#include "app/ConfirmPurchasePopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/WarningPopUpController.h"
#include "campaign/ShopPopUpController.h"
#include "data/AssetsManager.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "data/SpriteStorage.h"
#include "data/TimersController.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"

namespace runemarch {

using platform::engine::GameObject;
using RT = GameSetting::ResourceType;
using L = LocalizationManager;
namespace ui = platform::ui;

namespace {
// The handle is a function-local static, created on first use, so it does not depend on the order
// in which globals are built.
platform::engine::Ref<ShopItemInfoPopUpController>& Newest() {
    static platform::engine::Ref<ShopItemInfoPopUpController> newest;
    return newest;
}

// Whether every "{n}" of the text has an argument (the description's own test of fitting).
bool FitsArguments(const std::string& text, size_t arguments) {
    // With one argument, "{0} to {1}" fails at the second placeholder, because index 1 is not
    // below the count 1. A doubled "{{" stands for a literal brace and is skipped as a pair.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t end = text.find('}', i);
        if (end == std::string::npos) return false;
        const std::string inner = text.substr(i + 1, end - i - 1);
        if (inner.empty() || !std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // The length test has to come first: std::stoul throws on a number too large for its type,
        // while up to six digits fit.
        if (inner.size() > 6 || static_cast<size_t>(std::stoul(inner)) >= arguments) return false;
        i = end;
    }
    return true;
}
}  // namespace

ShopItemInfoPopUpController* ShopItemInfoPopUpController::Instance() { return Newest().get(); }
void ShopItemInfoPopUpController::RegisterInstance() { Newest() = this; }
void ShopItemInfoPopUpController::ClearInstance() {
    // A newer popup may have registered itself in the meantime, so an older one clears the handle
    // only while it still points to itself.
    if (Newest().get() == this) Newest().reset();
}
void ShopItemInfoPopUpController::ResetStatics() { Newest().reset(); }

const ItemData* ShopItemInfoPopUpController::Item() const { return GameSetting::ItemData(id); }

void ShopItemInfoPopUpController::Set(const std::string& itemId, const std::string& picture) {
    id = itemId;
    image = picture;
    SetText();
    if (ui::Image* img = itemImage.get()) SpriteStorage::GetCardImage(img, image, nullptr, nullptr, false);
}

void ShopItemInfoPopUpController::Start() {
    platform::engine::Ref<ShopItemInfoPopUpController> self(this);
    // The callback keeps a handle and tests it on each tick instead of holding a bare this
    // pointer. The token is kept so that OnDestroy can remove the subscription.
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        if (self) self->UpdateCount();
    });
    ModalPopUp::Start();
}

void ShopItemInfoPopUpController::OnDestroy() {
    if (tickToken_) {
        TimersController::TimerUpdateChanged().Remove(tickToken_);
        tickToken_ = 0;
    }
    ModalPopUp::OnDestroy();
}

void ShopItemInfoPopUpController::SetText() {
    if (ui::Label* l = labelText.get()) l->SetText(L::Localize("Item.Name." + id));
    if (ui::Label* l = infoText.get()) {
        const ItemData* item = Item();
        const std::string text = L::Localize("Item.Desc." + id);
        std::vector<std::string> args;
        if (item)
            for (int32_t v : GameSetting::GetBattleItemParameters(item)) args.push_back(std::to_string(v));
        // A description whose placeholders do not match the item's parameters is shown unformatted
        // and logged, so the popup still opens with readable text.
        if (FitsArguments(text, args.size())) {
            l->SetText(L::Format(text, args));
        } else {
            l->SetText(text);
            platform::system::LogError("Null parameters: " + (item ? item->ItemName() : id));
        }
    }
    if (ui::Label* l = btnText.get()) l->SetText(L::Localize("PopUps.Shop.BuyBTN"));
    UpdateBuyCount(false);
    UpdatePrice();
    UpdateCount();
}

void ShopItemInfoPopUpController::UpdateBuyCount(bool animat) {
    if (ui::Label* l = buyCountText.get()) l->SetText(std::to_string(buyCount));
    if (ButtonScript* minus = minusButton.get()) {
        // Only counts 1 and 2 touch the button, which is enough because the quantity moves one
        // step at a time: going 1 to 2 enables it, going 2 to 1 disables it. Code that made
        // buyCount jump from 1 to 5 would leave it disabled.
        if (buyCount <= 1) minus->SetEnabled(false, animat);
        else if (buyCount == 2) minus->SetEnabled(true, animat);
    }
}

int64_t ShopItemInfoPopUpController::Total() const {
    const ItemData* item = Item();
    if (!item) return 0;
    // Both factors are widened before multiplying. A cost of 3,000,000 times 999 gives
    // 2,997,000,000, which the next line cuts to 2,147,483,647, so the cast to int32_t in
    // OnBuyButtonClick loses nothing.
    const int64_t total = int64_t{item->GemCost()} * int64_t{std::clamp(buyCount, 1, kMaxBuyCount)};
    return std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
}

void ShopItemInfoPopUpController::UpdatePrice() {
    ui::Label* l = btnPriceText.get();
    if (!l) return;
    const int64_t total = Total();
    l->SetText("<sprite name=Gem> " + std::to_string(total));
    // The colour is only a hint from the moment of drawing; OnBuyButtonClick compares the gems
    // with the total again.
    l->color = GlobalSetting::GetColor(PlayerData::GetGems() < total ? GlobalSetting::TextColor::Red : GlobalSetting::TextColor::White);
}

void ShopItemInfoPopUpController::UpdateCount() {
    const PlayerItems* owned = PlayerData::GetItem(id);
    count = owned ? owned->count : 0;
    if (ui::Label* l = countText.get()) l->SetText(L::Localize("PopUps.Shop.ItemCuernt", count));
}

void ShopItemInfoPopUpController::OnMinusButtonClick() {
    if (buyCount <= 1) return;
    --buyCount;
    UpdateBuyCount(true);
    UpdatePrice();
}

void ShopItemInfoPopUpController::OnPlusButtonClick() {
    if (buyCount >= kMaxBuyCount) return;
    ++buyCount;
    UpdateBuyCount(true);
    UpdatePrice();
}

void ShopItemInfoPopUpController::OnBuyButtonClick() {
    // The gems and the items they buy reach the disk in one flush.
    platform::prefs::Preferences::Transaction buying;
    // A successful purchase ends in Close, so a further tap while the popup is closing must not
    // charge a second time.
    if (IsClosing()) return;
    const int64_t total = Total();
    // An item without a price is not sold (zero would give it away).
    if (total <= 0) {
        platform::system::LogError("ShopItemInfoPopUpController: \"" + id + "\" has no gem price");
        return;
    }
    if (PlayerData::GetGems() < total) {
        OnErrorPurchase();
        return;
    }
    // Spending can still be refused here, and the items are added only after it has succeeded.
    if (!PlayerData::SpendResource(RT::Gem, static_cast<int32_t>(total))) {
        OnErrorPurchase();
        return;
    }
    PlayerData::AddItems(id, buyCount);
    OnCompletePurchase();
}

void ShopItemInfoPopUpController::OnCompletePurchase() {
    if (MenuLinks::Open(AssetsManager::ConfirmPurchasePopUp())) {
        using C = ConfirmPurchasePopUpController;
        C::ResetField();
        // OnBuyButtonClick does not refresh count after AddItems, so count is taken as the number
        // owned before the purchase. With 3 owned and 2 bought, the notice shows 3, an arrow and
        // 5. The sum is made in 64 bits so it cannot overflow.
        C::SetAddText(std::to_string(count) + " <sprite name=Arrow> <color=#00C800>" +
                      std::to_string(int64_t{count} + buyCount) + "</color>");
        C::SetImage(itemImage ? itemImage->sprite : nullptr, kNoticeImageSize);
        C::SetText(L::Localize("PopUps.ConfirmPurchase.Complete"), std::nullopt, false);
        C::SetButton(C::ButtonColor::Blue, C::Currency::None, L::Localize("Main.Text.ClaimBTN"), nullptr);
    }
    // The purchase is already done, so the popup closes even if the notice could not be opened.
    Close();
}

void ShopItemInfoPopUpController::OnErrorPurchase() {
    if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
    using W = WarningPopUpController;
    const std::string gem[] = {L::Localize("PopUps.ConfirmPurchase.ResourceGem")};
    W::SetCloseEverywhere(true);
    W::SetText(L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorLabel"), gem),
               L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorInfo"), gem), false);
    // The warning's button may be pressed after this popup is gone, hence the handle and the test.
    // Until that press the popup stays open behind the warning, with the chosen quantity kept.
    platform::engine::Ref<ShopItemInfoPopUpController> self(this);
    W::SetButton(W::ButtonColor::Blue, "Main.Text.GoBTN", true, [self] {
        if (self) self->OpenShop();
    });
}

void ShopItemInfoPopUpController::OpenShop() {
    ShopPopUpController::SetActivePanel(ShopPopUpController::ActivePanel::Resources);
    Close();
}

void ShopItemInfoPopUpController::DeclareFields(ui::Fields<ShopItemInfoPopUpController>& f) {
    using S = ShopItemInfoPopUpController;
    // The item id, picture name and both counts are not declared, since Set and the handlers fill
    // them at run time.
    DeclareModalFields(f);
    f.Add("labelText", &S::labelText)
        .Add("infoText", &S::infoText)
        .Add("countText", &S::countText)
        .Add("buyCountText", &S::buyCountText)
        .Add("btnText", &S::btnText)
        .Add("btnPriceText", &S::btnPriceText)
        .Add("minusButton", &S::minusButton)
        .Add("itemImage", &S::itemImage)
        .Method("OnMinusButtonClick", &S::OnMinusButtonClick)
        .Method("OnPlusButtonClick", &S::OnPlusButtonClick)
        .Method("OnBuyButtonClick", &S::OnBuyButtonClick);
}

}  // namespace runemarch
