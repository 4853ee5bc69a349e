// The battle card entity and its state: derived stats, HP and buffs, elements, moves, death,
// resurrection and transformation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle/BattleFixture.h"

namespace runemarch::test {
namespace {

// Most tests build a card definition, attach ability records to it, then make or place a card and
// drive its controller by hand: damage, effects and ends of move are direct calls, so their
// results can be checked at once. Work that takes time, such as leaving the field, transforming or
// summoning, needs the game clock advanced first. Records are given before the card is made,
// because the card takes its abilities from the definition at that point.
class CardStateTest : public BattleFixture {
protected:
    // Three rows of three give nine slots a side; the removal test relies on that total when it
    // expects all nine to be free again.
    CardStateTest() { BuildGrids({3, 3, 3}); }

    // Deals damage the way an attack does: damage, recalculation, shown, death decided.
    static void Hit(CardBase* c, int32_t dmg) {
        // Damage has to be in place before HP is recalculated, and death is decided last. The
        // verdict is ready when Hit returns, but a removed card still occupies its slot until the
        // clock moves on, which is why callers advance 0.7 s before checking the field.
        S(c)->SetDamage(dmg);
        S(c)->CalculationHP();
        c->UpdateHP();
        S(c)->CalculationIsDead();
    }
    // A charge count of 0 means unlimited resurrections, not none. The turns are the ends of move
    // spent in the grave, so the default of 2 raises the card on the second one.
    ResurrectionAbilityObject* GiveResurrection(CardData* d, TT target, int32_t charges, int32_t turns = 2) {
        auto* r = Give<ResurrectionAbilityObject>(d);
        r->target = target;
        r->resurrectionCount = charges;
        r->resurrectionTurns = turns;
        return r;
    }
};

// ------------------------------------------------------------------ the entity

TEST_F(CardStateTest, SetCardDerivesStatsFromTheDefinition) {
    CardData* d = Define("Wolf", 10, CT::Unit, AT::Range, AP::Cross);
    d->attackTargetCount = 0;
    d->poisonResistance = true;
    CardBase* c = MakeCard(d, GT::Enemy, 2, RT::R3);
    EXPECT_EQ(c->CardName(), "Wolf");
    EXPECT_EQ(c->gameObject()->name, "Wolf");
    EXPECT_EQ(c->CardImage(), "Wolf_Image");
    EXPECT_EQ(c->AttackType(), AT::Range);
    EXPECT_EQ(c->AttackPattern(), AP::Cross);
    // The expected strength comes from the same formula the game uses, so a change of balance does
    // not break the test; only a card that ignores its level or rarity does.
    EXPECT_EQ(c->Strength(), GameSetting::CalculateStrengthPower(10, 2, RT::R3));
    EXPECT_EQ(c->MaxResurrectionCount(), -1) << "0 in the definition is no limit";
    EXPECT_TRUE(c->PoisonResistance());
    EXPECT_EQ(S(c)->hp, c->Strength());
    EXPECT_EQ(S(c)->hpTarget, c->Strength());
    EXPECT_FALSE(c->CompleteMove()) << "a new card is busy until placed";
    // A second card is made after the change, since the limit is checked as derived at creation: 0
    // turns into -1, while 2 is taken as it is.
    d->maxResurrectionCount = 2;
    EXPECT_EQ(MakeCard(d, GT::Enemy)->MaxResurrectionCount(), 2);
}

TEST_F(CardStateTest, OpenedAbilitiesNeedTheirStageLevel) {
    CardData* d = Define("Mage", 10);
    auto* start = GiveEffect(d, DT::Fire);
    auto heal = std::make_unique<HealAbilityObject>();
    auto buff = std::make_unique<BuffAbilityObject>();
    // Opened abilities pair with cardStageLevel by index: heal needs the first level, buff the
    // second. The definition holds raw pointers, so the two unique_ptr owners must outlive the
    // cards made here.
    d->openPassiveAbility = {heal.get(), buff.get()};
    // At level 1 neither threshold of 2 and 5 is met, so the card has just the starting ability.
    // Lowering the first to 1 opens heal, because reaching the level exactly is enough; level 5
    // opens both, making three.
    config.cardStageLevel = {2, 5};
    EXPECT_EQ(MakeCard(d, GT::Friend, 1)->PassiveAbility(), (std::vector<PassiveAbility*>{start}));
    config.cardStageLevel = {1, 5};
    EXPECT_EQ(MakeCard(d, GT::Friend, 1)->PassiveAbility(), (std::vector<PassiveAbility*>{start, heal.get()}));
    CardBase* veteran = MakeCard(d, GT::Friend, 5);
    EXPECT_EQ(veteran->PassiveAbility().size(), 3u);
    EXPECT_NE(veteran->HealAbility(), nullptr);
    EXPECT_NE(veteran->EffectAbility(), nullptr);
    EXPECT_EQ(veteran->ElementSlot(), 3);
}

TEST_F(CardStateTest, ALaterAbilityOfAKindReplacesTheEarlierRecord) {
    CardData* d = Define("Twice", 10);
    GiveBuff(d, TT::All, 2);
    // Both records have the same kind, so the single BuffAbility accessor can give back one of
    // them: the value must be 7, from the second, not 2 or a sum of 9.
    GiveBuff(d, TT::All, 7);
    CardBase* c = MakeCard(d, GT::Friend);
    ASSERT_NE(c->BuffAbility(), nullptr);
    EXPECT_EQ(c->BuffAbility()->BuffValue(), 7.0f);
}

TEST_F(CardStateTest, BaseScaleBySideTypeAndLayoutMode) {
    struct Case {
        int mode;
        GT side;
        CT type;
        float scale;
    };
    const std::vector<Case> cases = {
        {1, GT::Friend, CT::Hero, 0.75f}, {1, GT::Enemy, CT::Boss, 1.0f},  {1, GT::Friend, CT::Unit, 0.6f},
        {1, GT::Enemy, CT::Unit, 1.0f},   {2, GT::Friend, CT::Hero, 0.6f}, {2, GT::Enemy, CT::Boss, 0.6f},
        {2, GT::Friend, CT::Unit, 0.8f},  {2, GT::Enemy, CT::Unit, 0.8f},  {3, GT::Friend, CT::Hero, 0.885f},
        {3, GT::Enemy, CT::Boss, 0.885f}, {3, GT::Friend, CT::Unit, 0.925f},
        {3, GT::Enemy, CT::Hero, 0.925f},  // a hero on the enemy side scales like the enemy cards
        {2, GT::Friend, CT::Boss, 0.8f},   // a boss on the player's side like the player cards
    };
    for (const Case& c : cases) {
        // The mode is static and must be set before MakeCard, as the scale is checked straight
        // after creation with no later refresh.
        AppManager::mode = c.mode;
        CardBase* card = MakeCard(Define("X", 5, c.type), c.side);
        EXPECT_FLOAT_EQ(card->UI()->ScaleDefault(), c.scale) << "mode " << c.mode << " type " << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(card->gameObject()->transform().localScale.x, c.scale);
    }
}

TEST_F(CardStateTest, TheRealTemplateShowsOneIconPerAbilityButTheEffect) {
    // The template has to be chosen before any card is made, or the card would lack the icons and
    // texts examined below.
    UseCardTemplate();
    CardData* buddy = Define("Buddy", 4);
    CardData* d = Define("Icons", 10);
    // An Allies buff that names particular cards is expected under the synergy icon. With the
    // resurrection and the effect the card has three abilities but two icons, in the order the
    // records were given.
    GiveBuff(d, TT::Allies, 2)->cardBuffID = {buddy};
    GiveResurrection(d, TT::Self, 1);
    GiveEffect(d, DT::Frost);
    CardBase* c = MakeCard(d, GT::Friend);
    ASSERT_NE(c->UI(), nullptr);
    GameObject* icons = c->UI()->typeIcons.get();
    ASSERT_NE(icons, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < icons->childCount(); ++i) names.push_back(icons->GetChild(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Buff_Synergy", "Resurrection_Self"}));
    EXPECT_EQ(c->gameObject()->name, "Icons");
    ASSERT_NE(c->UI()->hpText.get(), nullptr);
    EXPECT_EQ(c->UI()->hpText->text, "10");
}

TEST_F(CardStateTest, InMode3TheLastHeroAndBossTurnTheirHeroHpOffAtTheEndOfMove) {
    UseCardTemplate();
    AppManager::mode = 3;
    CardBase* hero = Place(Define("Hero", 20, CT::Hero), GT::Friend, 4);
    CardBase* boss = Place(Define("Boss", 20, CT::Boss), GT::Enemy, 1);
    CardBase* unit = Place(Define("Unit", 5), GT::Enemy, 0);
    ASSERT_NE(hero->UI()->heroHP.get(), nullptr);
    auto badge = [](CardBase* c) { return c->UI()->heroHP->gameObject()->activeSelf(); };
    EXPECT_TRUE(badge(hero)) << "a mode-3 hero shows its HP badge";
    EXPECT_TRUE(badge(boss));
    EXPECT_FLOAT_EQ(hero->UI()->ScaleDefault(), 0.885f);
    // The first pass finds the hero alone on its side, while the boss still has the unit beside
    // it, so the same call must give different results for the two.
    for (CardBase* c : {hero, boss, unit}) S(c)->EndMoveUpdate();
    EXPECT_FALSE(badge(hero)) << "only heroes stand on the player's field";
    EXPECT_TRUE(badge(boss)) << "another enemy still stands";
    // Emptying the unit's slot leaves the boss alone; the badge is checked after another
    // EndMoveUpdate, which is where the decision is made.
    field->CleanPosition(unit, GT::Enemy);
    S(boss)->EndMoveUpdate();
    EXPECT_FALSE(badge(boss));
}

// ------------------------------------------------------------------ HP and buffs

TEST_F(CardStateTest, ADebuffNeverKillsTheEqualizerHoldsHpAtOne) {
    CardBase* c = Place(Define("Ten", 10), GT::Friend, 0);
    // Damage 9 leaves 1 HP of 10. The debuff of 5 would bring it to -4, so the equalizer adds 5
    // back: 10 - 9 - 5 + 5 = 1. The buff itself still reads -5.
    S(c)->damage = 9;
    S(c)->CalculationHP();
    abilities->debuffMeleeEnemies[0] = 5;  // cast by the enemy on the player's melee cards
    S(c)->UpdateBuff();
    EXPECT_EQ(Hp(c), 1);
    EXPECT_EQ(S(c)->equalizer, 5);
    EXPECT_EQ(S(c)->buff, -5);
    EXPECT_FALSE(S(c)->isDead());
    EXPECT_EQ(Played("Debuff"), 1);
    // With the debuff gone the equalizer must fall back to 0, or its 5 would stay as free HP: the
    // card would show 8 instead of 3.
    abilities->debuffMeleeEnemies[0] = 0;
    abilities->buffMeleeFriends[0] = 2;
    S(c)->UpdateBuff();
    EXPECT_EQ(S(c)->equalizer, 0);
    EXPECT_EQ(Hp(c), 10 - 9 + 2);
    EXPECT_EQ(S(c)->TextColor(), GlobalSetting::TextColor::Green);
    EXPECT_EQ(Played("Buff"), 1);
}

TEST_F(CardStateTest, PercentTableBuffsTakeSinglePrecisionCeilingsSeparately) {
    CardBase* c = Place(Define("Base25", 25), GT::Enemy, 0);
    // Tables are named after the casting side: an enemy card gains from the enemies' buffs and
    // loses by the friends' debuffs. Each 10 % of 25 is rounded up by itself before the flat 1 is
    // added, giving 1 + 3 - 3 = 1.
    abilities->buffMeleeEnemiesPct[0] = 10.0f;    // 2.5 -> 3
    abilities->debuffMeleeFriendsPct[0] = 10.0f;  // 2.5 -> 3
    abilities->buffMeleeEnemies[0] = 1;
    S(c)->SetBuff();
    EXPECT_EQ(S(c)->targetBuff, 1 + 3 - 3);
    // Turn changes add up apart from HP: 2 from its own side less 3 from the other gives -1.
    abilities->buffTurnsMeleeEnemies[0] = 2;
    abilities->debuffTurnsMeleeFriends[0] = 3;
    S(c)->SetBuff();
    EXPECT_EQ(S(c)->EffectTurnsBuff(), -1);
}

TEST_F(CardStateTest, SelfBuffsGrowOnTheirPeriodWithTheirCap) {
    CardData* pct = Define("Pct", 45);
    GiveBuff(pct, TT::Self, 10, 1, VT::Percent);
    CardBase* p = Place(pct, GT::Friend, 0);
    S(p)->EndMove();
    EXPECT_EQ(S(p)->selfBuff, 5) << "10 % of 45 current HP is 4.5, ceiling 5";

    CardData* capped = Define("Capped", 20);
    // The cap applies to the accumulated buff, not to one step: 4, 8, then 12 cut to 10, and a
    // further move leaves it at 10.
    GiveBuff(capped, TT::Self, 4)->maxBuffValue = 10;
    CardBase* c = Place(capped, GT::Friend, 1);
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        S(c)->EndMove();
        seen.push_back(S(c)->selfBuff);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 8, 10, 10}));
}

TEST_F(CardStateTest, AnAlliesBuffRemovesItsOwnShareWhenItsFiltersReachTheCard) {
    struct Case {
        ADT filter;
        int32_t ownBuff;
        int32_t allyBuff;
    };
    // With a filter that reaches the cards, the ally gets 3 and the source's own 3 is taken off
    // again, giving 0. The Poison filter reaches neither, so nothing may be taken off; an
    // unconditional subtraction would leave the source at -3.
    for (const Case& k : {Case{ADT::Default, 0, 3}, Case{ADT::All, 0, 3}, Case{ADT::Poison, 0, 0}}) {
        // Each case starts from an empty desk and a new grid, so slots 0 and 1 are free and
        // banners of earlier cases do not add their buffs.
        field->friendsCardsOnDesk.clear();
        BuildGrid(field->friendsCardsPos, GT::Friend, {3});
        CardData* d = Define("Banner", 10);
        GiveBuff(d, TT::Allies, 3)->buffDamageType = k.filter;
        CardBase* source = Place(d, GT::Friend, 0);
        CardBase* ally = Place(Define("Ally", 10), GT::Friend, 1);
        abilities->BuffUpdate(GT::Friend);
        EXPECT_EQ(S(source)->buff, k.ownBuff) << "filter " << static_cast<int>(k.filter);
        EXPECT_EQ(S(ally)->buff, k.allyBuff) << "filter " << static_cast<int>(k.filter);
    }
}

TEST_F(CardStateTest, HealLowersDamageOnlyOnALivingDamagedCard) {
    CardBase* c = Place(Define("Hurt", 10), GT::Friend, 0);
    // Healing an undamaged card must not lift HP above 10.
    S(c)->Heal(5);
    EXPECT_EQ(Hp(c), 10);
    S(c)->damage = 3;
    S(c)->CalculationHP();
    // Healing 5 against damage 3 stops at 0; a damage of -2 would act as extra HP.
    S(c)->Heal(5);
    EXPECT_EQ(S(c)->damage, 0);
    EXPECT_EQ(Hp(c), 10);
    S(c)->damage = 4;
    // The flag is set directly to isolate the rule: a dead card keeps its damage of 4, so healing
    // cannot serve as a resurrection.
    S(c)->dead = true;
    S(c)->Heal(5);
    EXPECT_EQ(S(c)->damage, 4);
}

// ------------------------------------------------------------------ elements

TEST_F(CardStateTest, PoisonHurtsAtEachEndOfMoveFrostOnlyHolds) {
    CardBase* p = Place(Define("Poisoned", 20), GT::Friend, 0);
    CardBase* f = Place(Define("Frozen", 20), GT::Friend, 1);
    // The arguments are strength, turns and element. Poison takes 2 at each of three ends of move,
    // 20 to 18, 16 and 14; frost drops its strength of 9, so its HP stays at 20.
    S(p)->SetEffect(2, 3, DT::Poison);
    S(f)->SetEffect(9, 3, DT::Frost);
    EXPECT_EQ(S(f)->effectDamage, 0);
    std::vector<int32_t> hp;
    std::vector<bool> frozen;
    for (int i = 0; i < 3; ++i) {
        S(p)->EndMove();
        S(f)->EndMove();
        hp.push_back(Hp(p));
        frozen.push_back(S(f)->isFrost());
    }
    EXPECT_EQ(hp, (std::vector<int32_t>{18, 16, 14}));
    // Three turns of frost read as held after the first and second end of move and as free after
    // the third, since the flag is sampled once that move's countdown is done.
    EXPECT_EQ(frozen, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(S(p)->isPoison());
    EXPECT_EQ(Hp(f), 20);
}

TEST_F(CardStateTest, FireDrainsTheBuffUntilItEnds) {
    CardBase* c = Place(Define("Burning", 20), GT::Enemy, 0);
    S(c)->SetEffect(3, 1, DT::Fire);
    S(c)->CalculationHP();  // the hit that set it on fire
    EXPECT_EQ(S(c)->buff, -3);
    EXPECT_EQ(Hp(c), 17);
    // The single turn is used up here. The flag clears at once, but the -3 sits in the stored buff
    // until BuffUpdate rebuilds it without the fire.
    S(c)->EndMove();
    EXPECT_FALSE(S(c)->isFire());
    EXPECT_EQ(S(c)->buff, -3) << "the drain stays until the next recalculation";
    abilities->BuffUpdate(GT::All);
    EXPECT_EQ(S(c)->buff, 0);
    EXPECT_EQ(Hp(c), 20);
}

TEST_F(CardStateTest, OneElementAtATimeAndIgnoredEffects) {
    CardData* d = Define("Target", 20);
    d->freezeResistance = true;
    CardBase* c = Place(d, GT::Enemy, 0);
    S(c)->SetEffect(3, 2, DT::Fire);
    S(c)->CalculationHP();
    // A different element replaces the current one rather than joining it, and brings its own
    // duration of 4.
    S(c)->SetEffect(2, 4, DT::Poison);
    EXPECT_FALSE(S(c)->isFire());
    EXPECT_TRUE(S(c)->isPoison());
    EXPECT_EQ(S(c)->effectTurnsTarget, 4);
    S(c)->SetEffect(5, 1, DT::Poison);  // re-inflicted: replaced, restarted
    EXPECT_EQ(S(c)->effectDamage, 5);
    EXPECT_EQ(S(c)->effectTurns, 1);
    S(c)->SetEffect(1, 3, DT::Frost);  // resisted
    // Zero turns and a type value of 9 are ignored just like the resisted frost. An ignored effect
    // must also leave the running poison alone, so the old element may not be cleared before the
    // new one is accepted.
    S(c)->SetEffect(1, 0, DT::Lightning);
    S(c)->SetEffect(1, 3, static_cast<DT>(9));
    EXPECT_TRUE(S(c)->isPoison());
    EXPECT_FALSE(S(c)->isFrost() || S(c)->isLightning());
    EXPECT_EQ(Played("Frost"), 0);
    S(c)->RemovePoisonEffect();
    EXPECT_FALSE(S(c)->isPoison());
    EXPECT_EQ(S(c)->effectDamage, 0);
}

TEST_F(CardStateTest, AStunHoldsTheAbilityClockAndItsEndActsOnTheHeldCount) {
    CardData* d = Define("Grower", 20);
    GiveBuff(d, TT::Self, 4, 2);
    CardBase* c = Place(d, GT::Friend, 0);
    // The buff has a period of 2, so two ends of move bring the first 4.
    S(c)->EndMove();
    S(c)->EndMove();
    EXPECT_EQ(S(c)->selfBuff, 4);
    // Turns() stands still at 2 for the whole stun, while the raw turns field goes on to 4. At the
    // first stunned move the abilities are skipped; at the second the held 2 matches the period
    // again, which raises the buff from 4 to 8.
    S(c)->SetEffect(0, 2, DT::Lightning);
    S(c)->EndMove();
    EXPECT_EQ(S(c)->Turns(), 2);
    EXPECT_EQ(S(c)->selfBuff, 4);
    S(c)->EndMove();  // the stun ends here: the periodic abilities run with the held count 2
    EXPECT_FALSE(S(c)->isLightning());
    EXPECT_EQ(S(c)->Turns(), 2);
    EXPECT_EQ(S(c)->selfBuff, 8);
    EXPECT_EQ(S(c)->turns, 4);
}

TEST_F(CardStateTest, ASpellBuffLastsItsMoves) {
    CardBase* c = Place(Define("Shielded", 20), GT::Friend, 0);
    // The arguments are the amount and the moves it lasts. Each end of move takes one off, 2 to 1
    // to 0, and the amount is cleared along with the last one.
    S(c)->UpdateSpellBuff(5, 2);
    EXPECT_TRUE(S(c)->isThisBuff(5, 2));
    S(c)->EndMove();
    EXPECT_TRUE(S(c)->isThisBuff(5, 1));
    S(c)->EndMove();
    EXPECT_EQ(S(c)->spellBuff, 0);
    EXPECT_EQ(S(c)->spellBuffMoves, 0);
}

// ------------------------------------------------------------------ death and resurrection

TEST_F(CardStateTest, ADealtCardIsRemovedToTheCacheASummonedOneDestroyed) {
    CardBase* dealt = Place(Define("Dealt", 5), GT::Enemy, 0);
    CardBase* summoned = Place(Define("Summoned", 5), GT::Enemy, 1);
    // The summon mark must be set before the hit, since it decides whether the removed card goes
    // to the cache or is destroyed.
    S(summoned)->SetSummon(true);
    Hit(dealt, 9);
    Hit(summoned, 9);
    EXPECT_TRUE(S(dealt)->isDead());
    EXPECT_FALSE(dealt->CompleteMove()) << "busy until it is taken off the field";
    game.AdvanceSeconds(0.7);
    EXPECT_EQ(Names(field->enemiesCardsOnCache), (std::vector<std::string>{"Dealt"}));
    EXPECT_TRUE(field->enemiesCardsOnDesk.empty());
    EXPECT_EQ(field->GetFreePositionCount(GT::Enemy), 9);
    EXPECT_GE(Played("Card_destroy"), 1);
    // A Ref turns false once its object is destroyed, so it can be tested after the raw pointer
    // has become invalid.
    Ref<CardBase> gone = summoned;
    // The clock stands at 3.1 s after the hit here and at 3.3 s after the next step. With
    // destruction 2.5 s after removal, this pins the removal to between 0.6 and 0.7 s after the
    // hit.
    game.AdvanceSeconds(2.4);
    EXPECT_TRUE(gone) << "destroyed 2.5 s after its removal";
    game.AdvanceSeconds(0.2);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(field->GetCardsByCompleteMove(GT::All, true).empty());
}

TEST_F(CardStateTest, CleanPositionOfACardInNoSlotDoesNothing) {
    CardBase* loose = MakeCard(Define("Loose", 5), GT::Enemy);
    // The card is put on the desk list by hand without a slot. Cleaning works through the slot, so
    // for this card, the All group and a null card both lists must stay as they were.
    field->enemiesCardsOnDesk.push_back(loose);
    field->CleanPosition(loose, GT::Enemy);
    field->CleanPosition(loose, GT::All);
    field->CleanPosition(nullptr, GT::Enemy);
    EXPECT_TRUE(field->enemiesCardsOnCache.empty());
    EXPECT_EQ(field->enemiesCardsOnDesk.size(), 1u);
}

TEST_F(CardStateTest, AnOwnResurrectionGoesToTheGraveAndRisesAfterItsTurns) {
    CardData* d = Define("Phoenix", 8);
    auto* r = GiveResurrection(d, TT::Self, 1, 2);
    (void)r;
    CardBase* c = Place(d, GT::Friend, 0);
    Hit(c, 8);
    EXPECT_TRUE(S(c)->isDead());
    EXPECT_TRUE(c->CompleteMove()) << "the grave is not busy";
    EXPECT_EQ(S(c)->resurrectionTurns, 2);
    // The charge is spent on entering the grave, not on rising. A 0 left after use means no charge
    // remains, unlike a 0 in the definition, which is unlimited.
    EXPECT_EQ(c->ResurrectionAbility()->ResurrectionCount(), 0);
    EXPECT_EQ(Played("Grave"), 1);
    EXPECT_EQ(FlatOf(GT::Friend, c), 0) << "a grave keeps its slot";
    // The counter goes from 2 to 1 here, and the next end of move brings the card back with its
    // full 8 HP.
    S(c)->EndMove();
    EXPECT_TRUE(S(c)->isDead());
    S(c)->EndMove();
    EXPECT_FALSE(S(c)->isDead());
    EXPECT_EQ(Hp(c), 8);
    EXPECT_EQ(S(c)->resurrectionCount, 1);
    EXPECT_EQ(Played("Card_ressurection"), 1);
    Hit(c, 8);  // no charge left
    game.AdvanceSeconds(0.7);
    EXPECT_EQ(FlatOf(GT::Friend, c), -1);
}

TEST_F(CardStateTest, ResurrectionRules) {
    struct Case {
        const char* what;
        CT type;
        // Whether the card gets a record depends on ownRecord alone. This target is used just when
        // that is true, and one boss case does use Allies as a real record.
        TT ownTarget;  // Allies here means "no own record"
        bool ownRecord;
        // 0 sets no limit; with a limit of 2 and two rises behind it, the card is refused even
        // though its own record has unlimited charges.
        int32_t maxRises;
        int32_t risen;
        bool stunned;
        bool allyResurrector;
        bool grave;
    };
    const std::vector<Case> cases = {
        {"a hero always goes to the grave", CT::Hero, TT::Self, false, 0, 0, false, false, true},
        {"a boss with a Self record rises by it", CT::Boss, TT::Self, true, 0, 0, false, false, true},
        {"a boss with an All record is not raised, not even by allies", CT::Boss, TT::All, true, 0, 0, false, true, false},
        {"a boss with an Allies record is not raised", CT::Boss, TT::Allies, true, 0, 0, false, true, false},
        {"a boss without a record may be raised by an ally", CT::Boss, TT::Self, false, 0, 0, false, true, true},
        {"a unit with an All record raises itself", CT::Unit, TT::All, true, 0, 0, false, false, true},
        {"a unit that rose its maximum is removed", CT::Unit, TT::Self, true, 2, 2, false, true, false},
        {"a stunned unit does not use its own record", CT::Unit, TT::Self, true, 0, 0, true, false, false},
        {"a stunned unit may still be raised by an ally", CT::Unit, TT::Self, true, 0, 0, true, true, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        // Clearing the desk and rebuilding the grid keeps a priest of an earlier case from raising
        // the card of the next one.
        field->enemiesCardsOnDesk.clear();
        BuildGrid(field->enemiesCardsPos, GT::Enemy, {3});
        CardData* d = Define("Dying" + std::to_string(n++), 5, k.type);
        d->maxResurrectionCount = k.maxRises;
        if (k.ownRecord) GiveResurrection(d, k.ownTarget, 0);  // unlimited charges
        CardBase* c = Place(d, GT::Enemy, 0);
        if (k.allyResurrector) {
            CardData* priest = Define("Priest", 5);
            GiveResurrection(priest, TT::Allies, 0, 3);
            Place(priest, GT::Enemy, 1);
        }
        // Earlier rises and the stun are written straight into the state before the hit, because
        // the choice between grave and removal is made inside Hit.
        S(c)->resurrectionCount = k.risen;
        if (k.stunned) S(c)->lightning = true;
        Hit(c, 5);
        // CompleteMove tells the two outcomes apart without advancing time: a card in the grave is
        // ready, one on its way off the field is busy.
        EXPECT_EQ(c->CompleteMove(), k.grave) << k.what;
    }
}

TEST_F(CardStateTest, AUnitHitInTheGraveIsRemovedAHeroStays) {
    CardData* d = Define("Rising", 5);
    // Charges are unlimited and no move is ended for the unit, so its three turns cannot run out
    // before the second hit.
    GiveResurrection(d, TT::Self, 0, 3);
    CardBase* unit = Place(d, GT::Friend, 0);
    CardBase* hero = Place(Define("Hero", 5, CT::Hero), GT::Friend, 1);
    Hit(unit, 5);
    Hit(hero, 5);
    // The count is already 1 while the hero lies in the grave, so it tells of entries into the
    // grave, not of completed returns.
    EXPECT_EQ(S(hero)->resurrectionCount, 1);
    for (int i = 0; i < 5; ++i) S(hero)->EndMove();
    EXPECT_TRUE(S(hero)->isDead()) << "a hero never rises by itself";
    Hit(unit, 1);
    Hit(hero, 1);
    game.AdvanceSeconds(0.7);
    EXPECT_EQ(FlatOf(GT::Friend, unit), -1);
    EXPECT_EQ(FlatOf(GT::Friend, hero), 1);
}

TEST_F(CardStateTest, ResetFieldKeepsCountersOnlyWhenFull) {
    CardBase* c = Place(Define("Reset", 5), GT::Friend, 0);
    CardController* s = S(c);
    s->turns = s->turnsCount = s->resurrectionCount = 3;
    s->damage = s->buff = s->selfBuff = s->spellBuff = 2;
    s->poison = s->dead = true;
    // Passing true clears damage, buffs and flags but keeps the turn and resurrection counts, so
    // limits on rises still hold; passing false clears the counts too.
    s->ResetField(true);
    EXPECT_EQ(s->turnsCount, 3);
    EXPECT_EQ(s->resurrectionCount, 3);
    EXPECT_EQ(s->damage + s->buff + s->selfBuff + s->spellBuff, 0);
    EXPECT_FALSE(s->poison || s->dead);
    s->ResetField(false);
    EXPECT_EQ(s->turns + s->turnsCount + s->resurrectionCount, 0);
}

// ------------------------------------------------------------------ periodic abilities

TEST_F(CardStateTest, ATransformationKeepsSideLevelRarityAndTurnCount) {
    CardData* next = Define("Dragon", 20, CT::Unit, AT::Range);
    CardData* egg = Define("Egg", 10);
    auto* t = Give<TransformationAbilityObject>(egg);
    t->transformationCard = next;
    t->transformationTurns = 3;
    CardBase* c = Place(egg, GT::Friend, 2, 2, RT::R3);
    // The damage of 4 must vanish with the old form: the new one is later expected at its full
    // strength.
    S(c)->damage = 4;
    S(c)->EndMove();
    S(c)->EndMove();
    EXPECT_TRUE(c->CompleteMove());
    // The third end of move meets the period of 3 and starts the change. The card stays busy and
    // keeps its old form until the clock is advanced.
    S(c)->EndMove();
    EXPECT_FALSE(c->CompleteMove()) << "busy while transforming";
    EXPECT_EQ(Played("Transformation"), 1);
    game.AdvanceSeconds(0.2);
    EXPECT_TRUE(c->CompleteMove());
    EXPECT_EQ(c->CardName(), "Dragon");
    EXPECT_EQ(c->GroupTypes(), GT::Friend);
    EXPECT_EQ(c->Level(), 2);
    EXPECT_EQ(c->RarityType(), RT::R3);
    EXPECT_EQ(c->AttackType(), AT::Range);
    EXPECT_EQ(c->Strength(), GameSetting::CalculateStrengthPower(20, 2, RT::R3));
    EXPECT_EQ(Hp(c), c->Strength()) << "full HP of the new form";
    // The turn count carries on from the egg; a restart would shift the rhythm of periodic
    // abilities in the new form.
    EXPECT_EQ(S(c)->Turns(), 3);
    EXPECT_EQ(c->TransformationAbility(), nullptr);
    EXPECT_EQ(FlatOf(GT::Friend, c), 2);
}

TEST_F(CardStateTest, ATransformationIntoAMissingDefinitionIsSkipped) {
    CardData* egg = Define("Dud", 10);
    // The record has a period but no card to turn into, so at the first end of move it must
    // neither make the card busy nor play the sound.
    Give<TransformationAbilityObject>(egg)->transformationTurns = 1;
    CardBase* c = Place(egg, GT::Friend, 0);
    S(c)->EndMove();
    EXPECT_TRUE(c->CompleteMove());
    EXPECT_EQ(Played("Transformation"), 0);
    // A direct call with null is covered as well: after the delay the card keeps its form and is
    // not left busy, which would stall anything waiting for it.
    S(c)->Transformation(nullptr, 0.1f);
    game.AdvanceSeconds(0.2);
    EXPECT_EQ(c->CardName(), "Dud");
    EXPECT_TRUE(c->CompleteMove());
}

TEST_F(CardStateTest, ACardKilledWhileTransformingDoesNotComeBack) {
    CardData* egg = Define("Fragile", 10);
    auto* t = Give<TransformationAbilityObject>(egg);
    t->transformationCard = Define("Hatched", 30);
    t->transformationTurns = 1;
    CardBase* c = Place(egg, GT::Enemy, 0);
    S(c)->EndMove();
    // The kill comes after the change has started but before any time passes, so the pending
    // change meets a dead card. It must drop out, and the card goes to the cache under its old
    // name.
    Hit(c, 10);
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(c->CardName(), "Fragile");
    EXPECT_EQ(FlatOf(GT::Enemy, c), -1);
    EXPECT_EQ(Names(field->enemiesCardsOnCache), (std::vector<std::string>{"Fragile"}));
}

TEST_F(CardStateTest, ASummonerSummonsOnItsPeriodUpToItsCount) {
    CardData* imp = Define("Imp", 3);
    CardData* d = Define("Caller", 10);
    auto* s = Give<SummoningAbilityObject>(d);
    s->summonCard = imp;
    s->summonCount = 2;
    s->summonTurns = 2;
    CardBase* c = Place(d, GT::Enemy, 0, 3, RT::R2);
    // With a period of 2, six moves offer summons at moves 2, 4 and 6. The count of 2 allows the
    // first two, so the third chance must pass without a sound or a card.
    for (int i = 0; i < 6; ++i) {
        S(c)->EndMove();
        game.AdvanceSeconds(2.0);  // each batch lands
    }
    EXPECT_EQ(S(c)->summonCount, 2);
    EXPECT_EQ(Played("Summoning_ingame"), 2);
    const CardList summons = field->GetCards(GT::Enemy, CT::Unit);
    // The summoner is a unit too and comes first in the list, so three means the caller and two
    // imps, with the first imp at index 1.
    ASSERT_EQ(summons.size(), 3u);
    EXPECT_EQ(summons[1]->CardName(), "Imp");
    EXPECT_EQ(summons[1]->Level(), 3) << "at the summoner's level and rarity";
    EXPECT_EQ(summons[1]->RarityType(), RT::R2);
    EXPECT_TRUE(summons[1]->Cntrl()->GetSummon());
}

}  // namespace
}  // namespace runemarch::test
