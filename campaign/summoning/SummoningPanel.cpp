/*
 * Drives one gate panel: the Set methods fill it, and from then on it animates itself and keeps
 * its countdown current. SetText has to come before SetAlert and SetTimer, since the badge test
 * and the timer line both use the namePanel it stores. Start launches the clock hands, the
 * picture's drift and the shine; the last two keep going by scheduling their next round when a
 * tween completes. A tap publishes the panel's card pools, opens the offer popup and passes it the
 * gate name.
 */
#include "campaign/summoning/SummoningPanel.h"

#include <cmath>

#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "data/AssetsManager.h"
#include "data/PlayerData.h"
#include "data/Timer.h"
#include "platform/system/SharedRandom.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::Vec3;
using platform::system::SharedRandom;
using RT = GameSetting::ResourceType;

void SummoningPanel::SetBackground(ui::Color bg, ui::Color bgShadow) {
    if (Image* b = background.get()) b->color = bg;
    if (Image* s = backgroundShadow.get()) s->color = bgShadow;
}

void SummoningPanel::SetImage(ui::SpriteRef picture, ui::SpriteRef pictureShadow, ui::Color shadowColor) {
    if (Image* i = image.get()) i->sprite = std::move(picture);
    if (Image* s = imageShadow.get()) {
        s->sprite = std::move(pictureShadow);
        s->color = shadowColor;
    }
}

void SummoningPanel::SetText(const std::string& name) {
    namePanel = name;
    const std::string key = "PopUps." + name;
    if (Label* l = nameText.get()) l->SetText(LocalizationManager::Localize(key + ".Name"));
    if (Label* l = infoText.get()) l->SetText(LocalizationManager::Localize(key + ".NameInfo"));
    if (Label* l = descriptionText.get()) l->SetText(LocalizationManager::Localize(key + ".Description"));
}

// Static so that a gate can be checked by name without a panel. It follows the same chip rules as
// SummoningInfoPopUpController::UpdateFree and must change with it, or the badge would promise a
// chip that the popup's button does not offer.
bool SummoningPanel::UpdateFree(const std::string& name) {
    if (name == "Daily") return PlayerData::GetResource(RT::FreeSummonChip) > 0 || PlayerData::GetResource(RT::SummonChip) > 0;
    if (name == "Unit") return PlayerData::GetResource(RT::EpicUnitSummonChip) > 0;
    if (name == "Hero") return PlayerData::GetResource(RT::EpicHeroSummonChip) > 0;
    return false;
}
bool SummoningPanel::UpdateFree() const { return UpdateFree(namePanel); }

void SummoningPanel::SetAlert(const std::optional<std::string>& text) {
    // Done before the text test, so passing nullopt still re-evaluates whether the badge shows.
    if (RectTransform* panel = alertRectPanel.get()) panel->gameObject()->SetActive(UpdateFree());
    if (!text) return;
    if (Label* l = alertText.get()) l->SetText(*text);
    // The old wiggle may still be in its starting wait or already looping as a tween, so both are
    // stopped; otherwise two wiggles would run on one badge.
    if (alertAnim) StopCoroutine(alertAnim);
    if (alertTween.IsActive()) alertTween.Kill();
    // A coroutine cannot be started on an inactive object, so the wiggle is skipped there.
    if (gameObject()->activeInHierarchy()) alertAnim = StartCoroutine(AlertAnim());
}

platform::engine::Routine SummoningPanel::AlertAnim() {
    // Panels side by side wiggle out of step: each waits 0 or 1 whole seconds first.
    co_await platform::engine::WaitForSeconds(static_cast<float>(SharedRandom::Range(0, 2)));
    RectTransform* badge = alertRect.get();
    if (!badge) co_return;
    // Both punches start together, turning for 0.4 seconds and scaling for 0.5, followed by a 2
    // second pause, so the badge wiggles once every 2.5 seconds until the sequence is killed.
    alertTween = tw::Sequence::Create();
    alertTween.Append(tw::PunchRotation(badge->transform(), {0, 0, -8}, 0.4f, 0, 0.2f))
        .Join(tw::PunchScale(badge->transform(), {0.05f, 0.05f, 0.05f}, 0.5f, 0, 0.3f))
        .AppendInterval(2.0f)
        .SetLoops(-1)
        .SetLink(gameObject());
    // The coroutine ends here and the sequence runs on alone, so from now on stopping the wiggle
    // means killing alertTween.
    alertAnim = {};
}

