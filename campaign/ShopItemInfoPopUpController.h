#pragma once
// The shop item information popup: one battle item's picture, name and description with its
// parameters, the number owned (kept current on every clock tick), a quantity picker and a buy
// button with the total gem price, red while the player cannot afford it. Buying spends the
// gems, adds the items and shows a completion notice; short of gems, a warning offers the
// shop's resources tab.
//
// The quantity runs from 1 to kMaxBuyCount and the total is worked out in 64 bits and capped, so
// no quantity can wrap the price around; a total of zero or less (an item without a price) is
// never sold.
#include <cstdint>
#include <string>

#include "app/ModalPopUp.h"
#include "app/UiWidgets.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ItemData;

class ShopItemInfoPopUpController : public ModalPopUp {
    RM_COMPONENT(ShopItemInfoPopUpController, "ShopItemInfoPopUpController")
public:
    static constexpr int32_t kMaxBuyCount = 999;
    static constexpr float kNoticeImageSize = 250.0f;

    static ShopItemInfoPopUpController* Instance();

    // Fields, in declared order (the modal parts come from ModalPopUp).
    Ref<platform::ui::Label> labelText;
    Ref<platform::ui::Label> infoText;
    Ref<platform::ui::Label> countText;
    Ref<platform::ui::Label> buyCountText;
    Ref<platform::ui::Label> btnText;
    Ref<platform::ui::Label> btnPriceText;
    Ref<ButtonScript> minusButton;
    Ref<platform::ui::Image> itemImage;
    std::string id;
    std::string image;
    int32_t count = 0;
    int32_t buyCount = 1;

    void Set(const std::string& itemId, const std::string& picture);
    void SetText();
    void UpdateBuyCount(bool animat);
    void UpdatePrice();
    void UpdateCount();
    void OnMinusButtonClick();
    void OnPlusButtonClick();
    void OnBuyButtonClick();
    void OnCompletePurchase();
    void OnErrorPurchase();
    void OpenShop();

    // GemCost x buyCount, capped to the largest gem count; 0 without an item.
    int64_t Total() const;

    void Start() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<ShopItemInfoPopUpController>& f);

protected:
    void RegisterInstance() override;
    void ClearInstance() override;

private:
    const ItemData* Item() const;
    uint64_t tickToken_ = 0;
};

}  // namespace runemarch
