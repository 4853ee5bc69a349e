#pragma once
// Graphic: a drawable canvas element that can take ray casts. Image draws a sprite;
// TouchTarget draws nothing and only receives taps. Game components that take pointer events
// over their rectangle without drawing derive from Graphic and return true from drawsNothing().
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElementApi.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Material.h"

namespace runemarch::platform::ui {

class Graphic : public UIBehaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    MaterialRef material;           // shared; nullptr draws with the default look
    Color tint = Color::White();    // set by a button's colour transition, multiplies the colour

    Canvas* canvas() const;
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // The material of this graphic alone: the first call copies the shared one.
    Material& GetOwnMaterial();
    // Whether a point (local units of this rectangle, already inside it) takes the ray cast.
    virtual bool IsRaycastLocationValid(Vec2 /*localPoint*/) const { return true; }
    virtual bool drawsNothing() const { return false; }

    template <class C>
    static void DeclareGraphicFields(Fields<C>& f) {
        f.Add("color", &Graphic::color).Add("raycastTarget", &Graphic::raycastTarget).Add("material", &Graphic::material);
    }

protected:
    Graphic() = default;
    // A copy shares the material until it asks for its own.
    Graphic(const Graphic& o) : UIBehaviour(o), color(o.color), raycastTarget(o.raycastTarget), material(o.material), tint(o.tint) {}

private:
    bool ownMaterial_ = false;
};

class Image final : public Graphic, public ILayoutElement, public LayoutWatched {
    RM_COMPONENT(Image, "Image")
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpriteRef sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;

    Image() = default;
    Image(const Image&) = default;

    // The sprite's size in pixels (zero without a sprite or a sprite lookup).
    Vec2 spriteSize() const;
    void SetNativeSize();

    float preferredWidth() const override { return spriteSize().x; }
    float preferredHeight() const override { return spriteSize().y; }

    // Its preferred size is its sprite's, so a new sprite lays its parent's group out again.
    void OnEnable() override { StartWatching(); }
    void OnDisable() override { StopWatching(); }
    uint64_t LayoutInputsDigest() const override { return LayoutDigest{}.Add(sprite.get()).value; }
    engine::GameObject* LayoutObject() const override { return gameObject(); }

    static void DeclareFields(Fields<Image>& f);
};

// Takes taps over its rectangle, draws nothing.
class TouchTarget : public Graphic {
    RM_COMPONENT(TouchTarget, "TouchTarget")
public:
    TouchTarget() = default;
    bool drawsNothing() const override { return true; }
    static void DeclareFields(Fields<TouchTarget>& f) { DeclareGraphicFields(f); }
};

}  // namespace runemarch::platform::ui
