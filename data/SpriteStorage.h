#pragma once
// SpriteStorage: card and item pictures on demand. The pictures are textures of the sprite bundle,
// named by the definitions' image keys. While one loads, the view shows the card back (or item
// back); a card can turn over with a flip. Every loaded picture sits in one cache shared by all
// views (SpriteCache is one entry) and is released once no view that asked for it is alive, one
// entry per 0.1 s of game time.
//
// It lives on the persistent application object. The configuration loader opens the bundle and
// hands it over through Setup (the storage installs that step when it wakes, see OpenSpriteBundle).
//
// How the storage keeps views right when requests cross:
// - a later request on an image wins: an earlier request that finishes late leaves it alone;
// - a load that completes after its image or its card was destroyed shows nothing;
// - a load that finds no texture leaves the placeholder, for the first view and for those waiting;
// - a load that completes after its entry was released (or the cache emptied) frees its texture.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace runemarch {

// One cached picture: its texture and sprite (none while loading, or when the bundle had none),
// the objects that pinned it ahead of use and the views that show it.
class SpriteCache {
public:
    std::shared_ptr<platform::assets::Texture> texture;
    platform::ui::SpriteRef sprite;
    std::vector<platform::engine::Ref<platform::engine::GameObject>> pins;
    // Only ever added, never removed.
    std::vector<platform::engine::Ref<platform::engine::GameObject>> holders;
    // The load completed (with or without a texture).
    bool loadFinished = false;

    void SetTexture(std::shared_ptr<platform::assets::Texture> value) { texture = std::move(value); }
    void SetSprite(platform::ui::SpriteRef value) { sprite = std::move(value); }
    const platform::ui::SpriteRef& GetSprite() const { return sprite; }
    void AddHolder(platform::engine::GameObject* holder) { holders.emplace_back(holder); }
    void SetCache(platform::engine::GameObject* pin) { pins.emplace_back(pin); }
    // Frees the pixels now (views still pointing at them draw nothing).
    void TextureDestroy();
    // Releasable: no holder and no pin alive (empty lists count as releasable).
    bool CheckDestroy() const;
};

class SpriteStorage : public platform::engine::Component {
    RM_COMPONENT(SpriteStorage, "SpriteStorage")
public:
    using Message = std::function<void()>;
    // Seconds of game time between release ticks.
    static constexpr float delay = 0.1f;

    // Set in the scene; the backs and the boss label are taken from the bundle's "UI/CardBack",
    // "UI/ItemBack" and "UI/BossLabel" when left empty.
    std::shared_ptr<platform::assets::Texture> cardBack;
    std::shared_ptr<platform::assets::Texture> itemBack;
    platform::ui::SpriteRef bossLabel;
    // Number of cache entries at the last release tick (for inspection).
    int32_t cacheSize = 0;

    // The first storage that woke; later ones do not replace it.
    static platform::engine::Ref<SpriteStorage> instance;
    // The opened bundle, or none.
    static std::shared_ptr<platform::assets::AssetBundle> spriteData;
    static platform::ui::SpriteRef cardBackSprite;
    static platform::ui::SpriteRef itemBackSprite;
    // The running release sequence.
    static platform::engine::RoutineHandle checkDestroy;

    SpriteStorage() = default;
    SpriteStorage(const SpriteStorage& o)
        : Component(o), cardBack(o.cardBack), itemBack(o.itemBack), bossLabel(o.bossLabel) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A given bundle becomes spriteData and empties the cache; with none nothing changes.
    static void Setup(std::shared_ptr<platform::assets::AssetBundle> bundle);
    // Shows picture `id` in `image`: the card back (isCard) or item back at once, the picture when
    // it has loaded, through a flip of `rect` when one is given (`message` runs mid-flip).
    static void GetCardImage(platform::ui::Image* image, const std::string& id,
                             platform::ui::RectTransform* rect = nullptr, Message message = nullptr,
                             bool isCard = true);
    // Loads picture `id` ahead of use and keeps it while `target` lives (without one, the storage
    // keeps it for the whole run).
    static void GetCardImageToCache(const std::string& id, platform::engine::GameObject* target = nullptr);

    static platform::ui::SpriteRef BossLabel();
    static platform::ui::SpriteRef CardBackSprite() { return cardBackSprite; }
    static platform::ui::SpriteRef ItemBackSprite() { return itemBackSprite; }

    // The cache in insertion order (the release tick walks it in this order).
    class CacheTable {
    public:
        std::shared_ptr<SpriteCache> Find(std::string_view id) const;
        void Add(const std::string& id, std::shared_ptr<SpriteCache> entry);
        void Remove(std::string_view id);
        void Clear();
        size_t size() const { return order_.size(); }
        // The first releasable entry's id, or nothing.
        std::optional<std::string> FirstReleasable() const;

    private:
        using Item = std::pair<std::string, std::shared_ptr<SpriteCache>>;
        std::list<Item> order_;
        std::unordered_map<std::string, std::list<Item>::iterator> index_;
    };
    static CacheTable& cache();

    // Opens the bundle file at BundlePath() and hands it (or nothing, when it cannot be read) to
    // Setup. This is the configuration loader's bundle step; the storage installs it when it wakes
    // unless the shell has put its own there.
    static void OpenSpriteBundle();
    static const std::string& BundlePath();
    static void SetBundlePath(std::string path);

    // How textures are loaded: the bundle, the name and the completion (which must run on the main
    // thread in a later frame). Defaults to the shared texture loader; tests hold completions back.
    using TextureSource = std::function<void(std::shared_ptr<const platform::assets::AssetBundle>, std::string,
                                             std::function<void(std::shared_ptr<platform::assets::Texture>)>)>;
    static void SetTextureSource(TextureSource source);

    // Back to a fresh run: no storage, bundle, cache or requests (test fixtures).
    static void ResetStatics();

    static void DeclareFields(platform::ui::Fields<SpriteStorage>& f);

private:
    // One request of a view, carried until it is shown or given up.
    struct PendingShow {
        uint64_t serial = 0;
        uint64_t imageKey = 0;
        platform::engine::Ref<platform::ui::Image> image;
        bool hasRect = false;
        platform::engine::Ref<platform::ui::RectTransform> rect;
        Message message;
    };
    platform::engine::Routine ReleaseLoop();
    void TakeArtFrom(const platform::assets::AssetBundle& bundle);
    void MakeBackSprites();
    static void StartLoad(const std::string& id, const std::shared_ptr<SpriteCache>& entry,
                          std::optional<PendingShow> show);
    static void OnLoaded(const std::string& id, const std::weak_ptr<SpriteCache>& entry,
                         const std::optional<PendingShow>& show, std::shared_ptr<platform::assets::Texture> texture);
    static platform::engine::Routine WaitForSprite(std::shared_ptr<SpriteCache> entry, std::string id, PendingShow show);
    static void Show(const PendingShow& show, const platform::ui::SpriteRef& sprite);
    static void FlipMiddle(const PendingShow& show, const platform::ui::SpriteRef& sprite);
    static void ReleaseEntry(const std::string& id);
};

}  // namespace runemarch
