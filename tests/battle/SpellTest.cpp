// Battle spells cast from the item bar: attack items (damage, element, projectile, patterns and
// bosses, the random trim), what follows an attack spell (the end check, the refill, input back
// without ending the player's move), and defence items (heal, spell buff, cleansing; one card or
// every living friend).
#include <gtest/gtest.h>

#include <set>

#include "tests/battle/SpellFixture.h"

namespace runemarch::test {
namespace {

// Casts spells from the item bar and checks the cards they change and the state the battle is left
// in. A test defines an item, equips it in slot 0 and rebuilds the bar before casting, because the
// fixture built the bar while its slots were empty. Attack spells then need frames for the
// projectile, the end check and the refill, so those tests step the game until the caster drops
// its item or the battle ends. Defence effects are read straight after the cast.
class SpellTest : public SpellFixture {
protected:
    SpellTest() { BattleTrace::SetEnabled(true); }
    // The cards an attack spell of that pattern hits when cast on `target`.
    std::set<CardBase*> HitBy(AP pattern, CardBase* target, int32_t randomCount = 0) {
        const std::string name = "Spell" + std::to_string(++spells);
        // One damage and no effect keep the 50 HP cards alive over repeated casts, so a later cast
        // still finds the field as it was laid out.
        Attack(name, 1, pattern, 0, DT::Fire, 0, 3, randomCount);
        Equip(0, name, 1);
        bar->SetItems();
        Cast(0, target);
        // Collected straight after the cast, before the spell runs on, so the set holds what the
        // cast chose. Being a set, it compares without regard to order.
        std::set<CardBase*> hit;
        for (const auto& r : spell->targetCards) hit.insert(r.get());
        EXPECT_TRUE(SettleSpell());
        return hit;
    }
    int spells = 0;
};

TEST_F(SpellTest, AnAttackSpellFliesItsProjectileAndHitsWithItsDamageAndElement) {
    struct Case {
        const char* what;
        int32_t effectPower;
        DT element;
        const char* projectile;
        bool burns;
    } cases[] = {
        {"no effect: the plain arrow, no element", 0, DT::Fire, "Default_Ball(Clone)", false},
        {"fire of 3: the fire arrow, burning", 3, DT::Fire, "Fire_Ball(Clone)", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Flask" + std::to_string(n);
        Attack(name, 4, AP::Default, c.effectPower, c.element, 2);
        Equip(0, name, 1);
        bar->SetItems();
        CardBase* orc = AddCard(GT::Enemy, "Orc" + std::to_string(n), 20, n);
        Cast(0, orc);
        using FX = CardFXController::FXType;
        // Both cases carry DT::Fire, so it is the effect power that decides the projectile: 0
        // gives the default one, 3 the fire one.
        EXPECT_EQ(ItemAbilityController::EffectIndex(View(0)),
                  static_cast<int32_t>(c.effectPower > 0 ? FX::FireDamage : FX::DefaultDamage));
        EXPECT_FALSE(orc->CompleteMove()) << "the hit card is busy until the projectile lands";
        game_().Step();
        EXPECT_EQ(engine().FindAll(c.projectile).size(), 1u);
        ASSERT_TRUE(SettleSpell());
        EXPECT_EQ(orc->Cntrl()->fire, c.burns);
        if (c.burns) {
            EXPECT_EQ(orc->Cntrl()->effectDamage, 3);
        }
        // Burning lowers the buff, and so the HP, by the effect's strength.
        EXPECT_EQ(Hp(orc), 20 - 4 - (c.burns ? 3 : 0));
        // The burn is kept apart from damage: the fire case ends at 20 - 4 - 3 = 13 HP with damage
        // still 4, the plain one at 16 HP.
        EXPECT_EQ(orc->Cntrl()->damage, 4);
        ++n;
    }
}

TEST_F(SpellTest, SpellHitsDrawNoCounterAttack) {
    Attack("Bolt", 4);
    Equip(0, "Bolt", 1);
    bar->SetItems();
    CardBase* orc = AddCard(GT::Enemy, "Orc", 20, 0);
    Cast(0, orc);
    ASSERT_TRUE(SettleSpell());
    EXPECT_EQ(Hp(hero), 30);
    EXPECT_EQ(Hp(orc), 16);
}

TEST_F(SpellTest, ACrossLeavesBossesOutUnlessItFindsNothingElse) {
    // Row 0: Left, Boss, (empty); row 1: Below (under Left), Under (under the boss).
    CardBase* left = AddCard(GT::Enemy, "Left", 50, 0);
    // Positions run three to a row, so 0 and 1 are neighbours and 3 and 4 lie under them. A cross
    // on 0 reaches 1 and 3, and loses 1 because a boss stands there.
    CardBase* boss = AddCard(GT::Enemy, "Boss", 50, 1, AT::Melee, AP::Default, CT::Boss);
    CardBase* below = AddCard(GT::Enemy, "Below", 50, 3);
    CardBase* under = AddCard(GT::Enemy, "Under", 50, 4);
    EXPECT_EQ(HitBy(AP::Cross, left), (std::set<CardBase*>{left, below})) << "beside the boss: the boss is spared";
    EXPECT_EQ(HitBy(AP::Cross, boss), (std::set<CardBase*>{left, under})) << "on the boss: only the others";
    EXPECT_EQ(Hp(boss), 50);

    // With these gone and a second boss at 0, the cross on 1 finds two bosses and nothing else,
    // the case in which bosses are kept.
    for (CardBase* c : {left, below, under}) field->CleanPosition(c, GT::Enemy);
    CardBase* second = AddCard(GT::Enemy, "Boss2", 50, 0, AT::Melee, AP::Default, CT::Boss);
    EXPECT_EQ(HitBy(AP::Cross, boss), (std::set<CardBase*>{boss, second})) << "nothing but bosses: all of them";
}

TEST_F(SpellTest, ARandomSpellKeepsTheTappedCardAndTrimsToItsCount) {
    std::vector<CardBase*> orcs;
    for (int i = 0; i < 6; ++i) orcs.push_back(AddCard(GT::Enemy, "Orc" + std::to_string(i), 50, i));
    // The choice is random, so it is tried eight times; rounds 6 and 7 tap cards 0 and 1 again.
    // With the last cast below, a card takes at most 9 of its 50 HP, so the field stays at six.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        CardBase* tapped = orcs[size_t(round % 6)];
        const std::set<CardBase*> hit = HitBy(AP::Random, tapped, 2);
        // The count is for extra cards: 2 chosen at random plus the tapped one make 3.
        EXPECT_EQ(hit.size(), 3u);
        EXPECT_TRUE(hit.contains(tapped));
    }
    // A count larger than the field: every card.
    EXPECT_EQ(HitBy(AP::Random, orcs[0], 10).size(), 6u);
}

TEST_F(SpellTest, ASpellThatKillsTheLastEnemyWinsWithoutGivingInputBack) {
    Attack("Bolt", 5);
    Equip(0, "Bolt", 1);
    bar->SetItems();
    CardBase* orc = AddCard(GT::Enemy, "Orc", 3, 0);
    Cast(0, orc);
    // Waits for the battle's end instead of the caster letting go of its item, which does not
    // happen on a win.
    ASSERT_TRUE(game_().StepUntil([] { return GameController::isContinue == 2; }, 60 * 5));
    EXPECT_EQ(BattleTrace::Count(BattleTrace::EndCheck), 1);
    game_().AdvanceSeconds(2.0);
    EXPECT_TRUE(antiTap->activeSelf()) << "the result popup takes over";
    EXPECT_NE(spell->item.get(), nullptr) << "the spell never finished";
}

TEST_F(SpellTest, AfterAnAttackSpellTheEnemyFieldIsRefilledAndThePlayerMayStillAttack) {
    Attack("Bolt", 5);
    Equip(0, "Bolt", 1);
    bar->SetItems();
    CardBase* orc = AddCard(GT::Enemy, "Orc", 3, 0);
    CardBase* reserve = AddCard(GT::Enemy, "Reserve", 8, 1);
    // With a card in the deck, killing the one enemy on the field does not win the battle, unlike
    // in the test before.
    ToEnemyDeck(reserve);
    CardBase* footman = AddCard(GT::Friend, "Footman", 10, 0);
    Cast(0, orc);
    ASSERT_TRUE(game_().StepUntil([this] { return !spell->item; }, 60 * 10));
    EXPECT_EQ(GameController::isContinue, 1);
    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 1) << "the killed card left, the reserve was dealt";
    EXPECT_EQ(field->EnemiesCardsInDeckCount(), 0);
    EXPECT_EQ(field->GetCards(GT::Enemy)->front().get(), reserve);
    EXPECT_TRUE(reserve->CompleteMove()) << "the refill has settled before input returns";
    EXPECT_FALSE(antiTap->activeSelf());
    EXPECT_FALSE(game->IsWaiting());
    // The player's move has not ended: an attack can still be chosen and started.
    attack->CheckAvailableTargetsToAttack(footman);
    EXPECT_EQ(attack->attackCard.get(), footman);
}

TEST_F(SpellTest, ADefenceSpellHealsBuffsAndCleansesEachPartByItsOwnTarget) {
    ItemDefence* d = Defence("Balm");
    // Heal and buff go to all friends while the cleansing goes to the tapped card, so a part that
    // used another part's target would fail below.
    d->healValue = 4;
    d->healTarget = TT::All;
    d->buffValue = 3;
    d->buffMoves = 2;
    d->buffTarget = TT::All;
    d->removePoison = true;
    d->removeTarget = TT::Target;
    Equip(0, "Balm", 1);
    bar->SetItems();
    CardBase* tapped = AddCard(GT::Friend, "Tapped", 10, 0);
    tapped->Cntrl()->damage = 6;
    tapped->Cntrl()->SetEffect(1, 3, DT::Poison);
    CardBase* other = AddCard(GT::Friend, "Other", 10, 1);
    other->Cntrl()->damage = 1;
    other->Cntrl()->SetEffect(1, 3, DT::Poison);
    CardBase* grave = AddCard(GT::Friend, "Grave", 10, 2);
    // The flag alone is set, so the grave stays on the field among the friends; a heal of 4 would
    // turn its 12 damage into 8.
    Kill(grave);
    grave->Cntrl()->damage = 12;
    CardBase* orc = AddCard(GT::Enemy, "Orc", 10, 0);
    orc->Cntrl()->damage = 5;

    Cast(0, tapped);
    // No frame is stepped before these checks: the effects are in place when the cast returns.
    // Here 6 - 4 = 2, and for the other card 1 - 4 stops at 0.
    EXPECT_EQ(tapped->Cntrl()->damage, 2);
    EXPECT_EQ(other->Cntrl()->damage, 0) << "a heal lowers damage only down to none";
    for (CardBase* c : {tapped, other, hero}) {
        EXPECT_EQ(c->Cntrl()->spellBuff, 3) << c->CardName();
        EXPECT_EQ(c->Cntrl()->spellBuffMoves, 2) << c->CardName();
    }
    EXPECT_EQ(Hp(tapped), 10 - 2 + 3);
    EXPECT_FALSE(tapped->Cntrl()->poison) << "cleansed: the tapped card";
    EXPECT_TRUE(other->Cntrl()->poison) << "the cleansing's target is the tapped card alone";
    EXPECT_EQ(grave->Cntrl()->damage, 12) << "graves are not touched";
    EXPECT_EQ(grave->Cntrl()->spellBuff, 0);
    EXPECT_EQ(orc->Cntrl()->damage, 5);
    EXPECT_TRUE(antiTap->activeSelf());

    // Input returns 0.075 s later, with no end check and no refill.
    game_().AdvanceSeconds(0.1);
    EXPECT_EQ(spell->item.get(), nullptr);
    EXPECT_FALSE(antiTap->activeSelf());
    EXPECT_EQ(BattleTrace::Count(BattleTrace::EndCheck), 0);
}

TEST_F(SpellTest, ACleansingAllRemovesEveryListedElementFromEveryLivingFriend) {
    ItemDefence* d = Defence("Aegis");
    d->removeFrost = true;
    d->removeFire = true;
    d->removeLightning = true;
    d->removeTarget = TT::All;
    Equip(0, "Aegis", 1);
    bar->SetItems();
    CardBase* frozen = AddCard(GT::Friend, "Frozen", 10, 0);
    frozen->Cntrl()->SetEffect(1, 2, DT::Frost);
    CardBase* burning = AddCard(GT::Friend, "Burning", 10, 1);
    burning->Cntrl()->SetEffect(2, 2, DT::Fire);
    CardBase* poisoned = AddCard(GT::Friend, "Poisoned", 10, 2);
    poisoned->Cntrl()->SetEffect(1, 2, DT::Poison);
    Cast(0, frozen);
    EXPECT_FALSE(frozen->Cntrl()->frost);
    EXPECT_FALSE(burning->Cntrl()->fire);
    EXPECT_TRUE(poisoned->Cntrl()->poison) << "poison is not on this item's list";
}

// Immortality and immunity last through the computer's next move: the player's own end of move
// in which they were cast does not count.
TEST_F(SpellTest, ImmortalityKeepsOneHpAndImmunityKeepsElementsOffUntilTheyRunOut) {
    ItemDefence* d = Defence("Ward");
    // No target is set for the immortality; the checks expect it on the tapped card, while the
    // immunity is given to all.
    d->immortalMoves = 1;
    d->immunityMoves = 1;
    d->immunityTarget = TT::All;
    Equip(0, "Ward", 1);
    bar->SetItems();
    CardBase* footman = AddCard(GT::Friend, "Footman", 5, 0);
    CardBase* archer = AddCard(GT::Friend, "Archer", 5, 1);
    CardBase* grave = AddCard(GT::Friend, "Grave", 5, 2);
    Kill(grave);
    Cast(0, footman);
    EXPECT_TRUE(footman->Cntrl()->isImmortal());
    EXPECT_FALSE(archer->Cntrl()->isImmortal()) << "immortality goes to the tapped card";
    EXPECT_TRUE(archer->Cntrl()->isImmune()) << "immunity to every living friend";
    EXPECT_FALSE(grave->Cntrl()->isImmune());

    // Each effect was given 1 move, and this call leaves both running, as the next checks show.
    footman->Cntrl()->EndMove();  // the player's end of move after the cast
    // 20 damage against 5 HP is cut to 4, which leaves the 1 HP.
    footman->Cntrl()->SetDamage(20);
    footman->Cntrl()->CalculationHP();
    EXPECT_FALSE(IsDead(footman));
    EXPECT_EQ(Hp(footman), 1);
    EXPECT_EQ(footman->Cntrl()->damage, 4) << "the killing damage is not taken";
    footman->Cntrl()->SetEffect(2, 2, DT::Poison);
    EXPECT_FALSE(footman->Cntrl()->poison);

    footman->Cntrl()->EndMove();  // the next own end of move: both run out
    footman->Cntrl()->SetEffect(2, 2, DT::Poison);
    EXPECT_TRUE(footman->Cntrl()->poison);
    footman->Cntrl()->SetDamage(5);
    footman->Cntrl()->CalculationHP();
    EXPECT_TRUE(IsDead(footman));
}

TEST_F(SpellTest, ATapWithoutAnArmedItemCastsNothing) {
    Attack("Bolt", 5);
    Equip(0, "Bolt", 1);
    bar->SetItems();
    CardBase* orc = AddCard(GT::Enemy, "Orc", 10, 0);
    // Goes to the caster directly, skipping the tap that would arm the item.
    spell->SetCard(orc);
    game_().AdvanceSeconds(1.0);
    EXPECT_EQ(Hp(orc), 10);
    EXPECT_EQ(Owned("Bolt"), 1);
    EXPECT_FALSE(antiTap->activeSelf());
}

// The profile may no longer hold what the bar counted (spent elsewhere since the bar was
// built): the cast is refused and the item disarmed, never cast for free.
TEST_F(SpellTest, AUseTheProfileCannotPayForCastsNothing) {
    Attack("Bolt", 5);
    Equip(0, "Bolt", 2);
    bar->SetItems();
    // The bar has counted 2 and is not rebuilt after this, so it still lets the item be armed; the
    // refusal comes when the card is handed over.
    ASSERT_TRUE(PlayerData::SpendItems("Bolt", 2));
    CardBase* orc = AddCard(GT::Enemy, "Orc", 10, 0);
    Cast(0, orc);
    EXPECT_EQ(Hp(orc), 10);
    EXPECT_FALSE(ItemController::SpellActive());
    EXPECT_FALSE(View(0)->IsHighlight());
    EXPECT_FALSE(antiTap->activeSelf());
    EXPECT_FALSE(Veiled(hero));
}

}  // namespace
}  // namespace runemarch::test
