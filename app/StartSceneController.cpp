/*
 * Drives start-up as a chain in which each step starts the next: an optional wait for analytics,
 * two pauses of 0.1 s, the logo fade, the cover fade, and a last wait for the game data before the
 * scene change. The waits are coroutines and the fades are tweens, whose completion callbacks hand
 * control on. Decoding of the first screen's pictures is tried when the logo starts and again when
 * the cover starts to close. A data or profile error ends the chain with a message on the start
 * screen instead of a scene change.
 */
#include "app/StartSceneController.h"

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/ShellLinks.h"
#include "app/SoundManager.h"
#include "data/AssetsManager.h"
#include "data/ScriptableObjectsLoader.h"
#include "platform/analytics/AppEvents.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/system/Log.h"
#include "platform/ui/Canvas.h"

namespace runemarch {

using platform::engine::Engine;
using platform::tween::Ease;
using platform::tween::Tween;
namespace ui = platform::ui;

namespace {
// The logo's alpha; a group on the logo's object follows it, so a logo drawn from several
// pictures and texts fades in as one.
void SetLogoAlpha(ui::Image* logo, float alpha) {
    if (!logo) return;
    logo->color.a = alpha;
    if (auto* group = logo->gameObject()->GetComponent<ui::CanvasGroup>()) group->alpha = alpha;
}
}  // namespace

// A tutorial stage value above 0 selects the menu, and 0 or less the battle scene of the current
// mode. Both the prefetch and the final load ask here, so they agree as long as stage and mode
// stay the same between them.
int StartSceneController::FirstSceneIndex() {
    if (TutorialHooks::GetStage(2) > 0) return AppManager::kMenuScene;
    return AppManager::BattleSceneForMode(AppManager::mode);
}

// Sets the two starting values the fades build on: cover open at 0 and logo transparent at 0.
void StartSceneController::Awake() {
    platform::input::Input::SetMultiTouchEnabled(false);
    SetFadeCloseValue(fade.get(), 0.0f);
    SetLogoAlpha(logo.get(), 0.0f);
}

void StartSceneController::Start() { StartCoroutine(StartSequence()); }

platform::engine::Routine StartSceneController::StartSequence() {
    // With analytics off or the service ready, the sequence goes straight to the first pause. The
    // deadline uses unscaled time, so a time scale of 0 cannot stretch it: started at 2.0 with a
    // limit of 5.0, the wait ends by about 7.0.
    if (AnalyticsManager::AnalyticsInUse() && !platform::analytics::AppEventsService::Current().IsInitialized()) {
        // A service that never reports ready must not hold the game on the start screen.
        const double until = Engine::Current().unscaledTime() + analyticsWaitLimit;
        co_await platform::engine::WaitUntil([until] {
            return platform::analytics::AppEventsService::Current().IsInitialized() ||
                   Engine::Current().unscaledTime() >= until - Engine::kTimeEpsilon;
        });
        // The wait ends for either of two reasons, so readiness is asked again; a service that
        // becomes ready on the last frame does not count as timed out.
        if (!platform::analytics::AppEventsService::Current().IsInitialized()) {
            analyticsTimedOut_ = true;
            platform::system::LogWarning("StartSceneController: the analytics service is not ready; starting without it");
        }
    }
    co_await platform::engine::WaitForSeconds(0.1f);
    StartCoroutine(LoadScene());
}

platform::engine::Routine StartSceneController::LoadScene() {
    co_await platform::engine::WaitForSeconds(0.1f);
    SoundManager::PlaySounds("Mosslight_brand", 1.0f, 1.0f);
    PrefetchFirstScene();
    // The callbacks below run seconds later, so they hold this reference and test it before
    // touching the controller.
    Ref<StartSceneController> self(this);
    auto closeCover = [self] {
        if (!self) return;
        // Second try, for a profile that was still loading when the brand sound started; it does
        // nothing if the first try went through.
        self->PrefetchFirstScene();
        SoundManager::PlaySounds("Screens_fade", 1.0f, 1.0f);
        Ref<ui::Image> cover = self->fade;
        auto loadNext = [self] {
            if (self) self->StartCoroutine(self->LoadWhenConfigured());
        };
        // Without a cover the step still takes 1.25 s, the 0.25 s delay plus the 1 s fade of the
        // branch below.
        if (!cover) {
            self->coverFade_ = Tween::DelayedCall(1.25f, loadNext).SetLink(self->gameObject());
            return;
        }
        self->coverFade_ = Tween::To<float>([cover] { return FadeCloseValue(cover.get()); },
                                            [cover](float v) { SetFadeCloseValue(cover.get(), v); }, 1.0f, 1.0f)
                               .SetEase(Ease::Linear)
                               .SetDelay(0.25f)
                               .SetLink(self->gameObject())
                               .OnComplete(loadNext);
    };
    if (Ref<ui::Image> l = logo) {
        // If the logo has gone, the getter answers 1, the end value of the fade.
        logoFade_ = Tween::To<float>([l] { return l ? l->color.a : 1.0f; },
                                     [l](float a) { SetLogoAlpha(l.get(), a); },
                                     1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLink(gameObject())
                        .OnComplete(closeCover);
    } else {
        logoFade_ = Tween::DelayedCall(1.0f, closeCover).SetLink(gameObject());
    }
}

platform::engine::Routine StartSceneController::LoadWhenConfigured() {
    // The first screen reads the registries and the profile: go on only once they are loaded.
    ScriptableObjectsLoader* loader = ScriptableObjectsLoader::instance.get();
    // A missing loader is treated as nothing to wait for, here and in PrefetchFirstScene.
    if (loader && !loader->IsLoaded()) {
        Ref<ScriptableObjectsLoader> watched(loader);
        // Three things end this wait: the loader is gone, it has loaded, or it reports an error.
        // Just the last one stops start-up.
        co_await platform::engine::WaitUntil(
            [watched] { return !watched || watched->IsLoaded() || !watched->LoadError().empty(); });
        if (watched && !watched->LoadError().empty()) {
            if (ui::Label* t = errorText.get()) {
                t->SetText("The game data could not be loaded:\n" + watched->LoadError());
                t->gameObject()->SetActive(true);
            }
            // The fade has closed the cover by now; it is opened again for the message, and
            // returning here leaves the start scene in place.
            SetFadeCloseValue(fade.get(), 0.0f);
            co_return;
        }
    }
    if (AppManager::ProfileUnreadable()) {
        // The shell's error panel says why; a fresh first screen would greet the player as new.
        if (ui::Label* t = errorText.get()) {
            t->SetText("Your progress could not be read. See the message, fix it and start the game again.");
            t->gameObject()->SetActive(true);
        }
        SetFadeCloseValue(fade.get(), 0.0f);
        co_return;
    }
    if (AppManager* shell = AppManager::Instance()) shell->HoldFadeClosed();
    Engine::Current().LoadScene(FirstSceneIndex());
}

void StartSceneController::PrefetchFirstScene() {
    if (prefetched_) return;
    ScriptableObjectsLoader* loader = ScriptableObjectsLoader::instance.get();
    // Returns before the flag is set, so a call that comes too early leaves the later one free to
    // try again.
    if (loader && !loader->IsLoaded()) return;
    prefetched_ = true;
    // The menu's build then finds its pictures decoded instead of decoding them in the frame
    // that hands the brand intro over to it.
    Engine::Current().PrefetchScene(FirstSceneIndex());
    AssetsManager::PrefetchAtlases();
}

void StartSceneController::OnDestroy() {
    if (logoFade_.IsActive()) logoFade_.Kill();
    if (coverFade_.IsActive()) coverFade_.Kill();
}

void StartSceneController::DeclareFields(ui::Fields<StartSceneController>& f) {
    f.Add("fade", &StartSceneController::fade)
        .Add("logo", &StartSceneController::logo)
        .Add("errorText", &StartSceneController::errorText)
        .Add("analyticsWaitLimit", &StartSceneController::analyticsWaitLimit);
}

}  // namespace runemarch
