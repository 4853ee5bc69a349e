#pragma once
// AIController: the computer's side. At the start of each computer move it picks one of its
// living field cards to attack and one of the player's field cards as the target, hands both to
// the AttackController and starts the attack. Two difficulties, from AppManager::HardMode:
// Default picks at random (two shuffles on the shared generator); Hard follows fixed
// preferences by current HP and by abilities. Frozen cards never attack; a boss attacks only
// when it is the computer's only living card; the player's hero is targeted only when nothing
// else of the player's stands on the field; a card in its grave is always hit first.
//
// The live instance is set when the component wakes and cleared when it is destroyed.
#include "data/GameSetting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

class CardBase;

class AIController : public platform::engine::Component {
    RM_COMPONENT(AIController, "AIController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    static AIController* instance();

    // Fields, in declared order.
    bool mass = false;  // the chosen attacker's pattern hits several cards (Hard)
    Ref<CardBase> attackCard;
    Ref<CardBase> targetCard;

    AIController() = default;
    AIController(const AIController&) = default;

    // Chooses and starts an attack; false when the computer passes (no attacker or no target).
    bool Attack();
    void GetCard();
    void GetAttackCard();
    void GetTargetCard();

    void Awake() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<AIController>& f);
};

}  // namespace runemarch
