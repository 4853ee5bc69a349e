/*
 * Pointer events only set flags and start scale tweens, FixedUpdate measures how long the press
 * lasts, and the click decides whether to arm or disarm. The exit flag means that no press is
 * open: it is cleared on press and set again when the pointer leaves or the click is used.
 * SetButton has to run first, as ItemBase::SetItem does, to supply the view and the resting scale.
 */
#include "battle/ItemTapController.h"

#include "app/SoundManager.h"
#include "battle/ItemBase.h"
#include "battle/ItemController.h"
#include "collection/ItemInfoPopUpController.h"
#include "data/AssetsManager.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/tween/TransformTweens.h"

namespace runemarch {

namespace engine = platform::engine;
namespace tween = platform::tween;
namespace input = platform::input;

namespace {
constexpr float kPressTime = 0.15f;
constexpr float kReleaseTime = 0.25f;
constexpr float kOvershoot = 4.0f;
}  // namespace

void ItemTapController::SetButton() {
    item = gameObject()->GetComponent<ItemBase>();
    button = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    // Without a child the previous startScale is kept, and ScaleTo does nothing. A child at scale
    // 0.5 gets a pressed scale of 0.45.
    if (engine::GameObject* b = button.get()) startScale = b->transform().localScale;
    endScale = startScale * 0.9f;
}

void ItemTapController::ScaleTo(Vec3 scale, float duration, bool realTime) {
    // Two running tweens would write the same scale, so the old one goes first.
    scaleTween.Kill();
    engine::GameObject* b = button.get();
    if (!b) return;
    scaleTween = tween::Scale(b->transform(), scale, duration).SetEase(tween::Ease::OutBack, kOvershoot).SetUpdate(realTime);
}

void ItemTapController::OnPointerDown(input::PointerEventData&) {
    exit = false;
    isPointerDown = true;
    timer = 0.0f;  // a press never inherits the last one's time
    longPressTriggered = false;
    ScaleTo(endScale, kPressTime, true);
}

void ItemTapController::OnPointerUp(input::PointerEventData&) {
    // Leaves exit alone, because the click after the release still has to pass its check.
    isPointerDown = false;
    ScaleTo(startScale, kReleaseTime, true);
}

void ItemTapController::OnPointerExit(input::PointerEventData&) {
    // Closes the press, so a click arriving afterwards is ignored.
    exit = true;
    isPointerDown = false;
    ScaleTo(startScale, kReleaseTime, true);
}

void ItemTapController::OnPointerClick(input::PointerEventData&) {
    if (exit) return;
    exit = true;
    // A press that already opened the popup doesn't arm the item too.
    if (!longPressTriggered && !tapPressBlock) Tap();
    ScaleTo(startScale, kReleaseTime, false);
}

void ItemTapController::Tap() {
    ItemBase* view = item.get();
    if (!view || !view->IsActive()) return;
    if (view->IsHighlight()) {
        // Clears the highlight here because ResetAvailableTargets lifts veils but leaves
        // highlights alone.
        view->Unhighlight();
        SoundManager::PlaySounds("Card_deselect", 1.0f, 1.0f);
        if (ItemController* bar = ItemController::instance()) bar->ResetAvailableTargets();
    } else {
        // Highlighting comes first, since CheckAvailableTargets veils every view that isn't
        // highlighted, which would include this one.
        view->Highlight();
        SoundManager::PlaySounds("Card_select", 1.0f, 1.0f);
        if (ItemController* bar = ItemController::instance()) bar->CheckAvailableTargets(view->ID());
    }
}

void ItemTapController::FixedUpdate() {
    // Leaving, releasing or blocking sets the time back to zero, so separate holds never add up.
    if (!exit && isPointerDown && !longPressBlock) timer += engine::Time::fixedDeltaTime();
    else timer = 0.0f;
    // Fixed steps of 0.02 s summed in single precision fall a hair short of a round delay.
    // The tutorial's block holds even with no delay configured.
    if (timer + 1e-4f >= GlobalSetting::CardLongTapDelay() && isPointerDown && !longPressBlock && !longPressTriggered) {
        // Set before the popup opens, so later steps of the same hold don't open another and the
        // click skips Tap.
        longPressTriggered = true;
        if (ItemBase* view = item.get()) OpenInfo(view->ItemData());
    }
}

void ItemTapController::OpenInfo(ItemData* data) {
    // The manager is tested first, so a scene without one takes the same path as a missing
    // template.
    const engine::Template* t = AssetsManager::instance ? AssetsManager::ItemInfoPopUp() : nullptr;
    if (!t) {
        platform::system::LogWarning("ItemTapController: no ItemInfoPopUp template; the item information stays closed");
        return;
    }
    engine::GameObject* popUp = engine::Engine::Current().Instantiate(*t);
    auto* info = popUp ? popUp->GetComponent<ItemInfoPopUpController>() : nullptr;
    if (info && data) info->Set(data);
}

void ItemTapController::OnCloned(const CloneMap& map) {
    Graphic::OnCloned(map);
    // The copied handle belongs to the source's tween, so it is forgotten and not killed.
    scaleTween.Clear();
}

void ItemTapController::OnDestroy() { scaleTween.Kill(); }

void ItemTapController::DeclareFields(platform::ui::Fields<ItemTapController>& f) {
    DeclareGraphicFields(f);
    f.Add("tapPressBlock", &ItemTapController::tapPressBlock).Add("longPressBlock", &ItemTapController::longPressBlock);
}

}  // namespace runemarch
