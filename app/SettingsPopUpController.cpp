/*
 * Runs a popup with three switches and two links, from its opening animation to its own
 * destruction. Start translates the texts, draws each switch from the state its service reports
 * and then calls Show. A tap on a switch flips the service and redraws through Draw, which picks
 * the on or off look and leaves pictures and knob to Paint. Close stops the opening tweens, hides
 * the window, fades the back panel and destroys the object. The popup keeps no copy of the switch
 * states; the services own them.
 */
#include "app/SettingsPopUpController.h"

#include <cmath>

#include "app/AnalyticsManager.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/NotificationManager.h"
#include "app/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/system/Application.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::tween::Ease;
namespace ui = platform::ui;

namespace {
Ref<SettingsPopUpController>& Newest() {
    static Ref<SettingsPopUpController> instance;
    return instance;
}
// Takes a localization key, not finished text, and skips a label the template left unset.
void SetText(const Ref<ui::Label>& l, const std::string& key) {
    if (ui::Label* label = l.get()) label->SetText(LocalizationManager::Localize(key));
}
}  // namespace

SettingsPopUpController* SettingsPopUpController::Instance() { return Newest().get(); }
void SettingsPopUpController::ResetStatics() { Newest().reset(); }

// The last popup to wake replaces any earlier one as the instance.
void SettingsPopUpController::Awake() { Newest() = this; }

void SettingsPopUpController::Start() {
    SetText(label, "PopUps.Settings.Name");
    SetText(textSound, "PopUps.Settings.Sound");
    SetText(textMusic, "PopUps.Settings.Music");
    SetText(textNotifications, "PopUps.Settings.Notifications");
    SetText(textPrivacy, "PopUps.Settings.Privacy");
    SetText(textTerms, "PopUps.Settings.Terms");
    // Both state words must be loaded before the Draw calls below, which copy them into the state
    // labels.
    textOn = LocalizationManager::Localize("PopUps.Settings.On");
    textOff = LocalizationManager::Localize("PopUps.Settings.Off");
    Draw(buttonSound, textSoundState, SoundManager::GetSoundOn());
    Draw(buttonMusic, textMusicState, SoundManager::GetMusicOn());
    Draw(buttonNotifications, textNotificationsState, NotificationManager::IsOn());
    Show();
}

void SettingsPopUpController::Show() {
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(false);
    // SoundManager drops a name that is still in its recent list, so opening and closing in quick
    // succession may give one sound instead of two.
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    if (ui::Image* back = backPanel.get()) {
        // The fade runs towards kBackAlpha, so the panel is made transparent first to give it a
        // distance to cover.
        back->color.a = 0.0f;
        // The handle is kept so that Close can stop this fade before starting the opposite one.
        backFade_ = ui::Fade(*back, kBackAlpha, kBackFadeSeconds);
    }
    if (ui::RectTransform* window = backgroundRect.get()) {
        window->SetLocalScale({kWindowStartScale, kWindowStartScale, kWindowStartScale});
        windowScale_ = platform::tween::Scale(window->transform(), 1.0f, kWindowScaleSeconds).SetEase(Ease::OutElastic);
    }
}

void SettingsPopUpController::Close() {
    if (closing_) return;  // a second tap while it fades changes nothing
    // Set before anything else and never reset, because the popup ends in destruction; without it
    // a second tap would start another fade and another destroy.
    closing_ = true;
    // Show switches this panel off for use; it comes back on for the length of the closing fade.
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    if (windowScale_.IsActive()) windowScale_.Kill();
    // An opening fade still running would write the same alpha as the closing fade and pull it
    // back up.
    if (backFade_.IsActive()) backFade_.Kill();
    if (ui::RectTransform* window = backgroundRect.get()) window->gameObject()->SetActive(false);
    // The callback runs after the fade, when the object may already have been destroyed by other
    // means; the reference is tested then, where a raw pointer could dangle.
    Ref<GameObject> self(gameObject());
    auto destroy = [self] {
        if (self) platform::engine::Destroy(self.get());
    };
    // Without a back panel there is no fade to wait for, so the object is destroyed at once.
    if (ui::Image* back = backPanel.get()) ui::Fade(*back, 0.0f, kBackFadeSeconds).OnComplete(destroy);
    else destroy();
}

