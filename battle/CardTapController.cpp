/*
 * Turns pointer events on a battle card into one action per press. OnPointerDown arms the press by
 * clearing exit, FixedUpdate times the hold and opens the information popup, and Tap carries out
 * the short press and sets exit again. The flags exit, isPointerDown and longPressTriggered are
 * shared by these methods and decide which of the two outcomes a press may still have. SetButton
 * has to run first, since the card acted on and the scales used by ScaleTo come from it.
 */
#include "battle/CardTapController.h"

#include "app/SoundManager.h"
#include "collection/CardDeckInfoPopUp.h"
#include "battle/CardUIController.h"
#include "battle/CardBase.h"
#include "battle/CardViewLinks.h"
#include "battle/ItemAbilityController.h"
#include "battle/ItemController.h"
#include "data/DeckCard.h"
#include "data/GlobalSetting.h"
#include "platform/engine/Engine.h"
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

void CardTapController::SetButton() {
    card = cardlinks::BaseOf(gameObject());
    button = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    // The scale read here is the one each release returns to, so this belongs at a moment when the
    // button is at rest. A start scale of 1.2 gives a pressed scale of 1.08.
    if (engine::GameObject* b = button.get()) startScale = b->transform().localScale;
    endScale = startScale * 0.9f;
}

void CardTapController::ScaleTo(Vec3 scale, float duration) {
    scaleTween.Kill();
    engine::GameObject* b = button.get();
    if (!b) return;
    // OutBack runs past the target and settles back, which gives the press its spring.
    scaleTween = tween::Scale(b->transform(), scale, duration).SetEase(tween::Ease::OutBack, kOvershoot).SetUpdate(true);
}

void CardTapController::OnPointerDown(input::PointerEventData&) {
    exit = false;
    isPointerDown = true;
    longPressTriggered = false;
    ScaleTo(endScale, kPressTime);
}

void CardTapController::OnPointerUp(input::PointerEventData&) {
    // exit stays as it is, because the click that follows the release still has to get through
    // Tap.
    isPointerDown = false;
    ScaleTo(startScale, kReleaseTime);
}

void CardTapController::OnPointerExit(input::PointerEventData&) {
    exit = true;
    isPointerDown = false;
    ScaleTo(startScale, kReleaseTime);
}

void CardTapController::OnPointerClick(input::PointerEventData&) { Tap(); }

void CardTapController::Tap() {
    if (exit) return;
    // Spends the press: a second Tap does nothing until exit is cleared again, as OnPointerDown
    // does.
    exit = true;
    CardBase* c = card.get();
    if (!longPressTriggered && !tapPressBlock && c) {
        CardUIController* view = cardlinks::ViewOf(c);
        const bool veiled = view && !view->IsActive();
        // An active spell comes before the friend and enemy rules, so the tap offers the card to
        // the spell and leaves highlights alone. A veiled card is not offered, but the sound still
        // plays.
        if (ItemController::SpellActive()) {
            if (ItemAbilityController* spell = ItemAbilityController::instance(); spell && !veiled) spell->SetCard(c);
            SoundManager::PlaySounds("Card_deselect", 1.0f, 1.0f);
        } else if (cardlinks::IsFriend(c)) {
            if (veiled || cardlinks::IsFrozenOrDead(c)) {
                SoundManager::PlaySounds("Card_deselect", 1.0f, 1.0f);
            } else if (view && view->IsHighlight()) {
                view->Unhighlight();
                SoundManager::PlaySounds("Card_deselect", 1.0f, 1.0f);
                cardlinks::ResetAvailableTargets();
            } else {
                if (view) view->Highlight();
                SoundManager::PlaySounds("Card_select", 1.0f, 1.0f);
                cardlinks::CheckAvailableTargetsToAttack(c);
            }
        } else if (!cardlinks::IsBoss(c) || cardlinks::LastCardsBosses()) {
            // A boss is only a target once it stands alone.
            SoundManager::PlaySounds("Card_deselect", 1.0f, 1.0f);
            cardlinks::CheckAvailableTargetsToAttack(c);
        }
    }
    ScaleTo(startScale, kReleaseTime);
}

void CardTapController::FixedUpdate() {
    // Release, exit or a block puts the timer back to zero, so separate short holds never add up
    // to a long one.
    if (!exit && isPointerDown && !longPressBlock) timer += engine::Time::fixedDeltaTime();
    else timer = 0.0f;
    // Fixed steps of 0.02 s summed in single precision fall a hair short of a round delay.
    if (timer + 1e-4f >= GlobalSetting::CardLongTapDelay() && isPointerDown && !longPressTriggered) {
        // Set before the popup opens, so this hold opens it once and the later click is ignored by
        // Tap.
        longPressTriggered = true;
        OpenInfo();
    }
}

void CardTapController::OpenInfo() {
    DeckCard entry;
    // The popup opens only when InfoCard reports that it filled the entry.
    if (cardlinks::InfoCard(card.get(), experienceValue, entry)) CardDeckInfoPopUp::OpenDefault(entry);
}

void CardTapController::OnCloned(const CloneMap& map) {
    UIBehaviour::OnCloned(map);
    scaleTween.Clear();
}

void CardTapController::OnDestroy() { scaleTween.Kill(); }

void CardTapController::DeclareFields(platform::ui::Fields<CardTapController>& f) {
    DeclareGraphicFields(f);
    f.Add("tapPressBlock", &CardTapController::tapPressBlock).Add("longPressBlock", &CardTapController::longPressBlock);
}

}  // namespace runemarch
