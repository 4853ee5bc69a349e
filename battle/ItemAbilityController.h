#pragma once
// ItemAbilityController: casts the item armed on the bar at the card the player tapped.
//
// A cast spends one use (bar and profile), blocks input with the battle's anti-tap panel, lifts
// the veils and then resolves:
// - attack item: projectiles from the item to every card of its pattern around the tapped enemy
//   (bosses left out unless only bosses are found; Random trimmed to attackTargetCount + 1, never
//   losing the tapped card), each hit dealing the item's damage and, when effectPower > 0, its
//   element. Then: wait until no card is busy, the end check; when the battle goes on the enemy
//   side is refilled and input returns. The player's move is not over.
// - defence item: heal, spell buff, cleansing, immortality and immunity (CardController) on the
//   tapped friend or on every living friend (each part by its own target field); input returns
//   0.075 s later.
// Spell hits log no kill analytics and draw no counter-attack.
//
// One live instance, set when it wakes and cleared when it is destroyed; the ending sequences
// belong to it and stop with it.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/BattleTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

class ItemAttack;
class ItemBase;

class ItemAbilityController : public platform::engine::Component {
    RM_COMPONENT(ItemAbilityController, "ItemAbilityController")
public:
    using Routine = platform::engine::Routine;
    using RoutineHandle = platform::engine::RoutineHandle;

    static ItemAbilityController* instance();

    // Fields, in declared order.
    Ref<ItemBase> item;
    Ref<CardBase> card;
    CardList cacheCards;
    CardList targetCards;
    RoutineHandle waitAttack, waitDefence;

    ItemAbilityController() = default;
    ItemAbilityController(const ItemAbilityController&) = default;

    void SetItem(ItemBase* value);
    // card = value, then StartAbility.
    void SetCard(CardBase* value);
    // Nothing unless an item is armed and a card is set, or when the use cannot be spent.
    void StartAbility();
    void StartAttack();
    void StartDefence();
    void AttackAnim(CardBase* target);
    void DamagePhaseAttack(CardBase* target);
    // The projectile for the armed item: Arrows()[0] without an effect, else damageType + 1.
    GameObject* CreateArrow();
    void PlayDamageFX(CardBase* target);
    // Square root of the item-slot-to-tapped-card distance / 15 / part, in seconds.
    float AttackTime(int32_t part) const;
    Routine WaitAttack();
    Routine WaitDefence();
    void AbilityControlAttack();
    void AbilityControlDefence();
    // No item, no card, the anti-tap panel off.
    void Finish();

    // The projectile and hit effect index of an attack item (shared by the two).
    static int32_t EffectIndex(const ItemBase* item);

    void Awake() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<ItemAbilityController>& f);

private:
    void Wait(float seconds, std::function<void()> then);
    float flightTime_ = 0;
    const ItemAttack* casting_ = nullptr;
};

}  // namespace runemarch
