#pragma once
// The crafting queue popup, opened from a cell of the queue row: the entry's item, its count and
// time left (the head's remaining production; a waiting entry's own full production time), the
// gem price to finish it now (Skip) and Cancel, which returns the coins and materials of the units
// not yet delivered. It follows its cell: on the first tick at which the cell or its entry is gone
// it closes. A stacked modal popup.
#include "app/ModalPopUp.h"
#include "data/GameDate.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"

namespace runemarch {

class CraftItemUIController;
class ItemData;

class CraftQueueInfoPopUpController : public ModalPopUp {
    RM_COMPONENT(CraftQueueInfoPopUpController, "CraftQueueInfoPopUpController")
public:
    static Ref<CraftQueueInfoPopUpController> instance;

    Ref<platform::ui::Label> labelText, infoText, countText, timerText, buyCountText, btnText, btnPriceText, cancelText;
    Ref<platform::ui::Image> itemImage;
    Ref<platform::ui::Image> timerImage;
    platform::ui::SpriteRef timerBackground;
    Ref<platform::ui::RectTransform> clockRectBig, clockRectSmall;
    Ref<platform::engine::GameObject> mainObj;
    TimeSpan span;
    platform::tween::Tween moveClockRectBig, moveClockRectSmall;
    ItemData* itemData = nullptr;
    int32_t craftCount = 0;
    Ref<CraftItemUIController> controller;
    bool clock = false;

    void Set(ItemData* data, platform::engine::GameObject* cell);
    void UpdateFrame();
    // The gems Skip costs now.
    int64_t SkipPrice() const;
    void OnBuyButtonClick();
    void OnCancelButtonClick();
    void OnCloseButtonClick() { Close(); }

    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<CraftQueueInfoPopUpController>& f);

protected:
    void RegisterInstance() override { instance = this; }
    void ClearInstance() override {
        if (instance.get() == this) instance.reset();
    }

private:
    // The entry the cell stands for now (re-read at every use: the clock may have moved it).
    struct Entry {
        std::string id;
        int32_t position = -1;
        int32_t count = 0;
    };
    bool FindEntry(Entry& out) const;
    void RemoveEntry(const Entry& entry);
    uint64_t tickToken_ = 0;
};

}  // namespace runemarch
