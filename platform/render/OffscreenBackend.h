#pragma once
// Renders draw lists into an RGBA picture in memory with SDL's software renderer, with no
// display at all; the picture can be read pixel by pixel or saved as PNG.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/Fonts.h"
#include "platform/render/RenderBackend.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace runemarch::platform::render {

class SdlDrawer;

class OffscreenBackend final : public RenderBackend {
public:
    // `fonts` may be shared with a window backend; null makes the backend's own.
    OffscreenBackend(int width = 540, int height = 960, FontLibrary* fonts = nullptr);
    ~OffscreenBackend() override;
    OffscreenBackend(const OffscreenBackend&) = delete;
    OffscreenBackend& operator=(const OffscreenBackend&) = delete;

    // Whether the picture and its renderer could be made.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    void Present(const DrawList& list) override;
    int width() const override { return width_; }
    int height() const override { return height_; }

    // The pixel at (x, y) from the top left as 0xRRGGBBAA (0 outside).
    uint32_t PixelAt(int x, int y) const;
    // Writes the last frame as PNG; false (and `error`) when it cannot.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    // The drawer, for its upload settings and counts (null when the renderer could not be made).
    SdlDrawer* drawer() { return drawer_.get(); }

private:
    int width_, height_;
    std::unique_ptr<FontLibrary> ownFonts_;
    FontLibrary* fonts_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    std::string error_;
};

}  // namespace runemarch::platform::render
