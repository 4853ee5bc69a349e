/*
 * Turns each draw command into textured or plain triangles, in list order, so later commands cover
 * earlier ones. Draw finds the command's texture through TextureFor or TextFor, applies the effect
 * to its vertices, cuts the result by the clips and passes the pieces to DrawPolygon. Both lookups
 * keep their results in maps stamped with frame_, which goes up once per Draw. Sweep compares
 * those stamps with frame_ to free what has not been drawn lately, and the maps own every SDL
 * texture they hold.
 */
#include "platform/render/SdlDrawer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/assets/Texture.h"
#include "platform/system/Log.h"

namespace runemarch::platform::render {

namespace {

constexpr int kDissolveLevels = 32;
constexpr uint64_t kSweepEvery = 60;        // frames
constexpr uint64_t kVariantKeepFrames = 600;  // and pictures that can be decoded again
constexpr uint64_t kTextKeepFrames = 300;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float Luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

// Dissolve amounts are rounded to 32 steps so that an animated dissolve makes a bounded number of
// uploads per picture. An amount of 0.5 gives level 16, 0.01 gives 0 and 0.99 gives 32; the other
// effects are level 0.
int EffectLevel(Effect e) {
    if (e.kind == EffectKind::Dissolve)
        return int(std::lround(std::clamp(e.amount, 0.0f, 1.0f) * kDissolveLevels));
    return 0;
}

}  // namespace

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

SdlDrawer::~SdlDrawer() { ReleaseAll(); }

// Entries can hold a null texture where an upload failed, hence the checks. Clearing the maps lets
// the destructor call this again after an explicit call without freeing anything twice.
void SdlDrawer::ReleaseAll() {
    for (auto& [k, u] : textures_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    textures_.clear();
    for (auto& [k, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
}

// Looks up the upload for a picture and effect, or makes it. Grayscale and dissolve are baked into
// a changed copy of the pixels under their own key; other effects share the plain upload, since
// Draw handles them through the vertices. Null means the command is to be skipped.
SDL_Texture* SdlDrawer::TextureFor(const std::shared_ptr<assets::Texture>& texture, Effect effect) {
    int kind = effect.kind == EffectKind::Grayscale || effect.kind == EffectKind::Dissolve ? int(effect.kind) : 0;
    int level = EffectLevel(effect);
    // A dissolve that rounds to level 0 hides nothing, so it shares the plain upload instead of
    // making an identical one.
    if (kind == int(EffectKind::Dissolve) && level == 0) kind = 0;
    auto key = std::make_tuple(texture->id(), kind, level);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    int w = texture->width(), h = texture->height();
    std::vector<uint8_t> decodedAgain;
    if (texture->pixels().empty()) decodedAgain = texture->PixelsOrDecoded();
    // px refers to the texture's own pixels or to decodedAgain, so neither may change until
    // SDL_UpdateTexture has copied from it.
    const std::vector<uint8_t>& px = decodedAgain.empty() ? texture->pixels() : decodedAgain;
    // Too few bytes for w * h RGBA pixels would make the loops and the upload read past the end.
    // Nothing is cached here, so the next draw tries again.
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h) * 4) return nullptr;
    const uint8_t* data = px.data();
    std::vector<uint8_t> variant;
    if (kind != 0) {
        variant.assign(px.begin(), px.begin() + ptrdiff_t(size_t(w) * size_t(h) * 4));
        float amount = float(level) / kDissolveLevels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &variant[(size_t(y) * size_t(w) + size_t(x)) * 4];
                if (kind == int(EffectKind::Grayscale)) {
                    uint8_t g = ToByte(Luma(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f));
                    p[0] = p[1] = p[2] = g;
                } else if (DissolveHides(x, y, amount)) {
                    p[3] = 0;
                }
            }
        data = variant.data();
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        system::LogWarning(std::string("Cannot upload texture ") + texture->name() + ": " + SDL_GetError());
        textures_[key] = {texture, nullptr, frame_};  // not retried every frame
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, data, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[key] = {texture, t, frame_};
    // This comes after the upload because data may point into the very pixels being released.
    if (releasePixels_) texture->ReleasePixels();
    return t;
}

// Gives the texture of a whole text line, cached by text, style bits (1 bold, 2 italic) and
// rounded size. A pixelSize of 17.6 is opened at 18, and sizes outside 1..1000 are clamped to what
// Face takes.
SDL_Texture* SdlDrawer::TextFor(const DrawCommand& c) {
    if (c.text.empty()) return nullptr;
    int size = std::clamp(int(std::lround(c.pixelSize)), 1, 1000);
    int style = (c.bold ? 1 : 0) | (c.italic ? 2 : 0);
    auto key = std::make_tuple(c.text, style, size);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Texture* t = nullptr;
    if (TTF_Font* face = fonts_.Face(c.font, c.bold, c.italic, size)) {
        // Glyphs are rendered in white so that the vertex colours can tint them; one cached line
        // then serves every colour.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(face, c.text.c_str(), SDL_Color{255, 255, 255, 255})) {
            t = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (t) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            }
        }
    }
    // A null result is stored too, so a line that cannot be rendered is not tried again on every
    // frame.
    texts_[key] = {t, frame_};
    return t;
}

