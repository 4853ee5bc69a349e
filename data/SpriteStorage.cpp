/*
 * Shows pictures by id, sharing each loaded picture through a table of cache entries. A request
 * puts a back sprite on the image at once; the first request for an id starts the load, and later
 * ones wait on the same entry. Each request carries a serial number that the later steps compare,
 * so a slow load cannot overwrite a newer choice. When a card rect is given, the picture is
 * swapped in halfway through a flip. A loop run by the storage component frees entries that no
 * living object holds, while the tables themselves are static and outlast the component.
 */
#include "data/SpriteStorage.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>

#include "data/DataHooks.h"
#include "platform/assets/TextureLoader.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/tween/TransformTweens.h"

namespace runemarch {

using platform::assets::AssetBundle;
using platform::assets::Sprite;
using platform::assets::Texture;
using platform::engine::Component;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Routine;
using platform::engine::Vec3;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::SpriteRef;
namespace tween = platform::tween;

Ref<SpriteStorage> SpriteStorage::instance;
std::shared_ptr<AssetBundle> SpriteStorage::spriteData;
SpriteRef SpriteStorage::cardBackSprite;
SpriteRef SpriteStorage::itemBackSprite;
platform::engine::RoutineHandle SpriteStorage::checkDestroy;

namespace {

// A flip is two halves of this length, so a card takes about half a second to turn.
constexpr float kFlipHalfSeconds = 0.25f;

// What each image last asked for, so that only its latest request may change it, and the flip
// it is running.
struct ViewRecord {
    // BeginRequest increments before assigning, so 0 marks a record that has had no request.
    uint64_t serial = 0;
    Ref<Image> image;
    Ref<RectTransform> flipRect;
    tween::Tween flip;
};

std::unordered_map<uint64_t, ViewRecord>& Views() {
    static std::unordered_map<uint64_t, ViewRecord> views;
    return views;
}

// ResetStatics leaves this counter running, so a request from before a reset cannot match one made
// after it.
uint64_t& Serial() {
    static uint64_t serial = 0;
    return serial;
}

// While this is empty, StartLoad uses the shared texture loader.
SpriteStorage::TextureSource& Source() {
    static SpriteStorage::TextureSource source;
    return source;
}

std::string DefaultBundlePath() {
#ifdef RUNEMARCH_SPRITE_BUNDLE
    return RUNEMARCH_SPRITE_BUNDLE;
#else
    return "sprite_storage";
#endif
}

std::string& BundlePathSlot() {
    static std::string path = DefaultBundlePath();
    return path;
}

uint64_t KeyOf(const Object* object) {
    // The index fills the upper 32 bits and the generation the lower: index 3 with generation 2
    // gives 0x300000002. The key is a plain number, so it can still be looked up after the object
    // is destroyed.
    const auto id = object->InstanceId();
    return (uint64_t{id.index} << 32) | uint64_t{id.generation};
}

// A new request on `image`: it supersedes whatever the image asked for before. A flip still
// running for the earlier request stops, and its card stands upright again.
uint64_t BeginRequest(Image* image) {
    ViewRecord& record = Views()[KeyOf(image)];
    if (record.flip.IsActive()) {
        record.flip.Kill();
        if (RectTransform* rect = record.flipRect.get()) {
            Vec3 e = rect->localEulerAngles();
            e.y = 0;
            rect->SetLocalEulerAngles(e);
        }
    }
    record.flip = {};
    record.flipRect.reset();
    record.image = image;
    // The new number makes callbacks and waits of the earlier request stale, since they still
    // carry the old one.
    record.serial = ++Serial();
    return record.serial;
}

// A missing record also means not current, so a request that has ended cannot act again.
bool IsCurrent(uint64_t key, uint64_t serial) {
    auto it = Views().find(key);
    return it != Views().end() && it->second.serial == serial;
}

void EndRequest(uint64_t key, uint64_t serial) {
    auto it = Views().find(key);
    // The serial is compared so that an old request finishing late does not erase the record of a
    // newer one.
    if (it != Views().end() && it->second.serial == serial) Views().erase(it);
}

// Records of destroyed images with nothing left to run.
void PruneViews() {
    for (auto it = Views().begin(); it != Views().end();) {
        // A record whose flip still runs is kept although its image is gone, because FlipMiddle
        // needs it to deliver the message. Erasing yields the next position, so only the other
        // branch steps forward.
        if (!it->second.image && !it->second.flip.IsActive()) it = Views().erase(it);
        else ++it;
    }
}

template <class T>
void AddLive(std::vector<Ref<T>>& list, T* object) {
    // Dead references are dropped first, which keeps the list from growing as views come and go;
    // the object is then added at most once.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    if (std::find(list.begin(), list.end(), object) == list.end()) list.emplace_back(object);
}

}  // namespace

// ------------------------------------------------------------------ SpriteCache

void SpriteCache::TextureDestroy() {
    if (texture) texture->Unload();
    texture.reset();
}

// Empty lists count as nobody alive, so an entry without holders or pins can be released at once,
// even during its load.
bool SpriteCache::CheckDestroy() const {
    auto alive = [](const Ref<GameObject>& r) { return static_cast<bool>(r); };
    return std::none_of(holders.begin(), holders.end(), alive) && std::none_of(pins.begin(), pins.end(), alive);
}

// ------------------------------------------------------------------ cache table

std::shared_ptr<SpriteCache> SpriteStorage::CacheTable::Find(std::string_view id) const {
    auto it = index_.find(std::string(id));
    return it == index_.end() ? nullptr : it->second->second;
}

// Any entry under this id is removed first, so an id occurs once, and a replaced one moves to the
// end of the order. The index stores the position of the new last element.
void SpriteStorage::CacheTable::Add(const std::string& id, std::shared_ptr<SpriteCache> entry) {
    Remove(id);
    order_.emplace_back(id, std::move(entry));
    index_[id] = std::prev(order_.end());
}

void SpriteStorage::CacheTable::Remove(std::string_view id) {
    auto it = index_.find(std::string(id));
    if (it == index_.end()) return;
    // The order is erased first because its position is read from the index record.
    order_.erase(it->second);
    index_.erase(it);
}

void SpriteStorage::CacheTable::Clear() {
    index_.clear();
    order_.clear();
}

// Entries are tried from the oldest addition onwards. The id is returned as a copy, so it stays
// valid when the entry is removed.
std::optional<std::string> SpriteStorage::CacheTable::FirstReleasable() const {
    for (const auto& [id, entry] : order_)
        if (entry->CheckDestroy()) return id;
    return std::nullopt;
}

SpriteStorage::CacheTable& SpriteStorage::cache() {
    static CacheTable table;
    return table;
}

// ------------------------------------------------------------------ life cycle

void SpriteStorage::Awake() {
    // The first storage to wake stays in charge; a later one does not register.
    if (instance) return;
    instance = this;
    // The configuration loader opens the bundle through this step; the shell may have set its own.
    if (!DataHooks::openSpriteBundle) DataHooks::openSpriteBundle = &SpriteStorage::OpenSpriteBundle;
}

void SpriteStorage::Start() {
    // A second storage (a scene loaded again) leaves the running one in charge.
    if (instance.get() != this) return;
    // Covers a bundle that was opened before this point. When it opens later, Setup does the same
    // work on the started storage.
    if (spriteData) TakeArtFrom(*spriteData);
    MakeBackSprites();
    checkDestroy = StartCoroutine(ReleaseLoop());
}

void SpriteStorage::OnDestroy() {
    if (instance.get() != this) return;
    if (checkDestroy) StopCoroutine(checkDestroy);
    checkDestroy = {};
    instance.reset();
}

// Only empty fields are filled, so art already assigned to the component takes precedence over the
// bundle's. A name the bundle lacks leaves its field empty.
void SpriteStorage::TakeArtFrom(const AssetBundle& bundle) {
    auto load = [&bundle](const char* name) -> std::shared_ptr<Texture> {
        return bundle.Contains(name) ? bundle.LoadTexture(name) : nullptr;
    };
    if (!cardBack) cardBack = load("UI/CardBack");
    if (!itemBack) itemBack = load("UI/ItemBack");
    if (!bossLabel) {
        if (const AssetBundle::Entry* e = bundle.Find("UI/BossLabel")) bossLabel = Sprite::Create(load("UI/BossLabel"), e->border);
    }
}

void SpriteStorage::MakeBackSprites() {
    cardBackSprite = Sprite::Create(cardBack);
    itemBackSprite = Sprite::Create(itemBack);
}

// Frees at most one entry per pass: with a delay of 2 seconds, five idle entries are gone after
// about 10 seconds.
Routine SpriteStorage::ReleaseLoop() {
    co_await platform::engine::WaitForSeconds(delay);
    for (;;) {
        cacheSize = static_cast<int32_t>(std::min<size_t>(cache().size(), INT32_MAX));
        PruneViews();
        if (auto id = cache().FirstReleasable()) ReleaseEntry(*id);
        co_await platform::engine::WaitForSeconds(delay);
    }
}

void SpriteStorage::ReleaseEntry(const std::string& id) {
    // This local reference keeps the entry alive until the end of the function. Routines waiting
    // on it notice that the table no longer holds it and give up.
    std::shared_ptr<SpriteCache> entry = cache().Find(id);
    if (!entry) return;
    entry->TextureDestroy();
    if (entry->sprite) entry->sprite->Destroy();
    entry->sprite.reset();
    cache().Remove(id);
}

// ------------------------------------------------------------------ bundle

void SpriteStorage::Setup(std::shared_ptr<AssetBundle> bundle) {
    // Without a bundle nothing changes: the previous one and its cached pictures stay.
    if (!bundle) return;
    spriteData = std::move(bundle);
    // Loads still running for the dropped entries free their textures when they complete.
    cache().Clear();
    // A storage that has not started yet is left alone, since its Start takes the art itself.
    if (SpriteStorage* storage = instance.get(); storage && storage->started()) {
        storage->TakeArtFrom(*spriteData);
        storage->MakeBackSprites();
    }
}

void SpriteStorage::OpenSpriteBundle() {
    // A missing or damaged file is logged by the reader; the game then shows backs only.
    Setup(AssetBundle::LoadFromFile(BundlePath()));
}

const std::string& SpriteStorage::BundlePath() { return BundlePathSlot(); }
void SpriteStorage::SetBundlePath(std::string path) { BundlePathSlot() = std::move(path); }
void SpriteStorage::SetTextureSource(TextureSource source) { Source() = std::move(source); }

SpriteRef SpriteStorage::BossLabel() {
    SpriteStorage* storage = instance.get();
    return storage ? storage->bossLabel : nullptr;
}

// ------------------------------------------------------------------ requests

void SpriteStorage::GetCardImage(Image* image, const std::string& id, RectTransform* rect, Message message,
                                 bool isCard) {
    // An empty id returns before BeginRequest, so the image keeps its sprite and any earlier
    // request goes on.
    if (id.empty()) return;
    if (!image) {
        platform::system::LogWarning("SpriteStorage: no image to show " + id + " in");
        return;
    }
    PendingShow show;
    show.imageKey = KeyOf(image);
    show.serial = BeginRequest(image);
    show.image = image;
    // Remembered separately because the reference empties when the card is destroyed. Show can
    // then tell a request without a flip from one whose card is gone.
    show.hasRect = rect != nullptr;
    show.rect = rect;
    show.message = std::move(message);

    image->sprite = isCard ? cardBackSprite : itemBackSprite;

    // A picture that is already loaded takes this path too; the wait loop then has nothing to wait
    // for.
    if (std::shared_ptr<SpriteCache> entry = cache().Find(id)) {
        AddLive(entry->holders, image->gameObject());
        // The storage runs the wait; without one, the image itself does (and stops it if destroyed).
        Component* owner = instance.get();
        if (!owner) owner = image;
        owner->StartCoroutine(WaitForSprite(entry, id, std::move(show)));
        return;
    }
    auto entry = std::make_shared<SpriteCache>();
    AddLive(entry->holders, image->gameObject());
    // The entry must be in the table before the load starts: a source may answer immediately, and
    // OnLoaded discards a texture whose entry it cannot find. Further requests for the id also
    // join this load.
    cache().Add(id, entry);
    StartLoad(id, entry, std::move(show));
}

void SpriteStorage::GetCardImageToCache(const std::string& id, GameObject* target) {
    if (id.empty()) return;
    // Without a target the storage keeps the picture for the whole run, whether the entry is new
    // or a view asked for it first.
    GameObject* pin = target;
    if (!pin && instance) pin = instance->gameObject();
    // The load is already running or done, so only the pin is added.
    if (std::shared_ptr<SpriteCache> entry = cache().Find(id)) {
        if (pin) AddLive(entry->pins, pin);
        return;
    }
    auto entry = std::make_shared<SpriteCache>();
    if (pin) AddLive(entry->pins, pin);
    cache().Add(id, entry);
    StartLoad(id, entry, std::nullopt);
}

void SpriteStorage::StartLoad(const std::string& id, const std::shared_ptr<SpriteCache>& entry,
                              std::optional<PendingShow> show) {
    // A weak reference lets an entry be released during its load; the callback does not keep it
    // alive.
    std::weak_ptr<SpriteCache> weak = entry;
    auto done = [id, weak, show = std::move(show)](std::shared_ptr<Texture> texture) {
        OnLoaded(id, weak, show, std::move(texture));
    };
    if (Source()) Source()(spriteData, id, std::move(done));
    else platform::assets::TextureLoader::Shared().Load(spriteData, id, std::move(done));
}

void SpriteStorage::OnLoaded(const std::string& id, const std::weak_ptr<SpriteCache>& weak,
                             const std::optional<PendingShow>& show, std::shared_ptr<Texture> texture) {
    std::shared_ptr<SpriteCache> entry = weak.lock();
    // Comparing the entry itself matters because the id may have been released and requested
    // again. The old load must not fill the new entry.
    if (!entry || cache().Find(id) != entry) {
        // Released (or the cache emptied) while loading: nothing will ever release this texture.
        if (texture) texture->Unload();
        if (show) EndRequest(show->imageKey, show->serial);
        return;
    }
    // Made before the texture is moved into the entry on the next line.
    SpriteRef sprite = Sprite::Create(texture);
    entry->SetTexture(std::move(texture));
    entry->SetSprite(sprite);
    // Set even when no texture came, so that waiting requests stop. The entry stays in the table,
    // and the missing picture is not loaded again until it is released.
    entry->loadFinished = true;
    if (!show) return;
    if (sprite) Show(*show, sprite);
    else EndRequest(show->imageKey, show->serial);  // no such picture: the back stays
}

// The arguments are taken by value because the routine outlives the call that started it.
Routine SpriteStorage::WaitForSprite(std::shared_ptr<SpriteCache> entry, std::string id, PendingShow show) {
    while (!entry->GetSprite()) {
        // Given up when the image asked for something else, when the load found no texture, or
        // when the entry was released meanwhile.
        if (!IsCurrent(show.imageKey, show.serial)) co_return;
        if (entry->loadFinished || cache().Find(id) != entry) {
            EndRequest(show.imageKey, show.serial);
            co_return;
        }
        co_await platform::engine::WaitForFixedUpdate();
    }
    Show(show, entry->GetSprite());
}

void SpriteStorage::Show(const PendingShow& show, const SpriteRef& sprite) {
    if (!IsCurrent(show.imageKey, show.serial)) return;  // a later request on this image wins
    Image* image = show.image.get();
    if (!image) {
        EndRequest(show.imageKey, show.serial);
        return;
    }
    if (!show.hasRect) {
        image->sprite = sprite;
        EndRequest(show.imageKey, show.serial);
        return;
    }
    RectTransform* rect = show.rect.get();
    if (!rect) {  // the card is gone: nothing to turn over
        EndRequest(show.imageKey, show.serial);
        return;
    }
    // The record exists, as IsCurrent has just found it. Keeping the rect and the tween in it lets
    // BeginRequest stop this flip and set the card upright.
    ViewRecord& record = Views()[show.imageKey];
    // Only the y angle turns; x and z keep their present values. At -90 degrees the card is
    // edge-on, which hides the change of sprite.
    const Vec3 e = rect->localEulerAngles();
    record.flipRect = rect;
    // Linked to the card: if it is destroyed during the first half, the rest never runs.
    record.flip = tween::LocalRotate(rect->transform(), Vec3{e.x, -90.0f, e.z}, kFlipHalfSeconds)
                      .SetEase(tween::Ease::Linear)
                      .OnComplete([show, sprite] { FlipMiddle(show, sprite); });
}

void SpriteStorage::FlipMiddle(const PendingShow& show, const SpriteRef& sprite) {
    if (!IsCurrent(show.imageKey, show.serial)) return;
    if (!show.rect) {
        EndRequest(show.imageKey, show.serial);
        return;
    }
    // The message is the caller's code and may start a new request or destroy the card or the
    // image, so all three are looked up again after it.
    if (show.message) show.message();
    if (!IsCurrent(show.imageKey, show.serial)) return;  // the message asked for another picture
    // A destroyed image does not stop the card from finishing its turn.
    if (Image* image = show.image.get()) image->sprite = sprite;
    RectTransform* rect = show.rect.get();
    if (!rect) {
        EndRequest(show.imageKey, show.serial);
        return;
    }
    // Read afresh, since the angles may have changed since the first half began.
    const Vec3 e = rect->localEulerAngles();
    // The second half replaces the first in the record, so a new request can interrupt it too. The
    // request ends only when the card is upright.
    Views()[show.imageKey].flip = tween::LocalRotate(rect->transform(), Vec3{e.x, 0.0f, e.z}, kFlipHalfSeconds)
                                      .SetEase(tween::Ease::Linear)
                                      .OnComplete([show] { EndRequest(show.imageKey, show.serial); });
}

// ------------------------------------------------------------------ statics and fields

void SpriteStorage::ResetStatics() {
    instance.reset();
    spriteData.reset();
    cardBackSprite.reset();
    itemBackSprite.reset();
    checkDestroy = {};
    cache().Clear();
    // With the records gone, requests still under way no longer count as current.
    Views().clear();
    Source() = nullptr;
    BundlePathSlot() = DefaultBundlePath();
}

void SpriteStorage::DeclareFields(platform::ui::Fields<SpriteStorage>& f) {
    // ReleaseLoop overwrites cacheSize on each pass, so a value set through its field does not
    // last.
    f.Add("cardBack", &SpriteStorage::cardBack)
        .Add("itemBack", &SpriteStorage::itemBack)
        .Add("bossLabel", &SpriteStorage::bossLabel)
        .Add("cacheSize", &SpriteStorage::cacheSize);
}

}  // namespace runemarch
