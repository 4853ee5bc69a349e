#include "platform/assets/BundleSpriteLookup.h"

#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/system/Log.h"

namespace runemarch::platform::assets {

void BundleSpriteLookup::SetBundle(std::shared_ptr<AssetBundle> bundle) {
    bundle_ = std::move(bundle);
    sprites_.clear();
    atlases_.clear();
}

ui::SpriteRef BundleSpriteLookup::FindSprite(std::string_view name) {
    if (!bundle_ || name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (const AssetBundle::Entry* e = bundle_->Find(name)) {
        std::string error;
        sprite = Sprite::Create(bundle_->LoadTexture(name, &error), e->border);
        if (sprite) sprite->SetName(std::string(name));
        else system::LogWarning("Sprite '" + std::string(name) + "' could not be decoded: " + error);
    }
    sprites_.emplace(std::string(name), sprite);
    return sprite;
}

ui::AtlasRef BundleSpriteLookup::FindAtlas(std::string_view name) {
    if (!bundle_ || name.empty()) return nullptr;
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second;
    ui::AtlasRef atlas = SpriteAtlas::LoadFromBundle(bundle_.get(), name);
    atlases_.emplace(std::string(name), atlas);
    return atlas;
}

std::string BundleSpriteLookup::AtlasName(const SpriteAtlas& atlas) { return atlas.name(); }

}  // namespace runemarch::platform::assets
