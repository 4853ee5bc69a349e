/*
 * Selectable holds the settings and pointer flags its derived controls share, and its protected
 * constructors leave creation to them. The look is recomputed rather than tracked: pointer events,
 * disabling and LateUpdate all end in ApplyTint. Button adds a click event, Slider a value and two
 * optional rectangles that show it. Both list their fields by calling DeclareSelectableFields
 * first and then adding their own.
 */
#pragma once
// Controls: Selectable (interactable state and colour tint of a target graphic), Button and Slider.
#include "platform/input/PointerEvents.h"
#include "platform/ui/Graphic.h"

namespace runemarch::platform::ui {

class Selectable : public UIBehaviour,
                   public input::IPointerDownHandler,
                   public input::IPointerUpHandler,
                   public input::IPointerEnterHandler,
                   public input::IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // This control's own switch only; a canvas group above can still block it, so ask
    // IsInteractable for the result.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // May be empty; ApplyTint then does nothing.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag and every canvas group above it (up to one that ignores its parents).
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    void OnPointerDown(input::PointerEventData&) override;
    void OnPointerUp(input::PointerEventData&) override;
    void OnPointerEnter(input::PointerEventData&) override;
    void OnPointerExit(input::PointerEventData&) override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    // Nothing calls back when interactable, a colour or a group above changes, so the tint is
    // refreshed here.
    void LateUpdate() override { ApplyTint(); }

    // A template on C, so the base's members are added to the derived control's own field table.
    template <class C>
    static void DeclareSelectableFields(Fields<C>& f) {
        f.Add("interactable", &Selectable::interactable)
            .Enum("transition", &Selectable::transition, {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}})
            .Add("targetGraphic", &Selectable::targetGraphic)
            .Add("normalColor", &Selectable::normalColor)
            .Add("highlightedColor", &Selectable::highlightedColor)
            .Add("pressedColor", &Selectable::pressedColor)
            .Add("disabledColor", &Selectable::disabledColor);
    }

protected:
    Selectable() = default;
    // Leaves pointerDown_ and pointerInside_ at false, so a copy of a pressed control starts
    // unpressed. A new setting must be added to this list by hand, or copies get its default.
    Selectable(const Selectable& o)
        : UIBehaviour(o), interactable(o.interactable), transition(o.transition), targetGraphic(o.targetGraphic),
          normalColor(o.normalColor), highlightedColor(o.highlightedColor), pressedColor(o.pressedColor),
          disabledColor(o.disabledColor) {}
    void ApplyTint();

private:
    // The handlers update both flags even while the control is not interactable, so one that
    // becomes interactable under the pointer goes straight to Highlighted.
    bool pointerDown_ = false;
    bool pointerInside_ = false;
};

class Button : public Selectable, public input::IPointerClickHandler {
    RM_COMPONENT(Button, "Button")
public:
    Button() = default;
    Button(const Button&) = default;
    UiEvent<> onClick;
    void OnPointerClick(input::PointerEventData&) override;
    static void DeclareFields(Fields<Button>& f);
};

// A bar showing value between minValue and maxValue by the size of its fill rectangle.
// The value is kept as set (a progress above the maximum reads back as set); the fill clamps.
class Slider : public Selectable {
    RM_COMPONENT(Slider, "Slider")
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Slider() = default;
    Slider(const Slider&) = default;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // Writing these or direction directly moves nothing on screen until the next UpdateVisuals.
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    // v is not clamped: on a range of 0 to 200, 1.5 sets 300.
    void SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * v); }
    void UpdateVisuals();
    // Replaces Selectable's OnEnable, so after enabling the tint comes from LateUpdate or a
    // pointer event.
    void OnEnable() override { UpdateVisuals(); }

    static void DeclareFields(Fields<Slider>& f);

private:
    float value_ = 0;
};

}  // namespace runemarch::platform::ui
