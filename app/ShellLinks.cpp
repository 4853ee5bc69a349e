/*
 * Answers questions about tutorial progress and finds templates and sprites, each time trying an
 * installed provider before a fallback of its own. Tutorial stages come from the getStage hook or,
 * without it, from text kept in the preferences. Templates are looked up in the scene registry,
 * then the installed links, then a library built on demand from the layout folder. Hooks, folder
 * and library are static, so they last until a Reset or a replacement.
 */
#include "app/ShellLinks.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "data/AssetsManager.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutFile.h"

namespace runemarch {

using platform::engine::Engine;
using platform::engine::GameObject;
using platform::prefs::Preferences;

std::function<int32_t(int32_t)> TutorialHooks::getStage;
std::function<void()> TutorialHooks::load;

namespace {

bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // The whole text has to be a number that fits: "12" passes, while "12a" and an overflowing
    // value fail.
    return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

int32_t TutorialHooks::StoredStage(int32_t id) {
    if (Preferences::GetInt("TutorialDisable", 0) == 1) return 1;
    // Ids count from 1 and keys from 0: id 2 looks for "Stage_1", and ids of 0 or below are
    // treated as id 1.
    const std::string wanted = "Stage_" + std::to_string(std::max(id, 1) - 1);
    const std::string text = Preferences::GetString("TutorialStage", "");
    size_t start = 0;
    int index = 0;
    // For id 2, "Stage_0,1;Stage_1,0" matches its second piece by key and "1;0" matches it by
    // position; both give 0. Empty text skips the loop and gives -1.
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string_view piece(text.data() + start, end - start);
        std::string key;
        std::string_view value;
        size_t comma = piece.find(',');
        if (comma == std::string_view::npos) {
            // A bare piece is named by its position, and keyed pieces before it count towards that
            // position too.
            key = "Stage_" + std::to_string(index);
            value = piece;
        } else {
            key = std::string(piece.substr(0, comma));
            std::string_view rest = piece.substr(comma + 1);
            // Text after a second comma is ignored: "Stage_0,1,5" yields "1".
            value = rest.substr(0, rest.find(','));
        }
        if (key == wanted) {  // the first occurrence of a key wins
            int32_t v = 0;
            return ParseInt(value, v) ? v : -1;
        }
        ++index;
        // The last piece has no separator behind it, so the scan ends here. With "1;" one more,
        // empty piece is read first, and its value is not a number.
        if (end == text.size()) break;
        start = end + 1;
    }
    return -1;
}

std::function<bool()> TutorialHooks::isFinished;
std::function<void(int32_t)> TutorialHooks::startSmall;

bool TutorialHooks::IsFinished() {
    if (isFinished) return isFinished();
    // An absent stage reads as -1 and so counts as unfinished, just like 0.
    for (int32_t id = 1; id <= 9; ++id)
        if (GetStage(id) <= 0) return false;
    return true;
}

// Afterwards stages are read from the preferences again, and StartSmall and Load do nothing.
void TutorialHooks::Reset() {
    getStage = nullptr;
    isFinished = nullptr;
    startSmall = nullptr;
    load = nullptr;
}

namespace {
std::string& FolderSlot() {
    static std::string folder = std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts";
    return folder;
}
std::unique_ptr<platform::ui::LayoutLibrary>& OwnLibrary() {
    static std::unique_ptr<platform::ui::LayoutLibrary> library;
    return library;
}
}  // namespace

const std::string& ShellTemplates::LayoutsFolder() { return FolderSlot(); }

void ShellTemplates::SetLayoutsFolder(std::string folder) {
    FolderSlot() = std::move(folder);
    // The library was built for the old folder; dropping it makes the next fallback lookup build
    // one for the new folder.
    OwnLibrary().reset();
}

GameObject* ShellTemplates::Instantiate(std::string_view name) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    const platform::engine::Template* t = nullptr;
    // The scene's template registry decides first; without one the layout folder serves.
    if (AssetsManager::instance) t = AssetsManager::TemplateByProperty(name);
    if (!t && platform::ui::AssetLinks::templates) t = platform::ui::AssetLinks::templates->FindTemplate(name);
    if (!t) {
        auto& own = OwnLibrary();
        // Built only when the first two sources had no answer, then kept for later calls.
        if (!own) own = std::make_unique<platform::ui::LayoutLibrary>(FolderSlot());
        t = own->FindTemplate(name);
    }
    if (!t) {
        platform::system::LogError("No template named " + std::string(name));
        return nullptr;
    }
    return engine->Instantiate(*t);
}

platform::ui::SpriteRef ShellTemplates::FindSprite(std::string_view atlas, std::string_view name) {
    if (AssetsManager::instance) {
        platform::ui::AtlasRef a = atlas == "Summons"        ? AssetsManager::Summons()
                                   : atlas == "GameIcons"    ? AssetsManager::GameIcons()
                                   : atlas == "ResourcesIcons" ? AssetsManager::ResourcesIcons()
                                                               : nullptr;
        // A loaded atlas has the final word, even when it lacks the sprite; the installed lookup
        // serves only when no atlas was obtained.
        if (a) return a->GetSprite(name);
    }
    if (!platform::ui::AssetLinks::sprites) return nullptr;
    // The installed lookup uses one joined key, such as "Summons/Star_big".
    return platform::ui::AssetLinks::sprites->FindSprite(std::string(atlas) + "/" + std::string(name));
}

void ShellTemplates::Reset() {
    // Going through the setter also discards the cached library.
    SetLayoutsFolder(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts");
}

}  // namespace runemarch
