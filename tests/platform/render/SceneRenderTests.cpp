// Scenes built from canvases, rendered off-screen through the draw-list builder, and probed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "platform/assets/Sprite.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiSystem.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;
namespace render = platform::render;
using platform::assets::Sprite;
using platform::assets::Texture;
using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Vec2;

// A square of n by n opaque texels in one colour, so a probe gets the same answer wherever the
// sprite is sampled.
std::shared_ptr<Texture> Solid(const char* name, uint8_t r, uint8_t g, uint8_t b, int n = 16) {
    std::vector<uint8_t> px;
    for (int i = 0; i < n * n; ++i) px.insert(px.end(), {r, g, b, 255});
    return std::make_shared<Texture>(name, n, n, std::move(px));
}

// Stands in for the asset lookup with a plain map that a test fills itself. An unknown name gives
// null, and there are no atlases.
class StubSprites final : public ui::SpriteLookup {
public:
    // std::less<> lets find take a string_view directly, without building a std::string first.
    std::map<std::string, ui::SpriteRef, std::less<>> sprites;
    ui::SpriteRef FindSprite(std::string_view n) override {
        auto it = sprites.find(n);
        return it == sprites.end() ? nullptr : it->second;
    }
    ui::AtlasRef FindAtlas(std::string_view) override { return nullptr; }
    std::string SpriteName(const Sprite& s) override { return s.name(); }
    std::string AtlasName(const platform::assets::SpriteAtlas&) override { return {}; }
    Vec2 SpriteSize(const Sprite& s) override { return {s.rect().width, s.rect().height}; }
};

// Index 0 is red in the top byte and 3 is alpha in the lowest. For 0x0A141EFF, index 1 shifts by
// 16 and gives 0x14.
int Channel(uint32_t px, int i) { return int((px >> (24 - 8 * i)) & 0xFF); }
bool Near(uint32_t got, uint32_t want, int tol = 6) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(Channel(got, i) - Channel(want, i)) > tol) return false;
    return true;
}

