#pragma once
// Drawing for the placeholder art: shapes as signed distance functions (pixels, negative inside),
// filled with analytic anti-aliasing into a float RGBA picture, saved as PNG.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float factor);         // darker below 1, lighter towards white above 1
Rgba WithAlpha(Rgba c, float a);
Rgba FromHsv(float hueDegrees, float s, float v);
// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseColor(const std::string& text, Rgba& out);

struct Vec {
    float x = 0, y = 0;
};

using Sdf = std::function<float(Vec)>;
using Paint = std::function<Rgba(Vec)>;

// Primitives (pixel space).
float SdCircle(Vec p, Vec c, float r);
float SdRoundBox(Vec p, Vec c, Vec halfSize, float radius);
float SdSegment(Vec p, Vec a, Vec b, float halfWidth);
float SdPolygon(Vec p, const std::vector<Vec>& v);

inline float Union(float a, float b) { return a < b ? a : b; }
inline float Intersect(float a, float b) { return a > b ? a : b; }
inline float Subtract(float a, float b) { return a > -b ? a : -b; }

class Image {
public:
    Image(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    // Paints `paint` over the picture where `shape` lies, with `softness` pixels of edge blur.
    void Fill(const Sdf& shape, const Paint& paint, float softness = 0.0f);
    void Fill(const Sdf& shape, Rgba color, float softness = 0.0f);
    // The same, over the pixels of the box from (x0, y0) to (x1, y1) only (for small shapes on a
    // large picture); the box is clipped to the picture.
    void FillIn(float x0, float y0, float x1, float y1, const Sdf& shape, const Paint& paint, float softness = 0.0f);
    void FillIn(float x0, float y0, float x1, float y1, const Sdf& shape, Rgba color, float softness = 0.0f);
    // Straight-alpha RGBA8.
    std::vector<uint8_t> ToRgba8() const;
    bool SavePng(const std::string& path, std::string* error) const;

private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

Paint VerticalGradient(float top, float bottom, Rgba topColor, Rgba bottomColor);

}  // namespace art
