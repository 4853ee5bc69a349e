/*
 * Opens an SDL window with a renderer and paints draw lists into it. The constructor goes in
 * stages (fonts, video subsystem, window, renderer, drawer); a stage that fails puts its message
 * in error_ and returns, leaving the later members null. The other methods test those members, so
 * a half-built object can still be sized, presented to and destroyed.
 */
#include "platform/render/SdlWindowBackend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/SdlDrawer.h"
#include "platform/render/WindowRenderer.h"
#include "platform/system/Log.h"

namespace runemarch::platform::render {

SdlWindowBackend::SdlWindowBackend(const std::string& title, int width, int height, FontLibrary* fonts) {
    if (fonts) {
        fonts_ = fonts;
    } else {
        ownFonts_ = std::make_unique<FontLibrary>();
        fonts_ = ownFonts_.get();
    }
    // Decided before the video subsystem starts, so nothing opens OpenGL on the software path.
    const RendererChoice choice = ChooseWindowRenderer(ProbeRenderHost());
    if (choice.framebufferWithoutGl) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the variable still wins
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("Cannot open a display: ") + SDL_GetError();
        return;
    }
    // Set as soon as the subsystem is up, so that the early returns below still lead to
    // SDL_QuitSubSystem in the destructor.
    videoInit_ = true;
    // With no display SDL falls back to drivers that show nothing; a player would see no window,
    // so those count as no display unless asked for by name.
    if (const char* driver = SDL_GetCurrentVideoDriver()) {
        std::string d = driver;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        // The whole value is compared: SDL_VIDEODRIVER=dummy keeps the dummy driver, but a list
        // such as "x11,dummy" equals no single driver name, so ending up on dummy through it is
        // still refused.
        bool named = asked && SDL_strcasecmp(asked, driver) == 0;
        if ((d == "offscreen" || d == "dummy") && !named) {
            error_ = "only SDL's \"" + d + "\" video driver is available";
            return;
        }
        system::LogInfo(std::string("Video driver: ") + driver);
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                               std::max(height, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("Cannot open a window: ") + SDL_GetError();
        return;
    }
    if (choice.renderer == WindowRenderer::Software) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        // The other kind is tried before giving up, so error_ describes the second attempt. Index
        // -1 lets SDL take the first driver that supports the flag.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = std::string("Cannot make a renderer for the window: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        system::LogInfo(std::string("Window renderer: ") + info.name + " (" + choice.reason + ")");
    drawer_ = std::make_unique<SdlDrawer>(renderer_, *fonts_);
    drawer_->SetReleasePixelsAfterUpload(true);  // the renderer keeps its own copy of every picture
}

SdlWindowBackend::~SdlWindowBackend() {
    // Reverse order of creation: the drawer works on the renderer, and the renderer belongs to the
    // window.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::Present(const DrawList& list) {
    if (!drawer_) return;
    int ow = 0, oh = 0;
    // Asked in pixels, since a high-DPI window has more of them than its own coordinates say: 540
    // x 960 at scale 2 gives 1080 x 1920.
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    drawer_->Draw(list, ow, oh);
    SDL_RenderPresent(renderer_);
}

// Without a window this is the default width; the floor of 1 lets callers divide by it.
int SdlWindowBackend::width() const {
    int w = kDefaultWidth, h = kDefaultHeight;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return std::max(w, 1);
}

int SdlWindowBackend::height() const {
    int w = kDefaultWidth, h = kDefaultHeight;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return std::max(h, 1);
}

uint32_t SdlWindowBackend::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

}  // namespace runemarch::platform::render
