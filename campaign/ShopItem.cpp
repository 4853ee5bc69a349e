/*
 * Runs the shop tiles: fills a tile from its PriceInfo, keeps store prices and the stamina overlay
 * current, and carries a purchase through to the player's resources. OnBuyButtonClick goes one of
 * three ways: a store purchase with a callback, a gem confirmation whose button calls Purchase, or
 * a direct coin payment. Once paid, each ends in CompletePurchase, which grants the goods.
 * SetPriceInfo has to come first, since the other steps read priceInfo; saleValue and cache carry
 * the price and the open confirmation from the tap to later calls.
 */
#include "campaign/ShopItem.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/FlyController.h"
#include "app/IAPManager.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/WarningPopUpController.h"
#include "campaign/ShopPopUpController.h"
#include "data/AssetsManager.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/Numeric.h"
#include "data/PlayerData.h"
#include "data/SpriteStorage.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCommon.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using RT = GameSetting::ResourceType;
using Product = PriceInfo::PurchasedProduct;
using Currency = PriceInfo::PurchasedCurrency;
using L = LocalizationManager;
namespace ui = platform::ui;

namespace {
// These names are compared with priceInfo.Other() and also become part of localization keys, so
// they must match the offer data and the text table letter for letter.
constexpr const char* kStamina = "Stamina";
constexpr const char* kCardsGap = "Cards_Gap";
constexpr const char* kAddDeck = "Add_Deck";
// Opens a colour tag that it does not close; whoever appends a value after it has to add
// "</color>".
constexpr const char* kArrow = " <sprite name=Arrow> <color=#00C800>";

// Limits a 64-bit sum to the 32-bit range for display: 2147483647 + 100 reads as 2147483647.
// Callers have to add in 64 bits, or the sum would wrap before it gets here.
std::string Capped(int64_t value) {
    return std::to_string(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}
}  // namespace

// ------------------------------------------------------------------ set-up

void ShopItem::SetImage(ui::SpriteRef sprite) {
    if (ui::Image* img = imageItem.get()) img->sprite = std::move(sprite);
}

void ShopItem::SetPriceInfo(PriceInfo info) {
    priceInfo = std::move(info);
    GameObject* overlay = close.get();
    if (priceInfo.Other() == kStamina) {
        // The token shows that the tile is already subscribed, so a second SetPriceInfo does not
        // add a second callback.
        if (!currencyToken_) {
            Ref<ShopItem> self(this);
            currencyToken_ = AppManager::UpdateCurrencyChanged().Add([self] {
                if (self) self->UpdateClose();
            });
        }
        // The overlay's first two children are alternatives: a stamina tile shows the first, the
        // deck offer the second.
        if (overlay && overlay->childCount() > 1) {
            overlay->GetChild(0)->SetActive(true);
            overlay->GetChild(1)->SetActive(false);
        }
    } else if (priceInfo.Other() == kAddDeck) {
        // Set before any ShowClose call: from here on ShowClose keeps the overlay up, whatever it
        // is asked.
        locked_ = true;
        if (overlay) {
            if (overlay->childCount() > 1) {
                overlay->GetChild(0)->SetActive(false);
                overlay->GetChild(1)->SetActive(true);
            }
            overlay->SetActive(true);
        }
    }
    // Returns at once for anything but a stamina offer, so in effect this gives a stamina tile its
    // first open or closed state.
    UpdateClose();
}

bool ShopItem::IsStaminaOffer() const {
    return priceInfo.Product() == Product::Resource && priceInfo.Other() == kStamina;
}

bool ShopItem::StaminaFull() { return PlayerData::GetStamina() >= PlayerData::GetResourceMaxValue(RT::Stamina); }

void ShopItem::ShowClose(bool show) {
    if (locked_) show = true;
    if (GameObject* overlay = close.get(); overlay && overlay->activeSelf() != show) overlay->SetActive(show);
}

// Called on currency changes, after a refill and when Purchase finds the stamina full. It sets the
// overlay and, if this tile's confirmation is still open, rewrites that popup.
void ShopItem::UpdateClose() {
    if (!IsStaminaOffer()) return;
    // At or above the maximum a refill would pay gems for nothing (stamina above the maximum is
    // even lost), so the tile closes there too.
    if (!StaminaFull()) {
        ShowClose(false);
        return;
    }
    ShowClose(true);
    using C = ConfirmPurchasePopUpController;
    C* open = C::Instance();
    // The builders act on the newest confirmation: only this tile's own is turned into the notice.
    if (!cache || !open || open->gameObject() != cache.get()) return;
    C::ResetField();
    C::SetAddText("<color=#00C800>" + std::to_string(PlayerData::GetResourceMaxValue(RT::Stamina)) + "</color>");
    C::SetText(L::Localize("PopUps.ConfirmPurchase." + priceInfo.Other() + "_Full"),
               L::Localize("PopUps.ConfirmPurchase." + priceInfo.Other() + "_Info_Full"), false);
    // The notice gets a button with no currency and no callback, where the confirmation had one
    // that called Purchase.
    C::SetButton(C::ButtonColor::Blue, C::Currency::None, L::Localize("Main.Text.OkBTN"), nullptr);
}

void ShopItem::SetText() {
    if (ui::Label* l = closeText.get()) l->SetText(L::Localize("Main.Text.Full"));
    // Resources show a name, coins and gems an amount with an icon. Only the label that gets a
    // text is switched on; the other keeps its state.
    switch (priceInfo.Product()) {
        case Product::Resource:
            if (ui::Label* l = textInfo.get()) {
                l->SetText(L::Localize("PopUps.Shop.Item." + priceInfo.Other()));
                l->gameObject()->SetActive(true);
            }
            break;
        case Product::Coin:
        case Product::Gem:
            if (ui::Label* l = textCost.get()) {
                l->SetText(std::string(priceInfo.Product() == Product::Coin ? "<sprite name=Coin> " : "<sprite name=Gem> ") +
                           priceInfo.Amount());
                l->gameObject()->SetActive(true);
            }
            break;
        default: break;
    }
}

void ShopItem::SetSale() {
    // No current offer carries a bonus badge.
    if (GameObject* badge = sale.get()) badge->SetActive(false);
}

void ShopItem::SetCost() {
    if (priceInfo.Currency() == Currency::Money) {
        // For a Money offer the price field holds the store's product id, not a text to show. load
        // lets FixedUpdate keep asking the store, and the timer is set ahead so that the first
        // PriceUpdate need not wait, as long as kPollSeconds is below 1.
        load = true;
        timer = 1.0f;
        PriceUpdate();
        return;
    }
    // The currency's enum name doubles as the sprite name, so renaming an enum entry would also
    // change the icon that is looked up.
    if (ui::Label* l = buttonText.get())
        l->SetText("<sprite name=" + EnumToString(priceInfo.Currency()) + "> " + priceInfo.Price());
}

void ShopItem::SetRibbon(RibbonType ribbonType) {
    GameObject* violet = ribbonViolet.get();
    GameObject* red = ribbonRed.get();
    // Both ribbons are set for each type, so a tile given a new type keeps no old ribbon, and a
    // type that is neither of the two hides both.
    if (violet) violet->SetActive(ribbonType == RibbonType::TypeMostPopular);
    if (red) red->SetActive(ribbonType == RibbonType::TypeBestValue);
    if (ribbonType == RibbonType::TypeMostPopular)
        if (ui::Label* l = ribbonVioletText.get()) l->SetText(L::Localize("Main.Text.MostPopular"));
    if (ribbonType == RibbonType::TypeBestValue)
        if (ui::Label* l = ribbonRedText.get()) l->SetText(L::Localize("Main.Text.BestValue"));
}

void ShopItem::SetLight(ui::Color color) {
    // The glow is forced to full opacity, while the particles keep the alpha of the given colour.
    if (ui::Image* glow = lightImage.get()) glow->color = {color.r, color.g, color.b, 1.0f};
    if (ui::ParticleEmitter* p = lightParticle.get()) p->startColor = color;
}

// ------------------------------------------------------------------ the store price

std::string ShopItem::StorePriceText(const std::string& localizedPrice, const std::string& currencyCode) {
    // Keeps digits, dots and commas, then adds the currency code: "$4.99" with "USD" gives "4.99
    // USD", and "1 299,00 kr" with "SEK" gives "1299,00 SEK". Signs, letters and spaces in the
    // price are dropped.
    std::string out;
    // The cast matters: bytes of a UTF-8 currency sign can be negative as char, and isdigit is
    // undefined for those.
    for (char c : localizedPrice)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',') out += c;
    out += ' ';
    for (char c : currencyCode)
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out;
}

