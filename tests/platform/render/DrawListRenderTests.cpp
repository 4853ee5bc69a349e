// Draw lists made by hand, rendered off-screen and probed pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/assets/Texture.h"
#include "platform/render/DrawList.h"
#include "platform/render/OffscreenBackend.h"
#include "platform/render/SdlDrawer.h"

namespace runemarch::test {
namespace {

using namespace platform::render;
using platform::assets::Texture;
using platform::engine::Color;
using platform::engine::Vec2;

// Pixels are packed as 0xRRGGBBAA, with red in the top byte. The low FF is full opacity.
constexpr uint32_t kBlack = 0x000000FF;
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kBlue = 0x0000FFFF;

// Channels within a small tolerance (the software renderer rounds blends).
::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance = 3) {
    // Goes through red, green, blue and alpha at shifts 24, 16, 8 and 0 and fails on the first
    // channel that is too far off. Comparing the packed numbers directly would let a small change
    // in red outweigh everything else.
    for (int shift = 24; shift >= 0; shift -= 8) {
        int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << unsigned(got) << ", want 0x" << unsigned(want);
    }
    return ::testing::AssertionSuccess();
}

std::shared_ptr<Texture> Quadrants() {
    // 64 x 64 in four quadrants: red, green on top; blue, white below.
    const int n = 64;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Rows run from the top, four bytes to a texel: the texel at (1, 2) starts at byte (2
            // * 64 + 1) * 4 = 516.
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            bool r = x >= n / 2, b = y >= n / 2;
            // Each texel starts as opaque red, and the cases below change only the channels that
            // differ. White keeps its red 255 and gains green and blue.
            uint8_t c[4] = {255, 0, 0, 255};
            if (r && !b) c[0] = 0, c[1] = 255;
            if (!r && b) c[0] = 0, c[2] = 255;
            if (r && b) c[1] = c[2] = 255;
            std::copy(c, c + 4, p);
        }
    return std::make_shared<Texture>("quadrants", n, n, std::move(px));
}

class OffscreenTest : public ::testing::Test {
protected:
    OffscreenTest() : list(100, 100) { list.clearColor = Color::Black(); }
    uint32_t At(int x, int y) { return out.PixelAt(x, y); }
    // The ASSERT leaves only this function, not the test that called it, so the probes after a
    // failed Render still run.
    void Render() {
        ASSERT_TRUE(out.ok()) << out.error();
        out.Present(list);
    }
    OffscreenBackend out{100, 100};
    DrawList list;
};

TEST_F(OffscreenTest, SolidRectanglesDrawInOrderWithAlpha) {
    list.AddRect({10, 10, 60, 60}, Color(1, 0, 0));
    list.AddRect({40, 40, 90, 90}, Color(0, 0, 1));             // later draws on top
    list.AddRect({0, 70, 30, 100}, Color(0, 1, 0, 0.5f));       // half see-through over black
    Render();
    EXPECT_TRUE(Near(At(20, 20), kRed));
    EXPECT_TRUE(Near(At(50, 50), kBlue));
    EXPECT_TRUE(Near(At(80, 80), kBlue));
    EXPECT_TRUE(Near(At(5, 5), kBlack));
    // Green at alpha 0.5 over black gives about 128, which is 0x80. The tolerance is 4 here
    // because blending rounds.
    EXPECT_TRUE(Near(At(10, 85), 0x008000FF, 4));
}

TEST_F(OffscreenTest, ArbitraryQuadsDrawRotated) {
    // A diamond: a square turned 45 degrees around (50, 50).
    list.AddQuad(nullptr, {Vec2{50, 10}, Vec2{90, 50}, Vec2{50, 90}, Vec2{10, 50}}, Color(0, 1, 0));
    Render();
    // The diamond holds the points where |x - 50| + |y - 50| is at most 40. (50, 15) gives 35 and
    // is inside; (15, 15) gives 70 and is outside, though an unrotated square of that extent would
    // cover it.
    EXPECT_TRUE(Near(At(50, 50), kGreen));
    EXPECT_TRUE(Near(At(50, 15), kGreen));
    EXPECT_TRUE(Near(At(15, 15), kBlack));  // the unrotated square's corner is empty
    EXPECT_TRUE(Near(At(85, 85), kBlack));
}

TEST_F(OffscreenTest, TexturesAreTintedAndMapped) {
    auto tex = Quadrants();
    list.AddQuad(tex, {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{0, 100}}, Color::White());
    Render();
    // The probes sit 10 pixels from the corners, well away from the middle lines where filtering
    // mixes neighbouring quadrants.
    EXPECT_TRUE(Near(At(10, 10), kRed, 8));
    EXPECT_TRUE(Near(At(90, 10), kGreen, 8));
    EXPECT_TRUE(Near(At(10, 90), kBlue, 8));
    EXPECT_TRUE(Near(At(90, 90), 0xFFFFFFFF, 8));

    // The next quad takes texture coordinates 0.75 to 1, which are texels 48 to 64. White starts
    // at texel 32, so no other colour can bleed in.
    list.Clear();
    // The white quadrant alone, tinted half grey.
    list.AddQuad(tex, {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{0, 100}}, Color(0.5f, 0.5f, 0.5f), {0.75f, 0.75f},
                 {1, 1});
    Render();
    EXPECT_TRUE(Near(At(50, 50), 0x808080FF, 4));
}

TEST_F(OffscreenTest, UnloadedTextureDrawsNothing) {
    auto tex = Quadrants();
    list.AddQuad(tex, {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{0, 100}}, Color::White());
    Render();
    EXPECT_TRUE(Near(At(10, 10), kRed, 8));
    // The list is not rebuilt: the same command still refers to the texture at the second Render.
    // Whether it is loaded therefore has to be looked at when drawing, not when the command is
    // added.
    tex->Unload();
    Render();
    EXPECT_TRUE(Near(At(10, 10), kBlack));
}

TEST_F(OffscreenTest, ClipsAndHoles) {
    // AddRect hands back the command just added so that clips can be attached. Each reference is
    // finished with before the next AddRect, so nothing depends on where the list keeps its
    // commands as it grows.
    DrawCommand& inside = list.AddRect({0, 0, 100, 50}, Color(1, 0, 0));
    inside.clips.push_back({{20, 0, 40, 100}, false});       // a mask: only x 20..40 shows
    DrawCommand& around = list.AddRect({0, 50, 100, 100}, Color(0, 0, 1));
    // The flag decides the meaning of the rectangle: false keeps what is inside it, true cuts that
    // part out. (50, 75) lies in 40..60 by 60..90 and stays black, while (50, 55) just above it is
    // blue.
    around.clips.push_back({{40, 60, 60, 90}, true});        // a spotlight hole
    Render();
    EXPECT_TRUE(Near(At(30, 25), kRed));
    EXPECT_TRUE(Near(At(10, 25), kBlack));
    EXPECT_TRUE(Near(At(60, 25), kBlack));
    EXPECT_TRUE(Near(At(50, 75), kBlack));  // inside the hole
    EXPECT_TRUE(Near(At(20, 75), kBlue));
    EXPECT_TRUE(Near(At(50, 55), kBlue));
    EXPECT_TRUE(Near(At(50, 95), kBlue));
    EXPECT_TRUE(Near(At(80, 75), kBlue));
}

TEST_F(OffscreenTest, AWindowLetsGoOfUploadedPixelsAndDecodesThemAgainForAVariantOrAfterAnIdleSpell) {
    ASSERT_TRUE(out.ok()) << out.error();
    out.drawer()->SetReleasePixelsAfterUpload(true);
    auto tex = Quadrants();
    // A copy taken before the first draw, since the texture's own pixels are released after upload
    // and the source below has to return them.
    const std::vector<uint8_t> original = tex->pixels();
    int decodes = 0;
    tex->SetSource([&] {
        ++decodes;
        return original;
    });
    auto noSource = Quadrants();
    std::array<Vec2, 4> left{Vec2{0, 0}, Vec2{50, 0}, Vec2{50, 100}, Vec2{0, 100}};
    std::array<Vec2, 4> right{Vec2{50, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{50, 100}};
    // Coordinates 0 to 0.25 cover texels 0 to 16, well inside the red quadrant, so the whole quad
    // is one colour.
    list.AddQuad(tex, left, Color::White(), {0, 0}, {0.25f, 0.25f});
    list.AddQuad(noSource, right, Color::White(), {0, 0}, {0.25f, 0.25f});
    Render();
    EXPECT_TRUE(Near(At(25, 50), kRed, 8));
    EXPECT_TRUE(Near(At(75, 50), kRed, 8));
    EXPECT_TRUE(tex->pixels().empty()) << "uploaded, and it can be decoded again";
    EXPECT_TRUE(tex->loaded());
    EXPECT_FALSE(noSource->pixels().empty()) << "kept: nothing could decode it again";

    // A grayscale variant decodes the pixels again for its one upload.
    list.Clear();
    // The plain upload cannot serve the grayscale picture, and the pixels are gone, so this draw
    // calls the source once: decodes goes from 0 to 1.
    list.AddQuad(tex, left, Color::White(), {0, 0}, {0.25f, 0.25f}).effect = {EffectKind::Grayscale, 1};
    Render();
    EXPECT_TRUE(Near(At(25, 50), 0x4C4C4CFF, 4));
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(tex->pixels().empty());

    // Undrawn for longer than the keep time, the picture's uploads go; drawn again, it is back.
    list.Clear();
    // Each Present of the empty list counts as a frame in which neither texture is drawn.
    for (int i = 0; i < 700; ++i) out.Present(list);
    EXPECT_EQ(out.drawer()->cachedTextures(), 1u) << "only the picture without a source stays";
    list.AddQuad(tex, left, Color::White(), {0, 0}, {0.25f, 0.25f});
    Render();
    EXPECT_TRUE(Near(At(25, 50), kRed, 8));
    // The dropped upload has to be made anew, which takes one more decode. Had it still been
    // cached, the count would have stayed at 1.
    EXPECT_EQ(decodes, 2);
}

TEST_F(OffscreenTest, MaterialEffects) {
    auto tex = Quadrants();
    std::array<Vec2, 4> left{Vec2{0, 0}, Vec2{50, 0}, Vec2{50, 100}, Vec2{0, 100}};
    std::array<Vec2, 4> right{Vec2{50, 0}, Vec2{100, 0}, Vec2{100, 100}, Vec2{50, 100}};
    // Grayscale of the red quadrant: luma 0.299.
    list.AddQuad(tex, left, Color::White(), {0, 0}, {0.25f, 0.25f}).effect = {EffectKind::Grayscale, 1};
    // Wipe half: the right half of the quad stays.
    list.AddQuad(nullptr, right, Color(0, 1, 0)).effect = {EffectKind::Wipe, 0.5f};
    Render();
    EXPECT_TRUE(Near(At(25, 50), 0x4C4C4CFF, 4));
    // The green quad spans x 50 to 100, so a wipe of 0.5 puts the edge at 75: 60 is wiped away and
    // 90 still shows.
    EXPECT_TRUE(Near(At(60, 50), kBlack));
    EXPECT_TRUE(Near(At(90, 50), kGreen));

    list.Clear();
    list.AddQuad(tex, left, Color::White(), {0, 0}, {0.25f, 0.25f}).effect = {EffectKind::Dissolve, 1};
    list.AddQuad(tex, right, Color::White(), {0, 0}, {0.25f, 0.25f}).effect = {EffectKind::Dissolve, 0.5f};
    Render();
    EXPECT_TRUE(Near(At(25, 50), kBlack));  // fully dissolved
    // Which pixels go at 0.5 is not fixed here, only that some go and some stay. Steps of 3 give
    // 17 columns and 34 rows, 578 probes in all.
    int shown = 0;
    for (int y = 0; y < 100; y += 3)
        for (int x = 50; x < 100; x += 3) shown += Near(At(x, y), kRed, 8) ? 1 : 0;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 17 * 34);  // partly gone
}

// The pieces left by clipping cover exactly the expected area.
float Area(const Polygon& p) {
    // Sums the cross products of neighbouring corners, the last one wrapping round to the first.
    // For the 10 x 10 square the terms are 0, 100, 100 and 0, and half of 200 is 100. The absolute
    // value makes the winding direction irrelevant, and an empty polygon gives 0.
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i].position;
        const Vec2& v = p[(i + 1) % p.size()].position;
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

TEST(ClipGeometry, HoleAndRectAreas) {
    Polygon square = {{{0, 0}, {0, 0}, {}}, {{10, 0}, {1, 0}, {}}, {{10, 10}, {1, 1}, {}}, {{0, 10}, {0, 1}, {}}};
    struct Case {
        PixelRect rect;
        float inside, outside;
    } cases[] = {
        {{2, 2, 4, 4}, 4, 96},        // hole in the middle
        {{-5, -5, 5, 5}, 25, 75},     // over a corner
        {{20, 20, 30, 30}, 0, 100},   // off to the side
        {{-1, -1, 11, 11}, 100, 0},   // covering all
    };
    for (const Case& c : cases) {
        Polygon in = ClipToRect(square, c.rect);
        EXPECT_NEAR(in.empty() ? 0 : Area(in), c.inside, 1e-3);
        // CutHole returns the remainder as several polygons. Their areas are added up, so
        // overlapping pieces would give too much and a gap too little. For each case inside and
        // outside come to 100.
        float out = 0;
        for (const Polygon& p : CutHole(square, c.rect)) out += Area(p);
        EXPECT_NEAR(out, c.outside, 1e-3);
    }
    // Texture coordinates follow the cut.
    Polygon half = ClipToRect(square, {5, 0, 10, 10});
    // A corner made by the cut at x = 5 must get u = 0.5, in step with its position. Keeping an
    // old corner's value would squeeze the picture.
    for (const Vertex& v : half) EXPECT_NEAR(v.uv.x, v.position.x / 10, 1e-5);
}

}  // namespace
}  // namespace runemarch::test
