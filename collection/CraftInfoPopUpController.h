#pragma once
// The crafting order popup: an item's name, description and picture, how many the player owns,
// one row per crafting material ("owned/needed", green when covered), the production time and the
// coin price of the chosen count. Minus and plus choose the count (1 up to what the materials
// cover, never past CraftOrder::kMaxCount); Buy pays everything up front and queues the units, or
// offers the shop when coins are short. A stacked modal popup made by the Craft tab.
#include "app/ModalPopUp.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ButtonScript;
class ItemData;

class CraftInfoPopUpController : public ModalPopUp {
    RM_COMPONENT(CraftInfoPopUpController, "CraftInfoPopUpController")
public:
    static Ref<CraftInfoPopUpController> instance;

    // Fields, in declared order after the modal parts. The material row template holds its icon
    // as its first child and its amount text as its second.
    Ref<platform::engine::GameObject> requiredItem;
    Ref<platform::ui::RectTransform> content;
    Ref<platform::ui::Label> labelText, infoText, countText, requiredText, timerText, buyCountText, btnText, btnPriceText,
        btnDisableText, btnDisablePriceText;
    Ref<ButtonScript> minusButton, plusButton, buyButton;
    Ref<platform::ui::Image> itemImage;
    ItemData* itemData = nullptr;
    bool canCreate = false;
    bool canCreateNext = false;
    int32_t buyCount = 1;

    void Set(ItemData* data);
    // The largest count the plus button may reach now: what the coins and materials pay for,
    // never past one order's cap, and never below 1.
    int32_t MostCount() const;
    void OnMinusButtonClick();
    void OnPlusButtonClick();
    void OnBuyButtonClick();
    void OnCloseButtonClick() { Close(); }

    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<CraftInfoPopUpController>& f);

protected:
    void RegisterInstance() override { instance = this; }
    void ClearInstance() override {
        if (instance.get() == this) instance.reset();
    }

private:
    void Refresh(bool animated);
    void UpdateMaterials();
    void UpdatePrice();
    std::vector<Ref<platform::ui::Label>> amounts_;
    uint64_t tickToken_ = 0;
};

}  // namespace runemarch
