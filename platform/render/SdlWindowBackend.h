#pragma once
// The player's window: resizable, 540 x 960 by default, drawn with SDL's accelerated renderer
// where the machine has graphics hardware and its software renderer otherwise, or when the
// accelerated one cannot start (WindowRenderer.h says how it is chosen).
#include <memory>
#include <string>

#include "platform/render/Fonts.h"
#include "platform/render/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace runemarch::platform::render {

class SdlDrawer;

class SdlWindowBackend final : public RenderBackend {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Opens the window; check ok() (false when no display can be opened, with error()).
    SdlWindowBackend(const std::string& title, int width = kDefaultWidth, int height = kDefaultHeight,
                     FontLibrary* fonts = nullptr);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    void Present(const DrawList& list) override;
    // The window's size in its own coordinates (what mouse positions are given in).
    int width() const override;
    int height() const override;
    SDL_Window* window() const { return window_; }
    uint32_t windowId() const;

private:
    std::unique_ptr<FontLibrary> ownFonts_;
    FontLibrary* fonts_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlDrawer> drawer_;
    std::string error_;
    bool videoInit_ = false;
};

}  // namespace runemarch::platform::render
