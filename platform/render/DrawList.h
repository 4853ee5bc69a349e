#pragma once
// The draw list: what one frame shows, as plain data any backend can draw. Positions are target
// pixels with the origin at the top left and y growing downward (the window's own convention);
// the builder converts from the canvas and world. Commands draw in order, back to front.
//
// A command is a convex polygon (a quad for images, text and particles, fewer or more corners
// after clipping) with a texture coordinate and a colour per corner, or a run of text whose box
// is such a quad. Every command carries the clip rectangles of the masks above it: a plain clip
// keeps only what lies inside, an inverse clip cuts a hole (the tutorial's spotlight).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace runemarch::platform::assets {
class Texture;
}

namespace runemarch::platform::render {

using engine::Color;
using engine::Vec2;

struct Vertex {
    Vec2 position;  // target pixels, origin top left
    Vec2 uv;        // 0..1 over the texture, v from the top row
    Color color = Color::White();
};

// An axis-aligned rectangle in target pixels.
struct PixelRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

struct ClipRect {
    PixelRect rect;
    bool inverse = false;  // true: draw everywhere except inside
};

// Material looks. Amounts run from 0 (no effect) to 1 (full effect).
enum class EffectKind {
    None,
    Grayscale,  // the picture in shades of grey (blocked or locked items)
    Dissolve,   // pixels vanish in a noise pattern; 1 is fully gone
    Wipe,       // the picture is cut away from its left edge; 1 is fully gone
};
struct Effect {
    EffectKind kind = EffectKind::None;
    float amount = 0;
};

struct DrawCommand {
    enum class Kind { Polygon, Text };
    Kind kind = Kind::Polygon;
    // Polygon: null texture draws the corners' colours alone.
    std::shared_ptr<assets::Texture> texture;
    // Polygon: 3 or more convex corners in order. Text: the run's box, corners top-left,
    // top-right, bottom-right, bottom-left; the text is stretched over it.
    std::vector<Vertex> vertices;
    Effect effect;
    std::vector<ClipRect> clips;
    // Text only.
    std::string text;       // UTF-8, one line
    std::string font;       // a font name the backend resolves ("" = the default face)
    float pixelSize = 0;    // the size to rasterise the glyphs at, in target pixels
    bool bold = false, italic = false;
};

class DrawList {
public:
    DrawList() = default;
    DrawList(int width, int height) : width_(width), height_(height) {}

    int width() const { return width_; }
    int height() const { return height_; }
    void SetSize(int width, int height) { width_ = width; height_ = height; }
    Color clearColor = Color::Black();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    void Clear() { commands_.clear(); }

    DrawCommand& Add(DrawCommand command);
    // A textured quad: corners top-left, top-right, bottom-right, bottom-left and the texture
    // rectangle they show (u0, v0 top-left to u1, v1 bottom-right).
    DrawCommand& AddQuad(std::shared_ptr<assets::Texture> texture, const std::array<Vec2, 4>& corners, Color color,
                         Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    // An axis-aligned solid rectangle.
    DrawCommand& AddRect(PixelRect rect, Color color);
    // A line of text stretched over the box (corners top-left, top-right, bottom-right, bottom-left).
    DrawCommand& AddText(std::string text, const std::array<Vec2, 4>& box, Color color, float pixelSize,
                         std::string font = {}, bool bold = false, bool italic = false);

private:
    int width_ = 0, height_ = 0;
    std::vector<DrawCommand> commands_;
};

// ------------------------------------------------------------------ geometry shared by backends

using Polygon = std::vector<Vertex>;

// Clips a convex polygon to a rectangle (texture coordinates and colours follow).
Polygon ClipToRect(const Polygon& polygon, const PixelRect& rect);
// The parts of a convex polygon outside a rectangle, as up to four convex pieces.
std::vector<Polygon> CutHole(const Polygon& polygon, const PixelRect& rect);
// Applies every clip of a command: the convex pieces that remain to be drawn.
std::vector<Polygon> ApplyClips(const Polygon& polygon, const std::vector<ClipRect>& clips);
// The wipe: keeps the part of a quad (corners TL, TR, BR, BL) right of `amount` of its width.
Polygon WipeQuad(const Polygon& quad, float amount);
// Whether the dissolve hides the pixel at (x, y) of a texture at this amount (a fixed noise).
bool DissolveHides(int x, int y, float amount);

}  // namespace runemarch::platform::render