void SdlDrawer::DrawPolygon(const Polygon& poly, SDL_Texture* texture, float sx, float sy) {
    if (poly.size() < 3) return;
    std::vector<SDL_Vertex> v(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vertex& p = poly[i];
        v[i].position = {p.position.x * sx, p.position.y * sy};
        v[i].color = {ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), ToByte(p.color.a)};
        v[i].tex_coord = {p.uv.x, p.uv.y};
    }
    // SDL's software renderer draws an upright rectangle as a blit with its corner and size cut
    // to whole pixels, which leaves a column open between two pieces of a sliced panel; whole
    // pixel corners keep neighbours edge to edge on every renderer.
    if (v.size() == 4) {
        // Upright means that the corners pair up on shared x and y, whichever way round the quad
        // starts. Two neighbours sharing an edge at 10.5 both move it to 11, so no gap opens;
        // rotated quads and clipped shapes with other corner counts keep their fractions.
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        bool upright = (same(v[0].position.x, v[3].position.x) && same(v[1].position.x, v[2].position.x) &&
                        same(v[0].position.y, v[1].position.y) && same(v[2].position.y, v[3].position.y)) ||
                       (same(v[0].position.y, v[3].position.y) && same(v[1].position.y, v[2].position.y) &&
                        same(v[0].position.x, v[1].position.x) && same(v[2].position.x, v[3].position.x));
        if (upright)
            for (SDL_Vertex& q : v) q.position = {std::round(q.position.x), std::round(q.position.y)};
    }
    std::vector<int> idx;
    idx.reserve((poly.size() - 2) * 3);
    // Splits the polygon into a fan around vertex 0, which covers it exactly only if it is convex.
    // Four corners give the triangles 0 1 2 and 0 2 3.
    for (int i = 1; i + 1 < int(poly.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, texture, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void SdlDrawer::Draw(const DrawList& list, int outputWidth, int outputHeight) {
    // Counted before any lookup, so whatever this call draws is stamped with the current frame and
    // survives the Sweep at its end.
    ++frame_;
    // A list built 540 wide and drawn to a 1080 wide output gets sx = 2; an empty list size falls
    // back to no scaling.
    float sx = list.width() > 0 ? float(outputWidth) / float(list.width()) : 1.0f;
    float sy = list.height() > 0 ? float(outputHeight) / float(list.height()) : 1.0f;
    const Color& bg = list.clearColor;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& c : list.commands()) {
        if (c.vertices.size() < 3) continue;
        Effect effect = c.effect;
        SDL_Texture* texture = nullptr;
        if (c.kind == DrawCommand::Kind::Text) {
            texture = TextFor(c);
            if (!texture) continue;
        } else if (c.texture) {
            // An unloaded texture draws nothing, like a destroyed sprite.
            if (!c.texture->loaded()) continue;
            // From level 32 on the picture counts as fully dissolved, so no variant is built for
            // it. Rounding makes this start at an amount of 0.984375.
            if (effect.kind == EffectKind::Dissolve && EffectLevel(effect) >= kDissolveLevels) continue;
            texture = TextureFor(c.texture, effect);
            if (!texture) continue;
        }
        // Works on a copy, since the list is const and may be drawn again.
        Polygon poly = c.vertices;
        if (effect.kind == EffectKind::Wipe) poly = WipeQuad(poly, effect.amount);
        // Effects on what has no picture act on its colours.
        if (!texture || c.kind == DrawCommand::Kind::Text) {
            // With no pixels to punch holes in, a dissolve fades instead, and smoothly rather than
            // in levels: alpha 0.8 at amount 0.25 becomes 0.6.
            for (Vertex& v : poly) {
                if (effect.kind == EffectKind::Grayscale) v.color.r = v.color.g = v.color.b = Luma(v.color.r, v.color.g, v.color.b);
                if (effect.kind == EffectKind::Dissolve) v.color.a *= 1.0f - std::clamp(effect.amount, 0.0f, 1.0f);
            }
        } else if (effect.kind == EffectKind::Grayscale) {
            // The variant's pixels are already grey, but they are multiplied by the vertex colour,
            // so a coloured tint has to turn grey as well.
            for (Vertex& v : poly) v.color.r = v.color.g = v.color.b = Luma(v.color.r, v.color.g, v.color.b);
        }
        if (poly.size() < 3) continue;
        if (c.clips.empty()) {
            DrawPolygon(poly, texture, sx, sy);
        } else {
            for (const Polygon& piece : ApplyClips(poly, c.clips)) DrawPolygon(piece, texture, sx, sy);
        }
    }
    if (frame_ % kSweepEvery == 0) Sweep();
}

// Frees uploads whose picture is gone, unloaded or long undrawn. The weak_ptr lets the cache
// notice a dropped picture without keeping it alive. As it runs every 60 frames, limits are passed
// late: a variant last drawn at frame 10 stays at 600 (590 frames idle) and goes at 660.
void SdlDrawer::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto src = it->second.source.lock();
        bool variant = std::get<1>(it->first) != 0;
        // A picture no screen has drawn for a while goes too, when it can be had again (its
        // pixels decoded again from their source): a finished intro's frames, a closed screen's art.
        bool idle = frame_ - it->second.lastUsed > kVariantKeepFrames;
        // A plain upload that is merely idle stays unless its pixels are released after upload and
        // can be decoded again; variants can be rebuilt, so idleness alone is enough for them.
        bool stale = !src || !src->loaded() || (idle && (variant || (releasePixels_ && src->hasSource())));
        if (stale) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace runemarch::platform::render
