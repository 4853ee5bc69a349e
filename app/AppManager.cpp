/*
 * Runs the persistent shell of the game: it loads and saves the profile, changes scenes behind a
 * fade, stacks popups and panels, and shows the error and wait panels. Its shared state is static,
 * so other code reaches it without an object, while the panels and running tweens belong to the
 * registered instance. Awake registers that instance and installs the hooks through which the data
 * layer calls back. LoadAll reads the profile and ties Save to the timer tick; pausing, quitting
 * and changing scene save as well. Two small components at the end set the sorting and render mode
 * of canvases.
 */
#include "app/AppManager.h"

#include <algorithm>

#include "app/AnalyticsManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/IAPManager.h"
#include "app/LocalizationManager.h"
#include "app/ShellLinks.h"
#include "app/SoundManager.h"
#include "data/DataHooks.h"
#include "data/GameSetting.h"
#include "data/PlayerData.h"
#include "data/ShellHooks.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"
#include "platform/tween/TransformTweens.h"

namespace runemarch {

using platform::engine::Engine;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::prefs::Preferences;
using platform::tween::Ease;
using platform::tween::Tween;
namespace ui = platform::ui;

namespace {

// Kept in one struct so that ResetStatics can restore it with a single assignment. A saveToken of
// 0 means no subscription to the tick, profileUnreadable blocks saving, and a filled
// saveProblemShown means the player has already been told.
struct ShellStatics {
    Ref<AppManager> instance;
    bool autoOpenCurrentLevel = false;
    bool autoOpenMap = false;
    bool openDefeatHelpDialog = false;
    int32_t currentLevel = 0;
    int32_t currentEpisode = 0;
    platform::engine::Event<>::Token saveToken = 0;
    bool profileUnreadable = false;
    std::string saveProblemShown;
    bool profileLoaded = false;
};
ShellStatics& St() {
    static ShellStatics s;
    return s;
}

// Both events start with one empty handler, so raising them never needs a check.
platform::engine::Event<>& MakeEvent(platform::engine::Event<>& e) {
    // Adds the handler on first access and again on the first access after ResetStatics has
    // cleared the event; otherwise it changes nothing.
    if (e.Empty()) e.Add([] {});
    return e;
}

// Texts for the player when the profile's file lets the game down.
std::string UnreadableProfileText(const std::string& problem) {
    return "Your progress could not be read, so the game stops here: " + problem +
           ".\nNothing was changed. Fix this and start the game again.";
}
std::string UnsavedProgressText(const std::string& problem) {
    return "Your progress cannot be saved: " + problem +
           ".\nThe game keeps trying; what you do now may be lost if you close it.";
}

// Tells the player once that progress is not being kept, until a save succeeds again.
void TellSavesFail(const std::string& problem) {
    // Save empties this text after a successful flush, which allows the next lasting failure to be
    // shown again.
    if (!St().saveProblemShown.empty()) return;
    // An empty text would count as "not told yet" and bring the panel back at the next failure, so
    // a missing reason gets a general one.
    St().saveProblemShown = problem.empty() ? std::string("the preferences file cannot be written") : problem;
    platform::system::LogError("AppManager: progress cannot be saved: " + St().saveProblemShown);
    // Without a shell the log line is the only notice, and the problem still counts as told. The
    // text is already a finished sentence, so it is not looked up as a localization key.
    if (AppManager* shell = AppManager::Instance()) shell->OpenErrorPanel(UnsavedProgressText(St().saveProblemShown), false);
}

// The alpha of a canvas group as a tween target, linked to its object.
Tween FadeGroup(const Ref<ui::CanvasGroup>& group, float to, float duration) {
    // Returns an empty tween for a missing group. The accessors hold a Ref and test it at each
    // call, because the group may be destroyed while the fade is running.
    ui::CanvasGroup* g = group.get();
    if (!g) return {};
    return Tween::To<float>([group] { return group ? group->alpha : 0.0f; },
                            [group](float a) {
                                if (group) group->alpha = a;
                            },
                            to, duration)
        .SetEase(Ease::Linear)
        .SetLink(g->gameObject());
}

}  // namespace

// The starting values of these statics are repeated in ResetStatics; a change here has to be made
// there too.
int32_t AppManager::mode = 3;
bool AppManager::isFirstLoad = true;
platform::engine::Ref<GameObject> AppManager::mainIstance;
std::vector<platform::engine::Ref<GameObject>> AppManager::mainIstances;
std::vector<platform::engine::Ref<GameObject>> AppManager::istances;
int32_t AppManager::order = 150;
int32_t AppManager::orderOffset = 100;
std::vector<platform::engine::Ref<GameObject>> AppManager::instancesPopUps;

AppManager* AppManager::Instance() { return St().instance.get(); }

platform::engine::Event<>& AppManager::UpdateCurrencyChanged() {
    // The event lives inside the function, so it exists as soon as the first subscriber asks for
    // it, whatever the order of static initialization.
    static platform::engine::Event<> e;
    return MakeEvent(e);
}
platform::engine::Event<>& AppManager::UpdateAlertChanged() {
    static platform::engine::Event<> e;
    return MakeEvent(e);
}

bool AppManager::AutoOpenCurrentLevel() { return St().autoOpenCurrentLevel; }
void AppManager::SetAutoOpenCurrentLevel(bool v) { St().autoOpenCurrentLevel = v; }
bool AppManager::AutoOpenMap() { return St().autoOpenMap; }
void AppManager::SetAutoOpenMap(bool v) { St().autoOpenMap = v; }
bool AppManager::OpenDefeatHelpDialog() { return St().openDefeatHelpDialog; }
void AppManager::SetOpenDefeatHelpDialog(bool v) { St().openDefeatHelpDialog = v; }

int32_t AppManager::CurrentLevel() { return St().currentLevel; }
// Clamps to the loaded list: with 10 dungeons, 12 becomes 9 and -1 becomes 0. While the list is
// missing or empty the result is 0, so a level set before the data is loaded is lost.
void AppManager::SetCurrentLevel(int32_t level) {
    auto* dungeons = GameSetting::DungeonsData();
    const int32_t last = dungeons && !dungeons->empty() ? static_cast<int32_t>(dungeons->size()) - 1 : 0;
    St().currentLevel = std::clamp(level, 0, last);
}
int32_t AppManager::CurrentEpisode() { return St().currentEpisode; }
// Clamps against the episode list in the same way, independently of the current level.
void AppManager::SetCurrentEpisode(int32_t episode) {
    auto* episodes = GameSetting::Episodes();
    const int32_t last = episodes && !episodes->empty() ? static_cast<int32_t>(episodes->size()) - 1 : 0;
    St().currentEpisode = std::clamp(episode, 0, last);
}

// Values other than 1 and 2 share the default, so an unexpected mode still yields a scene number.
int AppManager::BattleSceneForMode(int32_t layoutMode) {
    switch (layoutMode) {
        case 1: return 2;
        case 2: return 4;
        default: return 5;
    }
}

// ------------------------------------------------------------------ life

void AppManager::InstallHooks() {
    // These let the data layer reach the shell through plain callbacks. The handlers capture
    // nothing and call static methods, so they remain callable after the shell is destroyed.
    ShellHooks::updateCurrency = [] { AppManager::UpdateCurrency(); };
    ShellHooks::updateAlert = [] { AppManager::UpdateAlert(); };
    ShellHooks::save = [] { AppManager::Save(); };
    DataHooks::loadAll = [] { AppManager::LoadAll(); };
    DataHooks::localize = [](const std::string& key) { return LocalizationManager::Localize(key); };
    AnalyticsManager::InstallHooks();
}

void AppManager::Awake() {
    // The start scene is loaded once; a second shell is neither kept nor registered.
    if (St().instance) return;
    // Registered before the hooks are installed, so a handler that runs from then on finds the
    // shell.
    St().instance = this;
    // The root is marked rather than this object, so the whole tree the shell belongs to survives
    // a scene change.
    Engine::Current().DontDestroyOnLoad(gameObject()->root());
    InstallHooks();
}

void AppManager::Start() {
    // A second shell was not registered in Awake and must not touch global settings.
    if (Instance() != this) return;
    // The application and the engine hold this setting separately, so both are given the same
    // value.
    platform::system::Application::SetTargetFrameRate(1000);
    Engine::Current().SetTargetFrameRate(1000);
}

void AppManager::OnApplicationPause(bool paused) {
    // Acts on leaving, not on returning, and for the registered shell alone.
    if (paused && Instance() == this) Save();
}

// Closing the window must lose nothing, whether or not a pause came first.
void AppManager::OnApplicationQuit() {
    if (Instance() == this) Save();
}

void AppManager::OnDestroy() {
    // This fade belongs to the object itself, so it is stopped before the identity test. What
    // follows it concerns shared state, which a second shell must leave alone.
    if (tweenFade.IsActive()) tweenFade.Kill();
    if (Instance() != this) return;
    // Removing the subscription stops the tick from saving once the shell is gone. The zero keeps
    // ResetStatics from removing the same token again.
    if (St().saveToken) {
        TimersController::TimerUpdateChanged().Remove(St().saveToken);
        St().saveToken = 0;
    }
    if (fadeWaitPanel.IsActive()) fadeWaitPanel.Kill();
    // The clock hands turn in endless loops and would not finish by themselves.
    StopTimerAnimation();
    St().instance.reset();
}

void AppManager::ResetStatics() {
    // Has to come before the struct is replaced: afterwards the token would be lost and the
    // handler would stay on the tick.
    if (St().saveToken) TimersController::TimerUpdateChanged().Remove(St().saveToken);
    St() = ShellStatics{};
    mode = 3;
    isFirstLoad = true;
    mainIstance.reset();
    mainIstances.clear();
    istances.clear();
    order = 150;
    orderOffset = 100;
    instancesPopUps.clear();
    UpdateCurrencyChanged().Clear();
    UpdateAlertChanged().Clear();
}

// ------------------------------------------------------------------ scene changes

void AppManager::LoadScene(int buildIndex) {
    AppManager* self = Instance();
    if (!self) {
        platform::system::LogWarning("AppManager.LoadScene without a shell: loading at once");
        // Saves first, because without a fade the scene change is requested straight away.
        Save();
        Engine::Current().LoadScene(buildIndex);
        return;
    }
    // A second change within the fade stops the first fade, whose load then never happens.
    self->LoadPanelFade([buildIndex] { Engine::Current().LoadScene(buildIndex); });
    // The load waits for the end of the fade, so this save comes before it although it stands
    // after the call.
    Save();
}

// Reads the shader's own value, which is where an interrupted fade has got to. A missing cover or
// material counts as open, 0.
float FadeCloseValue(const ui::Image* cover) {
    if (!cover || !cover->material) return 0.0f;
    return cover->material->GetFloat("_Close");
}

void SetFadeCloseValue(ui::Image* cover, float value) {
    if (!cover) return;
    ui::Material& m = cover->GetOwnMaterial();
    // A material without a shader gets one by name here, so a cover that was set up without it can
    // still fade.
    if (m.shader.empty()) m.shader = "ScreenFade";
    m.SetFloat("_Close", value);
    // The colour's alpha follows the same value, so it stays in step with the shader.
    cover->color.a = value;
}

float AppManager::FadeValue() const { return FadeCloseValue(loadingPanelImg.get()); }

void AppManager::SetFadeValue(float value) { SetFadeCloseValue(loadingPanelImg.get(), value); }

// Closes the cover and then runs the callback. The fade starts from the present value, so one that
// interrupts an opening at 0.4 goes on from 0.4 to 1 without a jump.
void AppManager::LoadPanelFade(Message callback) {
    if (tweenFade.IsActive()) tweenFade.Kill();
    if (GameObject* panel = loadingPanel.get()) panel->SetActive(true);
    // The tween's lambdas hold a Ref instead of this, so they can tell when the shell has been
    // destroyed.
    Ref<AppManager> self(this);
    tweenFade = Tween::To<float>([self] { return self ? self->FadeValue() : 1.0f; },
                                 [self](float v) {
                                     if (self) self->SetFadeValue(v);
                                 },
                                 1.0f, kFadeSeconds)
                    .SetEase(Ease::Linear)
                    .SetLink(gameObject())
                    .OnComplete([cb = std::move(callback)] {
                        // An empty callback is allowed and gives a fade with nothing after it.
                        if (cb) cb();
                    });
    SoundManager::PlaySounds("Screens_fade", 1.0f, 1.0f);
}

// Jumps to closed without a tween or a sound. A running fade is stopped first, or it would
// overwrite the value on its next step; a scene load waiting on that fade is dropped with it.
void AppManager::HoldFadeClosed() {
    if (tweenFade.IsActive()) tweenFade.Kill();
    if (GameObject* panel = loadingPanel.get()) panel->SetActive(true);
    SetFadeValue(1.0f);
}

// Opens the cover from its present value. The panel is switched off at completion, so if
// LoadPanelFade interrupts, the killed tween cannot hide the panel in the middle of closing.
void AppManager::LoadPanelUnfade() {
    if (tweenFade.IsActive()) tweenFade.Kill();
    Ref<AppManager> self(this);
    tweenFade = Tween::To<float>([self] { return self ? self->FadeValue() : 0.0f; },
                                 [self](float v) {
                                     if (self) self->SetFadeValue(v);
                                 },
                                 0.0f, kFadeSeconds)
                    .SetEase(Ease::Linear)
                    .SetLink(gameObject())
                    .OnComplete([self] {
                        // Shell and panel are tested separately, since either may be gone by the
                        // time the fade ends.
                        if (self && self->loadingPanel) self->loadingPanel->SetActive(false);
                    });
    SoundManager::PlaySounds("Screens_fade", 1.0f, 1.0f);
}

// ------------------------------------------------------------------ save hub

void AppManager::Save() {
    // A profile that could not be read is never written: it would replace the player's.
    if (St().profileUnreadable) return;
    // A new profile before its first won battle writes nothing.
    if (PlayerData::GetResource(GameSetting::ResourceType::Experience) == 0) return;
    // Level progress, card counts and timers are handed over before the flush, so that one flush
    // covers them.
    PlayerData::SaveLevelProgress();
    PlayerData::SaveDeckNewCardCount();
    if (TimersController* clock = TimersController::Instance()) clock->Save();
    // Inside a transaction the result of the flush is not judged, so it neither clears the
    // player's notice nor raises one.
    if (Preferences::Transaction::Depth() > 0) {
        Preferences::Flush();  // held for the end of the grant it belongs to
        return;
    }
    // A failed flush keeps its writes for the next save, a second later; the player hears of it
    // only when it lasts.
    if (Preferences::Flush()) {
        St().saveProblemShown.clear();
        return;
    }
    // Preferences keeps the count of failures. Below the threshold a failed save passes without
    // notice.
    if (Preferences::Current().FailedFlushes() >= kFailedSavesBeforeTelling) TellSavesFail(Preferences::Current().Problem());
}

bool AppManager::ProfileUnreadable() { return St().profileUnreadable; }
const std::string& AppManager::SaveProblemShown() { return St().saveProblemShown; }

// Does not check whether the store can be read; LoadAll does that before calling it.
void AppManager::Load() {
    PlayerData::LoadData();
    PlayerData::LoadResources();
    PlayerData::LoadLevelProgress();
    PlayerData::LoadItems();
    PlayerData::LoadBattleItemsDeck();
    TutorialHooks::Load();
}

void AppManager::LoadAll() {
    using platform::prefs::StoreAccess;
    // Three cases follow: no access stops before loading, read-only access loads and warns, and
    // other access loads without a warning.
    const StoreAccess access = Preferences::Current().Access();
    if (access == StoreAccess::None) {
        // From here on Save returns at once. LoadAll does not lift the flag again, which is why
        // the player is asked to restart the game.
        St().profileUnreadable = true;
        const std::string problem = Preferences::Current().Problem();
        platform::system::LogError("AppManager.LoadAll(): the profile cannot be read, nothing is loaded or saved: " +
                                   problem);
        if (AppManager* shell = Instance()) shell->OpenErrorPanel(UnreadableProfileText(problem), false);
        return;
    }
    Load();
    // Told immediately instead of after several failed saves, because the store already reports
    // that it cannot be written. Loading comes first, so the player can still play.
    if (access == StoreAccess::ReadOnly) TellSavesFail(Preferences::Current().Problem());
    // The unreadable case returns earlier, so it does not mark the profile as loaded.
    St().profileLoaded = true;
    TimersController::Setup();
    auto& tick = TimersController::TimerUpdateChanged();
    if (St().saveToken) tick.Remove(St().saveToken);  // one save per tick, however often loaded
    // The token is kept so that OnDestroy, ResetStatics or another load can take this handler off
    // again.
    St().saveToken = tick.Add([] { AppManager::Save(); });
}

bool AppManager::ProfileLoaded() { return St().profileLoaded; }
// Changes the flag alone; it neither loads nor discards data.
void AppManager::SetProfileLoaded(bool loaded) { St().profileLoaded = loaded; }
// The namespace is needed because inside this class the plain name means this method, not the
// class.
runemarch::IAPManager* AppManager::IAPManager() { return runemarch::IAPManager::instance.get(); }

void AppManager::UpdateCurrency() { UpdateCurrencyChanged().Raise(); }
void AppManager::UpdateAlert() { UpdateAlertChanged().Raise(); }

// ------------------------------------------------------------------ popups and panels

void AppManager::SetOrder(GameObject* popUp) {
    if (!popUp) return;
    // Added before counting, so the new popup is included in n: with order 150 and orderOffset 100
    // the first gets 250 and the second 350. Destroyed popups still in the list count too, until
    // the SetOrder without arguments removes them.
    instancesPopUps.emplace_back(popUp);
    const int32_t n = static_cast<int32_t>(instancesPopUps.size());
    const int32_t sorting = order + orderOffset * n;
    if (auto* canvas = popUp->GetComponent<ui::Canvas>()) canvas->sortingOrder = sorting;
    // Spreads the popup's inner canvases upwards from the same base, one step each. Their number
    // should stay below orderOffset, or they reach into the next popup's range.
    if (auto* canvases = popUp->GetComponent<CanvasOrder>()) canvases->Setup(sorting);
}

void AppManager::SetOrder() {
    // From the top down, drop destroyed entries until a live one; then the same from just below
    // the top, so the entries under a popup being destroyed are cleared too.
    auto prune = [](size_t fromTop) {
        // The condition also protects the unsigned index below from wrapping: with 3 entries and
        // fromTop 1 the index is 1, and with a single entry the loop does not run.
        while (instancesPopUps.size() > fromTop) {
            size_t i = instancesPopUps.size() - 1 - fromTop;
            if (instancesPopUps[i]) break;
            instancesPopUps.erase(instancesPopUps.begin() + static_cast<std::ptrdiff_t>(i));
        }
    };
    // With A live, B destroyed and C on top still closing, the first pass stops at C, and the
    // second removes B and stops at A.
    prune(0);
    prune(1);
}

// Moves the base for popups opened later; those already open keep their order. A negative amount
// takes an earlier shift back.
void AppManager::SetOrder(int32_t addOrder) { order += addOrder; }

// Keeps the last entry of mainIstances equal to mainIstance, which BackInstances relies on when it
// steps back. A null panel is recorded as well.
void AppManager::SetMainInstance(GameObject* panel) {
    mainIstance = panel;
    mainIstances.emplace_back(panel);
}

// Hides whichever panel is in front at the moment of the call, so it belongs before the
// SetMainInstance that names the new one.
void AppManager::UpdateInstances() {
    // The entry is pushed even when the front panel is gone, so each BackInstances still
    // undoes its own SetMainInstance.
    istances.push_back(mainIstance);
    if (GameObject* front = mainIstance.get()) front->SetActive(false);
}

// Undoes one step. With A in front, UpdateInstances hides and stores A, and SetMainInstance makes
// B the front panel; this call then drops B, makes A the front again and shows it.
void AppManager::BackInstances() {
    if (mainIstances.empty() && istances.empty()) return;
    if (!mainIstances.empty()) mainIstances.pop_back();
    // When the history runs out, the front panel becomes empty instead of pointing at the one just
    // left.
    mainIstance = mainIstances.empty() ? Ref<GameObject>() : mainIstances.back();
    if (istances.empty()) return;
    Ref<GameObject> hidden = istances.back();
    istances.pop_back();
    // The hidden panel may have been destroyed meanwhile; its entry is used up all the same.
    if (GameObject* panel = hidden.get()) panel->SetActive(true);
}

// Forgets the hidden panels without showing them again. The history in mainIstances stays, so
// BackInstances can still change the front panel.
void AppManager::ClearInstances() { istances.clear(); }

// ------------------------------------------------------------------ error and wait panels

void AppManager::OpenErrorPanel(const std::string& text, bool localize) {
    ui::CanvasGroup* panel = errorPanel.get();
    if (!panel) {
        platform::system::LogWarning("AppManager.OpenErrorPanel: no error panel");
        return;
    }
    // With localize set, the text is a key to look up. Messages about the profile are complete
    // sentences and pass false.
    if (ui::Label* label = errorPanelText.get()) label->SetText(localize ? LocalizationManager::Localize(text) : text);
    // A close still fading would hide the panel again and leave it blocking nothing.
    if (fadeErrorPanel.IsActive()) fadeErrorPanel.Kill();
    // Input to what lies below is blocked from the first moment, while the panel itself becomes
    // usable once it is fully visible.
    panel->blocksRaycasts = true;
    Ref<ui::CanvasGroup> group(panel);
    fadeErrorPanel = FadeGroup(group, 1.0f, kPanelFadeSeconds).OnComplete([group] {
        if (group) group->interactable = true;
    });
}

void AppManager::CloseErrorPanel() {
    ui::CanvasGroup* panel = errorPanel.get();
    if (!panel) return;
    // Stops an opening still in progress, whose completion would make the panel interactable again
    // after it was closed.
    if (fadeErrorPanel.IsActive()) fadeErrorPanel.Kill();
    // The reverse of opening: the panel stops responding at once but goes on covering what lies
    // below until it has faded out.
    panel->interactable = false;
    Ref<ui::CanvasGroup> group(panel);
    fadeErrorPanel = FadeGroup(group, 0.0f, kPanelFadeSeconds).OnComplete([group] {
        if (group) group->blocksRaycasts = false;
    });
}

void AppManager::OpenWaitPanel() {
    // The clock starts even when there is no panel to show; missing hands are handled separately.
    StartTimerAnimation();
    ui::CanvasGroup* panel = waitPanel.get();
    // A closing fade left running would stop the panel from blocking input once it finished.
    if (fadeWaitPanel.IsActive()) fadeWaitPanel.Kill();
    if (!panel) return;
    panel->blocksRaycasts = true;
    // Needs no completion step, because this panel's interactable flag is not used here.
    fadeWaitPanel = FadeGroup(Ref<ui::CanvasGroup>(panel), 1.0f, kPanelFadeSeconds);
}

void AppManager::CloseWaitPanel() {
    StopTimerAnimation();
    // Kills an opening fade so that two tweens do not pull the same alpha in opposite directions.
    // The hands have already stopped, while the panel fades out with them standing still.
    if (fadeWaitPanel.IsActive()) fadeWaitPanel.Kill();
    ui::CanvasGroup* panel = waitPanel.get();
    if (!panel) return;
    Ref<ui::CanvasGroup> group(panel);
    fadeWaitPanel = FadeGroup(group, 0.0f, kPanelFadeSeconds).OnComplete([group] {
        if (group) group->blocksRaycasts = false;
    });
}

void AppManager::StartTimerAnimation() {
    // Opening the wait panel twice would otherwise leave a second pair of endless turns on the
    // same hands.
    StopTimerAnimation();
    auto turn = [](ui::RectTransform* hand, float seconds) -> Tween {
        if (!hand) return {};
        // A relative turn of -360 degrees ends where it began, so FastBeyond360 is needed to make
        // the hand travel the full circle. Linear easing and a restart at the end join the turns
        // without a visible stop.
        return platform::tween::LocalRotate(hand->transform(), {0, 0, -360}, seconds,
                                            platform::tween::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, platform::tween::LoopType::Restart);
    };
    // The big hand turns once in 5 seconds, 72 degrees a second, and the small one once in 60, so
    // it takes 12 turns of the first for one of the second.
    moveClockRectBig = turn(clockRectBig.get(), 5.0f);
    moveClockRectSmall = turn(clockRectSmall.get(), 60.0f);
}

void AppManager::StopTimerAnimation() {
    if (moveClockRectBig.IsActive()) moveClockRectBig.Kill();
    if (moveClockRectSmall.IsActive()) moveClockRectSmall.Kill();
}

// ------------------------------------------------------------------ rate-us

void AppManager::RateUS(int32_t stage) {
    // A value other than 0 means the player has already followed the link, so the question is not
    // put again.
    if (Preferences::GetInt("RateUS", 0) != 0) return;
    // The calls below act on the popup through static methods, so nothing is set or stored if it
    // could not be created.
    if (!ShellTemplates::Instantiate("ConfirmPurchasePopUp")) return;
    using C = ConfirmPurchasePopUpController;
    C::SetCloseEverywhere(false);
    C::SetText("PopUps.RateUS.Label", std::string("PopUps.RateUS.Text"), true);
    // This button has no handler, so "RateUS" stays as it was and a later call can ask again.
    C::SetButton(C::ButtonColor::Blue, C::Currency::None, LocalizationManager::Localize("PopUps.RateUS.LeftBTN"),
                 nullptr);
    // The shell is looked up when the button is pressed, not captured now, because it may be gone
    // by then.
    C::SetButton(C::ButtonColor::Green, C::Currency::None, LocalizationManager::Localize("PopUps.RateUS.RightBTN"),
                 [] {
                     if (AppManager* shell = AppManager::Instance()) shell->LinkRateUS();
                 });
    C::SetImage(ShellTemplates::FindSprite("Summons", "Star_big"), 250.0f);
    // Records the stage at which the question was shown, whatever the player answers.
    Preferences::SetInt("RateUSStage", stage);
}

void AppManager::LinkRateUS() {
    AnalyticsManager::LogUITap("Rate_us");
    // Marked before the page opens, since opening it can put the game in the background.
    Preferences::SetInt("RateUS", 1);
    platform::system::OpenURL(kStorePageAddress);
}

// The strings are the names used for binding, separate from the C++ members, so renaming a member
// does not change them. The three methods are registered so that they can be called by name too.
void AppManager::DeclareFields(ui::Fields<AppManager>& f) {
    f.Enum("hardMode", &AppManager::hardMode, {{"Default", Difficult::Default}, {"Hard", Difficult::Hard}})
        .Add("loadingPanel", &AppManager::loadingPanel)
        .Add("loadingPanelImg", &AppManager::loadingPanelImg)
        .Add("errorPanel", &AppManager::errorPanel)
        .Add("errorPanelText", &AppManager::errorPanelText)
        .Add("waitPanel", &AppManager::waitPanel)
        .Add("clockRectBig", &AppManager::clockRectBig)
        .Add("clockRectSmall", &AppManager::clockRectSmall)
        .Method("OnCloseErrorPanel", &AppManager::OnCloseErrorPanel)
        .Method("LinkRateUS", &AppManager::LinkRateUS)
        .Method("LoadPanelUnfade", &AppManager::LoadPanelUnfade);
}

// ------------------------------------------------------------------ CanvasOrder, CanvasesController

void CanvasOrder::Setup(int32_t sorting) {
    // Counts missing canvases as well, so the others keep their places: with a base of 250 and the
    // second of three missing, the first gets 250 and the third 252.
    int32_t i = 0;
    for (const auto& c : canvases) {
        if (ui::Canvas* canvas = c.get()) {
            // A nested canvas follows its parent's order unless this is set, and the number below
            // would have no effect.
            canvas->overrideSorting = true;
            canvas->sortingOrder = sorting + i;
        }
        ++i;
    }
}

void CanvasOrder::DeclareFields(ui::Fields<CanvasOrder>& f) { f.Add("canvases", &CanvasOrder::canvases); }

// The handle is kept so that OnDestroy can stop the coroutine while it is still waiting.
void CanvasesController::Start() { setCanvas = StartCoroutine(SetCanvas()); }

platform::engine::Routine CanvasesController::SetCanvas() {
    // The canvases keep their starting mode through the end of this frame and until the next fixed
    // step, and are then switched to world space together.
    co_await platform::engine::WaitForEndOfFrame();
    co_await platform::engine::WaitForFixedUpdate();
    for (const auto& c : canvases)
        if (ui::Canvas* canvas = c.get()) canvas->renderMode = ui::Canvas::RenderMode::WorldSpace;
    // Clears the handle, so OnDestroy finds nothing left to stop.
    setCanvas = {};
}

void CanvasesController::OnDestroy() {
    // Destroyed during the wait, the component must not be resumed, because the coroutine reads
    // its list of canvases.
    if (setCanvas.IsRunning()) StopCoroutine(setCanvas);
}

void CanvasesController::DeclareFields(ui::Fields<CanvasesController>& f) {
    f.Add("canvases", &CanvasesController::canvases);
}

}  // namespace runemarch
