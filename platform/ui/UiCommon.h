#pragma once
// Shared small types of the canvas toolkit: rectangles, the screen, and the narrow interfaces
// through which layouts reach sprites, atlases, templates and configuration assets.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Math.h"

namespace runemarch::platform::assets {
class Sprite;       // defined by the assets layer
class SpriteAtlas;  // defined by the assets layer
}  // namespace runemarch::platform::assets

namespace runemarch::platform::engine {
class Template;
}

namespace runemarch::platform::ui {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

using SpriteRef = std::shared_ptr<assets::Sprite>;
using AtlasRef = std::shared_ptr<assets::SpriteAtlas>;

// An axis-aligned rectangle: x, y is the lower-left corner (y grows upward).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// The window or device screen, in pixels, origin at the lower left. Backends and tests set it.
struct Screen {
    static int width();
    static int height();
    static Rect safeArea();
    // A zero-size safe area means the whole screen.
    static void Set(int width, int height, Rect safeArea = {});
    static void Reset();  // the default window: 540 x 960, no insets
};

// Sprites and atlases by name; the assets layer installs the real one.
class SpriteLookup {
public:
    virtual ~SpriteLookup() = default;
    virtual SpriteRef FindSprite(std::string_view name) = 0;
    virtual AtlasRef FindAtlas(std::string_view name) = 0;
    virtual std::string SpriteName(const assets::Sprite& sprite) = 0;
    virtual std::string AtlasName(const assets::SpriteAtlas& atlas) = 0;
    // Size in pixels (100 pixels make one world unit and one canvas unit).
    virtual Vec2 SpriteSize(const assets::Sprite& sprite) = 0;
    // A hint that these sprite or atlas names will soon be looked up: a lookup may start decoding
    // them in the background. Names it does not know are ignored; later lookups find the same
    // sprites as without the hint.
    virtual void Prefetch(const std::vector<std::string>& /*names*/) {}
};

// Templates by name (layout files under assets/layouts/, or anything the game registers).
class TemplateResolver {
public:
    virtual ~TemplateResolver() = default;
    virtual const engine::Template* FindTemplate(std::string_view name) = 0;
};

// Configuration assets and materials by name and type; the game installs it.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    virtual std::shared_ptr<void> FindAsset(std::type_index type, std::string_view name) = 0;
    virtual std::string AssetName(std::type_index type, const void* asset) = 0;
};

// The resolvers in use (none by default). Owned by whoever installs them.
struct AssetLinks {
    static SpriteLookup* sprites;
    static TemplateResolver* templates;
    static AssetResolver* assets;
    static void Reset();
};

}  // namespace runemarch::platform::ui
