#pragma once
// What the shell needs from parts of the game built elsewhere, behind small replaceable entry
// points:
// - TutorialHooks: the tutorial guide's stage table (`TutorialManager::GetStage`, `IsFinished`,
//   `StartSmall`, `Load`). Until the guide fills them, the stored stage text is read directly and
//   no hint is shown.
// - ShellTemplates: instantiating a popup template by name and finding a sprite by atlas and
//   name. The scene's template registry (AssetsManager) answers first; without one, templates
//   come from the layout folder and sprites from the installed sprite lookup.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/ui/UiCommon.h"

namespace runemarch {

struct TutorialHooks {
    // TutorialManager::GetStage(id): the stage's value, -1 when absent.
    static std::function<int32_t(int32_t id)> getStage;
    // TutorialManager::Load: the last load of the profile.
    static std::function<void()> load;

    // TutorialManager::IsFinished: the guide switched off or stages 1 to 9 all above 0.
    static std::function<bool()> isFinished;
    // TutorialManager::StartSmall(id): the small hint id, once. Unset: nothing.
    static std::function<void(int32_t id)> startSmall;

    static int32_t GetStage(int32_t id) { return getStage ? getStage(id) : StoredStage(id); }
    static bool IsFinished();
    static void StartSmall(int32_t id) {
        if (startSmall) startSmall(id);
    }
    static void Load() {
        if (load) load();
    }
    // The stage as stored: 1 for every id while "TutorialDisable" is 1; otherwise the value of
    // "Stage_" + (max(id, 1) - 1) in "TutorialStage" ("Stage_0,1;Stage_1,0" or the older bare
    // "1;0"), -1 when absent or not a number.
    static int32_t StoredStage(int32_t id);
    static void Reset();
};

struct ShellTemplates {
    // A new, awoken instance of the named template as a scene root, or nullptr (logged).
    static platform::engine::GameObject* Instantiate(std::string_view name);
    // The atlas's sprite ("Summons", "Star_big"), or nullptr.
    static platform::ui::SpriteRef FindSprite(std::string_view atlas, std::string_view name);
    // The folder of layout files used when no template resolver is installed.
    static const std::string& LayoutsFolder();
    static void SetLayoutsFolder(std::string folder);
    static void Reset();
};

}  // namespace runemarch
