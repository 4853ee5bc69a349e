#pragma once
// The sprites and atlases that layout files name, taken from the sprite bundle: "UI/Panel" is the
// bundle entry of that name (with its nine-slice border), an atlas is a bundle folder. Each is
// decoded on first use and kept; a name the bundle lacks is remembered as missing. Without a
// bundle every lookup finds nothing, so the game still runs, in plain colours.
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
    engine::Vec2 SpriteSize(const Sprite& sprite) override { return {sprite.rect().width, sprite.rect().height}; }

    // Entries decoded or found missing so far.
    size_t cachedSprites() const { return sprites_.size(); }

private:
    std::shared_ptr<AssetBundle> bundle_;
    std::map<std::string, ui::SpriteRef, std::less<>> sprites_;
    std::map<std::string, ui::AtlasRef, std::less<>> atlases_;
};

}  // namespace runemarch::platform::assets
