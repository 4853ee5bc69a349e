/*
 * Small menu widgets driven by engine callbacks: a button that shrinks while pressed, a two-state
 * tab, an endless pulse, a sprite frame player and the animated menu backdrop. They are largely
 * independent; the tab is the exception, switching a ButtonScript on and off. Those that animate
 * keep their tween handles as members, so that a running tween can be stopped before another
 * starts or the object goes away.
 */
#include "app/UiWidgets.h"

#include "app/AppManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/InfoPopUpController.h"
#include "app/SoundManager.h"
#include "app/WarningPopUpController.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/system/SharedRandom.h"
#include "platform/tween/TransformTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vec3;
using platform::system::SharedRandom;
using platform::tween::Ease;
using platform::tween::Tween;
namespace ui = platform::ui;
namespace input = platform::input;

// ------------------------------------------------------------------ ButtonScript

Transform* ButtonScript::Target() const {
    GameObject* b = button.get();
    return b ? &b->transform() : nullptr;
}

// Remembers the scale set in the scene as the rest scale. Pressing goes to endScale and releasing
// returns to startScale, so a button placed at scale 2 comes back to 2, not 1.
void ButtonScript::Start() {
    if (Transform* t = Target()) {
        startScale = t->localScale;
        endScale = startScale * kPressedScale;
    }
}

// Overwrites the tween handle, so callers stop a running tween first; otherwise two would write
// the same scale. OutBack runs slightly past the target and settles back.
void ButtonScript::ScaleTo(Vec3 to, float seconds) {
    Transform* t = Target();
    if (!t) return;
    scaleTween = platform::tween::Scale(*t, to, seconds).SetEase(Ease::OutBack, kOvershoot);
}

void ButtonScript::OnPointerDown(input::PointerEventData&) {
    if (!enabledState) return;
    if (scaleTween.IsActive()) scaleTween.Kill();
    // Arms the click: a click counts only while this flag is false.
    exit = false;
    ScaleTo(endScale, kPressSeconds);
}

// Leaves the exit flag alone, so a click that follows can still tell whether the press stayed on
// the button.
void ButtonScript::OnPointerUp(input::PointerEventData&) {
    if (!enabledState) return;
    if (scaleTween.IsActive()) scaleTween.Kill();
    ScaleTo(startScale, kReleaseSeconds);
}

void ButtonScript::OnPointerExit(input::PointerEventData&) {
    if (!enabledState) return;
    if (scaleTween.IsActive()) scaleTween.Kill();
    // Sliding off cancels the press. Coming back does not arm it again; that takes a new press.
    exit = true;
    ScaleTo(startScale, kReleaseSeconds);
}

void ButtonScript::OnPointerClick(input::PointerEventData&) {
    if (!enabledState) return;
    if (scaleTween.IsActive()) scaleTween.Kill();
    if (exit) return;  // the press began elsewhere or left the button
    // Uses up the press, so a second click without a new press is ignored.
    exit = true;
    SoundManager::PlaySounds("Button_2", 1.0f, 1.0f);
    ScaleTo(startScale, kReleaseSeconds);
    // Invoked last: nothing here touches the button afterwards, even if a handler disables or
    // destroys it.
    onClick.Invoke();
}

void ButtonScript::SetEnabled(bool inIsEnabled, bool animation) {
    enabledState = inIsEnabled;
    // Completes the tween instead of killing it, so the scale lands on its target and is not left
    // halfway, also when there is no disabled picture and the method returns just below.
    if (scaleTween.IsActive()) scaleTween.Complete();
    GameObject* disabled = disabledState.get();
    if (!disabled) return;
    if (GameObject* b = button.get()) {
        b->SetActive(inIsEnabled);
        b->transform().localScale = {1, 1, 1};
    }
    disabled->SetActive(!inIsEnabled);
    if (animation) {
        disabled->transform().localScale = endScale;
        scaleTween = platform::tween::Scale(disabled->transform(), startScale, kReleaseSeconds)
                         .SetEase(Ease::OutBack, kOvershoot);
    }
}

void ButtonScript::OnDestroy() {
    if (scaleTween.IsActive()) scaleTween.Kill();
}

void ButtonScript::DeclareFields(ui::Fields<ButtonScript>& f) {
    f.Add("button", &ButtonScript::button)
        .Add("disabledState", &ButtonScript::disabledState)
        .Add("onClick", &ButtonScript::onClick)
        .Add("enabledState", &ButtonScript::enabledState);
}

// ------------------------------------------------------------------ ButtonSwapState

void ButtonSwapState::Awake() {
    if (!buttonScript) buttonScript = GetComponent<ButtonScript>();
}

