#pragma once
// The settings popup of the menu: three on/off switches (sound effects, music, reminders) and
// two links (privacy policy, terms of use). The switches act on the sound service and the
// notification service, which store them. Its canvas order is its template's own.
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class SettingsPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(SettingsPopUpController, "SettingsPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static constexpr float kBackAlpha = 0.85f;
    static constexpr float kBackFadeSeconds = 0.25f;
    static constexpr float kWindowScaleSeconds = 0.5f;
    static constexpr float kWindowStartScale = 0.95f;
    static constexpr const char* kPrivacyPageAddress = "https://corvagen.com/runemarch/privacy-policy";
    static constexpr const char* kTermsPageAddress = "https://corvagen.com/runemarch/terms-of-use";

    // The popup that woke last (it reads empty once that popup is gone).
    static SettingsPopUpController* Instance();

    // Fields, in declared order.
    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::Image> backPanel;
    Ref<platform::ui::RectTransform> backgroundRect;
    // On-look background, on-look knob, off-look background, off-look knob.
    std::vector<platform::ui::SpriteRef> buttonSprites;
    Ref<platform::ui::Label> label;
    Ref<GameObject> buttonSound, buttonMusic, buttonNotifications;
    Ref<platform::ui::Label> textSound, textMusic, textNotifications;
    Ref<platform::ui::Label> textSoundState, textMusicState, textNotificationsState;
    Ref<platform::ui::Label> textPrivacy, textTerms;
    std::string textOn, textOff;
    // The two pages the links open (set in the template).
    std::string privacyPageAddress = kPrivacyPageAddress;
    std::string termsPageAddress = kTermsPageAddress;

    void OnSoundsSwitchButtonClick();
    void OnMusicSwitchButtonClick();
    void OnNotifSwitchButtonClick();
    void OnPrivacyButtonClick();
    void OnTermsButtonClick();
    void Show();
    void Close();
    void SwitchStateOn(GameObject* switchObject, platform::ui::Label* stateText);
    void SwitchStateOff(GameObject* switchObject, platform::ui::Label* stateText);

    void Awake() override;
    void Start() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<SettingsPopUpController>& f);

private:
    void Draw(const Ref<GameObject>& switchObject, const Ref<platform::ui::Label>& stateText, bool on);
    void Paint(GameObject* switchObject, size_t firstSprite);
    platform::tween::Tween backFade_;
    platform::tween::Tween windowScale_;
    bool closing_ = false;
};

}  // namespace runemarch
