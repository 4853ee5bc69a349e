/*
 * Runs the main menu scene: the logo intro on first load, the pop-ups that open by themselves, the
 * badges and the bottom bar buttons. Start either plays the intro through the Load coroutine or
 * shows the menu at once; both ways end in PopUpCheck, which acts once per instance. A tap on skip
 * replaces Load with LoadSkip, and both hand over to FadeInMenu for the closing fades. The tap
 * blocker stays on from the start of the intro until those fades are done. Coroutine handles,
 * tweens and event tokens are kept in members so that OnDestroy can end what is still running.
 */
#include "app/MainSceneController.h"

#include <algorithm>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "data/AssetsManager.h"
#include "app/SoundManager.h"
#include "app/TopBarController.h"
#include "app/WarningPopUpController.h"
#include "data/PlayerData.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::WaitForSeconds;
using platform::prefs::Preferences;
using platform::tween::Tween;
namespace ui = platform::ui;
using RT = GameSetting::ResourceType;

namespace {
// Holds the current menu; Awake sets it, and OnDestroy or ResetStatics clears it.
Ref<MainSceneController>& Live() {
    static Ref<MainSceneController> instance;
    return instance;
}
void SetActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->SetActive(active);
}
}  // namespace

MainSceneController* MainSceneController::Instance() { return Live().get(); }
void MainSceneController::ResetStatics() { Live().reset(); }

// Others reach the menu as soon as it exists, before its first frame.
void MainSceneController::Awake() { Live() = this; }

// The intro branch delays music and PopUpCheck until the logo is through, while the other branch
// does both immediately. The badges are set up the same way in either case.
void MainSceneController::Start() {
    AppManager::SetMainInstance(mainUI.get());
    if (AppManager* shell = AppManager::Instance()) shell->LoadPanelUnfade();

    if (AppManager::IsFirstLoad()) {
        // Cleared as soon as the intro begins, so coming back to the menu takes the other branch.
        AppManager::SetIsFirstLoad(false);
        SetActive(antiTapPanel, true);
        // The menu starts invisible because the closing fade brings its alpha up to 1.
        if (ui::CanvasGroup* group = mainCanvasGroup.get()) group->alpha = 0.0f;
        load = StartCoroutine(Load());
        TopBarController::ShowAll();
    } else {
        SetActive(antiTapPanel, false);
        SoundManager::PlayMusic("RM_Menu", true);
        TopBarController::ShowAll();
        PopUpCheck();
    }

    auto& alert = AppManager::UpdateAlertChanged();
    // The handlers hold a reference and test it, so they do nothing once this menu is gone.
    Ref<MainSceneController> self(this);
    deckToken_ = alert.Add([self] {
        if (self) self->UpdateAlertDeck();
    });
    summonToken_ = alert.Add([self] {
        if (self) self->UpdateAlertSummon();
    });
    // Subscribing shows nothing by itself, so both badges are filled once by hand with the present
    // counts.
    UpdateAlertDeck();
    UpdateAlertSummon();
}

// Coroutines are stopped before the tweens are killed, so none of them can start a new fade
// afterwards.
void MainSceneController::OnDestroy() {
    if (loadSkip.IsRunning()) StopCoroutine(loadSkip);
    if (load.IsRunning()) StopCoroutine(load);
    KillIntroTweens();
    if (titleFade_.IsActive()) titleFade_.Kill();
    auto& alert = AppManager::UpdateAlertChanged();
    // A token of 0 means that Start did not get as far as subscribing.
    if (deckToken_) alert.Remove(deckToken_);
    if (summonToken_) alert.Remove(summonToken_);
    deckToken_ = summonToken_ = 0;
    // The check matters if another menu has already registered itself in Awake: the old one must
    // not clear the new one's entry.
    if (Live().get() == this) Live().reset();
}

// ------------------------------------------------------------------ the intro

bool MainSceneController::IntroRunning() const {
    // Covers the coroutines and the two closing fades. On a visit without the intro none of them
    // has been started, so UILoadSkip has no effect there.
    return load.IsRunning() || loadSkip.IsRunning() || logoFade_.IsActive() || menuFade_.IsActive();
}

// Leaves the title's fade alone; FadeOutLogoTitle and OnDestroy deal with that one.
void MainSceneController::KillIntroTweens() {
    if (logoFade_.IsActive()) logoFade_.Kill();
    if (menuFade_.IsActive()) menuFade_.Kill();
}

