/*
 * Builds tweens from pairs of small get and set lambdas on a component. They all go through Make,
 * which holds the target by a Ref and links the tween to the target's game object.
 */
#include "platform/ui/UiTweens.h"

namespace runemarch::platform::ui {

using tween::Tween;

namespace {

// The setter checks the handle: a tween outliving its target by a frame writes nothing.
template <class C, class T, class G, class S>
Tween Make(C& target, G get, S set, T end, float duration) {
    // Both lambdas capture this by value, since the reference parameter is gone once Make returns.
    Ref<C> ref(&target);
    return Tween::To<T>([ref, get]() -> T { C* c = ref.get(); return c ? get(*c) : T{}; },
                        [ref, set](T v) { if (C* c = ref.get()) set(*c, v); }, end, duration)
        .SetLink(target.gameObject());
}

}  // namespace

Tween AnchorPos(RectTransform& t, Vec2 end, float d) {
    return Make(t, [](RectTransform& r) { return r.anchoredPosition(); },
                [](RectTransform& r, Vec2 v) { r.SetAnchoredPosition(v); }, end, d);
}
// The other coordinate is read again at each write, so an X and a Y tween can run on one rectangle
// together.
Tween AnchorPosX(RectTransform& t, float end, float d) {
    return Make(t, [](RectTransform& r) { return r.anchoredPosition().x; },
                [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }, end, d);
}
Tween AnchorPosY(RectTransform& t, float end, float d) {
    return Make(t, [](RectTransform& r) { return r.anchoredPosition().y; },
                [](RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }, end, d);
}
Tween SizeDelta(RectTransform& t, Vec2 end, float d) {
    return Make(t, [](RectTransform& r) { return r.sizeDelta(); }, [](RectTransform& r, Vec2 v) { r.SetSizeDelta(v); },
                end, d);
}
Tween Fade(Graphic& t, float end, float d) {
    return Make(t, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; }, end, d);
}
Tween Fade(CanvasGroup& t, float end, float d) {
    return Make(t, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; }, end, d);
}
// Writes alpha along with the colour, so a Fade running on the same graphic would compete with it.
Tween ColorTo(Graphic& t, Color end, float d) {
    return Make(t, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; }, end, d);
}
// The own material is requested up front, before the tween runs. The lambdas copy the property
// name, which the caller may have passed as a temporary, and ask for the material again at each
// step instead of holding a reference to it.
Tween MaterialFloat(Graphic& t, const std::string& property, float end, float d) {
    t.GetOwnMaterial();
    return Make(t, [property](Graphic& g) { return g.GetOwnMaterial().GetFloat(property); },
                [property](Graphic& g, float v) { g.GetOwnMaterial().SetFloat(property, v); }, end, d);
}
Tween SliderValue(Slider& t, float end, float d) {
    return Make(t, [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }, end, d);
}

}  // namespace runemarch::platform::ui
