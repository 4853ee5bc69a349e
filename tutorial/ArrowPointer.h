#pragma once
// The pointer the guide shows beside a control: an arrow or a finger that bobs next to it. It
// places itself once, one frame after it is made, by projecting the target into the guide's
// canvas; it goes below a target in the upper half of the screen and above (turned over) one in
// the lower half, `reverse` swapping the two, and stands on the side of the screen centre. Its
// fades and movements run in real time, so they go on while the game is frozen. When the guide
// closes it, it fades out and destroys its own object.
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class ArrowPointer : public platform::ui::UIBehaviour {
    RM_COMPONENT(ArrowPointer, "ArrowPointer")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Vec3 = platform::engine::Vec3;

    enum class AnimTypes : int32_t { None = 0, Default = 1, Tap = 2 };
    static constexpr AnimTypes None = AnimTypes::None;
    static constexpr AnimTypes Default = AnimTypes::Default;
    static constexpr AnimTypes Tap = AnimTypes::Tap;

    static constexpr float kFadeSeconds = 0.15f;
    static constexpr float kRestY = -10.0f;
    static constexpr float kTopY = 10.0f;
    static constexpr float kStrokeSeconds = 0.2f;
    static constexpr float kTapPauseSeconds = 1.0f;

    // Fields, in declared order.
    float offset = 60.0f;  // horizontal distance from the target (template value)
    Ref<platform::ui::Canvas> mainCanvas;
    Ref<platform::ui::Canvas> arrowCanvas;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::RectTransform> rectTransform;  // the guide canvas's rectangle
    Ref<platform::ui::RectTransform> arrowRect;
    Ref<platform::ui::RectTransform> arrowRectChild;  // the moving graphic
    Ref<platform::ui::RectTransform> saveRect;        // the target's rectangle
    float offsetX = 0;
    float offsetY = 0;
    platform::tween::Tween arrowTween;
    platform::tween::Sequence arrow;
    bool reverse = false;
    AnimTypes animType = AnimTypes::Default;

    void Set(GameObject* target, platform::ui::Canvas* canvas, AnimTypes anim, bool reverse, float offsetX = 0,
             float offsetY = 0);
    void Show();
    void Hide(bool fast);
    void DefaultAnim();
    void TapAnim();
    void StopAnim();
    void SetSortingOrder(int order);
    // Places the pointer against `target` (the rule above); public for tests.
    void SetPosition(platform::ui::RectTransform* target);
    // Whether the placement turned the pointer over (above the target) or mirrored it (left of it).
    bool TurnedOver() const { return turnedOver_; }
    bool Mirrored() const { return mirrored_; }
    // Whether the pointer has been placed yet (one frame after it is made).
    bool Placed() const { return placed_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<ArrowPointer>& f);

private:
    platform::engine::Routine Begin();
    bool closing_ = false;
    bool turnedOver_ = false;
    bool mirrored_ = false;
    bool placed_ = false;
};

// The point of `target` relative to the centre of `canvas`, in the canvas's units: the middle of
// the target's rectangle seen by the main camera, scaled from the screen to the canvas rectangle
// (the middle, whatever the pivot, so an edge-pinned control is pointed at, not beside).
platform::engine::Vec2 ProjectToCanvas(const platform::ui::RectTransform* target,
                                       const platform::ui::RectTransform* canvas);

}  // namespace runemarch