std::string SummoningPanel::TimerLine() const {
    return LocalizationManager::Localize("PopUps." + namePanel + ".Timer") + " " + Timer::GetTimerString(time);
}

// The callback is kept and asked again on every fixed step while the countdown shows; it is also
// read once here, so the first text is already right. An empty callback hides the countdown.
void SummoningPanel::SetTimer(SummoningConfig::TimerType timerType, TimeSpanMessage message) {
    timeSpanMessage = std::move(message);
    if (timeSpanMessage) {
        time = timeSpanMessage();
        if (GameObject* t = timer.get()) t->SetActive(time.ticks > 0);
        if (Label* l = timerText.get()) l->SetText(TimerLine());
    } else if (GameObject* t = timer.get()) {
        t->SetActive(false);
    }
    const bool gray = timerType == SummoningConfig::TimerType::TypeGray;
    const bool violet = timerType == SummoningConfig::TimerType::TypeViolet;
    // Any other timer type leaves both backgrounds as they were.
    if (!gray && !violet) return;
    if (GameObject* g = backgroundGray.get()) g->SetActive(gray);
    if (GameObject* v = backgroundViolet.get()) v->SetActive(violet);
}

// Copies the pointers, not the pools, so the pools must live at least as long as the panel can be
// tapped.
void SummoningPanel::SetSummonCard(const std::vector<SummonCard*>& pools) { summonCard = pools; }

void SummoningPanel::OnPanelButtonClick() {
    // Must come before SetContent, which builds the carousel from this shared list and not from
    // the panel.
    SummoningPopUpController::SetSummonCard(summonCard);
    GameObject* popUp = MenuLinks::Open(AssetsManager::SummoningInfoPopUp());
    if (auto* info = popUp ? popUp->GetComponent<SummoningInfoPopUpController>() : nullptr) info->SetContent(namePanel);
}

void SummoningPanel::FixedUpdate() {
    GameObject* t = timer.get();
    if (!t || !t->activeSelf()) return;
    // The step that first reads zero still writes it to the label; the next one takes the else
    // branch, refreshes the badge and hides the timer. The activeSelf test above then ends the
    // updates, so this happens once per countdown.
    if (time.ticks > 0 && timeSpanMessage) {
        time = timeSpanMessage();
        if (Label* l = timerText.get()) l->SetText(TimerLine());
    } else {
        SetAlert(std::nullopt);
        t->SetActive(false);
    }
}

void SummoningPanel::LateUpdate() {
    RectTransform* panel = alertRectPanel.get();
    Label* text = alertText.get();
    if (!panel || !text) return;
    const float want = text->preferredWidth() + kBadgePadding;
    const float width = panel->rect().width;
    // Compares whole units only, so tiny differences do not resize the badge every frame. A text
    // 83.4 wide wants 203.4: a panel of 203.9 is left alone, one of 204.1 is resized.
    if (std::trunc(want) != std::trunc(width)) panel->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want);
}

// The resting positions are recorded before Drift runs, because Drift measures every target from
// them.
void SummoningPanel::Start() {
    started_ = true;
    if (RectTransform* r = imageRect.get()) imageStartPos = r->anchoredPosition3D();
    if (RectTransform* r = imageShadowRect.get()) imageShadowStartPos = r->anchoredPosition3D();
    StartClock();
    Drift();
    ScheduleShine();
}

void SummoningPanel::StartClock() {
    auto turn = [this](RectTransform* hand, float seconds) -> tw::Tween {
        if (!hand) return {};
        // Whole degrees between 0 and -360, bounds in that order, as the engine's integer range draws.
        const float start = static_cast<float>(SharedRandom::Range(0, -360));
        hand->SetLocalEulerAngles({0, 0, start});
        // The target includes the random start so that each loop is exactly one clockwise turn:
        // from -90 the hand goes to -450, the same orientation, and the restart is not visible.
        return tw::LocalRotate(hand->transform(), {0, 0, start - 360.0f}, seconds, tw::RotateMode::FastBeyond360)
            .SetEase(tw::Ease::Linear)
            .SetLoops(-1, tw::LoopType::Restart)
            .SetLink(gameObject());
    };
    moveClockRectBig = turn(clockRectBig.get(), 5.0f);
    moveClockRectSmall = turn(clockRectSmall.get(), 60.0f);
}

