/*
 * Builds a chain in which each link needs the one before: a surface, a software renderer that
 * draws into it, and an SdlDrawer on that renderer. The constructor stops at the first link that
 * fails and leaves the later ones null, which Present takes as nothing to draw. PixelAt and
 * SavePng read the surface directly, so they see what the last Present left there.
 */
#include "platform/render/OffscreenBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/render/SdlDrawer.h"
#include "platform/system/Log.h"

namespace runemarch::platform::render {

OffscreenBackend::OffscreenBackend(int width, int height, FontLibrary* fonts)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {
    if (fonts) {
        fonts_ = fonts;
    } else {
        ownFonts_ = std::make_unique<FontLibrary>();
        fonts_ = ownFonts_.get();
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = std::string("Cannot make the off-screen picture: ") + SDL_GetError();
        system::LogError(error_);
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error_ = std::string("Cannot make the software renderer: ") + SDL_GetError();
        system::LogError(error_);
        return;
    }
    drawer_ = std::make_unique<SdlDrawer>(renderer_, *fonts_);
}

OffscreenBackend::~OffscreenBackend() {
    drawer_.reset();  // its uploads go before their renderer
    // The renderer draws into surface_, so it has to go before the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenBackend::Present(const DrawList& list) {
    if (!drawer_) return;
    drawer_->Draw(list, width_, height_);
    // SDL may batch draw calls; presenting flushes them into surface_.
    SDL_RenderPresent(renderer_);
}

uint32_t OffscreenBackend::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are stepped by pitch because they may be padded past width_ * 4 bytes. Bytes 12 34 56
    // FF (hex) come out as 0x123456FF.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    const uint8_t* p = row + size_t(x) * 4;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool OffscreenBackend::SavePng(const std::string& path, std::string* error) const {
    if (!surface_) {
        if (error) *error = error_;
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        if (error) *error = std::string("Cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace runemarch::platform::render
