#pragma once
// Where a frame's draw list goes: a window, an off-screen picture, or nowhere.
#include <cstdint>

#include "platform/render/DrawList.h"

namespace runemarch::platform::render {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Shows one frame.
    virtual void Present(const DrawList& list) = 0;
    // The size frames are built for, in pixels (the window's or the picture's).
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Draws nothing; counts frames and keeps the last list (tests and --headless).
class NullBackend final : public RenderBackend {
public:
    NullBackend(int width = 540, int height = 960) : width_(width), height_(height) {}
    void Present(const DrawList& list) override {
        ++frames_;
        last_ = list;
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    uint64_t framesPresented() const { return frames_; }
    const DrawList& lastList() const { return last_; }

private:
    int width_, height_;
    uint64_t frames_ = 0;
    DrawList last_;
};

}  // namespace runemarch::platform::render
