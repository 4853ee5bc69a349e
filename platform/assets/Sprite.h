#pragma once
// A sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale. Sprites made from
// bundle pictures cover the whole texture, pivot at the centre, 100 pixels per unit (one world
// unit is 100 canvas units).
#include <memory>
#include <string>
#include <utility>

#include "platform/assets/BundleFormat.h"
#include "platform/assets/Texture.h"
#include "platform/engine/Math.h"

namespace runemarch::platform::assets {

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const SpriteRect&) const = default;
};

class Sprite {
public:
    static constexpr float kPixelsPerUnit = 100.0f;

    Sprite(std::shared_ptr<Texture> texture, SpriteRect rect, engine::Vec2 pivot, float pixelsPerUnit,
           SpriteBorder border = {})
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit),
          border_(border) {
        if (texture_) name_ = texture_->name();
    }

    // The whole texture, centre pivot, 100 pixels per unit. Null for a null texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, SpriteBorder border = {}) {
        if (!texture) return nullptr;
        SpriteRect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        return std::make_shared<Sprite>(std::move(texture), rect, engine::Vec2{0.5f, 0.5f}, kPixelsPerUnit,
                                        border);
    }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Null once destroyed.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    SpriteRect rect() const { return rect_; }
    engine::Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    SpriteBorder border() const { return border_; }
    // Size in world units.
    engine::Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Live while it has a texture that still holds its pixels.
    bool valid() const { return texture_ && texture_->loaded(); }
    bool destroyed() const { return destroyed_; }

    // Destroys the sprite at once: it lets go of its texture; views that still show it draw nothing.
    void Destroy() {
        destroyed_ = true;
        texture_.reset();
    }

private:
    std::shared_ptr<Texture> texture_;
    SpriteRect rect_;
    engine::Vec2 pivot_;
    float pixelsPerUnit_ = kPixelsPerUnit;
    SpriteBorder border_;
    std::string name_;
    bool destroyed_ = false;
};

}  // namespace runemarch::platform::assets
