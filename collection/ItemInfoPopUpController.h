#pragma once
// The battle item information popup: name, description with the item's numbers, picture and the
// owned count (refreshed every game-clock tick). Two templates: the inventory's own, with Equip
// (enters the Items tab's choice mode) and Unequip (empties every slot holding the item); and the
// shared "ItemInfoPopUp" of the template registry without buttons, opened from the level popup's
// item row and by a long press on an item in battle. Make it, call Set in the same frame; it
// shows itself at the end of its first frame (a stacked modal popup).
#include "app/ModalPopUp.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ItemData;

class ItemInfoPopUpController : public ModalPopUp {
    RM_COMPONENT(ItemInfoPopUpController, "ItemInfoPopUpController")
public:
    // The newest open popup (tests and the battle's long press look at it).
    static Ref<ItemInfoPopUpController> instance;

    // Fields, in declared order after the modal parts (the buttons and their texts may be left out).
    Ref<platform::engine::GameObject> equipBTN;
    Ref<platform::engine::GameObject> unequipBTN;
    Ref<platform::ui::Label> textLabel;
    Ref<platform::ui::Label> textInfo;
    Ref<platform::ui::Label> textCountText;
    Ref<platform::ui::Label> textEquipBTN;
    Ref<platform::ui::Label> textUnequipBTN;
    Ref<platform::ui::Image> itemImage;
    ItemData* itemData = nullptr;

    void Set(ItemData* data);
    void OnEquipButtonClick();
    void OnUnequipButtonClick();
    void OnCloseButtonClick() { Close(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<ItemInfoPopUpController>& f);

protected:
    void RegisterInstance() override { instance = this; }
    void ClearInstance() override {
        if (instance.get() == this) instance.reset();
    }

private:
    void UpdateCount();
    uint64_t tickToken_ = 0;
};

}  // namespace runemarch