void ShopItem::OnEnable() {
    // A tile shown again tries for its price without waiting out a period; if SetCost has not set
    // load yet, PriceUpdate simply returns.
    timer = 1.0f;
    PriceUpdate();
}

void ShopItem::OnDisable() { timer = 0.0f; }

void ShopItem::FixedUpdate() {
    if (!load) return;
    timer += platform::engine::Time::fixedDeltaTime();
    PriceUpdate();
}

void ShopItem::PriceUpdate() {
    // The timer is reset even when no price is found, so a store that is not ready is asked once
    // per period and not on each fixed step.
    if (!load || timer <= kPollSeconds) return;
    timer = 0.0f;
    ui::Label* label = buttonText.get();
    // data is the state of the label: 1 when the loading text stands there, 2 when the store price
    // does. 2 is final, so the store is not asked again.
    if (!label || data == 2) return;
    IAPManager* iap = AppManager::IAPManager();
    const IAPManager::Product* product = iap && iap->IsInitialized() ? iap->GetProduct(priceInfo.Price()) : nullptr;
    // A pack the store does not list reads as not ready, like a store still starting.
    if (!product) {
        // The loading text is written only on the first failed try; later polls leave the label
        // alone.
        if (data != 1) {
            label->SetText(L::Localize("Info.Error.Loading"));
            data = 1;
        }
        return;
    }
    label->SetText(StorePriceText(product->metadata.localizedPriceString, product->metadata.isoCurrencyCode));
    data = 2;
}

