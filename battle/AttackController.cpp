#include "battle/AttackController.h"

#include <cmath>

namespace runemarch {

namespace {
platform::engine::Ref<AttackController>& Live() {
    static platform::engine::Ref<AttackController> live;
    return live;
}
}  // namespace

AttackController* AttackController::instance() { return Live().get(); }
void AttackController::ResetStatics() { Live().reset(); }
void AttackController::Awake() { Live() = this; }
void AttackController::OnDestroy() {
    attackScale.Kill();
    attackMove.Kill();
    if (Live().get() == this) Live().reset();
}
void AttackController::DeclareFields(platform::ui::Fields<AttackController>&) {}

void AttackController::SetAttackCard(CardBase*) { attackCardDamage = 0; }
void AttackController::SetTargetCard(CardBase*) { targetCardDamage = 0; }
void AttackController::CheckAvailableTargetsToAttack(CardBase*) {}
void AttackController::ResetAvailableTargets() {}
void AttackController::StartAttack() {}
void AttackController::FinishAttack() {
    attackCard.reset();
    targetCard.reset();
}
void AttackController::DefaultAttack() {}
void AttackController::RangeAttack() {}
void AttackController::DamagePhaseAttack() {}
void AttackController::DamagePhaseSplashAttack(CardBase*) {}
void AttackController::SplashRangeAttack(CardBase*, CardBase*, CardBase*) {}
platform::engine::GameObject* AttackController::CreateArrow(CardBase*) { return nullptr; }
void AttackController::PlayDamageFX(CardBase*, CardBase*) {}
float AttackController::AttackTime(int32_t) const { return 0; }
void AttackController::isCardDead(CardBase*) {}
void AttackController::isCardKill(CardBase*, CardBase*) {}
int32_t AttackController::ProjectileIndex(CardBase*) { return 0; }
float AttackController::FlightTime(platform::engine::Vec3 from, platform::engine::Vec3 to, int32_t part) {
    const float dx = from.x - to.x, dy = from.y - to.y, dz = from.z - to.z;
    return std::sqrt(std::sqrt(dx * dx + dy * dy + dz * dz)) / 15.0f / static_cast<float>(part);
}

}  // namespace runemarch
