#pragma once
// The shop's offer tiles.
//
// ShopItem: one tile of the resources tab, set up from a configured tile entry and its price
// entry: the picture, the amount (gems, coins) or name line (stamina, roster slots), the price
// on the buy button (for gem packs the store's localized price, polled until the store is
// ready), an optional ribbon, the panel colour's glow, and a closed overlay when the offer
// cannot be bought (stamina at or above its maximum; the extra deck offer, always).
//
// Buying: a gem pack runs the store purchase; other gem-priced offers open the purchase
// confirmation and pay gems once it is confirmed; coin-priced offers pay at once. Completing
// grants the goods, flies coin or gem icons to the top bar and logs the purchase.
//
// A gem pack's store callback holds its price entry by value and the tile by a weak handle: a
// paid pack is granted even when the shop was closed before the store answered (only the fly,
// which starts at the tile, is skipped).
//
// ShopBattleItem: a battle item tile of the battle item tab; its buy button opens the shop item
// information popup.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ShopItem : public platform::ui::UIBehaviour {
    RM_COMPONENT(ShopItem, "ShopItem")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using RibbonType = ShopRibbonType;

    static constexpr float kPollSeconds = 0.5f;
    static constexpr float kConfirmImageSize = 400.0f;
    static constexpr float kBuyAnimScale = 1.5f;
    static constexpr float kBuyAnimScaleSeconds = 0.5125f;
    static constexpr float kBuyAnimFadeSeconds = 0.5f;

    // Fields, in declared order.
    Ref<platform::ui::Image> imageItem;
    Ref<platform::ui::Label> textCost;
    Ref<platform::ui::Label> textInfo;
    Ref<GameObject> ribbonRed;
    Ref<GameObject> ribbonViolet;
    Ref<platform::ui::Label> ribbonRedText;
    Ref<platform::ui::Label> ribbonVioletText;
    Ref<GameObject> sale;
    Ref<platform::ui::Label> saleText;
    Ref<platform::ui::Label> buttonText;
    Ref<platform::ui::Image> lightImage;
    Ref<platform::ui::ParticleEmitter> lightParticle;
    Ref<GameObject> close;  // child 0: the "full" look; child 1: the locked look
    Ref<platform::ui::Label> closeText;
    PriceInfo priceInfo;
    Ref<GameObject> cache;  // the open confirmation of a stamina offer
    int32_t data = 0;       // store price text: 0 none, 1 loading text, 2 store price
    bool load = false;
    float timer = 0;
    int32_t saleValue = 0;
    GameSetting::ResourceType resource = GameSetting::ResourceType::Gem;
    std::vector<Ref<GameObject>> images;
    std::vector<platform::tween::Tween> buyAnimsScale;
    std::vector<platform::tween::Tween> buyAnimsFade;

    void SetImage(platform::ui::SpriteRef sprite);
    void SetPriceInfo(PriceInfo info);
    void SetText();
    void SetSale();
    void SetCost();
    void SetRibbon(RibbonType ribbonType);
    void SetLight(platform::ui::Color color);
    void UpdateClose();
    void OnBuyButtonClick();
    // The confirmed purchase: pays the gems.
    void Purchase();
    // The store's answer for a gem pack.
    void Purchase(bool completed);
    void OnCompletePurchase();
    void OnErrorPurchase();
    void BuyAnimation();
    // The store price text, polled while the tile is enabled.
    void PriceUpdate();

    // Grants an offer: the fly from `tile` when it still stands, the goods and the log in any case.
    static void CompletePurchase(const PriceInfo& info, ShopItem* tile);
    // The store's localized price for the button: digits, "." and "," of the price string, a
    // space, and the currency code (letters and digits only: store text never reaches the rich
    // text as markup).
    static std::string StorePriceText(const std::string& localizedPrice, const std::string& currencyCode);
    // The offer's own stamina tile is closed: stamina at or above its maximum.
    static bool StaminaFull();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<ShopItem>& f);

private:
    bool IsStaminaOffer() const;
    void ShowClose(bool show);
    uint64_t currencyToken_ = 0;
    bool locked_ = false;  // the extra deck offer: closed for good
};

class ShopBattleItem : public platform::ui::UIBehaviour {
    RM_COMPONENT(ShopBattleItem, "ShopBattleItem")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    Ref<platform::ui::Image> imageItem;
    Ref<platform::ui::Label> textInfo;
    Ref<platform::ui::Label> buttonText;
    std::string id;
    std::string image;

    void Set(const std::string& itemId, const std::string& picture);
    void SetText();
    void OnBuyButtonClick();
    static void DeclareFields(platform::ui::Fields<ShopBattleItem>& f);
};

}  // namespace runemarch