// ------------------------------------------------------------------ buying

void ShopItem::OnBuyButtonClick() {
    // A coin price and what it buys reach the disk in one flush (gem prices pay in Purchase).
    platform::prefs::Preferences::Transaction buying;
    // Drops the price and confirmation of the previous tap, so an early return below leaves no old
    // sale for Purchase to complete.
    saleValue = 0;
    cache.reset();
    // Gem packs branch off before the price is parsed, because their price field is a product id
    // and not a number.
    if (priceInfo.Product() == Product::Gem) {
        IAPManager* iap = AppManager::IAPManager();
        if (!iap) {
            platform::system::LogError("ShopItem: no store service to buy \"" + priceInfo.Price() + "\"");
            return;
        }
        // The callback carries its own copy of the offer, because the store may answer after the
        // tile is destroyed. The player then still gets the goods, only without the effects that
        // need a tile.
        PriceInfo paid = priceInfo;
        Ref<ShopItem> self(this);
        iap->OnPurchaseClicked(priceInfo.Price(), [paid, self](bool completed) {
            if (!completed) return;
            if (self) self->Purchase(true);
            else CompletePurchase(paid, nullptr);
        });
        return;
    }
    // A price that does not parse as a 32-bit number counts as 0 and ends at the check below.
    const std::optional<int32_t> price = ParseInt32(priceInfo.Price());
    saleValue = price.value_or(0);
    // A free or negative price sells nothing (a negative one would pay the player).
    if (saleValue <= 0) {
        saleValue = 0;
        return;
    }
    if (priceInfo.Currency() == Currency::Gem) {
        using C = ConfirmPurchasePopUpController;
        if (priceInfo.Product() == Product::Resource) {
            if (priceInfo.Other() == kAddDeck) return;
            // UpdateClose already covers a full tile; this check also stops a tap that comes
            // through before the overlay is up.
            if (IsStaminaOffer() && StaminaFull()) return;
            GameObject* popUp = MenuLinks::Open(AssetsManager::ConfirmPurchasePopUp());
            if (!popUp) return;
            // Only a stamina confirmation is remembered, as UpdateClose may have to rewrite it if
            // the stamina fills up while it is open.
            if (priceInfo.Other() == kStamina) cache = popUp;
            const std::string key = "PopUps.ConfirmPurchase." + priceInfo.Other();
            std::string info = L::Localize(key + "_Info");
            if (priceInfo.Other() == kStamina) {
                // With 12 of 50 stamina the row reads 12, an arrow, and 50 in green.
                C::SetAddText(std::to_string(PlayerData::GetStamina()) + kArrow +
                              std::to_string(PlayerData::GetResourceMaxValue(RT::Stamina)) + "</color>");
            } else if (priceInfo.Other() == kCardsGap) {
                // One amount goes to both pools: with 30 heroes, 40 units and 10 to add, the rows
                // show 30 to 40 and 40 to 50, and the info text gets 40 and 50. The sums are
                // 64-bit so that Capped can limit them.
                const int64_t add = GlobalSetting::GetSlotsAddAMount();
                const int64_t heroes = PlayerData::HeroPoolCount(), units = PlayerData::UnitsPoolCount();
                C::SetAddText(std::to_string(heroes) + kArrow + Capped(heroes + add) + "</color>");
                C::SetAddText(std::to_string(units) + kArrow + Capped(units + add) + "</color>");
                const std::string args[] = {Capped(heroes + add), Capped(units + add)};
                info = L::Format(info, args);
            }
            C::SetText(L::Localize(key), info, false);
        } else {
            const std::string name = EnumToString(priceInfo.Product());
            const std::string key = "PopUps.ConfirmPurchase." + name;
            GameObject* popUp = MenuLinks::Open(AssetsManager::ConfirmPurchasePopUp());
            if (!popUp) return;
            if (priceInfo.Product() == Product::Coin) {
                const int64_t coins = PlayerData::GetCoins();
                // An amount that does not parse adds 0, so the row then shows the same number on
                // both sides.
                C::SetAddText(std::to_string(coins) + kArrow +
                              Capped(coins + int64_t{priceInfo.AmountValue().value_or(0)}) + "</color>");
            }
            const std::string args[] = {priceInfo.Amount()};
            C::SetText(L::Format(L::Localize(key), args), L::Localize(key + "_Info"), false);
        }
        Ref<ShopItem> self(this);
        // Nothing is paid until this button is pressed. By then the transaction opened at the top
        // of this method has ended, which is why Purchase opens its own.
        C::SetButton(C::ButtonColor::Green, C::Currency::Gem, std::to_string(saleValue), [self] {
            if (self) self->Purchase();
        });
        C::SetImage(imageItem ? imageItem->sprite : nullptr, kConfirmImageSize);
        return;
    }
    if (priceInfo.Currency() == Currency::Coin) {
        // Coin prices are paid right away with no confirmation, and the goods follow only if the
        // coins could be spent.
        if (PlayerData::SpendResource(RT::Coin, saleValue)) OnCompletePurchase();
    }
}

