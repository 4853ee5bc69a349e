/*
 * Turns pointer events and interactable flags into tints and clicks, and slider values into
 * anchors. The pointer handlers store two flags and call ApplyTint, which works the state out
 * afresh through currentState and IsInteractable, so there is no stored state to keep in step.
 * Slider writes its value in SetValueWithoutNotify, which also redraws; SetValue wraps that and
 * adds the event.
 */
#include "platform/ui/Button.h"

#include <cmath>

namespace runemarch::platform::ui {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk starts at the control's own object and passes over disabled groups. A group's
    // interactable flag is tested before its ignoreParentGroups, so a group that ignores its
    // parents can still block the control itself.
    for (GameObject* o = gameObject(); o; o = o->parent()) {
        auto* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Both flags are needed: a press dragged off the control shows Normal, and Pressed again if
    // the pointer comes back before release.
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition != Transition::ColorTint) {
        g->tint = Color::White();
        return;
    }
    switch (currentState()) {
        case State::Normal: g->tint = normalColor; break;
        case State::Highlighted: g->tint = highlightedColor; break;
        case State::Pressed: g->tint = pressedColor; break;
        case State::Disabled: g->tint = disabledColor; break;
    }
}

void Selectable::OnPointerDown(input::PointerEventData&) {
    pointerDown_ = true;
    ApplyTint();
}
void Selectable::OnPointerUp(input::PointerEventData&) {
    pointerDown_ = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(input::PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(input::PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}
void Selectable::OnDisable() {
    // Cleared so that the control does not come back pressed or highlighted when it is enabled
    // again.
    pointerDown_ = pointerInside_ = false;
    ApplyTint();
}

void Button::OnPointerClick(input::PointerEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::DeclareFields(Fields<Button>& f) {
    DeclareSelectableFields(f);
    f.Add("onClick", &Button::onClick);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: minimum 10, maximum 0 and value
    // 2.5 give 0.75.
    if (maxValue == minValue) return 0;
    return engine::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = wholeNumbers ? std::round(v) : v;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // Compared after rounding: with wholeNumbers and a value of 3, SetValue(3.4) stores 3 again
    // and sends no event.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors are read first so that the other axis keeps its own. RightToLeft at n =
        // 0.25 makes the fill span 0.75 to 1 and puts the handle at 0.75.
        Vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
        if (axis == 0) {
            if (reverse) { mn.x = 1 - n; mx.x = 1; } else { mn.x = 0; mx.x = n; }
        } else {
            if (reverse) { mn.y = 1 - n; mx.y = 1; } else { mn.y = 0; mx.y = n; }
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn = handle->anchorMin(), mx = handle->anchorMax();
        float at = reverse ? 1 - n : n;
        if (axis == 0) mn.x = mx.x = at;
        else mn.y = mx.y = at;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::DeclareFields(Fields<Slider>& f) {
    DeclareSelectableFields(f);
    // The value property is set through SetValueWithoutNotify, so filling it in from data does not
    // fire onValueChanged.
    f.Add("fillRect", &Slider::fillRect)
        .Add("handleRect", &Slider::handleRect)
        .Enum("direction", &Slider::direction,
              {{"LeftToRight", Direction::LeftToRight}, {"RightToLeft", Direction::RightToLeft},
               {"BottomToTop", Direction::BottomToTop}, {"TopToBottom", Direction::TopToBottom}})
        .Add("minValue", &Slider::minValue)
        .Add("maxValue", &Slider::maxValue)
        .Add("wholeNumbers", &Slider::wholeNumbers)
        .Prop("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Add("onValueChanged", &Slider::onValueChanged);
}

}  // namespace runemarch::platform::ui
