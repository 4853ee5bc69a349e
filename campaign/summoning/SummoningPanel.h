#pragma once
// One gate panel of the summoning menu: the gate's colours, picture and texts, a badge when the
// gate can be used without gems, and for the daily gate the countdown to the next free summon chip.
// While it lives its clock hands turn, its picture and shadow drift apart, a shine sweeps the
// picture now and then and the badge wiggles; all of it stops when the panel is destroyed.
//
// The countdown is read every fixed step while shown; once it reaches zero the badge is
// re-evaluated (without restarting its animation) and the countdown hidden, so the free chip's
// arrival shows as the badge coming back.
#include <functional>
#include <string>
#include <vector>

#include "data/EconomyConfig.h"
#include "data/GameDate.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class SummoningPanel : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningPanel, "SummoningPanel")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using RectTransform = platform::ui::RectTransform;
    using Image = platform::ui::Image;
    using Label = platform::ui::Label;
    using TimeSpanMessage = std::function<TimeSpan()>;

    static constexpr float kBadgePadding = 120.0f;
    static constexpr float kDriftRange = 20.0f;
    static constexpr float kDriftSeconds = 5.0f;

    TimeSpanMessage timeSpanMessage;
    TimeSpan time;
    Ref<Image> background, backgroundShadow, image, imageShadow;
    Ref<Label> nameText, infoText, descriptionText;
    Ref<RectTransform> alertRectPanel, alertRect, alertTextRect;
    Ref<Label> alertText;
    Ref<GameObject> timer;
    Ref<Label> timerText;
    Ref<GameObject> backgroundGray, backgroundViolet;
    Ref<RectTransform> clockRectBig, clockRectSmall;
    // The shine: an overlay whose brightness follows the sweep's factor (0 to 1).
    Ref<Image> imageShiny;
    float shineFactor = 0;
    Ref<RectTransform> imageRect, imageShadowRect;
    platform::engine::Vec3 imageStartPos, imageShadowStartPos;
    std::vector<SummonCard*> summonCard;
    std::string namePanel;
    float animDelay = 0;
    platform::tween::Tween moveClockRectBig, moveClockRectSmall, moveImage, moveShadow, animShiny;
    platform::engine::RoutineHandle alertAnim;
    platform::tween::Sequence alertTween;

    SummoningPanel() = default;
    SummoningPanel(const SummoningPanel&) = default;

    void SetBackground(platform::ui::Color background, platform::ui::Color backgroundShadow);
    void SetImage(platform::ui::SpriteRef image, platform::ui::SpriteRef imageShadow, platform::ui::Color imageShadowColor);
    // Stores the gate name; the labels show "PopUps." + name + ".Name", ".NameInfo", ".Description".
    void SetText(const std::string& namePanel);
    // Shows the badge when the gate is free now; a text (not nullopt) also restarts its wiggle.
    void SetAlert(const std::optional<std::string>& alertText);
    // Whether the gate can be used without gems now ("Daily", "Unit", "Hero"; never any other).
    bool UpdateFree() const;
    static bool UpdateFree(const std::string& namePanel);
    void SetTimer(SummoningConfig::TimerType timerType, TimeSpanMessage timeSpanMessage);
    void SetSummonCard(const std::vector<SummonCard*>& summonCard);
    void OnPanelButtonClick();

    // The countdown text: localized "PopUps." + name + ".Timer", a space and the remaining time.
    std::string TimerLine() const;

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(platform::ui::Fields<SummoningPanel>& f);

private:
    void StartClock();
    void Drift();
    void ScheduleShine();
    platform::engine::Routine AlertAnim();
    bool started_ = false;
};

}  // namespace runemarch