void ShopItem::Purchase() {
    // The gems and what they buy reach the disk in one flush.
    platform::prefs::Preferences::Transaction buying;
    // saleValue was set by the tap that opened the confirmation; zero means that no sale is
    // waiting.
    if (saleValue <= 0) return;
    // Stamina that filled up while the confirmation was open is not paid for again.
    if (IsStaminaOffer() && StaminaFull()) {
        // Besides closing the tile, this turns the tile's open confirmation into the notice that
        // the stamina is full.
        UpdateClose();
        return;
    }
    // The goods are granted only after the spending has succeeded; a refusal opens the warning and
    // changes nothing else here.
    if (PlayerData::SpendResource(resource, saleValue)) OnCompletePurchase();
    else OnErrorPurchase();
}

// The way in for store purchases: the store has handled the payment, so nothing is spent here and
// only the goods are granted.
void ShopItem::Purchase(bool completed) {
    if (completed) OnCompletePurchase();
}

void ShopItem::OnErrorPurchase() {
    // The calls below fill in the warning that was just opened, so without a popup there is
    // nothing to do.
    if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
    using W = WarningPopUpController;
    const std::string gem[] = {L::Localize("PopUps.ConfirmPurchase.ResourceGem")};
    const std::string currency[] = {L::Localize("PopUps.ConfirmPurchase.Resource" + EnumToString(priceInfo.Currency()))};
    W::SetText(L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorLabel"), gem),
               L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorInfo"), currency), false);
    W::SetButton(W::ButtonColor::Blue, "Main.Text.OkBTN", true, nullptr);
}

void ShopItem::OnCompletePurchase() { CompletePurchase(priceInfo, this); }

// Grants what info describes. tile serves only the effects and the overlay and may be null, so the
// grants must not depend on it.
void ShopItem::CompletePurchase(const PriceInfo& info, ShopItem* tile) {
    // An amount that is negative or does not parse becomes 0, so a purchase can never take
    // resources away.
    const int32_t amount = std::max(info.AmountValue().value_or(0), 0);
    auto fly = [&](FlyController::Prefab prefab) {
        FlyController* flyer = FlyController::Instance();
        ShopPopUpController* shop = ShopPopUpController::instance.get();
        if (!tile || !flyer) return;
        // The icons fly 50 orders above the shop's canvas: with the shop at order 10 they are
        // drawn at 60. Without an open shop the base is 0.
        const int32_t order = (shop ? shop->GetCanvasOrder() : 0) + 50;
        flyer->SpawnFly(order, FlyController::IconCount(amount), tile->gameObject(), nullptr, prefab, nullptr, 1.0f);
    };
    switch (info.Product()) {
        case Product::Gem:
            fly(FlyController::Prefab::Gem);
            PlayerData::AddResource(RT::Gem, amount);
            AnalyticsManager::LogResourcePurchased(RT::Gem, amount);
            return;
        case Product::Coin:
            fly(FlyController::Prefab::Coin);
            PlayerData::AddResource(RT::Coin, amount);
            AnalyticsManager::LogResourcePurchased(RT::Coin, amount);
            return;
        case Product::Resource:
            // For both named offers the amount is only logged: stamina is refilled and slots grow
            // by the global setting. Any other name grants nothing.
            if (info.Other() == kStamina) {
                if (tile) tile->BuyAnimation();
                PlayerData::RefillStamina();
                // The refill changes what StaminaFull compares, so the overlay is brought up to
                // date at once.
                if (tile) tile->UpdateClose();
                AnalyticsManager::LogResourcePurchased(RT::Stamina, amount);
            } else if (info.Other() == kCardsGap) {
                if (tile) tile->BuyAnimation();
                PlayerData::AddCardsSlots(GlobalSetting::GetSlotsAddAMount());
                PlayerData::AddHeroSlots(GlobalSetting::GetSlotsAddAMount());
                AnalyticsManager::LogCardSlotPurchased(amount);
            }
            return;
        default: return;
    }
}

// Plays the effect on a copy of the picture, which grows and fades out and is then destroyed, so
// the tile's own image stays as it is and several quick purchases can overlap.
void ShopItem::BuyAnimation() {
    ui::Image* picture = imageItem.get();
    GameObject* badge = sale.get();
    // The copy goes beside the sale badge if there is one, otherwise straight under the tile; as
    // last sibling it is drawn over the others there.
    GameObject* parent = badge ? badge->parent() : gameObject();
    if (!picture || !parent) return;
    GameObject* copy = platform::engine::Instantiate(picture->gameObject(), parent);
    copy->SetActive(true);
    copy->SetAsLastSibling();
    // The copy may have another parent than the picture, so it is placed by position() and not by
    // its anchored offset.
    if (ui::RectTransform* from = ui::RectOf(picture->gameObject()))
        if (ui::RectTransform* to = ui::RectOf(copy)) to->SetPosition(from->position());
    Ref<GameObject> handle(copy);
    images.push_back(handle);
    platform::tween::Tween scale =
        platform::tween::Scale(copy->transform(), kBuyAnimScale, kBuyAnimScaleSeconds).SetLink(copy);
    buyAnimsScale.push_back(scale);
    ui::Image* copyImage = copy->GetComponent<ui::Image>();
    if (!copyImage) return;
    platform::tween::Tween fade = ui::Fade(*copyImage, 0.0f, kBuyAnimFadeSeconds);
    // The end of the fade cleans up: the scale tween is killed before its target is destroyed, and
    // the handle is tested in case the copy has already gone. The lambda is mutable because it
    // calls Kill on its captured tween.
    fade.OnComplete([scale, handle]() mutable {
        if (scale.IsActive()) scale.Kill();
        if (handle) platform::engine::Destroy(handle.get());
    });
    buyAnimsFade.push_back(fade);
}

void ShopItem::OnDestroy() {
    // Ends the subscription made for a stamina tile; other tiles have no token and skip this.
    if (currencyToken_) {
        AppManager::UpdateCurrencyChanged().Remove(currencyToken_);
        currencyToken_ = 0;
    }
    load = false;
    // Finished tweens stay in these lists until now, hence the IsActive test before each Kill.
    for (auto& t : buyAnimsScale)
        if (t.IsActive()) t.Kill();
    for (auto& t : buyAnimsFade)
        if (t.IsActive()) t.Kill();
    buyAnimsScale.clear();
    buyAnimsFade.clear();
    images.clear();
}

void ShopItem::DeclareFields(ui::Fields<ShopItem>& f) {
    // The handler's name is bound here as a string, so a layout refers to "OnBuyButtonClick" and
    // not to the method itself.
    f.Add("imageItem", &ShopItem::imageItem)
        .Add("textCost", &ShopItem::textCost)
        .Add("textInfo", &ShopItem::textInfo)
        .Add("ribbonRed", &ShopItem::ribbonRed)
        .Add("ribbonViolet", &ShopItem::ribbonViolet)
        .Add("ribbonRedText", &ShopItem::ribbonRedText)
        .Add("ribbonVioletText", &ShopItem::ribbonVioletText)
        .Add("sale", &ShopItem::sale)
        .Add("saleText", &ShopItem::saleText)
        .Add("buttonText", &ShopItem::buttonText)
        .Add("lightImage", &ShopItem::lightImage)
        .Add("lightParticle", &ShopItem::lightParticle)
        .Add("close", &ShopItem::close)
        .Add("closeText", &ShopItem::closeText)
        .Method("OnBuyButtonClick", &ShopItem::OnBuyButtonClick);
}

// ------------------------------------------------------------------ battle item tile

void ShopBattleItem::Set(const std::string& itemId, const std::string& picture) {
    // The id has to be stored before SetText, which builds both labels from it; the picture name
    // is kept for the later tap.
    id = itemId;
    image = picture;
    SetText();
    if (ui::Image* img = imageItem.get()) SpriteStorage::GetCardImage(img, image, nullptr, nullptr, false);
}

void ShopBattleItem::SetText() {
    if (ui::Label* l = textInfo.get()) l->SetText(L::Localize("Item.Name." + id));
    // An id without item data shows a cost of 0 instead of failing.
    const ItemData* item = GameSetting::ItemData(id);
    if (ui::Label* l = buttonText.get()) l->SetText("<sprite name=Gem> " + std::to_string(item ? item->GemCost() : 0));
}

void ShopBattleItem::OnBuyButtonClick() {
    // The tap buys nothing itself: it asks the open shop to show the item's details, and does
    // nothing if no shop is open.
    if (ShopPopUpController* shop = ShopPopUpController::instance.get()) shop->ShowItemInfo(id, image);
}

void ShopBattleItem::DeclareFields(ui::Fields<ShopBattleItem>& f) {
    f.Add("imageItem", &ShopBattleItem::imageItem)
        .Add("textInfo", &ShopBattleItem::textInfo)
        .Add("buttonText", &ShopBattleItem::buttonText)
        .Method("OnBuyButtonClick", &ShopBattleItem::OnBuyButtonClick);
}

}  // namespace runemarch