// Child 0 is the background and child 1 the knob. firstSprite selects a pair in buttonSprites: 0
// for on, 2 for off, so the off knob takes sprite 2 + 1 = 3. The order of children and of sprites
// must therefore stay as it is.
void SettingsPopUpController::Paint(GameObject* switchObject, size_t firstSprite) {
    if (!switchObject) return;
    for (int i = 0; i < 2 && i < switchObject->childCount(); ++i) {
        const size_t s = firstSprite + static_cast<size_t>(i);
        // A sprite list shorter than four entries gives an empty picture instead of a read past
        // its end.
        if (auto* image = switchObject->GetChild(i)->GetComponent<ui::Image>())
            image->sprite = s < buttonSprites.size() ? buttonSprites[s] : nullptr;
    }
    // Both looks use the same knob picture, so the knob also moves: right of centre when on,
    // left when off, as far as the layout placed it.
    if (switchObject->childCount() < 2) return;
    if (auto* knob = ui::RectOf(switchObject->GetChild(1))) {
        platform::engine::Vec2 pos = knob->anchoredPosition();
        // Only the distance from the centre is kept, so repeated calls do not drift: a knob at -30
        // goes to 30 when on and back to -30 when off.
        const float side = std::fabs(pos.x);
        pos.x = firstSprite == 0 ? side : -side;
        knob->SetAnchoredPosition(pos);
    }
}

void SettingsPopUpController::SwitchStateOn(GameObject* switchObject, ui::Label* stateText) {
    if (stateText) stateText->SetText(textOn);
    Paint(switchObject, 0);
}

void SettingsPopUpController::SwitchStateOff(GameObject* switchObject, ui::Label* stateText) {
    if (stateText) stateText->SetText(textOff);
    Paint(switchObject, 2);
}

// The single place where a boolean becomes a look; Start and the three switch handlers all go
// through it.
void SettingsPopUpController::Draw(const Ref<GameObject>& switchObject, const Ref<ui::Label>& stateText, bool on) {
    if (on) SwitchStateOn(switchObject.get(), stateText.get());
    else SwitchStateOff(switchObject.get(), stateText.get());
}

void SettingsPopUpController::OnSoundsSwitchButtonClick() {
    AnalyticsManager::LogUITap("Sounds");
    // The tap is logged before the state is read, so it counts the same in both directions.
    if (SoundManager::GetSoundOn()) {
        // Sound effects already playing keep their volume; the switch is read when a new one
        // starts.
        SoundManager::SoundOff();
        Draw(buttonSound, textSoundState, false);
    } else {
        SoundManager::SoundOn();
        Draw(buttonSound, textSoundState, true);
    }
}

void SettingsPopUpController::OnMusicSwitchButtonClick() {
    AnalyticsManager::LogUITap("Music");
    if (SoundManager::GetMusicOn()) {
        // The music fades out and is then paused rather than stopped, which lets MusicOn resume
        // the same track.
        SoundManager::MusicOff();
        Draw(buttonMusic, textMusicState, false);
    } else {
        SoundManager::MusicOn();
        Draw(buttonMusic, textMusicState, true);
    }
}

void SettingsPopUpController::OnNotifSwitchButtonClick() {
    AnalyticsManager::LogUITap("Notif");
    // The current state is asked from the service on each tap, so a change made elsewhere since
    // the last drawing is respected.
    if (NotificationManager::IsOn()) {
        NotificationManager::Switch(false);
        Draw(buttonNotifications, textNotificationsState, false);
    } else {
        NotificationManager::Switch(true);
        Draw(buttonNotifications, textNotificationsState, true);
    }
}

void SettingsPopUpController::OnPrivacyButtonClick() { platform::system::OpenURL(privacyPageAddress); }
void SettingsPopUpController::OnTermsButtonClick() { platform::system::OpenURL(termsPageAddress); }

void SettingsPopUpController::DeclareFields(ui::Fields<SettingsPopUpController>& f) {
    using S = SettingsPopUpController;
    // The strings are the names under which fields and handlers are registered, so renaming a
    // member here must leave its string alone unless the templates change too.
    f.Add("antiTapPanel", &S::antiTapPanel)
        .Add("backPanel", &S::backPanel)
        .Add("backgroundRect", &S::backgroundRect)
        .Add("buttonSprites", &S::buttonSprites)
        .Add("label", &S::label)
        .Add("buttonSound", &S::buttonSound)
        .Add("buttonMusic", &S::buttonMusic)
        .Add("buttonNotifications", &S::buttonNotifications)
        .Add("textSound", &S::textSound)
        .Add("textMusic", &S::textMusic)
        .Add("textNotifications", &S::textNotifications)
        .Add("textSoundState", &S::textSoundState)
        .Add("textMusicState", &S::textMusicState)
        .Add("textNotificationsState", &S::textNotificationsState)
        .Add("textPrivacy", &S::textPrivacy)
        .Add("textTerms", &S::textTerms)
        .Add("privacyPageAddress", &S::privacyPageAddress)
        .Add("termsPageAddress", &S::termsPageAddress)
        .Method("OnSoundsSwitchButtonClick", &S::OnSoundsSwitchButtonClick)
        .Method("OnMusicSwitchButtonClick", &S::OnMusicSwitchButtonClick)
        .Method("OnNotifSwitchButtonClick", &S::OnNotifSwitchButtonClick)
        .Method("OnPrivacyButtonClick", &S::OnPrivacyButtonClick)
        .Method("OnTermsButtonClick", &S::OnTermsButtonClick)
        .Method("Close", &S::Close);
}

}  // namespace runemarch
