/*
 * Runs the revive animation as a chain of four stages, where the completion callback of one chosen
 * tween starts the next stage. Awake publishes the popup in instance and hides it, the static Play
 * starts the chain on that instance, and the last stage calls the battle's Revive and removes the
 * whole object. Tweens go through Keep into one list so that OnDestroy can kill the active ones. A
 * stage whose chosen target is missing calls the next at once, so the chain still reaches its end.
 */
#include "battle/RevivePopUpController.h"

#include "app/SoundManager.h"
#include "battle/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Routine;
using platform::engine::WaitForEndOfFrame;
using platform::tween::Ease;
using platform::tween::Tween;
namespace tw = platform::tween;
namespace ui = platform::ui;

platform::engine::Ref<RevivePopUpController> RevivePopUpController::instance;

namespace {
// A dissolve starts from the image's own material, fully shown.
void ResetDissolve(ui::Image* image) {
    if (image) image->GetOwnMaterial().SetFloat(RevivePopUpController::kDissolve, 0.0f);
}
}  // namespace

// The reference points into the vector and holds only until the next push_back, so callers chain
// on it within the same statement.
Tween& RevivePopUpController::Keep(Tween t) {
    tweens.push_back(t);
    return tweens.back();
}

void RevivePopUpController::Awake() {
    instance = this;
    // Hidden from the moment it exists, so a Play that comes early still starts from here.
    if (ui::RectTransform* popUp = transformPopUp.get())
        popUp->gameObject()->transform().localScale = {kStartScale, kStartScale, kStartScale};
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
    if (ui::CanvasGroup* g = canvasGroupFX.get()) g->alpha = 0.0f;
    ResetDissolve(cardsDissolve.get());
    ResetDissolve(wingLeftDissolve.get());
    ResetDissolve(wingRightDissolve.get());
}

void RevivePopUpController::Start() { StartCoroutine(StartRoutine()); }

Routine RevivePopUpController::StartRoutine() {
    co_await WaitForEndOfFrame();
    if (ui::Image* f = fade.get()) f->gameObject()->SetActive(true);
}

void RevivePopUpController::OnDestroy() {
    // A newer popup may have taken instance in its Awake; only the one still registered clears it.
    if (instance.get() == this) instance.reset();
    for (Tween& t : tweens)
        if (t.IsActive()) t.Kill();
    tweens.clear();
}

void RevivePopUpController::Play() {
    RevivePopUpController* live = instance.get();
    if (!live || live->isPlay) return;
    live->isPlay = true;
    live->ShowStage_1();
}

void RevivePopUpController::ShowStage_1() {
    SoundManager::PlaySounds("Hero_ressurection", 1.0f, 1.0f);
    if (ui::RectTransform* popUp = transformPopUp.get()) Keep(tw::Scale(popUp->gameObject()->transform(), 1.0f, 0.65f));
    if (ui::CanvasGroup* glow = canvasGroupFX.get()) Keep(ui::Fade(*glow, 1.0f, 0.25f));
    Ref<RevivePopUpController> self(this);
    if (ui::CanvasGroup* g = canvasGroup.get()) {
        // This 0.25 s fade paces the chain, not the 0.65 s growth, so the popup is still growing
        // when the wings begin to turn.
        Keep(ui::Fade(*g, 1.0f, 0.25f)).OnComplete([self] {
            if (self) self->ShowStage_2();
        });
    } else {
        ShowStage_2();
    }
}

void RevivePopUpController::ShowStage_2() {
    if (ui::RectTransform* w = wingLeft.get())
        Keep(tw::LocalRotate(w->gameObject()->transform(), {0, 0, 0}, 0.35f).SetEase(Ease::InOutBack));
    Ref<RevivePopUpController> self(this);
    if (ui::RectTransform* w = wingRight.get()) {
        // Both wings take 0.35 s, so hanging the next stage on the right one waits for both.
        Keep(tw::LocalRotate(w->gameObject()->transform(), {0, 0, 0}, 0.35f).SetEase(Ease::InOutBack))
            .OnComplete([self] {
                if (self) self->ShowStage_3();
            });
    } else {
        ShowStage_3();
    }
}

void RevivePopUpController::ShowStage_3() {
    if (ui::CanvasGroup* glow = canvasGroupFX.get()) Keep(ui::Fade(*glow, 0.0f, 0.75f).SetDelay(0.5f));
    // Delay and length match on all three dissolves, 0.5 + 0.75 = 1.25 s, so the right wing's
    // completion below stands for the whole set.
    for (ui::Image* d : {cardsDissolve.get(), wingLeftDissolve.get()})
        if (d) Keep(ui::MaterialFloat(*d, kDissolve, 1.0f, 0.75f).SetDelay(0.5f));
    Ref<RevivePopUpController> self(this);
    if (ui::Image* d = wingRightDissolve.get()) {
        Keep(ui::MaterialFloat(*d, kDissolve, 1.0f, 0.75f).SetDelay(0.5f)).OnComplete([self] {
            if (self) self->ShowStage_4();
        });
    } else {
        ShowStage_4();
    }
}

void RevivePopUpController::ShowStage_4() {
    auto& engine = platform::engine::Engine::Current();
    if (ui::RectTransform* popUp = transformPopUp.get()) engine.Destroy(popUp->gameObject(), 0.35f);
    // The revive callback captures only this reference, so it does not touch the controller and
    // can run with or without the fade.
    Ref<GameObject> root(gameObject());
    auto revive = [root] {
        // No battle left (the scene is going): nothing is revived.
        if (GameController* battle = GameController::instance()) battle->Revive();
        // Tested only after Revive has run, since the root may be gone by then.
        if (root) platform::engine::Engine::Current().Destroy(root.get());
    };
    if (ui::Image* f = fade.get()) Keep(ui::Fade(*f, 0.0f, 0.25f)).OnComplete(revive);
    else revive();
}

void RevivePopUpController::DeclareFields(ui::Fields<RevivePopUpController>& f) {
    using R = RevivePopUpController;
    f.Add("fade", &R::fade)
        .Add("canvasGroup", &R::canvasGroup)
        .Add("canvasGroupFX", &R::canvasGroupFX)
        .Add("transformPopUp", &R::transformPopUp)
        .Add("wingLeft", &R::wingLeft)
        .Add("wingRight", &R::wingRight)
        .Add("cardsDissolve", &R::cardsDissolve)
        .Add("wingLeftDissolve", &R::wingLeftDissolve)
        .Add("wingRightDissolve", &R::wingRightDissolve);
}

}  // namespace runemarch
