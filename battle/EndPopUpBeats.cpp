/*
 * Builds the shared opening tweens of the end popups and stores each in the caller's list, so the
 * popup can kill them when it goes. Exactly one tween of each beat carries `next`, so the
 * following stage starts once. If the object that would carry it is missing, `next` runs before
 * the call returns.
 */
#include "battle/EndPopUpBeats.h"

#include <utility>

#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace {
namespace tw = platform::tween;
namespace ui = platform::ui;

constexpr float kElasticAmplitude = 0.07f;
constexpr float kElasticPeriod = 0.5f;

tw::Tween& Keep(EndPopUpBeats::Tweens& kept, tw::Tween t) {
    kept.push_back(t);
    return kept.back();
}
}  // namespace

void EndPopUpBeats::TitleIn(ui::Label* title, Tweens& kept, Next next) {
    if (!title) {
        next();
        return;
    }
    title->gameObject()->SetActive(true);
    // Fade and scale share delay and length, so both end after 0.35 s and either could carry the
    // callback.
    Keep(kept, ui::Fade(*title, 1.0f, 0.25f).SetDelay(0.1f));
    Keep(kept, tw::Scale(title->gameObject()->transform(), 1.0f, 0.25f)
                   .SetDelay(0.1f)
                   .SetEase(tw::Ease::OutElastic, kElasticAmplitude, kElasticPeriod))
        .OnComplete(std::move(next));
}

void EndPopUpBeats::BackdropIn(ui::Image* fade, ui::CanvasGroup* background, Tweens& kept, Next next) {
    // The dim is optional and never reports its end; the background's tween does.
    if (fade) Keep(kept, ui::Fade(*fade, 0.0f, 0.75f).SetDelay(2.0f));
    if (!background) {
        next();
        return;
    }
    Keep(kept, ui::Fade(*background, 1.0f, 0.75f).SetDelay(2.0f)).OnComplete(std::move(next));
}

void EndPopUpBeats::RibbonDown(ui::RectTransform* ribbon, float y, Tweens& kept, Next next) {
    if (!ribbon) {
        next();
        return;
    }
    Keep(kept, ui::AnchorPosY(*ribbon, y, 0.7f).SetEase(tw::Ease::OutElastic, kElasticAmplitude, kElasticPeriod))
        .OnComplete(std::move(next));
}

}  // namespace runemarch
