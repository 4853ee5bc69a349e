#include "tutorial/TutorialManager.h"

namespace runemarch {

using platform::engine::Routine;

platform::engine::Ref<TutorialManager> TutorialManager::instance;

const int32_t* StageTable::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}
int32_t* StageTable::Find(std::string_view key) {
    for (Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}
bool StageTable::Add(std::string key, int32_t value) {
    if (Find(key)) return false;
    entries_.emplace_back(std::move(key), value);
    return true;
}
void StageTable::Put(std::string key, int32_t value) {
    if (int32_t* v = Find(key)) *v = value;
    else entries_.emplace_back(std::move(key), value);
}

bool TutorialManager::IsFinished() { return false; }
int32_t TutorialManager::GetStage(int32_t) { return -1; }
int32_t TutorialManager::GetSmall(int32_t) { return -1; }
void TutorialManager::Load() {}
void TutorialManager::Save() {}
void TutorialManager::StartSmall(int32_t) {}
void TutorialManager::NextClose() {}
std::string TutorialManager::StageKey(int32_t stg) { return "Stage_" + std::to_string(stg - 1); }
void TutorialManager::InstallHooks() {}
void TutorialManager::ResetStatics() { instance.reset(); }
void TutorialManager::Fade(bool, bool, float) {}
void TutorialManager::Hide(bool, bool) {}
void TutorialManager::ShowMask(GameObject*, bool) {}
void TutorialManager::HideMask(float) {}
void TutorialManager::NextOpen() {}
ArrowPointer* TutorialManager::AddArrow() { return nullptr; }
ArrowPointer* TutorialManager::AddFinger() { return nullptr; }
void TutorialManager::CloseArrow(bool) {}
TutorialInfo* TutorialManager::AddHelp() { return nullptr; }
void TutorialManager::CloseHelp(bool) {}
void TutorialManager::FindObjectPressed(int) {}
std::string TutorialManager::GetID(int number) const { return stageID[static_cast<size_t>(number - 1)]; }
void TutorialManager::UpdateStage() {}
void TutorialManager::SetLevelParameters(int, int, int) {}
void TutorialManager::SetLevelParameters(int) {}
void TutorialManager::SetStage(int, int) {}
void TutorialManager::StartStage() {}
void TutorialManager::UpdateSmall() {}
void TutorialManager::SetSmallParameters(int) {}
void TutorialManager::Small(int) {}
ArrowPointer* TutorialManager::ArrowOn(GameObject*, AnimTypes, bool, float, float) { return nullptr; }
ArrowPointer* TutorialManager::FingerOn(GameObject*, AnimTypes, bool, float, float) { return nullptr; }
TutorialInfo* TutorialManager::TextAt(GameObject*, std::string_view, bool) { return nullptr; }
platform::engine::GameObject* TutorialManager::FirstPointer() const { return nullptr; }
Routine TutorialManager::Next() { co_return; }
void TutorialManager::Close() {}
Routine TutorialManager::TapAs(GameObject*, std::string) { co_return; }
Routine TutorialManager::AntiTapWait() { co_return; }
void TutorialManager::Freeze() {}
void TutorialManager::Unfreeze() {}
void TutorialManager::Lift(GameObject*, int) {}
void TutorialManager::Unlift(GameObject*) {}
void TutorialManager::AbortStage(int, std::string_view) {}
void TutorialManager::Awake() {}
void TutorialManager::Start() {}
void TutorialManager::Update() {}
void TutorialManager::OnDestroy() {}
void TutorialManager::DeclareFields(platform::ui::Fields<TutorialManager>&) {}
platform::engine::RoutineHandle TutorialManager::Run(Routine routine) { return StartCoroutine(std::move(routine)); }
ArrowPointer* TutorialManager::MakePointer(const platform::engine::Template*) { return nullptr; }

}  // namespace runemarch