// Picks a new target within 20 units of the resting position on each axis, glides there in 5
// seconds and calls itself again. Measuring from the resting position and not the current one
// keeps the picture from wandering off over many rounds.
void SummoningPanel::Drift() {
    RectTransform* picture = imageRect.get();
    RectTransform* shadow = imageShadowRect.get();
    if (!picture) return;
    const float dx = SharedRandom::Range(-kDriftRange, kDriftRange);
    const float dy = SharedRandom::Range(-kDriftRange, kDriftRange);
    Ref<SummoningPanel> self(this);
    moveImage = ui::AnchorPos(*picture, {imageStartPos.x + dx, imageStartPos.y + dy}, kDriftSeconds)
                    .SetEase(tw::Ease::Linear)
                    .SetLink(gameObject())
                    .OnComplete([self] {
                        // The captured Ref is tested first, since the panel may be gone by the
                        // time the tween completes.
                        if (self) self->Drift();
                    });
    // The shadow mirrors the picture: when that moves by 10, the shadow moves by -10 from its own
    // resting position. It needs no callback, because it has the same duration and the picture's
    // next round replaces its tween.
    if (shadow)
        moveShadow = ui::AnchorPos(*shadow, {imageShadowStartPos.x - dx, imageShadowStartPos.y - dy}, kDriftSeconds)
                         .SetEase(tw::Ease::Linear)
                         .SetLink(gameObject());
}

// Waits 2 to 5 seconds, sweeps for one second and schedules itself again with a new random delay.
void SummoningPanel::ScheduleShine() {
    animDelay = SharedRandom::Range(2.0f, 5.0f);
    Ref<SummoningPanel> self(this);
    // The brightness follows half a sine wave: factor 0 gives alpha 0, 0.5 gives the peak of 0.55
    // and 1 brings it back to 0.
    animShiny = tw::Tween::To<float>(
                    [self] { return self ? self->shineFactor : 0.0f; },
                    [self](float v) {
                        if (!self) return;
                        self->shineFactor = v;
                        // The sweep brightens and fades within its second.
                        if (Image* shine = self->imageShiny.get()) shine->SetAlpha(0.55f * std::sin(3.14159265f * v));
                    },
                    1.0f, 1.0f)
                    .SetDelay(animDelay)
                    .SetLink(gameObject())
                    .OnComplete([self] {
                        if (!self) return;
                        // The next tween starts from the value its getter returns, so the factor
                        // must be back at 0 first; left at 1, it would run from 1 to 1 and show no
                        // sweep.
                        self->shineFactor = 0;
                        if (Image* shine = self->imageShiny.get()) shine->SetAlpha(0);
                        self->ScheduleShine();
                    });
}

void SummoningPanel::OnDestroy() {
    for (tw::Tween* t : {&moveClockRectBig, &moveClockRectSmall, &moveImage, &moveShadow, &animShiny})
        if (t->IsActive()) t->Kill();
    if (alertTween.IsActive()) alertTween.Kill();
    // Covers destruction during the badge's starting wait, when no sequence exists yet.
    if (alertAnim) StopCoroutine(alertAnim);
}

void SummoningPanel::DeclareFields(ui::Fields<SummoningPanel>& f) {
    using P = SummoningPanel;
    // The strings are the names the template binds to, so they must stay when a member is renamed.
    // The gate name, the pools and the timer callback are missing because the Set methods supply
    // them.
    f.Add("background", &P::background)
        .Add("backgroundShadow", &P::backgroundShadow)
        .Add("image", &P::image)
        .Add("imageShadow", &P::imageShadow)
        .Add("nameText", &P::nameText)
        .Add("infoText", &P::infoText)
        .Add("descriptionText", &P::descriptionText)
        .Add("alertRectPanel", &P::alertRectPanel)
        .Add("alertRect", &P::alertRect)
        .Add("alertTextRect", &P::alertTextRect)
        .Add("alertText", &P::alertText)
        .Add("timer", &P::timer)
        .Add("timerText", &P::timerText)
        .Add("backgroundGray", &P::backgroundGray)
        .Add("backgroundViolet", &P::backgroundViolet)
        .Add("clockRectBig", &P::clockRectBig)
        .Add("clockRectSmall", &P::clockRectSmall)
        .Add("imageShiny", &P::imageShiny)
        .Add("imageRect", &P::imageRect)
        .Add("imageShadowRect", &P::imageShadowRect)
        .Method("OnPanelButtonClick", &P::OnPanelButtonClick);
}

}  // namespace runemarch
