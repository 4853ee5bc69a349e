#pragma once
// The sprites and atlases that layout files name, taken from the sprite bundle: "UI/Panel" is the
// bundle entry of that name (with its nine-slice border), an atlas is a bundle folder. Each is
// decoded on first use and kept; a name the bundle lacks is remembered as missing. Without a
// bundle every lookup finds nothing, so the game still runs, in plain colours.
// A picture is decoded once however it is reached: a sprite by its full name and the same entry
// in its folder's atlas share one texture. `Prefetch` decodes names on a worker thread; the
// first lookup after it takes over what was decoded (waiting for the worker if it is not done).
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Sprite.h"
#include "platform/ui/UiCommon.h"

namespace runemarch::platform::assets {

class BundleSpriteLookup final : public ui::SpriteLookup {
public:
    explicit BundleSpriteLookup(std::shared_ptr<AssetBundle> bundle = nullptr) : bundle_(std::move(bundle)) {}

    // A new bundle (or none) forgets everything found in the old one.
    void SetBundle(std::shared_ptr<AssetBundle> bundle);
    const std::shared_ptr<AssetBundle>& bundle() const { return bundle_; }

    ui::SpriteRef FindSprite(std::string_view name) override;
    ui::AtlasRef FindAtlas(std::string_view name) override;
    std::string SpriteName(const Sprite& sprite) override { return sprite.name(); }
    std::string AtlasName(const SpriteAtlas& atlas) override;
    // Full entry names and folder names (a folder decodes its entries); other names are ignored,
    // as are pictures already decoded or on the way.
    void Prefetch(const std::vector<std::string>& names) override;
    engine::Vec2 SpriteSize(const Sprite& sprite) override { return {sprite.rect().width, sprite.rect().height}; }

    // Entries decoded or found missing so far.
    size_t cachedSprites() const { return sprites_.size(); }

    // Entries decoded so far (sprites and atlases together), counting what a prefetch finished.
    size_t decodedTextures();

private:
    using Decoded = std::vector<std::pair<std::string, std::shared_ptr<Texture>>>;
    void TakePrefetched();
    void Keep(const std::string& entry, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> TextureOf(const std::string& entry, std::string* error);

    std::shared_ptr<AssetBundle> bundle_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;  // by entry name
    std::future<Decoded> prefetching_;
    std::vector<std::string> prefetchNames_;
    std::map<std::string, ui::SpriteRef, std::less<>> sprites_;
    std::map<std::string, ui::AtlasRef, std::less<>> atlases_;
};

}  // namespace runemarch::platform::assets
