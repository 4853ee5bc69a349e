#pragma once
// A picture decoded on the CPU: RGBA8 pixels, row by row from the top, 4 bytes per pixel
// (R, G, B, A). The render backends upload it on first draw and keep their copy in `backendData`.
// A texture that knows where it came from (`SetSource`) may let go of its pixels once a window
// has its own copy, and decode them again when something needs them (a grayscale variant).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace runemarch::platform::assets {

class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
        : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)),
          id_(NextId()) {}
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Empty once unloaded, and once released (see `ReleasePixels`).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // The pixels as they are, or decoded again from the source once released; empty when
    // unloaded or when they cannot be had.
    std::vector<uint8_t> PixelsOrDecoded() const {
        if (unloaded_) return {};
        if (!pixels_.empty() || !source_) return pixels_;
        std::vector<uint8_t> again = source_();
        if (again.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) return {};
        return again;
    }
    // Where the pixels can be decoded again from (the sprite bundle's entry).
    void SetSource(std::function<std::vector<uint8_t>()> source) { source_ = std::move(source); }
    bool hasSource() const { return static_cast<bool>(source_); }
    // Frees the decoded pixels of a texture with a source; the texture stays loaded and drawable
    // by a backend that has uploaded it. Does nothing without a source.
    void ReleasePixels() {
        if (source_) std::vector<uint8_t>().swap(pixels_);
    }
    bool loaded() const { return !unloaded_; }
    // Unique for the run; backends may key their caches by it.
    uint64_t id() const { return id_; }

    // Pixel at (x, y) from the top-left as 0xRRGGBBAA; 0 outside the picture or once unloaded.
    uint32_t PixelAt(int x, int y) const {
        if (unloaded_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
        return (uint32_t{pixels_[i]} << 24) | (uint32_t{pixels_[i + 1]} << 16) |
               (uint32_t{pixels_[i + 2]} << 8) | uint32_t{pixels_[i + 3]};
    }

    // Frees the pixels and whatever a backend uploaded. Sprites that still point here draw nothing.
    void Unload() {
        unloaded_ = true;
        std::vector<uint8_t>().swap(pixels_);
        backendData.reset();
    }

    // Owned by the render backend that uploaded the texture (its deleter frees the upload).
    std::shared_ptr<void> backendData;

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{0};
        return ++next;
    }

    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_ = 0;
    bool unloaded_ = false;
    std::function<std::vector<uint8_t>()> source_;
};

// Pictures larger than this on either side are refused before decoding.
inline constexpr int kMaxTextureSide = 8192;

// Decodes PNG bytes (SDL2_image, from memory) into a texture. Safe to call from a worker thread.
// On failure returns null and sets `error`.
std::shared_ptr<Texture> DecodeTexture(std::string name, const uint8_t* data, size_t size,
                                       std::string* error = nullptr);

}  // namespace runemarch::platform::assets
