/*
 * Scores battle items on a snapshot of the field and decides whether a stamina refill is worth its
 * gems. ChooseCast goes through the bar, sends each attack item to AimAttack and every other item
 * to AimDefence, then ranks the answers by worth divided by the item's own measure. Both aiming
 * functions try each card that may be tapped and return an index into the list they were given, so
 * dead cards stay in the lists and are skipped instead of removed. ShouldBuyStamina is separate
 * from the battle part and builds on StaminaWait. Nothing is kept between calls: the result
 * depends on the arguments alone.
 */
#include "tools/player/PlayerRules.h"

#include <algorithm>

#include "data/ItemData.h"

namespace runemarch::player {

namespace {
using TT = GameSetting::TargetTypes;
using AP = GameSetting::AttackPattern;

// Waiting this long (or longer) for stamina is when a player thinks of buying it.
constexpr double kWaitWorthBuying = 30 * 60.0;
// At most this share of all the gems a player has had goes to stamina (1 / 4).
constexpr int64_t kStaminaShareDivisor = 4;

// Also true for an empty side or one where every card is dead; AimAttack then finds no card to tap
// anyway.
bool OnlyBossesStand(const std::vector<FieldCard>& enemies) {
    for (const FieldCard& c : enemies)
        if (!c.dead && !c.boss) return false;
    return true;
}

// What one hit of the attack item does to one card.
int32_t HitWorth(const ItemAttack& item, const FieldCard& c, bool& kills) {
    // Negative damage counts as none. A card with 5 HP hit for 8 is worth 5 + 5 = 10; hit for 3 it
    // is worth 3 plus any element.
    const int32_t damage = std::max(item.Damage(), 0);
    const int32_t dealt = std::min(damage, std::max(c.hp, 0));
    if (damage >= c.hp) {
        // Set but not cleared here, so the caller has to start the flag at false.
        kills = true;
        return dealt + std::max(c.hp, 0);
    }
    // Power and moves must both be positive: 2 power over 3 moves adds 6.
    const bool element = item.EffectPower() > 0 && item.EffectMoves() > 0 && !c.immune;
    return dealt + (element ? item.EffectPower() * item.EffectMoves() : 0);
}
}  // namespace

int32_t LivingHp(const std::vector<FieldCard>& side) {
    int32_t sum = 0;
    for (const FieldCard& c : side)
        if (!c.dead) sum += std::max(c.hp, 0);
    return sum;
}

// Returns target -1 when no enemy may be tapped. Otherwise the first candidate is taken even at
// worth 0, and ChooseCast turns down a cast without worth.
ItemCast AimAttack(const ItemAttack& item, const std::vector<FieldCard>& enemies, const PatternHits& hits) {
    ItemCast best;
    best.atEnemy = true;
    const bool onlyBosses = OnlyBossesStand(enemies);
    const int32_t count = static_cast<int32_t>(enemies.size());
    for (int32_t i = 0; i < count; ++i) {
        const FieldCard& tapped = enemies[static_cast<size_t>(i)];
        if (tapped.dead || (tapped.boss && !onlyBosses)) continue;
        std::vector<int32_t> reached = hits ? hits(item, i) : std::vector<int32_t>{};
        // The callback may be empty or leave the tapped card out; adding it here lets the boss
        // check below count it too.
        if (std::find(reached.begin(), reached.end(), i) == reached.end()) reached.push_back(i);
        // The game leaves bosses out of a spread that also reaches other cards.
        bool others = false;
        for (int32_t h : reached)
            if (h >= 0 && h < count && !enemies[static_cast<size_t>(h)].boss) others = true;
        bool kills = false;
        int32_t worth = HitWorth(item, tapped, kills);
        int32_t spread = 0, spreadCards = 0;
        for (int32_t h : reached) {
            // The tapped card was scored above, and indexes outside the list are dropped.
            if (h == i || h < 0 || h >= count) continue;
            const FieldCard& c = enemies[static_cast<size_t>(h)];
            if (c.dead || (c.boss && others)) continue;
            bool killsThis = false;
            spread += HitWorth(item, c, killsThis);
            ++spreadCards;
            // Where the spread is random, only the tapped card is sure to be hit.
            if (item.AttackPattern() != AP::Random) kills = kills || killsThis;
        }
        if (item.AttackPattern() == AP::Random && spreadCards > 0) {
            // The average share of the spread: three cards worth 12 together with 2 random extra
            // hits add 12 * 2 / 3 = 8.
            const int32_t extra = std::min(std::max(item.AttackTargetCount(), 0), spreadCards);
            worth += spread * extra / spreadCards;
        } else {
            worth += spread;
        }
        // Equal worth goes to the card with more HP, since HP is also what it deals. The target
        // test keeps -1 from being used as an index.
        const bool better = worth > best.worth ||
                            (worth == best.worth && best.target >= 0 &&
                             tapped.hp > enemies[static_cast<size_t>(best.target)].hp);
        if (best.target < 0 || better) {
            best.target = i;
            best.worth = worth;
            best.kills = kills;
        }
    }
    return best;
}

ItemCast AimDefence(const ItemDefence& item, const std::vector<FieldCard>& friends,
                    const std::vector<FieldCard>& enemies) {
    const bool behind = LivingHp(friends) < LivingHp(enemies);
    int32_t strongestEnemy = 0;
    for (const FieldCard& c : enemies)
        if (!c.dead) strongestEnemy = std::max(strongestEnemy, c.hp);
    // A heal counts for no more than the damage taken: 5 points on a card that lost 3 are worth 3.
    const auto heal = [&](const FieldCard& c) { return item.HealValue() > 0 ? std::min(item.HealValue(), c.damage) : 0; };
    // Each match counts as 1, so removing both poison and frost from one card gives 2 * 3 = 6.
    const auto cleanse = [&](const FieldCard& c) {
        return kElementWorth * ((item.RemovePoison() && c.poison) + (item.RemoveFrost() && c.frost) +
                                (item.RemoveFire() && c.fire) + (item.RemoveLightning() && c.lightning));
    };
    const auto buff = [&](const FieldCard& c) {
        // A card that already has the same buff for the same number of moves gains nothing from a
        // second one.
        const bool already = c.spellBuff == item.BuffValue() && c.spellBuffMoves == item.BuffMoves();
        return behind && item.BuffValue() > 0 && item.BuffMoves() > 0 && !already ? item.BuffValue() : 0;
    };
    const auto saves = [&](const FieldCard& c) {
        // HP is what an enemy deals, so a card with no more HP than the strongest enemy could fall
        // to one hit.
        return behind && item.ImmortalMoves() > 0 && c.hp <= strongestEnemy ? std::max(c.hp, 0) : 0;
    };
    // Each part works on the tapped card or on every living friend, by its own target field.
    const auto part = [&](TT target, const FieldCard& tapped, const auto& worthOf) {
        // A part that works on every friend adds the same sum whichever card is tapped, so it does
        // not change the choice of target.
        if (target == TT::Target) return worthOf(tapped);
        int32_t sum = 0;
        for (const FieldCard& c : friends)
            if (!c.dead) sum += worthOf(c);
        return sum;
    };
    ItemCast best;
    for (int32_t i = 0; i < static_cast<int32_t>(friends.size()); ++i) {
        const FieldCard& tapped = friends[static_cast<size_t>(i)];
        if (tapped.dead) continue;
        const int32_t worth = part(item.HealTarget(), tapped, heal) + part(item.RemoveTarget(), tapped, cleanse) +
                              part(item.BuffTarget(), tapped, buff) + part(item.ImmortalTarget(), tapped, saves);
        // The strict comparison leaves a tie with the earliest friend in the list.
        if (best.target < 0 || worth > best.worth) {
            best.target = i;
            best.worth = worth;
        }
    }
    return best;
}

namespace {
// What a defence item must do to be worth its use.
int32_t DefenceMeasure(const ItemDefence& item) {
    const bool everyone = (item.HealValue() > 0 && item.HealTarget() == TT::All) ||
                          (item.BuffValue() > 0 && item.BuffTarget() == TT::All) ||
                          (item.ImmortalMoves() > 0 && item.ImmortalTarget() == TT::All) ||
                          (item.ImmunityMoves() > 0 && item.ImmunityTarget() == TT::All) ||
                          item.RemoveTarget() == TT::All;
    // A heal of 5 on one card must reach 5, on all friends 10; an item that heals nothing must
    // reach 3, or 6 for everyone.
    return std::max(3, item.HealValue()) * (everyone ? 2 : 1);
}
}  // namespace

ItemCast ChooseCast(const std::vector<BarItem>& bar, const std::vector<FieldCard>& friends,
                    const std::vector<FieldCard>& enemies, const PatternHits& hits) {
    const bool behind = LivingHp(friends) < LivingHp(enemies);
    ItemCast chosen;
    int64_t chosenScore = 0;
    for (const BarItem& b : bar) {
        if (!b.item || b.usesLeft <= 0) continue;
        ItemCast cast;
        int32_t measure = 1;
        // The type value picks the cast below, so it must agree with the item's real class.
        if (b.item->ItemTypes() == GameSetting::ItemTypes::Attack) {
            const auto& attack = static_cast<const ItemAttack&>(*b.item);
            cast = AimAttack(attack, enemies, hits);
            measure = std::max(1, attack.Damage());
            if (cast.target < 0 || cast.worth <= 0 || !(cast.kills || behind)) continue;
        } else {
            const auto& defence = static_cast<const ItemDefence&>(*b.item);
            cast = AimDefence(defence, friends, enemies);
            measure = DefenceMeasure(defence);
            if (cast.target < 0 || cast.worth < measure) continue;
        }
        // Scaling by 1000 keeps fractions in whole numbers: 10 over 4 gives 2500 and 7 over 3
        // gives 2333, where plain division would make both 2. It is widened first so the product
        // cannot overflow.
        const int64_t score = static_cast<int64_t>(cast.worth) * 1000 / measure;
        if (chosen.slot < 0 || score > chosenScore) {
            // The copy brings the cast's slot of -1 along, so the slot has to be set after it.
            chosen = cast;
            chosen.slot = b.slot;
            chosenScore = score;
        }
    }
    return chosen;
}

double StaminaWait(const StaminaOffer& offer) {
    if (offer.stamina >= offer.cost) return 0;
    // Five missing points at 300 seconds each make 1500 seconds. A negative regeneration time
    // counts as 0.
    return static_cast<double>(offer.cost - offer.stamina) * std::max(offer.regenSeconds, 0);
}

bool ShouldBuyStamina(const StaminaOffer& offer) {
    // A negative price is no offer, and a level that costs more than the stamina maximum is not
    // bought for.
    if (offer.price < 0 || offer.gems < offer.price || offer.maxStamina < offer.cost) return false;
    if (StaminaWait(offer) < kWaitWorthBuying) return false;
    // This purchase is counted in. With 400 gems had and 60 already spent, a price of 40 passes
    // (100 * 4 = 400) and 41 does not.
    const int64_t spent = static_cast<int64_t>(offer.gemsOnStamina) + offer.price;
    return spent * kStaminaShareDivisor <= offer.gemsHad;
}

}  // namespace runemarch::player