// The title leaves with the star: the clip's last frames spin it away over the same time.
void MainSceneController::FadeOutLogoTitle(float seconds) {
    ui::Graphic* title = logoTitle.get();
    if (!title) return;
    // A skip may come while the title is already fading; the older tween is ended first so that
    // two do not drive the same alpha.
    if (titleFade_.IsActive()) titleFade_.Kill();
    // Without an animator the clip length is 0 and Load passes a negative time, which is raised to
    // 0 here.
    titleFade_ = ui::Fade(*title, 0.0f, std::max(seconds, 0.0f));
}

// After a short delay the clip plays with its sound. Once kLogoRevealSeconds have passed, the
// title fades over the rest of the clip: for a 3 s clip and a reveal of 2 s, the fade and the wait
// would both take 1 s. Music and the menu follow.
platform::engine::Routine MainSceneController::Load() {
    SetActive(logoParent, true);
    co_await WaitForSeconds(kLogoShowDelay);
    float clip = 0.0f;
    if (ui::FrameAnimator* anim = logoAnim.get()) {
        anim->Play(kLogoState);
        // Asked for after Play, because it is the length of the clip that is current at that
        // moment.
        clip = anim->currentClipLength();
    }
    SoundManager::PlaySounds("Logo_reveal", 1.0f, 1.0f);
    co_await WaitForSeconds(kLogoRevealSeconds);
    SoundManager::PlaySounds("Logo_Dissapear", 1.0f, 1.0f);
    FadeOutLogoTitle(clip - kLogoRevealSeconds);
    co_await WaitForSeconds(clip - kLogoRevealSeconds);
    SoundManager::PlayMusic("RM_Menu", true);
    FadeInMenu(true);
}

// The backdrop fades out, then the menu fades in and the pop-up check runs. The intro hides the
// logo between the two fades; the skip hides it at the end.
void MainSceneController::FadeInMenu(bool hideLogoFirst) {
    // The lambdas run when a tween completes, possibly after the menu is gone, so each tests this
    // reference before touching a member.
    Ref<MainSceneController> self(this);
    auto menuIn = [self, hideLogoFirst] {
        if (!self) return;
        if (hideLogoFirst) SetActive(self->logoParent, false);
        auto done = [self, hideLogoFirst] {
            if (!self) return;
            if (!hideLogoFirst) SetActive(self->logoParent, false);
            // The blocker is lifted only after the menu is fully visible and just before the
            // check, so pop-ups opened by the check can be tapped.
            SetActive(self->antiTapPanel, false);
            self->PopUpCheck();
        };
        // With no canvas group there is nothing to fade, so the final step runs directly; a
        // missing backdrop likewise goes straight to the menu's fade.
        if (ui::CanvasGroup* group = self->mainCanvasGroup.get())
            self->menuFade_ = ui::Fade(*group, 1.0f, kMenuFadeSeconds).SetDelay(kMenuFadeDelay).OnComplete(done);
        else
            done();
    };
    if (ui::Image* back = logoBackground.get()) logoFade_ = ui::Fade(*back, 0.0f, kLogoFadeSeconds).OnComplete(menuIn);
    else menuIn();
}

void MainSceneController::UILoadSkip() {
    // Only while the intro plays, and only once: the skip's own fades are not skipped again.
    if (skipped_ || !IntroRunning()) return;
    skipped_ = true;
    // Load starts the music only after the clip, and it is about to be stopped, so the skip has to
    // start it.
    SoundManager::PlayMusic("RM_Menu", true);
    if (ui::Button* skip = UISkipButton.get()) skip->interactable = false;
    // Load must be stopped before LoadSkip starts; otherwise both would reach FadeInMenu.
    if (load.IsRunning()) StopCoroutine(load);
    load = {};
    // A skip during the closing fades takes them over, so the pop-up check runs once.
    KillIntroTweens();
    loadSkip = StartCoroutine(LoadSkip());
}

platform::engine::Routine MainSceneController::LoadSkip() {
    // Speeds up the logo only if its clip is the current state; a skip during the opening delay
    // finds it not yet playing and leaves the speed alone.
    if (ui::FrameAnimator* anim = logoAnim.get())
        if (anim->currentState() == kLogoState) anim->speed = kSkipSpeed;
    FadeOutLogoTitle(kSkipWait);
    co_await WaitForSeconds(kSkipWait);
    // Passing false keeps the logo object active until the menu has faded in, so the sped-up clip
    // can go on underneath.
    FadeInMenu(false);
}