// Enters the pressed state. A repeated call returns at once, so the state changes once per switch.
// The two pictures are swapped only if both are set, while the button is switched off either way.
void ButtonSwapState::SwapStateOff() {
    if (isPressed) return;
    isPressed = true;
    if (stateOn && stateOff) {
        stateOn->Component::SetEnabled(false);
        stateOff->Component::SetEnabled(true);
    }
    // The pressed tab does not react to taps.
    if (ButtonScript* b = buttonScript.get()) b->Component::SetEnabled(false);
}

void ButtonSwapState::SwapStateOn() {
    if (!isPressed) return;
    isPressed = false;
    if (stateOn && stateOff) {
        stateOn->Component::SetEnabled(true);
        stateOff->Component::SetEnabled(false);
    }
    // The qualified call reaches the component's own switch. A plain SetEnabled would mean
    // ButtonScript's method, which changes the button's disabled look instead.
    if (ButtonScript* b = buttonScript.get()) b->Component::SetEnabled(true);
}

void ButtonSwapState::SwapState() {
    if (isPressed) SwapStateOn();
    else SwapStateOff();
}

void ButtonSwapState::DeclareFields(ui::Fields<ButtonSwapState>& f) {
    f.Add("stateOn", &ButtonSwapState::stateOn)
        .Add("stateOff", &ButtonSwapState::stateOff)
        .Add("isPressed", &ButtonSwapState::isPressed)
        .Method("SwapState", &ButtonSwapState::SwapState)
        .Method("SwapStateOff", &ButtonSwapState::SwapStateOff)
        .Method("SwapStateOn", &ButtonSwapState::SwapStateOn);
}

// ------------------------------------------------------------------ ScaleAnim

void ScaleAnim::Awake() { rect = ui::RectOf(gameObject()); }

// Each enabling builds a new endless loop, 0.75 s down to 0.95 and 0.75 s back to 1, so one pulse
// takes 1.5 s.
void ScaleAnim::OnEnable() {
    Transform& t = transform();
    scaleTween = platform::tween::Sequence::Create();
    scaleTween.Append(platform::tween::Scale(t, 0.95f, 0.75f))
        .Append(platform::tween::Scale(t, 1.0f, 0.75f))
        .SetLoops(-1)
        .SetLink(gameObject());
}

void ScaleAnim::OnDisable() {
    if (scaleTween.IsActive()) scaleTween.Kill();
    // Killing the loop can leave the scale part-way, at 0.97 for example, so it is put back to 1
    // before the next enabling.
    transform().localScale = {1, 1, 1};
}

void ScaleAnim::OnDestroy() {
    if (scaleTween.IsActive()) scaleTween.Kill();
}

// ------------------------------------------------------------------ SpriteAnim

void SpriteAnim::ShowFrame(int32_t index) {
    // An index outside the list keeps the current picture. This also covers Play and Stop on an
    // empty list, where even 0 is out of range.
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) return;
    shown_ = index;
    if (ui::Image* img = spriteRenderer.get()) img->sprite = sprites[static_cast<size_t>(index)];
}

// Moves number, the frame to show next, and wraps it: with 4 sprites, 3 is followed by 0.
void SpriteAnim::Advance() {
    ++number;
    if (static_cast<size_t>(number) >= sprites.size()) number = 0;
}

// Shows the first frame at once and steps on, so Update carries on with the one after it. The
// image is looked up before the empty check, so sprites supplied later still have a target.
void SpriteAnim::Start() {
    spriteRenderer = GetComponent<ui::Image>();
    if (sprites.empty()) return;
    if (radom) number = SharedRandom::Range(static_cast<int>(sprites.size()));
    ShowFrame(number);
    Advance();
}

// Two clocks must both run out before a frame changes: wait_time between frames and delay_time
// since frame 0. With 4 sprites, a wait of 0.1 and a delay of 2, frame 0 at time 0 is followed by
// frame 1 at about 2.0, frame 2 at 2.1, frame 3 at 2.2 and frame 0 again at 2.3.
void SpriteAnim::Update() {
    if (!play || sprites.empty()) return;
    const float dt = platform::engine::Time::deltaTime();
    timer += dt;
    if (delay_time > 0) timerDelay += dt;
    else timerDelay = 100.0f;
    if (timerDelay < delay_time || timer < wait_time) return;
    timer = 0.0f;
    // The list may have been replaced by a shorter one since number was last moved.
    if (static_cast<size_t>(number) >= sprites.size()) number = 0;
    ShowFrame(number);
    // Showing frame 0 restarts the long delay, so the pause falls on that frame once per round.
    if (number == 0) timerDelay = 0.0f;
    Advance();
}

void SpriteAnim::Play() {
    play = true;
    ShowFrame(0);
}

// Frame 0 serves as the rest picture while playback is off.
void SpriteAnim::Stop() {
    play = false;
    ShowFrame(0);
}