// A 200 x 200 screen with no scaler: one pixel per canvas unit, the origin at the centre.
// Canvas (x, y) lands on pixel (100 + x, 100 - y).
class SceneTest : public ::testing::Test {
protected:
    SceneTest() : uiSystem(engine), metrics(fonts), renderer(engine, &out) {
        // Screen, FontMetrics and AssetLinks are settings shared by the whole process. They are in
        // place before the first canvas is made, and the destructor takes them back.
        ui::Screen::Set(200, 200);
        ui::FontMetrics::Install(&metrics);
        ui::AssetLinks::sprites = &sprites;
        auto* cam = engine.CreateObject("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        cam->AddComponent<ui::Camera>()->backgroundColor = Color::FromBytes(10, 20, 30);
        canvas = engine.CreateObject("Canvas");
        ui::EnsureRect(canvas);
        canvas->AddComponent<ui::Canvas>();
    }
    // This body runs before the members are destroyed, so the shared pointers to metrics and
    // sprites are cleared while both still exist.
    ~SceneTest() override {
        ui::FontMetrics::Install(nullptr);
        ui::AssetLinks::Reset();
        ui::Screen::Reset();
    }

    // The position is that of the image's centre relative to its parent's centre, with y upwards.
    // No sprite is set, so the image draws as a plain rectangle in its colour until a test gives
    // it one.
    ui::Image* AddImage(const char* name, GameObject* parent, Color color, Vec2 pos, Vec2 size) {
        GameObject* o = engine.CreateObject(name, parent);
        auto* rt = ui::EnsureRect(o);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* img = o->AddComponent<ui::Image>();
        img->color = color;
        return img;
    }
    ui::Label* AddLabel(const char* name, std::string text, Vec2 pos, Vec2 size, float fontSize = 30) {
        GameObject* o = engine.CreateObject(name, canvas);
        auto* rt = ui::EnsureRect(o);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* l = o->AddComponent<ui::Label>();
        l->text = std::move(text);
        l->fontSize = fontSize;
        return l;
    }
    // A single tick runs the engine and, through the render system attached to it, also draws the
    // picture that At then reads.
    void Frame() {
        engine.Tick(1.0 / 60);
        ASSERT_TRUE(out.ok()) << out.error();
    }
    uint32_t At(int x, int y) const { return out.PixelAt(x, y); }
    // The right and bottom edges are left out, so 0, 70, 200, 130 looks at x 0 to 199 and y 70 to
    // 129.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(uint32_t)>& match) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }

    // The camera's background colour, bytes 10, 20 and 30, in packed form: 0A, 14, 1E.
    static constexpr uint32_t kBackground = 0x0A141EFF;
    // Members are built in this order, whatever the constructor's list says: metrics needs fonts,
    // and renderer needs engine and out. They are destroyed in reverse, so the users go before
    // what they use.
    platform::engine::Engine engine;
    ui::UiSystem uiSystem;
    render::FontLibrary fonts;
    render::TtfFontMetrics metrics;
    render::OffscreenBackend out{200, 200};
    render::RenderSystem renderer;
    StubSprites sprites;
    GameObject* canvas = nullptr;
};

TEST_F(SceneTest, ColoursSortingAlphaAndRotation) {
    // A nested canvas that overrides sorting draws above, though it comes first in the tree.
    GameObject* top = engine.CreateObject("Top", canvas);
    ui::EnsureRect(top);
    auto* topCanvas = top->AddComponent<ui::Canvas>();
    topCanvas->overrideSorting = true;
    topCanvas->sortingOrder = 10;
    // Covers pixels 42 to 58 in both directions, a spot where red and blue lie too. Only the
    // sorting order of 10 can bring it to the front.
    AddImage("Green", top, Color(0, 1, 0), {-50, 50}, {16, 16});

    AddImage("Red", canvas, Color(1, 0, 0), {-50, 50}, {60, 60});   // pixels 20..80
    AddImage("Blue", canvas, Color(0, 0, 1), {-30, 50}, {60, 60});  // pixels 40..100, over the red

    GameObject* group = engine.CreateObject("Faded", canvas);
    ui::EnsureRect(group);
    // The alpha is set on the group, not on the white image, so the builder has to carry it down
    // to the children.
    group->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
    AddImage("White", group, Color::White(), {50, -50}, {40, 40});

    auto* turned = AddImage("Turned", canvas, Color(1, 1, 0), {50, 50}, {60, 60});
    turned->transform().localEulerAngles = {0, 0, 45};
    Frame();

    EXPECT_TRUE(Near(At(50, 50), 0x00FF00FF)) << std::hex << At(50, 50);
    EXPECT_TRUE(Near(At(30, 50), 0xFF0000FF));
    EXPECT_TRUE(Near(At(70, 50), 0x0000FFFF));
    // Half of white over the dark background.
    uint32_t faded = At(150, 150);
    EXPECT_NEAR(Channel(faded, 0), (255 + 10) / 2, 4);
    EXPECT_NEAR(Channel(faded, 2), (255 + 30) / 2, 4);
    // The square turned 45 degrees: its top vertex reaches up, its old corner is empty.
    EXPECT_TRUE(Near(At(150, 50), 0xFFFF00FF));
    // Half the diagonal of a 60-pixel square is about 42.4, so the top corner reaches y = 7.6 and
    // 12 is inside. (123, 23) is 27 away in both directions; the sum, 54, is more than 42.4, so it
    // is outside.
    EXPECT_TRUE(Near(At(150, 12), 0xFFFF00FF));
    EXPECT_TRUE(Near(At(123, 23), kBackground));
    EXPECT_TRUE(Near(At(5, 195), kBackground));
}

TEST_F(SceneTest, TiltedImageNarrows) {
    auto* card = AddImage("Card", canvas, Color::White(), {0, 0}, {100, 100});
    card->transform().localEulerAngles = {0, 60, 0};  // half as wide seen from the front
    Frame();
    EXPECT_TRUE(Near(At(100, 100), 0xFFFFFFFF));
    // The cosine of 60 degrees is 0.5, which makes the card 50 wide, from 75 to 125. 120 is still
    // on it, while 135 and 65 are not, though both would be on the untilted card.
    EXPECT_TRUE(Near(At(120, 100), 0xFFFFFFFF));
    EXPECT_TRUE(Near(At(135, 100), kBackground));
    EXPECT_TRUE(Near(At(65, 100), kBackground));
}

TEST_F(SceneTest, MasksClipAndHolesCut) {
    GameObject* window = engine.CreateObject("Window", canvas);
    auto* wrt = ui::EnsureRect(window);
    wrt->SetSizeDelta({40, 40});
    wrt->SetAnchoredPosition({-50, 0});
    // The magenta image gives the mask its shape but is not drawn itself, so magenta at a probe
    // would mean this flag was ignored.
    window->AddComponent<ui::Mask>()->showMaskGraphic = false;
    window->AddComponent<ui::Image>()->color = Color(1, 0, 1);
    // The child covers pixels 0 to 100 across, but the window shows only x 30 to 70 and y 80 to
    // 120. (25, 100) and (50, 75) are on the child and outside the window.
    AddImage("Inside", window, Color(0, 1, 0), {0, 0}, {100, 100});

    GameObject* hole = engine.CreateObject("Hole", canvas);
    auto* hrt = ui::EnsureRect(hole);
    hrt->SetSizeDelta({20, 20});
    hrt->SetAnchoredPosition({50, 0});
    auto* dim = AddImage("Dim", canvas, Color(0, 0, 1), {50, 0}, {80, 80});
    // The hole is the rectangle of a separate object, not a child of the dimmed image. It spans
    // 140 to 160 across, inside the image's 110 to 190.
    dim->gameObject()->AddComponent<ui::InverseMask>()->hole = hrt;
    Frame();

    EXPECT_TRUE(Near(At(50, 100), 0x00FF00FF));   // inside the mask
    EXPECT_TRUE(Near(At(25, 100), kBackground));  // the child is cut at the mask's edge
    EXPECT_TRUE(Near(At(50, 75), kBackground));
    EXPECT_TRUE(Near(At(150, 100), kBackground)); // the spotlight
    EXPECT_TRUE(Near(At(125, 100), 0x0000FFFF));
    EXPECT_TRUE(Near(At(150, 70), 0x0000FFFF));
}

TEST_F(SceneTest, FadeCoverFollowsClose) {
    AddImage("Back", canvas, Color::White(), {0, 0}, {200, 200});
    auto* cover = AddImage("Cover", canvas, Color::Black(), {0, 0}, {200, 200});
    cover->material = std::make_shared<ui::Material>("Fade");
    struct Case { float close; int grey; } cases[] = {{0, 255}, {0.5f, 128}, {1, 0}};
    for (const Case& c : cases) {
        // The same material is changed between frames, so its value has to be read anew at each
        // one. At 0.5 the black cover lets half of the white through, about 128.
        cover->material->SetFloat("_Close", c.close);
        Frame();
        EXPECT_NEAR(Channel(At(100, 100), 0), c.grey, 3) << "_Close " << c.close;
    }
}

TEST_F(SceneTest, GrayscaleAndDissolveMaterials) {
    auto red = Sprite::Create(Solid("red", 255, 0, 0, 64));
    auto* gray = AddImage("Gray", canvas, Color::White(), {-50, 0}, {60, 60});
    gray->sprite = red;
    gray->material = std::make_shared<ui::Material>("grayscale", "Grayscale");
    auto* gone = AddImage("Gone", canvas, Color::White(), {50, 0}, {60, 60});
    gone->sprite = red;
    gone->material = std::make_shared<ui::Material>("Dissolve");
    gone->material->SetFloat("_Dissolve", 1);
    Frame();
    // Red alone contributes 0.299 to the luma: 0.299 * 255 is about 76, or 0x4C in all three
    // colour channels.
    EXPECT_TRUE(Near(At(50, 100), 0x4C4C4CFF));
    EXPECT_TRUE(Near(At(150, 100), kBackground));
}

TEST_F(SceneTest, DestroyedSpriteShowsNothing) {
    auto sprite = Sprite::Create(Solid("green", 0, 255, 0));
    auto* img = AddImage("Pic", canvas, Color::White(), {0, 0}, {50, 50});
    img->sprite = sprite;
    Frame();
    EXPECT_TRUE(Near(At(100, 100), 0x00FF00FF));
    // The image still holds the sprite, now destroyed. It must not be treated like an image that
    // has no sprite, which would draw a white rectangle here.
    sprite->Destroy();
    Frame();
    EXPECT_TRUE(Near(At(100, 100), kBackground));
}

TEST_F(SceneTest, WorldSpritesAndParticlesSortWithCanvases) {
    AddImage("Board", canvas, Color(0, 0, 1), {0, 0}, {200, 200});
    // 16 pixels at 4 pixels per unit: 4 world units, about 42 screen pixels on this camera.
    auto sprite = std::make_shared<Sprite>(Solid("unit", 255, 0, 0), platform::assets::SpriteRect{0, 0, 16, 16},
                                           Vec2{0.5f, 0.5f}, 4.0f);
    GameObject* unit = engine.CreateObject("Unit");
    auto* sr = unit->AddComponent<ui::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = 3;  // above the board's canvas (order 0)
    GameObject* under = engine.CreateObject("Under");
    // Four units take about 42 pixels, so one is about 10.4. x = 6 lands near pixel 162, and the
    // sparks at -6 near 38.
    under->transform().localPosition = {6, 0, 0};
    auto* sr2 = under->AddComponent<ui::SpriteRenderer>();
    sr2->sprite = sprite;
    sr2->sortingOrder = -1;  // below it

    GameObject* fx = engine.CreateObject("Sparks");
    fx->transform().localPosition = {-6, 0, 0};
    auto* em = fx->AddComponent<ui::ParticleEmitter>();
    em->startSize = 2;
    // With no speed, the burst of five stays where the emitter is, and a rate of 0 adds no more.
    // The probe then does not depend on random directions.
    em->startSpeed = 0;
    em->startColor = Color(1, 1, 0);
    em->burstCount = 5;
    em->rateOverTime = 0;
    em->sortingOrder = 1;
    em->Play();
    Frame();

    EXPECT_TRUE(Near(At(100, 100), 0xFF0000FF));   // the sprite over the board
    EXPECT_TRUE(Near(At(162, 100), 0x0000FFFF));   // the one beneath it is hidden
    EXPECT_TRUE(Near(At(38, 100), 0xFFFF00FF, 12)) << std::hex << At(38, 100);  // the sparks
}

TEST_F(SceneTest, RichTextDrawsColouredGlyphsAndIcons) {
    // The tag in the text says only Gem; the label looks the icon up under this longer name.
    sprites.sprites["TextSprites/Gem"] = Sprite::Create(Solid("Gem", 0, 255, 0));
    auto* label = AddLabel("Text", "HHH <color=#FF0000>HHH</color> <sprite name=Gem>", {0, 0}, {200, 60}, 30);
    label->alignment = ui::Label::Alignment::Left;
    Frame();
    // The three tests leave wide gaps between them, so the blended pixels at a glyph's edge count
    // as none of the colours.
    auto lit = [](uint32_t p) { return Channel(p, 0) > 200 && Channel(p, 1) > 200 && Channel(p, 2) > 200; };
    auto red = [](uint32_t p) { return Channel(p, 0) > 200 && Channel(p, 1) < 60 && Channel(p, 2) < 60; };
    auto green = [](uint32_t p) { return Channel(p, 1) > 200 && Channel(p, 0) < 60 && Channel(p, 2) < 60; };
    EXPECT_GT(Count(0, 70, 200, 130, lit), 20);
    EXPECT_GT(Count(0, 70, 200, 130, red), 20);
    // The icon is a filled block, so it must give far more pixels than the thin strokes of the
    // letters.
    EXPECT_GT(Count(0, 70, 200, 130, green), 100);
    EXPECT_EQ(Count(0, 0, 200, 60, lit), 0);  // nothing outside the line
    // The white run comes before the red one, left to right.
    int firstWhite = 200, firstRed = 200;
    for (int x = 0; x < 200; ++x)
        for (int y = 70; y < 130; ++y) {
            if (lit(At(x, y))) firstWhite = std::min(firstWhite, x);
            if (red(At(x, y))) firstRed = std::min(firstRed, x);
        }
    EXPECT_LT(firstWhite, firstRed);
}

TEST_F(SceneTest, GlyphMeasurementFeedsTheLayout) {
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    EXPECT_GT(metrics.Advance("", 30, "W"), 0);
    // A substitute that gives all letters one width would fail here.
    EXPECT_GT(metrics.Advance("", 30, "W"), metrics.Advance("", 30, "i"));  // real glyph widths
    EXPECT_FLOAT_EQ(metrics.Advance("", 60, "W"), 2 * metrics.Advance("", 30, "W"));
    EXPECT_GT(metrics.LineHeight("", 30), 30);
    EXPECT_LT(metrics.Measure("", 30, "Rune"), metrics.Measure("", 30, "Runemarch"));
    // The two bytes are one UTF-8 letter, an e with an acute accent, and have to be measured as
    // one.
    EXPECT_GT(metrics.Advance("", 30, "\xC3\xA9"), 0);  // a non-ASCII letter

    auto* label = AddLabel("Text", "Runes", {0, 0}, {400, 100});
    label->enableWordWrapping = false;
    float shortWidth = label->GetPreferredValues(0).x;
    label->text = "Runes and marches";
    float longWidth = label->GetPreferredValues(0).x;
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(longWidth, shortWidth);
    // The label has to take its width from the installed metrics at its own size of 30, not from
    // an estimate.
    EXPECT_NEAR(shortWidth, metrics.Measure("", 30, "Runes"), 1e-3);
}

TEST_F(SceneTest, DrawListIsBuiltWithoutABackend) {
    AddImage("A", canvas, Color(1, 0, 0), {0, 0}, {10, 10});
    // Without a backend nothing is drawn, but the list is still built and can be examined
    // directly.
    renderer.SetBackend(nullptr);
    Frame();
    EXPECT_EQ(renderer.framesBuilt(), 1u);
    ASSERT_EQ(renderer.lastList().size(), 1u);
    const auto& v = renderer.lastList().commands()[0].vertices;
    // The image is centred on pixel (100, 100) and 10 wide, so it runs from 95 to 105. Corner 0 is
    // the top left and corner 2 the one opposite.
    EXPECT_NEAR(v[0].position.x, 95, 1e-3);
    EXPECT_NEAR(v[0].position.y, 95, 1e-3);
    EXPECT_NEAR(v[2].position.x, 105, 1e-3);
    EXPECT_NEAR(v[2].position.y, 105, 1e-3);
}

}  // namespace
}  // namespace runemarch::test