// ------------------------------------------------------------------ the pop-up check

void MainSceneController::PopUpCheck() {
    // Once per menu visit, however the intro ended.
    if (popUpChecked_) return;
    popUpChecked_ = true;
    // The map is opened before the help dialog because the dialog's two buttons act only while the
    // map is open.
    CheckOpenMap();
    CheckDefeatHelp();

    // At 1 this setting ends the check before any rating offer is considered.
    if (Preferences::GetInt("RateUS", 0) == 1) return;
    const int32_t stage = Preferences::GetInt("RateUSStage", 0);
    int32_t offer = 0;
    // Each stage waits for its own level. With stage 1 and a non-zero status for level (3, 2),
    // RateUS gets 2; with a zero status, or a stage of 3 or more, nothing is offered. The stage is
    // only read here, so moving it forward is left to others.
    if (stage == 0 && PlayerData::GetLevelStatus(1, 2) != 0) offer = 1;
    else if (stage == 1 && PlayerData::GetLevelStatus(3, 2) != 0) offer = 2;
    else if (stage == 2 && PlayerData::GetLevelStatus(5, 2) != 0) offer = 3;
    if (offer == 0) return;
    if (AppManager* shell = AppManager::Instance()) shell->RateUS(offer);
}

bool MainSceneController::CheckOpenMap() {
    if (!AppManager::AutoOpenMap() && !AppManager::AutoOpenCurrentLevel()) return false;
    // Cleared before opening, so the request is used up and does not open the map again on the
    // next visit.
    AppManager::SetAutoOpenMap(false);  // the map clears AutoOpenCurrentLevel itself
    OnCampaignClick();
    return true;
}

void MainSceneController::CheckDefeatHelp() {
    if (!AppManager::OpenDefeatHelpDialog()) return;
    // Used up in the same way, even if the dialog then fails to open.
    AppManager::SetOpenDefeatHelpDialog(false);
    OpenDefeatPopUpHelp();
}

void MainSceneController::OpenDefeatPopUpHelp() {
    // The static setters below act on the warning popup, so they are skipped when it could not be
    // opened.
    if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
    using W = WarningPopUpController;
    W::SetCloseEverywhere(true);
    W::SetText("Main.DefeatHelp.Title", "Main.DefeatHelp.Body", true);
    Ref<MainSceneController> self(this);
    // The button may be pressed much later, hence a tested reference instead of this.
    W::SetButton(W::ButtonColor::Green, "Main.Text.SummonBTN", true, [self] {
        if (self) self->OpenSummonFromHelp();
    });
    W::SetButton(W::ButtonColor::Green, "Main.Deck.LevelUp", true, [self] {
        if (self) self->OpenDeckFromHelp();
    });
}

// The map is closed first so that the summoning popup does not open on top of it. Going through
// OnSummonClick also logs the tap.
void MainSceneController::OpenSummonFromHelp() {
    if (!MenuLinks::IsMapOpen()) return;
    MenuLinks::CloseMap();
    OnSummonClick();
}

// Leaves the map open, since this way out loads another scene.
void MainSceneController::OpenDeckFromHelp() {
    if (!MenuLinks::IsMapOpen()) return;
    OnDeckManagerButtonClick();
}

// ------------------------------------------------------------------ badges

void MainSceneController::SetBadge(const Ref<GameObject>& badge, const Ref<ui::Label>& text, int32_t n) {
    // Zero or less hides the badge and leaves its old text in place. SetActive is called only when
    // the state really changes, so repeated alerts with the same outcome do not switch the object
    // again.
    const bool show = n > 0;
    if (show)
        if (ui::Label* l = text.get()) l->SetText(std::to_string(n));
    GameObject* b = badge.get();
    if (b && b->activeSelf() != show) b->SetActive(show);
}

void MainSceneController::UpdateAlertDeck() { SetBadge(infoDeck, infoDeckText, PlayerData::DeckNewCardCount()); }

void MainSceneController::UpdateAlertSummon() {
    // The first operand is widened, which makes the whole sum 64-bit. Two stocks of 2000000000 add
    // up to 4000000000 without overflow, and the next line then limits that to 2147483647, the
    // largest value a badge takes.
    const int64_t n = int64_t{PlayerData::GetResource(RT::FreeSummonChip)} + PlayerData::GetResource(RT::SummonChip) +
                      PlayerData::GetResource(RT::EpicUnitSummonChip) + PlayerData::GetResource(RT::EpicHeroSummonChip);
    SetBadge(infoSummon, infoSummonText, static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)));
}