void SpriteAnim::DeclareFields(ui::Fields<SpriteAnim>& f) {
    f.Add("sprites", &SpriteAnim::sprites)
        .Add("wait_time", &SpriteAnim::wait_time)
        .Add("delay_time", &SpriteAnim::delay_time)
        .Add("play", &SpriteAnim::play)
        .Add("radom", &SpriteAnim::radom)
        .Method("Play", &SpriteAnim::Play)
        .Method("Stop", &SpriteAnim::Stop);
}

// ------------------------------------------------------------------ MenuBackgroundAnim

void MenuBackgroundAnim::Start() {
    // The two arrays are matched by position and the loop count is their length, so a new layer
    // needs an entry in both and a higher count. A layer whose renderer or sprite is missing keeps
    // what it had.
    const Ref<ui::SpriteRenderer>* renderers[] = {&ship, &shipWater, &backMountains, &backEvents, &arena, &city1, &city2};
    const char* names[] = {"Ship", "Ship_water", "Back_mountains", "Back_events", "Arena", "City_1", "City_2"};
    for (size_t i = 0; i < 7; ++i)
        if (ui::SpriteRenderer* r = renderers[i]->get(); r && atlas)
            if (auto s = atlas->GetSprite(names[i])) r->sprite = s;
    if (GameObject* campaign = campaignTransform.get()) {
        Transform& t = campaign->transform();
        campaignTween = platform::tween::Sequence::Create();
        campaignTween.Append(platform::tween::Scale(t, 0.95f, 1.0f))
            .Append(platform::tween::Scale(t, 1.0f, 1.0f))
            .SetLoops(-1)
            .SetLink(campaign);
    }
}

void MenuBackgroundAnim::Update() {
    if (timer <= 0) {
        // The next bird is due in 0.5 to 10 s; a random value of 0.5 gives 5.25 s. The timer is
        // set even when the template or parent is unset, so the check is not repeated each frame.
        timer = 0.5f + static_cast<float>(SharedRandom::Value()) * 9.5f;
        GameObject* tmpl = bird.get();
        GameObject* parent = birdPos.get();
        if (tmpl && parent) {
            GameObject* b = platform::engine::Instantiate(tmpl, parent);
            b->SetActive(true);
            const float y = -1.0f + static_cast<float>(SharedRandom::Value()) * 2.0f;
            b->transform().localPosition = {-9, y, 0};
            // Picks a sorting order on either side of -110, so some birds are drawn behind others.
            if (auto* r = b->GetComponentInChildren<ui::SpriteRenderer>())
                r->sortingOrder = SharedRandom::Range(2) == 1 ? -109 : -111;
            // A crossing lasts 8 to 12 s, so birds fly at different speeds; a random value of 0.5
            // gives 10 s.
            const float seconds = 8.0f + static_cast<float>(SharedRandom::Value()) * 4.0f;
            Ref<GameObject> flying(b);
            birdTweens.push_back(platform::tween::MoveX(b->transform(), 9.0f, seconds)
                                     .SetEase(Ease::Linear)
                                     .OnComplete([flying] {
                                         // The bird may have been destroyed along with its parent
                                         // before the flight ends, hence the test.
                                         if (flying) platform::engine::Destroy(flying.get());
                                     }));
        }
        // Keep the list to the birds still flying.
        std::erase_if(birdTweens, [](const Tween& t) { return !t.IsActive(); });
    }
    timer -= platform::engine::Time::deltaTime();
}

// The flight tweens are not linked to an object, unlike the campaign pulse, so those still running
// are stopped here.
void MenuBackgroundAnim::OnDestroy() {
    for (auto& t : birdTweens)
        if (t.IsActive()) t.Kill();
    birdTweens.clear();
    if (campaignTween.IsActive()) campaignTween.Kill();
}

void MenuBackgroundAnim::DeclareFields(ui::Fields<MenuBackgroundAnim>& f) {
    f.Add("atlas", &MenuBackgroundAnim::atlas)
        .Add("ship", &MenuBackgroundAnim::ship)
        .Add("shipWater", &MenuBackgroundAnim::shipWater)
        .Add("backMountains", &MenuBackgroundAnim::backMountains)
        .Add("backEvents", &MenuBackgroundAnim::backEvents)
        .Add("arena", &MenuBackgroundAnim::arena)
        .Add("city1", &MenuBackgroundAnim::city1)
        .Add("city2", &MenuBackgroundAnim::city2)
        .Add("bird", &MenuBackgroundAnim::bird)
        .Add("birdPos", &MenuBackgroundAnim::birdPos)
        .Add("campaignTransform", &MenuBackgroundAnim::campaignTransform);
}

}  // namespace runemarch
