/*
 * Looks up popup templates and icon atlases through the live registry. A template lookup reads a
 * layout name from a registry field, checks it, asks the installed resolver and then falls back to
 * a layout library of its own. An atlas lookup uses the registry's field if it is set, and
 * otherwise a cache tied to the open sprite bundle, which PrefetchAtlases can fill ahead of time.
 * The cache, the folder and the fallback library are function statics without locks, so these
 * calls belong on one thread; the prefetch workers touch none of them.
 */
#include "data/AssetsManager.h"

#include <future>

#include <array>
#include <map>
#include <memory>
#include <utility>

#include "data/SpriteStorage.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutFile.h"

namespace runemarch {

using platform::engine::Ref;
using platform::ui::AtlasRef;
using platform::ui::LayoutLibrary;

Ref<AssetsManager> AssetsManager::instance;

namespace {

// One row ties together the public property name, the field name used in layouts and the member
// that stores the template name. The member is a pointer to member, so the table can be constexpr
// and still serve whichever registry is live.
struct TemplateField {
    std::string_view property;
    // Not derivable from the property: InventoryPopUp and EvolvePopUp have fields that end in
    // "Prefab".
    const char* fieldName;
    std::string AssetsManager::*field;
};

// In the scene's field order.
constexpr std::array<TemplateField, 21> kTemplateFields{{
    {"VictoryPopUp", "victoryPopUp", &AssetsManager::victoryPopUp},
    {"DefeatedPopUp", "defeatedPopUp", &AssetsManager::defeatedPopUp},
    {"RevivePopUp", "revivePopUp", &AssetsManager::revivePopUp},
    {"CardInfoPopUp", "cardInfoPopUp", &AssetsManager::cardInfoPopUp},
    {"ItemInfoPopUp", "itemInfoPopUp", &AssetsManager::itemInfoPopUp},
    {"InventoryPopUp", "inventoryPopUpPrefab", &AssetsManager::inventoryPopUpPrefab},
    {"EvolvePopUp", "evolvePopUpPrefab", &AssetsManager::evolvePopUpPrefab},
    {"ShopPopUp", "shopPopUp", &AssetsManager::shopPopUp},
    {"ConfirmPurchasePopUp", "confirmPurchasePopUp", &AssetsManager::confirmPurchasePopUp},
    {"SummoningPopUp", "summoningPopUp", &AssetsManager::summoningPopUp},
    {"SummoningInfoPopUp", "summoningInfoPopUp", &AssetsManager::summoningInfoPopUp},
    {"SummoningGatesPopUp", "summoningGatesPopUp", &AssetsManager::summoningGatesPopUp},
    {"SummoningResultPopUp", "summoningResultPopUp", &AssetsManager::summoningResultPopUp},
    {"MapPopUp", "mapPopUp", &AssetsManager::mapPopUp},
    {"DungeonInfoPopup", "dungeonInfoPopup", &AssetsManager::dungeonInfoPopup},
    {"SettingsPopUp", "settingsPopUp", &AssetsManager::settingsPopUp},
    {"WarningPopUp", "warningPopUp", &AssetsManager::warningPopUp},
    {"LootPopUp", "lootPopUp", &AssetsManager::lootPopUp},
    {"InfoPopUp", "infoPopUp", &AssetsManager::infoPopUp},
    {"RankUpPopUp", "rankUpPopUp", &AssetsManager::rankUpPopUp},
    {"RankInfoPopUp", "rankInfoPopUp", &AssetsManager::rankInfoPopUp},
}};

std::string DefaultLayoutsFolder() { return std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts"; }

// A function static is built on first use, so no other file's static initialisation can reach it
// too early.
std::string& FolderSlot() {
    static std::string folder = DefaultLayoutsFolder();
    return folder;
}

// Stays empty until a lookup needs the fallback, and is emptied again when the folder changes.
std::unique_ptr<LayoutLibrary>& OwnLibrary() {
    static std::unique_ptr<LayoutLibrary> library;
    return library;
}

// Atlases read from the bundle, kept while that bundle is the one in use.
struct BundleAtlas {
    // Weak, so the cache does not keep a closed bundle alive. An expired pointer locks to null and
    // so cannot match the open bundle.
    std::weak_ptr<platform::assets::AssetBundle> bundle;
    AtlasRef atlas;
    std::shared_future<AtlasRef> decoding;  // a prefetch on its way (atlas empty until taken)
};

// These names must match the sections that the accessors pass to Atlas, or the prefetched entry is
// not found and the atlas is decoded a second time.
constexpr std::string_view kBundleAtlases[] = {"GameIcons", "Summons", "ResourcesIcons"};
// std::less<> lets find take a string_view without building a string.
std::map<std::string, BundleAtlas, std::less<>>& BundleAtlases() {
    static std::map<std::string, BundleAtlas, std::less<>> atlases;
    return atlases;
}

// A layout name becomes part of a file path: only plain names, in folders, never leaving the
// layouts folder.
bool IsSafeLayoutName(std::string_view name) {
    // The limit of 255 counts the whole name, folders and slashes included.
    if (name.empty() || name.size() > 255) return false;
    size_t start = 0;
    while (true) {
        size_t end = name.find('/', start);
        std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty part comes from a leading, trailing or doubled slash, so "/a", "a/" and "a//b"
        // are refused along with "../a". Dots inside a longer part, as in "a.b", pass.
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // A list of allowed characters also keeps out backslashes, colons, spaces and
            // non-ASCII bytes.
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                            c == '-' || c == '.';
            if (!ok) return false;
        }
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

// The registry that woke last wins.
void AssetsManager::Awake() { instance = this; }

void AssetsManager::OnDestroy() {
    // If registry B wakes before A is destroyed, instance already points to B, and A must not
    // clear it.
    if (instance.get() == this) instance.reset();
}

const AssetsManager::Template* AssetsManager::Resolve(const std::string AssetsManager::*field, std::string_view property) {
    AssetsManager* registry = instance.get();
    if (!registry) {
        platform::system::LogError("AssetsManager: no registry is live to give " + std::string(property));
        return nullptr;
    }
    const std::string& name = registry->*field;
    if (name.empty()) {
        platform::system::LogError("AssetsManager: no template is set for " + std::string(property));
        return nullptr;
    }
    // Checked before any lookup, because the name comes from scene data and the fallback library
    // reads files by it.
    if (!IsSafeLayoutName(name)) {
        platform::system::LogError("AssetsManager: '" + name + "' is no layout name (" + std::string(property) + ")");
        return nullptr;
    }
    const Template* found = nullptr;
    // The installed resolver goes first; the own library is created at the first name it cannot
    // give, with the folder set at that moment.
    if (platform::ui::AssetLinks::templates) found = platform::ui::AssetLinks::templates->FindTemplate(name);
    if (!found) {
        auto& own = OwnLibrary();
        if (!own) own = std::make_unique<LayoutLibrary>(FolderSlot());
        found = own->FindTemplate(name);
    }
    if (!found)
        platform::system::LogError("AssetsManager: no template named '" + name + "' for " + std::string(property));
    return found;
}

// Compares exactly, case included: "DungeonInfoPopup" matches with its small u, and a field name
// such as "inventoryPopUpPrefab" does not match.
const AssetsManager::Template* AssetsManager::TemplateByProperty(std::string_view property) {
    for (const TemplateField& t : kTemplateFields)
        if (t.property == property) return Resolve(t.field, t.property);
    platform::system::LogError("AssetsManager: no template property named " + std::string(property));
    return nullptr;
}

// Returns an empty atlas without logging when there is no registry or no bundle, and stores
// nothing then, so a later call can still succeed.
AtlasRef AssetsManager::Atlas(AtlasRef AssetsManager::*field, std::string_view section) {
    AssetsManager* registry = instance.get();
    if (!registry) return nullptr;
    AtlasRef& atlas = registry->*field;
    // An atlas set in the scene or stored by an earlier call is used before the bundle is looked
    // at.
    if (atlas) return atlas;
    const std::shared_ptr<platform::assets::AssetBundle>& bundle = SpriteStorage::spriteData;
    if (!bundle) return nullptr;  // asked again once the bundle is open
    auto& known = BundleAtlases();
    auto it = known.find(section);
    // An entry made from another bundle counts as missing and is replaced by a fresh load on the
    // calling thread.
    if (it == known.end() || it->second.bundle.lock() != bundle) {
        BundleAtlas loaded{bundle, platform::assets::SpriteAtlas::LoadFromBundle(bundle.get(), section), {}};
        it = known.insert_or_assign(std::string(section), std::move(loaded)).first;
    } else if (!it->second.atlas && it->second.decoding.valid()) {
        // If the decode threw, get() throws the same exception here.
        it->second.atlas = it->second.decoding.get();  // waits for the worker if it is not done
        it->second.decoding = {};
    }
    // Stored in the registry's field, so the next call skips the cache. An empty result stays
    // cached for this bundle, and later calls return empty without loading again.
    atlas = it->second.atlas;
    return atlas;
}

// Needs the bundle to be open already; with none it does nothing and has to be called again later.
// Repeated calls for the same bundle start no second decode.
void AssetsManager::PrefetchAtlases() {
    const std::shared_ptr<platform::assets::AssetBundle>& bundle = SpriteStorage::spriteData;
    if (!bundle) return;
    auto& known = BundleAtlases();
    for (std::string_view section : kBundleAtlases) {
        auto it = known.find(section);
        if (it != known.end() && it->second.bundle.lock() == bundle) continue;  // decoded or on its way
        // A copy of the shared pointer, since bundle refers to a static that may change while the
        // worker runs. The copy keeps the bundle alive for the decode.
        std::shared_ptr<platform::assets::AssetBundle> source = bundle;
        std::string name(section);
        // launch::async forces a thread; a deferred task would run inside get() and bring the
        // decode back to the first lookup. The future has to be kept, because dropping the last
        // handle of such a task waits for it to end.
        std::shared_future<AtlasRef> decoding =
            std::async(std::launch::async, [source, name] {
                return platform::assets::SpriteAtlas::LoadFromBundle(source.get(), name);
            }).share();
        // The worker has its own copy of the name, so moving this one into the map is fine.
        known.insert_or_assign(std::move(name), BundleAtlas{bundle, nullptr, std::move(decoding)});
    }
}

AtlasRef AssetsManager::GameIcons() { return Atlas(&AssetsManager::gameIcons, "GameIcons"); }
AtlasRef AssetsManager::Summons() { return Atlas(&AssetsManager::summons, "Summons"); }
AtlasRef AssetsManager::ResourcesIcons() { return Atlas(&AssetsManager::resourcesIcons, "ResourcesIcons"); }

// #Property turns the accessor's name into the text used in log messages, so the two cannot drift
// apart.
#define RM_TEMPLATE_PROPERTY(Property, field) \
    const AssetsManager::Template* AssetsManager::Property() { return Resolve(&AssetsManager::field, #Property); }
RM_TEMPLATE_PROPERTY(VictoryPopUp, victoryPopUp)
RM_TEMPLATE_PROPERTY(DefeatedPopUp, defeatedPopUp)
RM_TEMPLATE_PROPERTY(RevivePopUp, revivePopUp)
RM_TEMPLATE_PROPERTY(CardInfoPopUp, cardInfoPopUp)
RM_TEMPLATE_PROPERTY(ItemInfoPopUp, itemInfoPopUp)
RM_TEMPLATE_PROPERTY(InventoryPopUp, inventoryPopUpPrefab)
RM_TEMPLATE_PROPERTY(EvolvePopUp, evolvePopUpPrefab)
RM_TEMPLATE_PROPERTY(ShopPopUp, shopPopUp)
RM_TEMPLATE_PROPERTY(ConfirmPurchasePopUp, confirmPurchasePopUp)
RM_TEMPLATE_PROPERTY(SummoningPopUp, summoningPopUp)
RM_TEMPLATE_PROPERTY(SummoningInfoPopUp, summoningInfoPopUp)
RM_TEMPLATE_PROPERTY(SummoningGatesPopUp, summoningGatesPopUp)
RM_TEMPLATE_PROPERTY(SummoningResultPopUp, summoningResultPopUp)
RM_TEMPLATE_PROPERTY(MapPopUp, mapPopUp)
RM_TEMPLATE_PROPERTY(DungeonInfoPopup, dungeonInfoPopup)
RM_TEMPLATE_PROPERTY(SettingsPopUp, settingsPopUp)
RM_TEMPLATE_PROPERTY(WarningPopUp, warningPopUp)
RM_TEMPLATE_PROPERTY(LootPopUp, lootPopUp)
RM_TEMPLATE_PROPERTY(InfoPopUp, infoPopUp)
RM_TEMPLATE_PROPERTY(RankInfoPopUp, rankInfoPopUp)
RM_TEMPLATE_PROPERTY(RankUpPopUp, rankUpPopUp)
#undef RM_TEMPLATE_PROPERTY

const std::string& AssetsManager::LayoutsFolder() { return FolderSlot(); }

// Dropping the library makes the next fallback lookup build a new one on the new folder; otherwise
// the old folder would stay in use.
void AssetsManager::SetLayoutsFolder(std::string folder) {
    FolderSlot() = std::move(folder);
    OwnLibrary().reset();
}

void AssetsManager::ResetStatics() {
    instance.reset();
    // Waits for a prefetch that is still running if this drops its last handle.
    BundleAtlases().clear();
    SetLayoutsFolder(DefaultLayoutsFolder());
}

void AssetsManager::DeclareFields(platform::ui::Fields<AssetsManager>& f) {
    f.Add("gameIcons", &AssetsManager::gameIcons)
        .Add("summons", &AssetsManager::summons)
        .Add("resourcesIcons", &AssetsManager::resourcesIcons);
    // The same rows serve TemplateByProperty, so one new row adds both the layout field and the
    // lookup by name; the typed accessor still needs its own macro line.
    for (const TemplateField& t : kTemplateFields) f.Add(t.fieldName, t.field);
}

void RegisterAssetComponents() {
    platform::ui::RegisterUiType<SpriteStorage>();
    platform::ui::RegisterUiType<AssetsManager>();
}

}  // namespace runemarch
