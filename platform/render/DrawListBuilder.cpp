/*
 * Builds one frame's commands from the scene. BuildDrawList numbers the active objects in
 * hierarchy order, gathers sprite renderers, particle emitters and canvas graphics as small
 * sortable items, sorts them back to front and lets Builder emit each one. Builder projects local
 * rectangles to target pixels through a Projector and adds quads or text to the list. For images
 * and labels it reads the material first and, once the pieces are out, stamps the effect and clips
 * on all the commands that element added.
 */
#include "platform/render/DrawListBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/assets/Sprite.h"
#include "platform/engine/Engine.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Material.h"
#include "platform/ui/Raycaster.h"

namespace runemarch::platform::render {

using engine::GameObject;
using engine::Mat4;
using engine::Vec3;
using ui::CameraView;
using ui::Rect;

namespace {

// Only s is lowered, so word must be given in lower case. The unsigned char parameter matters
// because std::tolower is undefined for negative values.
bool ContainsNoCase(const std::string& s, const char* word) {
    std::string a = s;
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return a.find(word) != std::string::npos;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Local points of one element to target pixels (origin top left).
struct Projector {
    Mat4 toWorld;
    CameraView view;
    float screenHeight;
    Vec2 operator()(Vec2 local) const {
        Vec3 w = toWorld.TransformPoint({local.x, local.y, 0});
        Vec3 s = view.WorldToScreenPoint(w);
        // Screen points grow upward and target pixels downward: at height 720, a screen y of 700
        // becomes 20.
        return {s.x, screenHeight - s.y};
    }
    // Target pixels per local unit (the larger of the two axes, for rasterising text).
    float PixelsPerUnit() const {
        // Projects a unit step along each local axis from the origin and measures its length in
        // pixels. Where perspective makes the scale vary across the element, this is the scale at
        // its local origin.
        Vec2 o = (*this)({0, 0});
        float a = ((*this)({1, 0}) - o).Length(), b = ((*this)({0, 1}) - o).Length();
        return std::max(a, b);
    }
};

Projector ProjectorFor(GameObject* object, const CameraView& view) {
    return {object->transform().LocalToWorldMatrix(), view, float(ui::Screen::height())};
}

std::vector<ClipRect> ClipsOf(const std::vector<ui::ClipRef>& refs, const CameraView& view) {
    std::vector<ClipRect> out;
    for (const ui::ClipRef& c : refs) {
        // A reference without a live rectangle adds no clip at all, so it neither hides nor cuts
        // anything.
        if (!c.rect || !c.rect->gameObject()) continue;
        Projector p = ProjectorFor(c.rect->gameObject(), view);
        Rect r = c.rect->rect();
        Vec2 pts[4] = {p({r.x, r.y}), p({r.x, r.y + r.height}), p({r.x + r.width, r.y + r.height}),
                       p({r.x + r.width, r.y})};
        // Starts from a real corner, not from zero, so the box does not stretch to the target's
        // origin. Taking minimum and maximum handles the y flip and rotation; a turned mask clips
        // to the upright box around it.
        PixelRect box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (const Vec2& q : pts) {
            box.x0 = std::min(box.x0, q.x);
            box.y0 = std::min(box.y0, q.y);
            box.x1 = std::max(box.x1, q.x);
            box.y1 = std::max(box.y1, q.y);
        }
        out.push_back({box, c.inverse});
    }
    return out;
}

// A local rectangle (x0, y0 lower left to x1, y1 upper right) showing a texture rectangle
// (u0, v0 top left to u1, v1 bottom right).
DrawCommand& EmitRect(DrawList& list, const Projector& p, float x0, float y0, float x1, float y1,
                      std::shared_ptr<assets::Texture> texture, Color color, Vec2 uv0, Vec2 uv1) {
    // Local y grows upward, so y1 is the top edge. This puts the corners in the top-left,
    // top-right, bottom-right, bottom-left order that AddQuad expects.
    return list.AddQuad(std::move(texture), {p({x0, y1}), p({x1, y1}), p({x1, y0}), p({x0, y0})}, color, uv0, uv1);
}

struct SpriteUv {
    Vec2 uv0{0, 0}, uv1{1, 1};
    float width = 0, height = 0;  // pixels
};

SpriteUv UvOf(const assets::Sprite& s) {
    SpriteUv out;
    const auto& t = s.texture();
    assets::SpriteRect r = s.rect();
    out.width = r.width;
    out.height = r.height;
    // The size is already filled in, so aspect and border maths still work without a usable
    // texture; the coordinates then stay at the full 0 to 1.
    if (!t || t->width() <= 0 || t->height() <= 0) return out;
    float tw = float(t->width()), th = float(t->height());
    // Sprite rectangles count rows from the bottom of the texture; texture rows from the top.
    out.uv0 = {r.x / tw, 1.0f - (r.y + r.height) / th};
    // In a texture 256 rows high, a sprite at y 64 with height 32 gets v from 1 - 96 / 256 = 0.625
    // at its top to 1 - 64 / 256 = 0.75 at its bottom.
    out.uv1 = {(r.x + r.width) / tw, 1.0f - r.y / th};
    return out;
}

// An active animator's frame replaces the component's own sprite, but an animator with no current
// frame falls back to it.
ui::SpriteRef FrameOrSprite(const engine::Component& c, const ui::SpriteRef& own) {
    if (auto* anim = c.GetComponent<ui::FrameAnimator>(); anim && anim->isActiveAndEnabled())
        if (ui::SpriteRef f = anim->currentFrame()) return f;
    return own;
}

class Builder {
public:
    explicit Builder(DrawList& list) : list_(list) {}

    void Image(ui::Image& image, const ui::GraphicEntry& e);
    void Label(ui::Label& label, const ui::GraphicEntry& e);
    void SpriteRenderer(ui::SpriteRenderer& r);
    void Particles(ui::ParticleEmitter& emitter);

private:
    // Covers everything from firstCommand to the end of the list, so the caller must note the list
    // size before its first quad and emit nothing for other elements in between. Writing through
    // the const view is allowed because list_ refers to a non-const list.
    void Finish(size_t firstCommand, Effect effect, const std::vector<ClipRect>& clips) {
        for (size_t i = firstCommand; i < list_.commands().size(); ++i) {
            auto& c = const_cast<DrawCommand&>(list_.commands()[i]);
            c.effect = effect;
            c.clips = clips;
        }
    }
    DrawList& list_;
};

void Builder::Image(ui::Image& image, const ui::GraphicEntry& e) {
    ui::RectTransform* rt = image.rectTransform();
    if (!rt) return;
    MaterialLook look = ReadMaterial(image.material.get());
    Color color = Mul(image.color, image.tint);
    // Group alpha and the material's cover alpha both multiply in, so either one at zero skips the
    // image before any geometry is built.
    color.a *= e.groupAlpha * look.coverAlpha;
    if (color.a <= 0) return;
    ui::SpriteRef sprite = FrameOrSprite(image, image.sprite);
    if (sprite && !sprite->valid()) return;  // a destroyed or unloaded picture shows nothing
    // Having no sprite is different from having an invalid one: the image is still drawn, as a
    // rectangle of plain colour.
    std::shared_ptr<assets::Texture> texture = sprite ? sprite->texture() : nullptr;
    SpriteUv uv = sprite ? UvOf(*sprite) : SpriteUv{};

    CameraView view = ui::ViewOf(e.canvas);
    Projector p = ProjectorFor(image.gameObject(), view);
    Rect r = rt->rect();
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    size_t first = list_.size();

    // Shrinks the rectangle to the sprite's proportions and centres it. A square sprite in a 200
    // by 100 rectangle has aspect 1 against 2, so w becomes 100 and 50 units stay free on each
    // side. Sliced images are left out and fill their whole rectangle.
    if (sprite && image.preserveAspect && uv.width > 0 && uv.height > 0 && image.type != ui::Image::Type::Sliced) {
        float aspect = uv.width / uv.height;
        if (r.width / std::max(r.height, 1e-6f) > aspect) {
            float w = r.height * aspect;
            x0 = r.x + (r.width - w) * 0.5f;
            x1 = x0 + w;
        } else {
            float h = r.width / aspect;
            y0 = r.y + (r.height - h) * 0.5f;
            y1 = y0 + h;
        }
    }

    assets::SpriteBorder b = sprite ? sprite->border() : assets::SpriteBorder{};
    if (image.type == ui::Image::Type::Sliced && sprite && !b.empty() && uv.width > 0 && uv.height > 0) {
        // Nine pieces: corners keep their size (in canvas units = pixels), edges and centre stretch.
        float l = b.left, rr = b.right, bo = b.bottom, t = b.top;
        // Shrinks opposite borders together when they do not fit. Borders of 20 and 20 in a width
        // of 30 give kx 0.75, so each takes 15 and the middle column vanishes; without this the
        // columns would cross over.
        float kx = std::min(1.0f, (x1 - x0) / std::max(l + rr, 1e-6f));
        float ky = std::min(1.0f, (y1 - y0) / std::max(bo + t, 1e-6f));
        float xs[4] = {x0, x0 + l * kx, x1 - rr * kx, x1};
        float ys[4] = {y0, y0 + bo * ky, y1 - t * ky, y1};
        float du = uv.uv1.x - uv.uv0.x, dv = uv.uv1.y - uv.uv0.y;
        // Borders are in sprite pixels, so they are scaled by the sprite's share of the texture: a
        // border of 16 in a sprite 64 wide that spans u 0 to 1 ends at u 0.25. kx is not applied
        // here, so a shrunken border still shows its whole strip of the picture.
        float us[4] = {uv.uv0.x, uv.uv0.x + du * l / uv.width, uv.uv1.x - du * rr / uv.width, uv.uv1.x};
        // v runs downward: the bottom border is at the v1 end.
        float vs[4] = {uv.uv1.y, uv.uv1.y - dv * bo / uv.height, uv.uv0.y + dv * t / uv.height, uv.uv0.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Skips rows and columns without area, such as a missing border or a middle
                // squeezed to nothing.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                // ys runs upward, so index j + 1 is the piece's upper edge and its v belongs in
                // the top-left texture corner.
                EmitRect(list_, p, xs[i], ys[j], xs[i + 1], ys[j + 1], texture, color, {us[i], vs[j + 1]},
                         {us[i + 1], vs[j]});
            }
    } else if (image.type == ui::Image::Type::Filled && image.fillAmount < 1) {
        // An amount of zero or less emits nothing. Amounts of 1 or more never get here and take
        // the plain branch below.
        float f = engine::Clamp01(image.fillAmount);
        if (f > 0) {
            Vec2 uv0 = uv.uv0, uv1 = uv.uv1;
            bool vertical = image.fillMethod == ui::Image::FillMethod::Vertical;
            if (!vertical) {
                // Radial fills are drawn as a horizontal sweep (no screen uses them partly filled yet).
                float cut = x0 + (x1 - x0) * f, ucut = uv0.x + (uv1.x - uv0.x) * f;
                // The cut in space and the cut in the texture use the same fraction, so the
                // picture is uncovered, not squeezed. With f 0.25 on x 0 to 200, origin 1 shows
                // 150 to 200 and other origins show 0 to 50.
                if (image.fillOrigin == 1) {
                    cut = x1 - (x1 - x0) * f;
                    ucut = uv1.x - (uv1.x - uv0.x) * f;
                    EmitRect(list_, p, cut, y0, x1, y1, texture, color, {ucut, uv0.y}, uv1);
                } else {
                    EmitRect(list_, p, x0, y0, cut, y1, texture, color, uv0, {ucut, uv1.y});
                }
            } else {
                // v grows downward, so a fill from the bottom starts at the v1 end: with f 0.25
                // and v 0 to 1, vcut is 0.75 and the lowest quarter of the picture shows.
                float cut = y0 + (y1 - y0) * f, vcut = uv1.y - (uv1.y - uv0.y) * f;
                // Origin 1 fills from the top edge down, so here the rectangle keeps y1 and the
                // texture keeps uv0.
                if (image.fillOrigin == 1) {
                    cut = y1 - (y1 - y0) * f;
                    vcut = uv0.y + (uv1.y - uv0.y) * f;
                    EmitRect(list_, p, x0, cut, x1, y1, texture, color, uv0, {uv1.x, vcut});
                } else {
                    EmitRect(list_, p, x0, y0, x1, cut, texture, color, {uv0.x, vcut}, uv1);
                }
            }
        }
    } else {
        EmitRect(list_, p, x0, y0, x1, y1, texture, color, uv.uv0, uv.uv1);
    }
    Finish(first, look.effect, ClipsOf(e.clips, view));
}

// Lays the text out in lines, places the block by its alignment, then walks each line's runs from
// left to right, emitting one text command per visible run and one quad per inline sprite. All
// positions are local with y upward until the Projector converts them.
void Builder::Label(ui::Label& label, const ui::GraphicEntry& e) {
    ui::RectTransform* rt = label.rectTransform();
    if (!rt || label.text.empty()) return;
    MaterialLook look = ReadMaterial(label.material.get());
    Color base = label.color;
    float alpha = e.groupAlpha * look.coverAlpha * label.tint.a;
    if (base.a * alpha <= 0) return;

    ui::FontMetrics& fm = ui::FontMetrics::Current();
    float size = label.renderedFontSize();
    Rect r = rt->rect();
    auto lines = label.LayoutLines(label.enableWordWrapping ? r.width : 0, size);
    float lh = fm.LineHeight(label.font, size);
    float step = lh + label.lineSpacing;
    // Spacing counts between lines but not after the last: three lines of height 20 with spacing 5
    // give 3 * 25 - 5 = 70.
    float total = float(lines.size()) * step - label.lineSpacing;

    using A = ui::Label::Alignment;
    int col = 0, row = 0;  // 0 left/top, 1 centre, 2 right/bottom
    switch (label.alignment) {
        case A::TopLeft: break;
        case A::Top: col = 1; break;
        case A::TopRight: col = 2; break;
        case A::Left: row = 1; break;
        case A::Center: col = 1; row = 1; break;
        case A::Right: col = 2; row = 1; break;
        case A::BottomLeft: row = 2; break;
        case A::Bottom: col = 1; row = 2; break;
        case A::BottomRight: col = 2; row = 2; break;
    }
    // The upper edge of the first line. In a rectangle from y 0 to 100 with a total of 70, it is
    // 100 for top, 85 for centre and 70 for bottom alignment. Taller text is not cut here; centred
    // text spills out at both ends.
    float top = r.y + r.height;
    if (row == 1) top = r.y + r.height * 0.5f + total * 0.5f;
    if (row == 2) top = r.y + total;

    CameraView view = ui::ViewOf(e.canvas);
    Projector p = ProjectorFor(label.gameObject(), view);
    float ppu = p.PixelsPerUnit();
    size_t first = list_.size();
    // A run whose colour equals the label's is taken as it is, because multiplying by the label's
    // alpha again would turn 0.5 into 0.25. topEdge chooses which end of the vertical gradient
    // applies.
    auto colorOf = [&](Color c, bool topEdge) {
        // A run's own colour tag keeps the label's alpha (so fading the label fades it all).
        Color out = c == base ? c : Color{c.r, c.g, c.b, c.a * base.a};
        out = Mul(out, label.tint);
        if (label.enableVertexGradient) out = Mul(out, topEdge ? label.gradientTop : label.gradientBottom);
        out.a *= e.groupAlpha * look.coverAlpha;
        return out;
    };

    for (const auto& line : lines) {
        float x = r.x;
        if (col == 1) x = r.x + (r.width - line.width) * 0.5f;
        if (col == 2) x = r.x + r.width - line.width;
        float bottom = top - lh;
        for (const ui::TextRun& run : line.runs) {
            float s = size * run.sizeScale;
            if (run.kind == ui::TextRun::Kind::Sprite) {
                // The advance serves as both width and height, so an inline sprite is drawn into a
                // square centred on the line's height.
                float w = fm.SpriteAdvance(label.font, s);
                ui::SpriteRef sp;
                if (ui::AssetLinks::sprites) {
                    sp = ui::AssetLinks::sprites->FindSprite(run.text);
                    // The plain name is tried first, then the same name under the TextSprites
                    // folder.
                    if (!sp) sp = ui::AssetLinks::sprites->FindSprite("TextSprites/" + run.text);
                }
                if (sp && sp->valid()) {
                    SpriteUv uv = UvOf(*sp);
                    float cy = bottom + lh * 0.5f;
                    Color c = colorOf(run.color, true);
                    EmitRect(list_, p, x, cy - w * 0.5f, x + w, cy + w * 0.5f, sp->texture(), c, uv.uv0, uv.uv1);
                }
                // Moves on even when no sprite was found, so the rest of the line keeps the place
                // that the alignment allowed for.
                x += w;
                continue;
            }
            if (run.kind != ui::TextRun::Kind::Text || run.text.empty()) continue;
            // Adds up the advance of each UTF-8 character to get the width the text is stretched
            // over. DecodeUtf8 moves i by at least one byte even on malformed text, so the loop
            // always ends.
            float w = 0;
            size_t i = 0;
            while (i < run.text.size()) {
                size_t start = i;
                DecodeUtf8(run.text, i);
                w += fm.Advance(label.font, s, std::string_view(run.text).substr(start, i - start));
            }
            float h = fm.LineHeight(label.font, s);
            // Smaller runs sit on the line's bottom, near enough to a shared baseline.
            std::array<Vec2, 4> box = {p({x, bottom + h}), p({x + w, bottom + h}), p({x + w, bottom}), p({x, bottom})};
            // A run of spaces adds no command but still takes up its width below.
            bool blank = run.text.find_first_not_of(' ') == std::string::npos;
            if (!blank) {
                // The glyph size is converted from local units to target pixels, so scaled text is
                // rasterised at about the size it appears. The reference is used before the next
                // command is added, while it is still valid.
                DrawCommand& c = list_.AddText(run.text, box, colorOf(run.color, true), s * ppu, label.font, run.bold,
                                               run.italic);
                // Corners 2 and 3 are the bottom ones. AddText gave all four the top colour, so
                // replacing these two makes the gradient.
                Color bottomColor = colorOf(run.color, false);
                c.vertices[2].color = bottomColor;
                c.vertices[3].color = bottomColor;
            }
            x += w;
        }
        top -= step;
    }
    Finish(first, look.effect, ClipsOf(e.clips, view));
}

// Works in world units through the main camera. Finish is not called, so these quads keep the
// default of no effect and no clips.
void Builder::SpriteRenderer(ui::SpriteRenderer& sr) {
    ui::SpriteRef sprite = FrameOrSprite(sr, sr.sprite);
    if (!sprite || !sprite->valid() || sr.color.a <= 0) return;
    SpriteUv uv = UvOf(*sprite);
    float ppu = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : assets::Sprite::kPixelsPerUnit;
    // Converts pixels to world units: 64 pixels at 32 pixels per unit are 2 units wide.
    float w = uv.width / ppu, h = uv.height / ppu;
    Vec2 pivot = sprite->pivot();
    // Places the pivot on the object's origin: a pivot of (0.5, 0) on a sprite 2 units wide gives
    // x0 = -1 and y0 = 0.
    float x0 = -pivot.x * w, y0 = -pivot.y * h;
    Vec2 uv0 = uv.uv0, uv1 = uv.uv1;
    // Swapping texture coordinates mirrors the picture inside an unchanged quad, so flipping does
    // not move the sprite around its pivot.
    if (sr.flipX) std::swap(uv0.x, uv1.x);
    if (sr.flipY) std::swap(uv0.y, uv1.y);
    Projector p = ProjectorFor(sr.gameObject(), ui::MainView());
    EmitRect(list_, p, x0, y0, x0 + w, y0 + h, sprite->texture(), sr.color, uv0, uv1);
}

void Builder::Particles(ui::ParticleEmitter& em) {
    ui::SpriteRef sprite = em.sprite && em.sprite->valid() ? em.sprite : nullptr;
    SpriteUv uv = sprite ? UvOf(*sprite) : SpriteUv{};
    CameraView view = ui::MainView();
    Projector p{Mat4::Identity(), view, float(ui::Screen::height())};
    float half = em.startSize * 0.5f;
    for (const auto& part : em.particles()) {
        Color c = em.startColor;
        // Fades in a straight line with age: at age 3 of a lifetime of 4 a quarter of the alpha is
        // left. Particles without a positive lifetime do not fade.
        if (part.lifetime > 0) c.a *= engine::Clamp01(1.0f - part.age / part.lifetime);
        if (c.a <= 0) continue;
        Vec3 q = part.position;
        // Only a translation to the particle's position, taken as a world position, so the
        // emitter's own rotation and scale do not affect its quads.
        Mat4 at = Mat4::Translate(q);
        Projector pp{at, view, p.screenHeight};
        EmitRect(list_, pp, -half, -half, half, half, sprite ? sprite->texture() : nullptr, c, uv.uv0, uv.uv1);
    }
}

}  // namespace

// Gives the neutral look for a null material. A look holds one effect, so dissolve wins over wipe
// and wipe over grayscale, and the mere presence of the property decides: a dissolve at 0 still
// keeps a wipe from being read. The cover alpha is separate and combines with any of them.
MaterialLook ReadMaterial(const ui::Material* m) {
    MaterialLook look;
    if (!m) return look;
    if (m->HasProperty("_Close")) look.coverAlpha = engine::Clamp01(m->GetFloat("_Close"));
    if (m->HasProperty("_Dissolve")) {
        look.effect = {EffectKind::Dissolve, engine::Clamp01(m->GetFloat("_Dissolve"))};
    } else if (m->HasProperty("_Wipe")) {
        look.effect = {EffectKind::Wipe, engine::Clamp01(m->GetFloat("_Wipe"))};
    } else if (ContainsNoCase(m->shader, "gray") || ContainsNoCase(m->shader, "grey") ||
               ContainsNoCase(m->name, "gray") || ContainsNoCase(m->name, "grey") || m->GetFloat("_Grayscale") > 0) {
        look.effect = {EffectKind::Grayscale, 1};
    }
    return look;
}

DrawList BuildDrawList() {
    DrawList list(ui::Screen::width(), ui::Screen::height());
    auto* engine = engine::Engine::CurrentOrNull();
    // Without an engine the result still has the screen size but holds no commands.
    if (!engine) return list;
    ui::UpdateScreenCanvases();
    if (ui::Camera* cam = ui::Camera::main()) list.clearColor = cam->backgroundColor;

    // One walk gives every active object its place in the hierarchy and finds the world renderers.
    std::unordered_map<const GameObject*, int> place;
    // order, place and kind form the sort key; index points into the vector that belongs to the
    // kind.
    struct Item {
        int order;
        int place;
        int kind;   // 0 graphic, 1 sprite renderer, 2 particles
        size_t index;
    };
    std::vector<Item> items;
    std::vector<ui::SpriteRenderer*> sprites;
    std::vector<ui::ParticleEmitter*> emitters;
    int counter = 0;
    // The lambda receives itself as a parameter because it cannot call itself by name.
    auto walk = [&](auto&& self, GameObject* o) -> void {
        // Returning here skips the children too, so nothing below an inactive object is numbered
        // or collected.
        if (!o->activeInHierarchy()) return;
        // A parent is numbered before its children and earlier siblings before later ones, so
        // later objects sort on top within one order.
        int here = counter++;
        place[o] = here;
        for (auto* sr : o->GetComponents<ui::SpriteRenderer>())
            if (sr->enabled()) {
                // The index is the vector's size before the push below, so the item must be added
                // first. The emitters follow the same pattern.
                items.push_back({ui::EffectiveSortingOrder(*sr, sr->sortingOrder), here, 1, sprites.size()});
                sprites.push_back(sr);
            }
        for (auto* em : o->GetComponents<ui::ParticleEmitter>())
            if (em->enabled()) {
                items.push_back({em->rendererOrder(), here, 2, emitters.size()});
                emitters.push_back(em);
            }
        for (size_t i = 0; i < o->children().size(); ++i) self(self, o->children()[i].get());
    };
    for (GameObject* root : engine->RootObjects()) walk(walk, root);

    std::vector<ui::GraphicEntry> graphics = ui::CollectGraphics();
    for (size_t i = 0; i < graphics.size(); ++i) {
        auto it = place.find(graphics[i].graphic->gameObject());
        // A graphic whose object the walk did not reach falls back to its own sequence number.
        items.push_back({graphics[i].order, it == place.end() ? graphics[i].sequence : it->second, 0, i});
    }
    // Sorting order outranks hierarchy: order 0 at place 7 is drawn before order 1 at place 2. On
    // one object graphics come before sprites and sprites before particles, and full ties keep
    // their insertion order because the sort is stable.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.place != b.place) return a.place < b.place;
        return a.kind < b.kind;
    });

    Builder b(list);
    for (const Item& it : items) {
        if (it.kind == 1) {
            b.SpriteRenderer(*sprites[it.index]);
        } else if (it.kind == 2) {
            b.Particles(*emitters[it.index]);
        } else {
            const ui::GraphicEntry& e = graphics[it.index];
            if (e.graphic->drawsNothing() || !e.graphic->isActiveAndEnabled()) continue;
            // A mask set to hide its graphic leaves out only that graphic; the clips of other
            // elements travel in their own entries.
            if (auto* m = e.graphic->GetComponent<ui::Mask>(); m && m->enabled() && !m->showMaskGraphic) continue;
            // Graphics that are neither images nor labels add no commands.
            if (auto* img = dynamic_cast<ui::Image*>(e.graphic)) b.Image(*img, e);
            else if (auto* lbl = dynamic_cast<ui::Label*>(e.graphic)) b.Label(*lbl, e);
        }
    }
    return list;
}

}  // namespace runemarch::platform::render