// ------------------------------------------------------------------ bottom bar

void MainSceneController::OnCampaignClick() { MenuLinks::Open(AssetsManager::MapPopUp()); }

void MainSceneController::OnSummonClick() {
    AnalyticsManager::LogUITap("Summon");
    MenuLinks::Open(AssetsManager::SummoningPopUp());
}

void MainSceneController::OnDeckManagerButtonClick() {
    AnalyticsManager::LogUITap("Deck");
    AppManager::LoadScene(AppManager::kDeckEditorScene);
}

void MainSceneController::OnSettingsButtonClick() {
    AnalyticsManager::LogUITap("Settings");
    MenuLinks::Open(AssetsManager::SettingsPopUp());
}

void MainSceneController::OnInventoryClick() {
    AnalyticsManager::LogUITap("Inventory");
    // The tab can be chosen only on an opened popup, so a null result from Open ends the action
    // here.
    if (GameObject* inventory = MenuLinks::Open(AssetsManager::InventoryPopUp())) MenuLinks::InventoryMaterialsTab(inventory);
}

void MainSceneController::OnShopClick() {
    AnalyticsManager::LogUITap("Shop_bottom");
    if (GameObject* shop = MenuLinks::Open(AssetsManager::ShopPopUp())) MenuLinks::ShopResourcesTab(shop);
}

// The name is the middle part of the keys: EventsBTN leads to Info.Main.EventsBTN.InfoLabel and
// Info.Main.EventsBTN.InfoText, both in table Info. A new info button therefore needs those two
// rows. Text and position are set after opening because they apply to the popup just shown.
void MainSceneController::OpenInfo(const char* name, const Ref<RectTransform>& nextTo) {
    if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
    const std::string key = std::string("Info.Main.") + name;
    InfoPopUpController::SetText(LocalizationManager::Localize(key + ".InfoLabel"),
                                 LocalizationManager::Localize(key + ".InfoText"));
    InfoPopUpController::SetPosition(nextTo.get());
}

void MainSceneController::OnEventsInfoClick() { OpenInfo("EventsBTN", eventsPos); }
void MainSceneController::OnArenaInfoClick() { OpenInfo("ArenaBTN", arenaPos); }
void MainSceneController::OnQuestInfoClick() { OpenInfo("QuestBTN", questPos); }
void MainSceneController::OnGuildInfoClick() { OpenInfo("GuildBTN", guildPos); }

// Registers fields and click handlers by name. A handler missing from this list cannot be found by
// its string, even though it is a member.
void MainSceneController::DeclareFields(ui::Fields<MainSceneController>& f) {
    using M = MainSceneController;
    f.Add("antiTapPanel", &M::antiTapPanel)
        .Add("mainUI", &M::mainUI)
        .Add("mainCanvasGroup", &M::mainCanvasGroup)
        .Add("logoParent", &M::logoParent)
        .Add("logoBackground", &M::logoBackground)
        .Add("logoAnim", &M::logoAnim)
        .Add("logoTitle", &M::logoTitle)
        .Add("UISkipButton", &M::UISkipButton)
        .Add("eventsPos", &M::eventsPos)
        .Add("arenaPos", &M::arenaPos)
        .Add("questPos", &M::questPos)
        .Add("guildPos", &M::guildPos)
        .Add("infoSummon", &M::infoSummon)
        .Add("infoSummonText", &M::infoSummonText)
        .Add("infoDeck", &M::infoDeck)
        .Add("infoDeckText", &M::infoDeckText)
        .Method("OnCampaignClick", &M::OnCampaignClick)
        .Method("OnSummonClick", &M::OnSummonClick)
        .Method("OnDeckManagerButtonClick", &M::OnDeckManagerButtonClick)
        .Method("OnSettingsButtonClick", &M::OnSettingsButtonClick)
        .Method("OnInventoryClick", &M::OnInventoryClick)
        .Method("OnShopClick", &M::OnShopClick)
        .Method("OnEventsInfoClick", &M::OnEventsInfoClick)
        .Method("OnArenaInfoClick", &M::OnArenaInfoClick)
        .Method("OnQuestInfoClick", &M::OnQuestInfoClick)
        .Method("OnGuildInfoClick", &M::OnGuildInfoClick)
        .Method("UILoadSkip", &M::UILoadSkip);
}

}  // namespace runemarch
