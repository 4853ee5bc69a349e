/*
 * Turns corners and colours into draw commands and does the polygon geometry that trims them. The
 * quad, rectangle and text helpers fill one command and pass it to Add, which appends it, so call
 * order is drawing order. All clipping rests on one half-plane cut: a rectangle is four such cuts
 * in a row, and a hole is the same cuts with sides swapped. ApplyClips feeds the pieces left by
 * one clip into the next. The wipe and dissolve functions depend on their arguments alone.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Texture.h"

namespace runemarch::platform::render {

// The returned reference points into the vector, so it holds only until the next Add or Clear.
// Finish editing a command before adding another.
DrawCommand& DrawList::Add(DrawCommand command) {
    commands_.push_back(std::move(command));
    return commands_.back();
}

DrawCommand& DrawList::AddQuad(std::shared_ptr<assets::Texture> texture, const std::array<Vec2, 4>& corners,
                               Color color, Vec2 uv0, Vec2 uv1) {
    DrawCommand c;
    c.texture = std::move(texture);
    c.vertices = {{corners[0], {uv0.x, uv0.y}, color},
                  {corners[1], {uv1.x, uv0.y}, color},
                  {corners[2], {uv1.x, uv1.y}, color},
                  {corners[3], {uv0.x, uv1.y}, color}};
    return Add(std::move(c));
}

DrawCommand& DrawList::AddRect(PixelRect r, Color color) {
    return AddQuad(nullptr, {Vec2{r.x0, r.y0}, Vec2{r.x1, r.y0}, Vec2{r.x1, r.y1}, Vec2{r.x0, r.y1}}, color);
}

DrawCommand& DrawList::AddText(std::string text, const std::array<Vec2, 4>& box, Color color, float pixelSize,
                               std::string font, bool bold, bool italic) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.vertices = {{box[0], {0, 0}, color}, {box[1], {1, 0}, color}, {box[2], {1, 1}, color}, {box[3], {0, 1}, color}};
    c.text = std::move(text);
    c.font = std::move(font);
    c.pixelSize = pixelSize;
    c.bold = bold;
    c.italic = italic;
    return Add(std::move(c));
}

// ------------------------------------------------------------------ clipping

namespace {

// Position, texture coordinate and colour move by the same t, so a corner created on an edge shows
// what that edge already showed there.
Vertex Mix(const Vertex& a, const Vertex& b, float t) {
    return {engine::Lerp(a.position, b.position, t), engine::Lerp(a.uv, b.uv, t), engine::Lerp(a.color, b.color, t)};
}

// Keeps the side of the line `coordinate(axis) = value` where `keepBelow` says (x for axis 0, y for 1).
Polygon ClipHalf(const Polygon& in, int axis, float value, bool keepBelow) {
    Polygon out;
    // An empty result for fewer than three corners lets callers chain cuts without checking
    // between them.
    if (in.size() < 3) return out;
    auto coord = [axis](const Vertex& v) { return axis == 0 ? v.position.x : v.position.y; };
    auto inside = [&](const Vertex& v) { return keepBelow ? coord(v) <= value : coord(v) >= value; };
    for (size_t i = 0; i < in.size(); ++i) {
        const Vertex& cur = in[i];
        const Vertex& prev = in[(i + in.size() - 1) % in.size()];
        bool ci = inside(cur), pi = inside(prev);
        // The edge from prev to cur crosses the line here. The crossing point goes out before cur,
        // which keeps the corners in order and the polygon convex.
        if (ci != pi) {
            float d = coord(cur) - coord(prev);
            // With value 10, prev at 4 and cur at 16, d is 12 and t is 6 / 12 = 0.5, halfway along
            // the edge.
            float t = d != 0 ? (value - coord(prev)) / d : 0;
            out.push_back(Mix(prev, cur, std::clamp(t, 0.0f, 1.0f)));
        }
        if (ci) out.push_back(cur);
    }
    // A polygon that only touches the line can leave one or two corners, which have no area.
    if (out.size() < 3) out.clear();
    return out;
}

}  // namespace

Polygon ClipToRect(const Polygon& polygon, const PixelRect& r) {
    Polygon p = ClipHalf(polygon, 0, r.x0, false);
    p = ClipHalf(p, 0, r.x1, true);
    p = ClipHalf(p, 1, r.y0, false);
    return ClipHalf(p, 1, r.y1, true);
}

std::vector<Polygon> CutHole(const Polygon& polygon, const PixelRect& r) {
    std::vector<Polygon> pieces;
    // An empty rectangle removes nothing, so the polygon comes back whole.
    if (r.empty()) {
        pieces.push_back(polygon);
        return pieces;
    }
    auto keep = [&](Polygon p) {
        if (p.size() >= 3) pieces.push_back(std::move(p));
    };
    keep(ClipHalf(polygon, 0, r.x0, true));   // left of the hole
    keep(ClipHalf(polygon, 0, r.x1, false));  // right of it
    // The band between x0 and x1 only. Cutting the upper and lower pieces from it keeps them from
    // overlapping the side pieces, which would draw translucent pixels twice.
    Polygon middle = ClipHalf(ClipHalf(polygon, 0, r.x0, false), 0, r.x1, true);
    keep(ClipHalf(middle, 1, r.y0, true));    // above it
    keep(ClipHalf(middle, 1, r.y1, false));   // below it
    return pieces;
}

std::vector<Polygon> ApplyClips(const Polygon& polygon, const std::vector<ClipRect>& clips) {
    std::vector<Polygon> pieces{polygon};
    for (const ClipRect& c : clips) {
        std::vector<Polygon> next;
        for (const Polygon& p : pieces) {
            // An inverse clip can split one piece into up to four, and each later clip then works
            // on every one of them.
            if (c.inverse) {
                for (Polygon& q : CutHole(p, c.rect)) next.push_back(std::move(q));
            } else if (Polygon q = ClipToRect(p, c.rect); q.size() >= 3) {
                next.push_back(std::move(q));
            }
        }
        pieces = std::move(next);
        if (pieces.empty()) break;
    }
    return pieces;
}

Polygon WipeQuad(const Polygon& quad, float amount) {
    if (quad.size() != 4) return quad;
    // Texture coordinates move with the edge, so the picture is cut, not squeezed: amount 0.25 on
    // a quad from x 0 to 100 starts it at x 25 and u 0.25.
    float t = std::clamp(amount, 0.0f, 1.0f);
    if (t <= 0) return quad;
    if (t >= 1) return {};
    // The left edge moves right along the top and bottom edges.
    return {Mix(quad[0], quad[1], t), quad[1], quad[2], Mix(quad[3], quad[2], t)};
}

bool DissolveHides(int x, int y, float amount) {
    if (amount <= 0) return false;
    if (amount >= 1) return true;
    // A cheap hash of the pixel, smoothed over 4 x 4 cells so the pattern reads as blotches.
    auto hash = [](uint32_t a, uint32_t b) {
        uint32_t h = a * 374761393u + b * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return float((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
    };
    // Pixels 4 to 7 share cell 1. The cell's noise weighs 0.75 and the pixel's own 0.25, so n
    // stays within 0 to 1, and a pixel once hidden stays hidden as the amount grows.
    uint32_t cx = uint32_t(x) >> 2, cy = uint32_t(y) >> 2;
    float n = hash(cx, cy) * 0.75f + hash(uint32_t(x), uint32_t(y)) * 0.25f;
    return n < amount;
}

}  // namespace runemarch::platform::render
