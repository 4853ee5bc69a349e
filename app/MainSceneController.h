#pragma once
// The menu scene, the hub between battles. On the first menu of a process it plays the logo
// intro (which the player may skip); on every visit it opens the fade panel, shows the top bar,
// follows the two badges (new cards on the deck button, summon chips on the summon button) and
// then checks, in a fixed order, what to open by itself: the campaign map, the defeat help
// dialog and the rate-us offer. Its bottom bar opens every other screen.
#include <cstdint>

#include "platform/engine/Event.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Label.h"

namespace runemarch {

class MainSceneController : public platform::ui::UIBehaviour {
    RM_COMPONENT(MainSceneController, "MainSceneController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using RectTransform = platform::ui::RectTransform;

    static constexpr float kLogoShowDelay = 0.4f;
    static constexpr float kLogoRevealSeconds = 2.0f;
    static constexpr float kLogoFadeSeconds = 0.2f;
    static constexpr float kMenuFadeSeconds = 0.3f;
    static constexpr float kMenuFadeDelay = 0.2f;
    static constexpr float kSkipSpeed = 5.0f;
    static constexpr float kSkipWait = 0.25f;
    static constexpr const char* kLogoState = "LogoGame";

    static MainSceneController* Instance();

    // Fields (set in the scene).
    Ref<GameObject> antiTapPanel;
    Ref<GameObject> mainUI;
    Ref<platform::ui::CanvasGroup> mainCanvasGroup;
    Ref<GameObject> logoParent;
    Ref<platform::ui::Image> logoBackground;
    Ref<platform::ui::FrameAnimator> logoAnim;
    // The logo's title under the star: it fades out with the star as the "disappear" sound plays.
    Ref<platform::ui::Graphic> logoTitle;
    Ref<platform::ui::Button> UISkipButton;
    Ref<RectTransform> eventsPos, arenaPos, questPos, guildPos;
    Ref<GameObject> infoSummon;
    Ref<platform::ui::Label> infoSummonText;
    Ref<GameObject> infoDeck;
    Ref<platform::ui::Label> infoDeckText;
    platform::engine::RoutineHandle loadSkip;
    platform::engine::RoutineHandle load;

    // Bottom bar.
    void OnCampaignClick();
    void OnSummonClick();
    void OnDeckManagerButtonClick();
    void OnSettingsButtonClick();
    void OnInventoryClick();
    void OnShopClick();
    void OnEventsInfoClick();
    void OnArenaInfoClick();
    void OnQuestInfoClick();
    void OnGuildInfoClick();
    void UILoadSkip();

    void PopUpCheck();
    bool CheckOpenMap();
    void CheckDefeatHelp();
    void OpenDefeatPopUpHelp();
    void OpenSummonFromHelp();
    void OpenDeckFromHelp();
    void UpdateAlertDeck();
    void UpdateAlertSummon();

    // Whether the intro (its sequence or its closing fades) is still under way.
    bool IntroRunning() const;
    bool PopUpChecked() const { return popUpChecked_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<MainSceneController>& f);

private:
    platform::engine::Routine Load();
    platform::engine::Routine LoadSkip();
    void FadeInMenu(bool hideLogoFirst);
    void OpenInfo(const char* name, const Ref<RectTransform>& nextTo);
    void KillIntroTweens();
    void FadeOutLogoTitle(float seconds);
    static void SetBadge(const Ref<GameObject>& badge, const Ref<platform::ui::Label>& text, int32_t n);

    platform::tween::Tween logoFade_;
    platform::tween::Tween titleFade_;
    platform::tween::Tween menuFade_;
    bool popUpChecked_ = false;
    bool skipped_ = false;
    platform::engine::Event<>::Token deckToken_ = 0;
    platform::engine::Event<>::Token summonToken_ = 0;
};

}  // namespace runemarch
