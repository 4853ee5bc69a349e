/*
 * Draws by sampling signed distance functions at pixel centres and blending the paint they cover
 * into a float picture. The distance functions answer in the unit of their arguments, FillIn turns
 * that into coverage and composites over what is already there, and the Fill overloads lead to
 * FillIn with the whole picture or a constant colour. Pixels stay premultiplied through this work;
 * ToRgba8 divides the alpha back out and SavePng hands those bytes to SDL_image. Later fills cover
 * earlier ones, so callers paint from back to front.
 */
#include "tools/art_generator/Raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
}  // namespace

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Shade(Rgba c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    // Above 1 the excess is the share of white: 1.4 mixes in 40 percent, and from 2 on the result
    // is plain white.
    return Mix(c, Rgba{1, 1, 1, c.a}, Clamp01(f - 1));
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Rgba FromHsv(float h, float s, float v) {
    h = std::fmod(h, 360.0f);
    if (h < 0) h += 360.0f;
    float c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    // At 210 degrees h / 60 is 3.5, so sector 3 applies with x = c / 2: green at half the strength
    // of blue. The remainder puts a hue that rounded up to exactly 360 back into sector 0.
    int sector = static_cast<int>(h / 60.0f) % 6;
    switch (sector) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

bool ParseColor(const std::string& t, Rgba& out) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return false;
    uint32_t v[4] = {0, 0, 0, 255};
    // The digit pairs start at i + 1, past the '#'. With seven characters v[3] keeps its 255,
    // which means opaque.
    for (size_t i = 0; i + 1 < t.size(); i += 2) {
        uint32_t byte = 0;
        for (size_t k = 1; k <= 2; ++k) {
            char c = t[i + k];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            byte = byte * 16 + static_cast<uint32_t>(d);
        }
        v[i / 2] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

float SdCircle(Vec p, Vec c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

float SdRoundBox(Vec p, Vec c, Vec h, float r) {
    float qx = std::fabs(p.x - c.x) - h.x + r, qy = std::fabs(p.y - c.y) - h.y + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdSegment(Vec p, Vec a, Vec b, float hw) {
    Vec pa = Sub(p, a), ba = Sub(b, a);
    float t = Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f));
    return std::hypot(pa.x - ba.x * t, pa.y - ba.y * t) - hw;
}

// Needs at least one point. Keeps the smallest squared distance to an edge and takes a single root
// at the end; the sign flips at each edge that a ray from p crosses, so the points may run either
// way round.
float SdPolygon(Vec p, const std::vector<Vec>& v) {
    size_t n = v.size();
    float d = Dot(Sub(p, v[0]), Sub(p, v[0]));
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec e = Sub(v[j], v[i]), w = Sub(p, v[i]);
        float t = Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-9f));
        Vec b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

Image::Image(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

void Image::Fill(const Sdf& shape, const Paint& paint, float softness) {
    FillIn(0, 0, static_cast<float>(w_), static_cast<float>(h_), shape, paint, softness);
}

void Image::FillIn(float fx0, float fy0, float fx1, float fy1, const Sdf& shape, const Paint& paint, float softness) {
    const int x0 = std::max(0, static_cast<int>(std::floor(fx0))), y0 = std::max(0, static_cast<int>(std::floor(fy0)));
    const int x1 = std::min(w_, static_cast<int>(std::ceil(fx1))), y1 = std::min(h_, static_cast<int>(std::ceil(fy1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Vec p{x + 0.5f, y + 0.5f};
            float d = shape(p);
            // Without softness the edge is one pixel wide; with it, coverage runs from 1 at d =
            // -softness to 0 at d = softness. For softness 4 and d = 2 it is 0.25.
            float cover = softness > 0 ? Clamp01(0.5f - d / (2.0f * softness)) : Clamp01(0.5f - d);
            if (cover <= 0) continue;
            Rgba c = paint(p);
            float a = Clamp01(c.a) * cover;
            float* o = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            // The stored values already carry their alpha, so they are scaled by 1 - a alone.
            o[0] = c.r * a + o[0] * (1 - a);
            o[1] = c.g * a + o[1] * (1 - a);
            o[2] = c.b * a + o[2] * (1 - a);
            o[3] = a + o[3] * (1 - a);
        }
}

void Image::FillIn(float x0, float y0, float x1, float y1, const Sdf& shape, Rgba color, float softness) {
    FillIn(x0, y0, x1, y1, shape, [color](Vec) { return color; }, softness);
}

void Image::Fill(const Sdf& shape, Rgba color, float softness) {
    Fill(shape, [color](Vec) { return color; }, softness);
}

std::vector<uint8_t> Image::ToRgba8() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = Clamp01(px_[i + 3]);
        for (int k = 0; k < 3; ++k) {
            // A fully clear pixel has no colour to recover and becomes 0, which also avoids a
            // division by zero.
            float v = a > 0 ? Clamp01(px_[i + k] / a) : 0.0f;
            out[i + k] = static_cast<uint8_t>(std::lround(v * 255.0f));
        }
        out[i + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
    return out;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    std::vector<uint8_t> bytes = ToRgba8();
    // The surface uses the memory of bytes without copying it, so bytes must outlive s.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0 && error) *error = IMG_GetError();
    return rc == 0;
}

Paint VerticalGradient(float top, float bottom, Rgba topColor, Rgba bottomColor) {
    return [=](Vec p) { return Mix(topColor, bottomColor, Clamp01((p.y - top) / std::max(bottom - top, 1.0f))); };
}

}  // namespace art
