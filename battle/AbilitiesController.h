#pragma once
// AbilitiesController: the ability engine. It gathers the passive abilities of the living cards on
// the field into per-side tables that a card reads when it recomputes its buff, runs the heal
// abilities at the end of a side's move, and finds an allied resurrector for a dying card.
//
// Tables are named after the side whose cards cast them: a side's buff tables are read for its own
// cards, its debuff tables for the opposing side's cards. Each table has five slots, indexed by
// the element of the receiving card's own effect ability: 0 none, 1 Poison, 2 Frost, 3 Fire,
// 4 Lightning. An ability's damage filter (All, Default, Poison .. Lightning) selects slot
// filter - 1, All every slot; its attack filter (All, Mellee, Range) the Melee tables, the Range
// tables or both.
//
// The tables live for one recalculation (BuffUpdate): a source counts while it is alive, on its
// period and not stunned at that moment. Nothing here is random: every order is field order or a
// stable sort. A side other than Friend, Enemy or All recalculates nothing.
#include <array>
#include <cstdint>

#include "battle/BattleTypes.h"
#include "platform/engine/Component.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

// Result of a resurrection lookup: whether a resurrector was found and its grave countdown.
class ResurrectionData {
public:
    ResurrectionData() = default;
    ResurrectionData(bool available, int32_t turnCount) : isAvailable(available), turns(turnCount) {}
    bool IsAvailable() const { return isAvailable; }
    int32_t Turns() const { return turns; }

private:
    bool isAvailable = false;
    int32_t turns = 0;
};

class AbilitiesController : public platform::engine::Component {
    RM_COMPONENT(AbilitiesController, "AbilitiesController")
public:
    using IntTable = std::array<int32_t, 5>;
    using PctTable = std::array<float, 5>;

    static AbilitiesController* instance();

    // Fields, in declared order.
    IntTable buffMeleeFriends{}, buffRangeFriends{};
    IntTable buffTurnsMeleeFriends{}, buffTurnsRangeFriends{};
    PctTable buffMeleeFriendsPct{}, buffRangeFriendsPct{};
    CardList synergyBuffFriendsCards;
    IntTable buffMeleeEnemies{}, buffRangeEnemies{};
    IntTable buffTurnsMeleeEnemies{}, buffTurnsRangeEnemies{};
    PctTable buffMeleeEnemiesPct{}, buffRangeEnemiesPct{};
    CardList synergyBuffEnemiesCards;
    IntTable debuffMeleeFriends{}, debuffRangeFriends{};
    IntTable debuffTurnsMeleeFriends{}, debuffTurnsRangeFriends{};
    PctTable debuffMeleeFriendsPct{}, debuffRangeFriendsPct{};
    CardList synergyDebuffFriendsCards;
    IntTable debuffMeleeEnemies{}, debuffRangeEnemies{};
    IntTable debuffTurnsMeleeEnemies{}, debuffTurnsRangeEnemies{};
    PctTable debuffMeleeEnemiesPct{}, debuffRangeEnemiesPct{};
    CardList synergyDebuffEnemiesCards;
    CardList resurrectionFriendsCards, resurrectionEnemiesCards;
    bool spellBlockAbilityEnemies = false;

    AbilitiesController() = default;
    AbilitiesController(const AbilitiesController&) = default;

    // --- recalculation ---
    // Wipe and rebuild that side's tables (All: both), then refresh the side's living cards.
    void BuffUpdate(GroupTypes group);
    void BuffWipe(GroupTypes group);
    void BDWipeFriends();
    void BDWipeEnemies();
    void CalculationFriends();
    void CalculationEnemies();
    // CardController::UpdateBuff on every living card of the side, in field order.
    void BuffUpdateTarget(GroupTypes group);

    // --- queries read by CardController::SetBuff ---
    // The side's own buff tables (Melee for Melee, Range otherwise); 0 for another side value.
    int32_t Buff(GroupTypes group, AttackTypes attackType, int32_t slot) const;
    float BuffPct(GroupTypes group, AttackTypes attackType, int32_t slot) const;
    int32_t BuffTurns(GroupTypes group, AttackTypes attackType, int32_t slot) const;
    // The opposing side's debuff tables: Friend reads the Enemies tables, any other the Friends.
    int32_t Debuff(GroupTypes group, AttackTypes attackType, int32_t slot) const;
    float DebuffPct(GroupTypes group, AttackTypes attackType, int32_t slot) const;
    int32_t DebuffTurns(GroupTypes group, AttackTypes attackType, int32_t slot) const;
    // Sums over the side's synergy buff list (Friend: friends', other: enemies') for the card.
    int32_t SynergyBuff(GroupTypes group, const CardBase* card) const;
    float SynergyBuffPct(GroupTypes group, const CardBase* card) const;
    // Sums over the opposing side's synergy debuff list (Friend: enemies', other: friends').
    int32_t SynergyDebuff(GroupTypes group, const CardBase* card) const;
    float SynergyDebuffPct(GroupTypes group, const CardBase* card) const;

    // --- heal ---
    // The heal abilities of a side (All: friends, then enemies).
    void HealTarget(GroupTypes group);
    void Heal(const CardList& cards, const CardList& healers);
    void Heal(CardBase* card, CardBase* healer);

    // --- resurrection ---
    void GetCanResurrectionCard(GroupTypes group);
    // Finds a resurrector for the dying card; spends a charge only when resurrect.
    ResurrectionData Resurrection(CardBase* card, bool resurrect);
    ResurrectionData GetResurrection(CardBase* resurrector, ResurrectionData data, bool resurrect);

    bool SpellBlockAbilityEnemies() const { return spellBlockAbilityEnemies; }

    // Does an ability with these filters reach this card? (attack All or the card's type + 1;
    // damage All, Default for a card without an effect ability, or the card's element.)
    static bool PassesFilters(const CardBase* card, AbilityAttackTypes attackFilter, AbilityDamageTypes damageFilter);

    void Awake() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<AbilitiesController>& f);

private:
    void CalculationBuff(const CardList& cards, GroupTypes side);
    void CalculationDebuff(const CardList& cards, GroupTypes side);
};

}  // namespace runemarch
