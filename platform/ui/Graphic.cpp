/*
 * Finds the canvas a graphic belongs to, gives it a private material on demand and sizes images
 * through the sprite lookup in AssetLinks.
 */
#include "platform/ui/Graphic.h"

namespace runemarch::platform::ui {

Canvas* Graphic::canvas() const {
    // The search starts at the graphic's own object and passes over disabled canvases, so the
    // nearest enabled one wins.
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

Material& Graphic::GetOwnMaterial() {
    // Null is tested as well as the flag, because `material` is public and may have been cleared
    // since the copy was made.
    if (!ownMaterial_ || !material) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>("Default");
        ownMaterial_ = true;
    }
    return *material;
}

Vec2 Image::spriteSize() const {
    if (!sprite || !AssetLinks::sprites) return {};
    return AssetLinks::sprites->SpriteSize(*sprite);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    Vec2 s = spriteSize();
    // With both anchors on one point the parent's size adds nothing, so the size delta alone is
    // the image's size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s);
}

void Image::DeclareFields(Fields<Image>& f) {
    DeclareGraphicFields(f);
    f.Add("sprite", &Image::sprite)
        .Enum("imageType", &Image::type,
              {{"Simple", Type::Simple}, {"Sliced", Type::Sliced}, {"Tiled", Type::Tiled}, {"Filled", Type::Filled}})
        .Add("preserveAspect", &Image::preserveAspect)
        .Enum("fillMethod", &Image::fillMethod,
              {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
               {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
               {"Radial360", FillMethod::Radial360}})
        .Add("fillAmount", &Image::fillAmount)
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("fillClockwise", &Image::fillClockwise);
}

}  // namespace runemarch::platform::ui
