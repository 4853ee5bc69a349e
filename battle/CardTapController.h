#pragma once
// CardTapController turns touches on a battle card into battle actions. It is an invisible
// graphic over the card's rectangle (draws nothing). A short tap on a player card chooses or
// drops the attacker; on an enemy card it names the target; holding the card for the long-press
// delay opens the card information popup instead (the click that follows does nothing). The
// pressed part (`button`, the card's first child) shrinks to 0.9 while held, in real time.
//   idle (exit) -> pressed -> long press (popup) | click (acts once) | exit (dropped)
#include <cstdint>

#include "platform/input/PointerEvents.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class CardBase;

class CardTapController final : public platform::ui::Graphic,
                          public platform::input::IPointerDownHandler,
                          public platform::input::IPointerUpHandler,
                          public platform::input::IPointerExitHandler,
                          public platform::input::IPointerClickHandler {
    RM_COMPONENT(CardTapController, "CardTapController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using Vec3 = platform::engine::Vec3;

    Ref<platform::engine::GameObject> button;
    Ref<CardBase> card;
    float timer = 0.0f;
    bool exit = true;
    bool isPointerDown = false;
    bool longPressTriggered = false;
    Vec3 startScale{1, 1, 1};
    Vec3 endScale{0.9f, 0.9f, 0.9f};
    platform::tween::Tween scaleTween;
    bool tapPressBlock = false;
    bool longPressBlock = false;
    int32_t experienceValue = 0;

    CardTapController() = default;
    CardTapController(const CardTapController&) = default;

    // card = this object's CardBase; button = its first child; the pressed scale from it.
    void SetButton();
    void SetExperienceForInfoDialog(int32_t exp) { experienceValue = exp; }
    bool TapPressBlock() const { return tapPressBlock; }
    void SetTapPressBlock(bool value) { tapPressBlock = value; }
    bool LongPressBlock() const { return longPressBlock; }
    void SetLongPressBlock(bool value) { longPressBlock = value; }

    void OnPointerDown(platform::input::PointerEventData&) override;
    void OnPointerUp(platform::input::PointerEventData&) override;
    void OnPointerExit(platform::input::PointerEventData&) override;
    void OnPointerClick(platform::input::PointerEventData&) override;
    // The tap itself (what a click does), for callers without an event.
    void Tap();
    void FixedUpdate() override;

    bool drawsNothing() const override { return true; }
    void OnDestroy() override;
    // A copy of a live card starts with no running tweens of its own.
    void OnCloned(const CloneMap& map) override;
    static void DeclareFields(platform::ui::Fields<CardTapController>& f);

private:
    void ScaleTo(Vec3 scale, float duration);
    void OpenInfo();
};

}  // namespace runemarch
