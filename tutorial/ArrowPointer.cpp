#include "tutorial/ArrowPointer.h"

namespace runemarch {

void ArrowPointer::Set(GameObject*, platform::ui::Canvas*, AnimTypes, bool, float, float) {}
void ArrowPointer::Show() {}
void ArrowPointer::Hide(bool) {}
void ArrowPointer::DefaultAnim() {}
void ArrowPointer::TapAnim() {}
void ArrowPointer::StopAnim() {}
void ArrowPointer::SetSortingOrder(int) {}
void ArrowPointer::SetPosition(platform::ui::RectTransform*) {}
void ArrowPointer::Start() {}
void ArrowPointer::OnDestroy() {}
void ArrowPointer::DeclareFields(platform::ui::Fields<ArrowPointer>&) {}
platform::engine::Routine ArrowPointer::Begin() { co_return; }
platform::engine::Vec2 ProjectToCanvas(const platform::ui::RectTransform*, const platform::ui::RectTransform*) {
    return {};
}

}  // namespace runemarch
