/*
 * Turns names from layouts into sprites and atlases, with separate caches for textures, sprites
 * and atlases. FindSprite and FindAtlas both fetch pictures through TextureOf, which is how they
 * come to share them. Prefetch starts one decoding job at a time, and TakePrefetched moves its
 * results into the texture cache on the calling thread. The caches have no lock, so calls to this
 * class must not overlap.
 */
#include "platform/assets/BundleSpriteLookup.h"

#include <algorithm>
#include <set>

#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/system/Log.h"

namespace runemarch::platform::assets {

// The old results must be taken before bundle_ changes for a second reason: Keep ties each texture
// to the current bundle_, and must not tie old pictures to the new one.
void BundleSpriteLookup::SetBundle(std::shared_ptr<AssetBundle> bundle) {
    TakePrefetched();  // the worker reads the old bundle: let it finish before that goes
    bundle_ = std::move(bundle);
    sprites_.clear();
    atlases_.clear();
    textures_.clear();
}

void BundleSpriteLookup::Prefetch(const std::vector<std::string>& names) {
    if (!bundle_) return;
    // Collects an earlier job first, waiting if it still runs, so its results are not lost and the
    // textures_ check below can skip them.
    TakePrefetched();
    std::set<std::string> entries;
    for (const std::string& n : names) {
        if (n.empty()) continue;
        // An exact entry name wins over a folder of the same name. The set removes repeats, such
        // as an entry listed both by itself and through its folder.
        if (bundle_->Find(n)) {
            entries.insert(n);
        } else if (!atlases_.count(n)) {
            for (std::string& e : bundle_->SectionNames(n)) entries.insert(std::move(e));
        }
    }
    std::vector<std::string> todo;
    for (const std::string& e : entries)
        if (!textures_.count(e)) todo.push_back(e);
    if (todo.empty()) return;
    prefetchNames_ = todo;
    // The bundle is read only; decoding is safe off the main thread.
    prefetching_ = std::async(std::launch::async, [bundle = bundle_, todo = std::move(todo)] {
        // The captured shared_ptr keeps the bundle alive for the job, which touches no member of
        // the lookup.
        Decoded out;
        for (const std::string& e : todo) {
            std::string error;
            auto texture = bundle->LoadTexture(e, &error);
            if (!texture) system::LogWarning("Sprite '" + e + "' could not be decoded: " + error);
            out.emplace_back(e, std::move(texture));
        }
        return out;
    });
}

void BundleSpriteLookup::TakePrefetched() {
    if (!prefetching_.valid()) return;
    // get() waits for the job and leaves the future invalid, so a second call returns at once.
    // Pictures that failed are not kept, and a later lookup tries them again.
    for (auto& [name, texture] : prefetching_.get())
        if (texture) Keep(name, std::move(texture));
    prefetchNames_.clear();
}

void BundleSpriteLookup::Keep(const std::string& entry, std::shared_ptr<Texture> texture) {
    // The window lets go of the pixels after upload; a variant drawn later decodes them again.
    std::weak_ptr<AssetBundle> from = bundle_;
    // The weak pointer keeps a texture from holding the bundle in memory. Once the bundle is gone,
    // the source returns no bytes.
    texture->SetSource([from, entry]() -> std::vector<uint8_t> {
        auto bundle = from.lock();
        auto again = bundle ? bundle->LoadTexture(entry) : nullptr;
        return again ? again->pixels() : std::vector<uint8_t>{};
    });
    textures_.emplace(entry, std::move(texture));
}

size_t BundleSpriteLookup::decodedTextures() {
    TakePrefetched();
    return textures_.size();
}

std::shared_ptr<Texture> BundleSpriteLookup::TextureOf(const std::string& entry, std::string* error) {
    if (prefetching_.valid() &&
        std::find(prefetchNames_.begin(), prefetchNames_.end(), entry) != prefetchNames_.end())
        TakePrefetched();
    if (auto it = textures_.find(entry); it != textures_.end()) return it->second;
    // Callers must have checked that bundle_ is set, as FindSprite and FindAtlas do. Entries
    // outside the running job are decoded here without waiting for it.
    auto texture = bundle_->LoadTexture(entry, error);
    if (texture) Keep(entry, texture);
    return texture;
}

ui::SpriteRef BundleSpriteLookup::FindSprite(std::string_view name) {
    if (!bundle_ || name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (const AssetBundle::Entry* e = bundle_->Find(name)) {
        std::string error;
        sprite = Sprite::Create(TextureOf(std::string(name), &error), e->border);
        if (sprite) sprite->SetName(std::string(name));
        else system::LogWarning("Sprite '" + std::string(name) + "' could not be decoded: " + error);
    }
    // A null result is stored as well, so a picture that failed to decode is not tried again by
    // this method until SetBundle clears the cache.
    sprites_.emplace(std::string(name), sprite);
    return sprite;
}

ui::AtlasRef BundleSpriteLookup::FindAtlas(std::string_view name) {
    if (!bundle_ || name.empty()) return nullptr;
    if (auto it = atlases_.find(name); it != atlases_.end()) return it->second;
    auto atlas = std::make_shared<SpriteAtlas>(std::string(name));
    std::string prefix(name);
    if (prefix.back() != '/') prefix += '/';
    for (const std::string& full : bundle_->SectionNames(name)) {
        std::string error;
        auto texture = TextureOf(full, &error);
        if (!texture) {
            system::LogError("Atlas " + atlas->name() + ": " + error);
            continue;
        }
        const AssetBundle::Entry* e = bundle_->Find(full);
        auto sprite = Sprite::Create(std::move(texture), e ? e->border : SpriteBorder{});
        // For the atlas "GameIcons" the prefix is 10 characters long, so "GameIcons/Melee_Default"
        // becomes "Melee_Default". This sprite is a separate object from the one FindSprite
        // returns under the full name.
        std::string shortName = full.substr(prefix.size());
        sprite->SetName(shortName);
        atlas->Add(std::move(shortName), std::move(sprite));
    }
    // A folder with no entries gives an empty atlas, not null, and that is cached too.
    atlases_.emplace(std::string(name), atlas);
    return atlas;
}

std::string BundleSpriteLookup::AtlasName(const SpriteAtlas& atlas) { return atlas.name(); }

}  // namespace runemarch::platform::assets
