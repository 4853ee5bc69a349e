#pragma once
// Shortcut tweens of canvas values: anchored position, size, alpha of a graphic (image, label),
// of a canvas group, colour, material floats and slider values. Each is linked to the
// component's object and dies with it.
#include <string>

#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace runemarch::platform::ui {

tween::Tween AnchorPos(RectTransform& target, Vec2 end, float duration);
tween::Tween AnchorPosX(RectTransform& target, float end, float duration);
tween::Tween AnchorPosY(RectTransform& target, float end, float duration);
tween::Tween SizeDelta(RectTransform& target, Vec2 end, float duration);
tween::Tween Fade(Graphic& target, float endAlpha, float duration);
tween::Tween Fade(CanvasGroup& target, float endAlpha, float duration);
tween::Tween ColorTo(Graphic& target, Color end, float duration);
// Tweens a float of the graphic's own material (copied from the shared one first).
tween::Tween MaterialFloat(Graphic& target, const std::string& property, float end, float duration);
tween::Tween SliderValue(Slider& target, float end, float duration);

}  // namespace runemarch::platform::ui
