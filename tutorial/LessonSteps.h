#pragma once
// What the guide's stage scripts share (included by the stage files only): the engine names they
// use, the pause between two overlay changes, the scene checks and the lookups of the screens'
// objects by name or path.
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "tutorial/TutorialManager.h"

namespace runemarch::lesson {

using platform::engine::Engine;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Routine;
using platform::engine::WaitForSeconds;
using platform::engine::WaitForSecondsRealtime;
using platform::engine::WaitUntil;
namespace ui = platform::ui;

// The pause between a lesson's overlay changes.
inline constexpr float kStep = 0.25f;

inline int ActiveScene() { return Engine::Current().activeSceneIndex(); }
inline bool InMenu() { return ActiveScene() == TutorialManager::kMenuScene; }
inline bool InBattle() { return TutorialManager::IsBattleScene(ActiveScene()); }

// An active object by name or by path of names, or nullptr.
inline GameObject* Find(std::string_view nameOrPath) { return Engine::Current().Find(nameOrPath); }

// The canvas a control carries of its own (roster tiles, deck slots, back buttons, popups), or nullptr.
inline ui::Canvas* CanvasOf(GameObject* o) { return o ? o->GetComponent<ui::Canvas>() : nullptr; }

// Child `index` of `parent`, or nullptr when there is no such child.
inline GameObject* ChildAt(GameObject* parent, int index) {
    return parent && index >= 0 && index < parent->childCount() ? parent->GetChild(index) : nullptr;
}

}  // namespace runemarch::lesson
