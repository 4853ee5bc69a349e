#include "tutorial/TutorialInfo.h"

namespace runemarch {

void TutorialInfo::Set(GameObject*, platform::ui::Canvas*, std::string_view, bool) {}
void TutorialInfo::Show() {}
void TutorialInfo::Hide(bool) {}
void TutorialInfo::SetSortingOrder(int) {}
void TutorialInfo::SetPosition() {}
void TutorialInfo::Start() {}
void TutorialInfo::OnDestroy() {}
void TutorialInfo::DeclareFields(platform::ui::Fields<TutorialInfo>&) {}
platform::engine::Routine TutorialInfo::Begin() { co_return; }

}  // namespace runemarch
