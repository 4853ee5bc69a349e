#include "battle/AIController.h"

namespace runemarch {

namespace {
platform::engine::Ref<AIController>& Live() {
    static platform::engine::Ref<AIController> live;
    return live;
}
}  // namespace

AIController* AIController::instance() { return Live().get(); }
void AIController::ResetStatics() { Live().reset(); }
void AIController::Awake() { Live() = this; }
void AIController::OnDestroy() {
    if (Live().get() == this) Live().reset();
}
void AIController::DeclareFields(platform::ui::Fields<AIController>&) {}
bool AIController::Attack() { return false; }
void AIController::GetCard() {
    GetAttackCard();
    GetTargetCard();
}
void AIController::GetAttackCard() {}
void AIController::GetTargetCard() {}

}  // namespace runemarch
