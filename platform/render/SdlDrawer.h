#pragma once
// Draws a draw list with an SDL_Renderer: polygons through SDL_RenderGeometry, text rasterised
// by SDL2_ttf into cached textures, the assets layer's CPU textures uploaded on first use and
// kept until their texture goes away. Shared by the window and the off-screen backends.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/render/DrawList.h"
#include "platform/render/Fonts.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace runemarch::platform::render {

class SdlDrawer {
public:
    // The renderer must outlive the drawer.
    SdlDrawer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // Clears the target and draws the list scaled to the output size.
    void Draw(const DrawList& list, int outputWidth, int outputHeight);

    // Uploads kept right now (pictures, their effect variants, text lines).
    size_t cachedTextures() const { return textures_.size(); }
    size_t cachedTexts() const { return texts_.size(); }
    // Frees every upload (before the renderer goes).
    void ReleaseAll();
    // When on, a picture's decoded pixels are let go once uploaded, if they can be decoded again
    // (the window's drawer: the renderer keeps its copy). Grayscale and dissolve variants then
    // decode them again for their one upload, and the upload of such a picture that has not been
    // drawn for 600 frames is freed (it is decoded and uploaded again if it comes back).
    void SetReleasePixelsAfterUpload(bool on) { releasePixels_ = on; }

private:
    struct Upload {
        std::weak_ptr<assets::Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    struct TextUpload {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* TextureFor(const std::shared_ptr<assets::Texture>& texture, Effect effect);
    SDL_Texture* TextFor(const DrawCommand& command);
    void DrawPolygon(const Polygon& polygon, SDL_Texture* texture, float sx, float sy);
    void Sweep();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    uint64_t frame_ = 0;
    bool releasePixels_ = false;
    // (texture id, effect kind, effect level)
    std::map<std::tuple<uint64_t, int, int>, Upload> textures_;
    std::map<std::tuple<std::string, int, int>, TextUpload> texts_;  // (text, style, pixel size)
};

}  // namespace runemarch::platform::render
