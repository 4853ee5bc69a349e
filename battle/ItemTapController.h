#pragma once
// ItemTapController turns touches on a battle item into arming and disarming. It is an invisible
// graphic over the item's rectangle (draws nothing). A short tap on an unveiled item arms it, or
// disarms it when it is the armed one; holding the item for the long-press delay opens the item
// information popup instead (the click that follows does nothing). The pressed part (`button`,
// the item's first child) shrinks to 0.9 while held, in real time.
//   idle (exit) -> pressed -> long press (popup) | click (acts once) | exit (dropped)
#include "platform/input/PointerEvents.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class ItemBase;
class ItemData;

class ItemTapController : public platform::ui::Graphic,
                          public platform::input::IPointerDownHandler,
                          public platform::input::IPointerUpHandler,
                          public platform::input::IPointerExitHandler,
                          public platform::input::IPointerClickHandler {
    RM_COMPONENT(ItemTapController, "ItemTapController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using Vec3 = platform::engine::Vec3;

    Ref<platform::engine::GameObject> button;
    Ref<ItemBase> item;
    float timer = 0.0f;
    bool exit = true;
    bool isPointerDown = false;
    bool longPressTriggered = false;
    Vec3 startScale{1, 1, 1};
    Vec3 endScale{0.9f, 0.9f, 0.9f};
    platform::tween::Tween scaleTween;
    bool tapPressBlock = false;
    bool longPressBlock = false;

    ItemTapController() = default;
    ItemTapController(const ItemTapController&) = default;

    // item = this object's ItemBase; button = its first child; the pressed scale from it.
    void SetButton();
    bool TapPressBlock() const { return tapPressBlock; }
    void SetTapPressBlock(bool value) { tapPressBlock = value; }
    bool LongPressBlock() const { return longPressBlock; }
    void SetLongPressBlock(bool value) { longPressBlock = value; }

    void OnPointerDown(platform::input::PointerEventData&) override;
    void OnPointerUp(platform::input::PointerEventData&) override;
    void OnPointerExit(platform::input::PointerEventData&) override;
    void OnPointerClick(platform::input::PointerEventData&) override;
    void FixedUpdate() override;

    // Opens the item information popup for a definition: the scene's ItemInfoPopUp template,
    // filled with the item (ItemInfoPopUpController::Set). Without the template: a log line, nothing opens.
    static void OpenInfo(ItemData* data);

    bool drawsNothing() const override { return true; }
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;
    static void DeclareFields(platform::ui::Fields<ItemTapController>& f);

private:
    void ScaleTo(Vec3 scale, float duration, bool realTime);
    // The arming step of a click.
    void Tap();
};

}  // namespace runemarch
