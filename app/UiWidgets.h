#pragma once
// Small widgets shared by the screens: the game's press-and-release button (ButtonScript), a tab
// button with a normal and a pressed look (ButtonSwapState), an endless gentle pulse (ScaleAnim),
// a frame-by-frame sprite animation on an image (SpriteAnim), and the menu's animated backdrop
// (MenuBackgroundAnim). All timings are in scaled seconds.
#include <cstdint>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class ButtonScript : public platform::ui::UIBehaviour,
                     public platform::input::IPointerDownHandler,
                     public platform::input::IPointerUpHandler,
                     public platform::input::IPointerExitHandler,
                     public platform::input::IPointerClickHandler {
    RM_COMPONENT(ButtonScript, "ButtonScript")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    static constexpr float kPressedScale = 0.9f;
    static constexpr float kPressSeconds = 0.15f;
    static constexpr float kReleaseSeconds = 0.25f;
    static constexpr float kOvershoot = 2.0f;

    // Fields, in declared order.
    Ref<platform::engine::GameObject> button;         // scaled, and shown while enabled
    Ref<platform::engine::GameObject> disabledState;  // the disabled look; may be none
    platform::ui::UiEvent<> onClick;
    platform::engine::Vec3 startScale{1, 1, 1};
    platform::engine::Vec3 endScale{0.9f, 0.9f, 0.9f};
    platform::tween::Tween scaleTween;
    bool enabledState = true;
    bool exit = true;

    void SetEnabled(bool inIsEnabled, bool animation = false);
    bool IsEnabled() const { return enabledState; }

    void OnPointerDown(platform::input::PointerEventData&) override;
    void OnPointerUp(platform::input::PointerEventData&) override;
    void OnPointerExit(platform::input::PointerEventData&) override;
    void OnPointerClick(platform::input::PointerEventData&) override;

    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<ButtonScript>& f);

private:
    platform::engine::Transform* Target() const;
    void ScaleTo(platform::engine::Vec3 to, float seconds);
};

class ButtonSwapState : public platform::ui::UIBehaviour {
    RM_COMPONENT(ButtonSwapState, "ButtonSwapState")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    Ref<platform::ui::Image> stateOn;
    Ref<platform::ui::Image> stateOff;
    Ref<ButtonScript> buttonScript;
    bool isPressed = false;

    void SwapState();
    void SwapStateOff();
    void SwapStateOn();

    void Awake() override;
    static void DeclareFields(platform::ui::Fields<ButtonSwapState>& f);
};

class ScaleAnim : public platform::ui::UIBehaviour {
    RM_COMPONENT(ScaleAnim, "ScaleAnim")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    platform::tween::Sequence scaleTween;
    Ref<platform::ui::RectTransform> rect;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<ScaleAnim>&) {}
};

class SpriteAnim : public platform::ui::UIBehaviour {
    RM_COMPONENT(SpriteAnim, "SpriteAnim")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    std::vector<platform::ui::SpriteRef> sprites;
    float wait_time = 0.1f;
    float delay_time = 0.0f;
    bool play = false;
    bool radom = false;
    Ref<platform::ui::Image> spriteRenderer;
    float timer = 0.0f;
    float timerDelay = 0.0f;
    int32_t number = 0;

    void Play();
    void Stop();
    // The frame shown now (-1 before the animation first ran or without frames).
    int32_t shownFrame() const { return shown_; }

    void Start() override;
    void Update() override;
    static void DeclareFields(platform::ui::Fields<SpriteAnim>& f);

private:
    void ShowFrame(int32_t index);
    void Advance();
    int32_t shown_ = -1;
};

class MenuBackgroundAnim : public platform::ui::UIBehaviour {
    RM_COMPONENT(MenuBackgroundAnim, "MenuBackgroundAnim")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    platform::ui::AtlasRef atlas;
    Ref<platform::ui::SpriteRenderer> ship, shipWater, backMountains, backEvents, arena, city1, city2;
    Ref<platform::engine::GameObject> bird;
    Ref<platform::engine::GameObject> birdPos;
    Ref<platform::engine::GameObject> campaignTransform;
    platform::tween::Sequence campaignTween;
    std::vector<platform::tween::Tween> birdTweens;
    float timer = 0.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<MenuBackgroundAnim>& f);
};

// Registers the shell's component types (shell, popups, widgets) for layout files; safe to
// call again.
void RegisterShellComponents();

}  // namespace runemarch
