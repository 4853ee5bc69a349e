#pragma once
// The scripted player's judgement, kept apart from the taps so that it can be checked on small
// made-up situations: when a battle item is worth casting and at whom, and when stamina is worth
// buying with gems instead of waiting for it.
//
// Battle items (one cast at most in each of the player's turns):
// - attack item: aimed where it does the most (damage dealt, a kill counting the card's HP
//   twice: it no longer hits back; an element on a card that survives and is not immune adds
//   its power times its moves). Bosses are aimed at only once nothing else stands. Cast when it
//   kills a card, or when the player's side is behind (less HP on the field than the enemy's).
// - defence item: aimed at the friend where it does the most: what a heal restores, 3 for each
//   element it cleanses, and when behind also its buff and, for immortality, the HP of a card the
//   strongest enemy could kill. Cast when that reaches the item's own measure: its heal (at least
//   3), twice that for an item that works on every friend.
// Among the items worth casting the one furthest above its measure goes first.
//
// Stamina: a refill is bought with gems only when waiting would take at least half an hour,
// the gems cover it, and all the gems spent on stamina stay within a quarter of every gem the
// player has had (the rest is the summons'); otherwise the player waits. Never with money.
#include <cstdint>
#include <functional>
#include <vector>

namespace runemarch {
class ItemData;
class ItemAttack;
class ItemDefence;
}

namespace runemarch::player {

// A card on the field as the player sees it.
struct FieldCard {
    int32_t hp = 0;      // current HP, also what it deals
    int32_t damage = 0;  // damage taken: what a heal can restore
    bool dead = false, boss = false;
    bool poison = false, frost = false, fire = false, lightning = false;
    int32_t spellBuff = 0, spellBuffMoves = 0;
    bool immune = false;
};

// A cast: the bar slot and the card's index in its side's list (-1: none).
struct ItemCast {
    int32_t slot = -1;
    int32_t target = -1;
    bool atEnemy = false;
    int32_t worth = 0;
    bool kills = false;  // an attack that surely kills a card
};

// The living enemy cards an attack item's pattern reaches when tapped on enemy `target`
// (indexes into the enemy list; the tapped card included).
using PatternHits = std::function<std::vector<int32_t>(const ItemAttack& item, int32_t target)>;

struct BarItem {
    int32_t slot = -1;
    const ItemData* item = nullptr;
    int32_t usesLeft = 0;
};

// Each element on a card, as worth cleansing.
inline constexpr int32_t kElementWorth = 3;

// Sum of the living cards' HP.
int32_t LivingHp(const std::vector<FieldCard>& side);
// Best target and its worth for one item (target -1: nothing it could be cast at).
ItemCast AimAttack(const ItemAttack& item, const std::vector<FieldCard>& enemies, const PatternHits& hits);
ItemCast AimDefence(const ItemDefence& item, const std::vector<FieldCard>& friends,
                    const std::vector<FieldCard>& enemies);
// The item worth casting now, or slot -1.
ItemCast ChooseCast(const std::vector<BarItem>& bar, const std::vector<FieldCard>& friends,
                    const std::vector<FieldCard>& enemies, const PatternHits& hits);

struct StaminaOffer {
    int32_t stamina = 0, cost = 0, maxStamina = 0;
    int32_t regenSeconds = 0;      // one point of stamina
    int32_t gems = 0, price = 0;   // gems held; the refill's price
    int32_t gemsHad = 0;           // every gem the player has had: held plus spent
    int32_t gemsOnStamina = 0;     // spent on refills so far
};
// Seconds of waiting the refill would save (0: enough stamina already).
double StaminaWait(const StaminaOffer& offer);
bool ShouldBuyStamina(const StaminaOffer& offer);

}  // namespace runemarch::player
