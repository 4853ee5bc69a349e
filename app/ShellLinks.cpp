#include "app/ShellLinks.h"

#include <algorithm>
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

int32_t TutorialHooks::NoGuideStage() { return Preferences::GetInt("TutorialDisable", 0) == 1 ? 1 : -1; }

std::function<bool()> TutorialHooks::isFinished;
std::function<void(int32_t)> TutorialHooks::startSmall;

bool TutorialHooks::IsFinished() {
    if (isFinished) return isFinished();
    for (int32_t id = 1; id <= 9; ++id)
        if (GetStage(id) <= 0) return false;
    return true;
}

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
        if (a) return a->GetSprite(name);
    }
    if (!platform::ui::AssetLinks::sprites) return nullptr;
    return platform::ui::AssetLinks::sprites->FindSprite(std::string(atlas) + "/" + std::string(name));
}

void ShellTemplates::Reset() {
    SetLayoutsFolder(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts");
}

}  // namespace runemarch
