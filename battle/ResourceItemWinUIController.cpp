/*
 * Pops a loot cell in: the icon starts at scale zero, and after a delay a coroutine builds one
 * tween sequence for icon and amount. The sequence is kept in startAnimation, where OnDestroy
 * finds it and kills it if it is still active.
 */
#include "battle/ResourceItemWinUIController.h"

#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::Routine;
using platform::engine::WaitForSeconds;
using platform::tween::Ease;
using platform::tween::Sequence;
namespace tw = platform::tween;
namespace ui = platform::ui;

void ResourceItemWinUIController::Start() {
    if (ui::RectTransform* r = resourceRect.get()) r->gameObject()->transform().localScale = {0, 0, 0};
}

void ResourceItemWinUIController::OnDestroy() {
    if (startAnimation.IsActive()) startAnimation.Kill();
}

void ResourceItemWinUIController::StartAnimation(float delay) { StartCoroutine(EffectCoroutine(delay)); }

Routine ResourceItemWinUIController::EffectCoroutine(float delay) {
    co_await WaitForSeconds(delay);
    Sequence s = Sequence::Create();
    if (ui::RectTransform* r = resourceRect.get()) s.Append(tw::Scale(r->gameObject()->transform(), 1.0f, kGrowSeconds).SetEase(Ease::OutBack));
    // Insert places the fade at an absolute time, so it runs beside the growth: it ends at 0.3 +
    // 0.2 = 0.5 s, inside the 0.7 s growth, which leaves the completion to fall at 0.7 s.
    if (ui::Label* amount = amountText.get()) s.Insert(kAmountAt, ui::Fade(*amount, 1.0f, kAmountSeconds));
    // The callback captures this copy of the reference, not the cell, and tests it before use.
    Ref<ui::Label> amount = amountText;
    s.OnComplete([amount] {
        if (amount) amount->gameObject()->SetActive(true);
    });
    s.SetLink(gameObject());
    startAnimation = s;
    if (platform::engine::GameObject* fx = ApperFx.get()) fx->SetActive(true);
    co_await WaitForSeconds(0.1f);
}

void ResourceItemWinUIController::DeclareFields(ui::Fields<ResourceItemWinUIController>& f) {
    f.Add("mainRect", &ResourceItemUIController::mainRect)
        .Add("resourceRect", &ResourceItemUIController::resourceRect)
        .Add("resourceIcon", &ResourceItemUIController::resourceIcon)
        .Add("amountText", &ResourceItemUIController::amountText)
        .Add("blockIcon", &ResourceItemUIController::blockIcon)
        .Add("grayscale", &ResourceItemUIController::grayscale)
        .Add("ApperFx", &ResourceItemWinUIController::ApperFx)
        .Method("ShowInfo", &ResourceItemUIController::ShowInfo);
}

}  // namespace runemarch
