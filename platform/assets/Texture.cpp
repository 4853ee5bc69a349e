/*
 * Turns PNG bytes in memory into a Texture with tightly packed RGBA rows. The header is checked
 * first, then SDL_image decodes, SDL converts to one pixel format, and the rows are copied out of
 * the surface. Each failure goes through one helper that fills the caller's error text and returns
 * null.
 */
#include "platform/assets/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "platform/assets/BundleFormat.h"

namespace runemarch::platform::assets {

namespace {

// PNG stores its numbers high byte first: 00 00 01 00 reads as 256.
uint32_t ReadBe32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// SDL2_image starts its PNG support lazily and not thread-safely; start it once before any worker
// decodes.
void EnsurePngSupport() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

}  // namespace

std::shared_ptr<Texture> DecodeTexture(std::string name, const uint8_t* data, size_t size, std::string* error) {
    // Captures `name` by reference, so the name may be moved away only after the last possible
    // failure.
    auto fail = [&](const std::string& why) -> std::shared_ptr<Texture> {
        if (error) *error = "texture \"" + name + "\": " + why;
        return nullptr;
    };
    if (!data || !IsPng(data, size)) return fail("not a PNG");
    // The header chunk comes first in every PNG; read its size before handing the bytes over.
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return fail("the PNG header is missing");
    // The 8-byte signature, 4-byte chunk length and 4-byte type put the width at byte 16 and the
    // height at byte 20.
    uint32_t w = ReadBe32(data + 16), h = ReadBe32(data + 20);
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(kMaxTextureSide) || h > static_cast<uint32_t>(kMaxTextureSide))
        return fail("the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels (at most " + std::to_string(kMaxTextureSide) + " on a side)");
    // SDL_RWFromConstMem takes the size as an int, so a larger value would not survive the cast
    // below.
    if (size > static_cast<size_t>(INT32_MAX)) return fail("the PNG is too large");

    EnsurePngSupport();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return fail(SDL_GetError());
    // The argument 1 makes SDL_image close `rw` on success and on failure, so it must not be
    // closed here again.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded) return fail(std::string("cannot decode: ") + IMG_GetError());
    // RGBA32 means the byte order R, G, B, A on any endianness, which is the layout
    // Texture::PixelAt reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return fail(std::string("cannot convert: ") + SDL_GetError());
    if (rgba->w != static_cast<int>(w) || rgba->h != static_cast<int>(h)) {
        SDL_FreeSurface(rgba);
        return fail("the decoded size differs from the header");
    }

    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because a surface's pitch may exceed width * 4, while Texture expects no
    // padding between rows.
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * w * 4, src + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(w) * 4);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return std::make_shared<Texture>(std::move(name), static_cast<int>(w), static_cast<int>(h), std::move(pixels));
}

}  // namespace runemarch::platform::assets
