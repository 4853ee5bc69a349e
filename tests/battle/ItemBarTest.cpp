// The battle item bar: which slots get a view and how many uses, what arming an item veils for
// each kind of item, disarming, uses spent from the bar and the stored profile, slots that repeat
// an item, and the long press that opens the item information.
#include <gtest/gtest.h>

#include "collection/ItemInfoPopUpController.h"
#include "data/EconomyConfig.h"
#include "data/GlobalSetting.h"
#include "platform/system/Log.h"
#include "tests/battle/SpellFixture.h"

namespace runemarch::test {
namespace {

// Each test defines items with Attack or Defence, places them in battle slots with Equip, and
// calls SetItems to turn the slots into views, so that call has to follow the other two. A tap or
// a cast then goes through the bar, and the checks compare the state that must move together: the
// armed slot in lastID, the item held by the spell controller, the uses left in amount, and the
// count in the profile. Cards are added directly to the field to show which ones an armed item
// veils. A second fixture further down adds a long-press delay and a popup template, and sends raw
// pointer events to the item.
class ItemBarTest : public SpellFixture {};

TEST_F(ItemBarTest, EmptySlotsKeepTheirPlacesAndEachItemShowsItsUsesAtHalfSize) {
    Attack("Bolt", 3);
    Defence("Salve")->healValue = 5;
    Defence("Horn", 3)->buffValue = 2;
    Equip(1, "Bolt", 2);
    Equip(2, "Salve", 7);
    Equip(3, "Horn", 1);
    bar->SetItems();

    EXPECT_EQ(View(0), nullptr) << "the empty first slot";
    // The empty slot 0 must not shift the rest: each view keeps its slot index as ID and takes the
    // x of the anchor with that index.
    for (int i = 1; i < 4; ++i) {
        ASSERT_NE(View(i), nullptr) << i;
        EXPECT_EQ(View(i)->ID(), i);
        const Vec3 at = View(i)->transform().position();
        EXPECT_NEAR(at.x, bar->itemsPos[size_t(i)]->transform().position().x, 1e-4f) << i;
        EXPECT_NEAR(at.y, -8.5f, 1e-4f) << i;
        EXPECT_FLOAT_EQ(View(i)->transform().localScale.x, 0.5f);
        EXPECT_FLOAT_EQ(View(i)->transform().localScale.z, 1.0f);
    }
    EXPECT_EQ(View(1)->gameObject()->name, "Bolt");
    EXPECT_EQ(View(1)->ItemType(), GameSetting::ItemTypes::Attack);
    EXPECT_NE(View(1)->ItemAttack(), nullptr);
    EXPECT_EQ(View(2)->ItemType(), GameSetting::ItemTypes::Defence);
    EXPECT_NE(View(2)->ItemDefence(), nullptr);
    // Owned fewer times than the capacity: the owned count; more: the capacity.
    EXPECT_EQ(CountText(1), "x2");
    // Seven are owned but the battle capacity is three, so the label is x3; slot 1 with two owned
    // shows x2.
    EXPECT_EQ(CountText(2), "x3");
    EXPECT_EQ(CountText(3), "x1");
}

TEST_F(ItemBarTest, ASlotWhoseItemHasNoDefinitionGetsNoView) {
    Attack("Bolt", 3);
    Equip(0, "Forgotten", 2);
    Equip(1, "Bolt", 1);
    bar->SetItems();
    // Two copies are owned, yet the missing definition leaves both the view null and the amount 0.
    // The loop over the slots must carry on past it, since slot 1 is still built.
    EXPECT_EQ(View(0), nullptr);
    ASSERT_NE(View(1), nullptr);
    EXPECT_EQ(bar->amount[0], 0);
}

// Two slots with one item share the item's owned count: the second slot gets what is left, so
// the bar never offers a use the profile cannot pay for.
TEST_F(ItemBarTest, SlotsThatRepeatAnItemShareItsOwnedCount) {
    struct Case {
        const char* what;
        int32_t owned, capacity;
        int32_t first, second;
    } cases[] = {
        {"both slots fit in the stack", 5, 2, 2, 2},
        {"the second slot gets the rest", 3, 2, 2, 1},
        {"nothing left for the second slot", 2, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The owned count is part of the name (Bolt5, Bolt3, Bolt2), so each case starts with its
        // own stack and copies left over from the previous case cannot change the split.
        const std::string name = std::string("Bolt") + std::to_string(c.owned);
        Attack(name, 3, AP::Default, 0, DT::Fire, 0, c.capacity);
        Equip(0, name, c.owned);
        // Equipping with zero copies puts the same item in the second slot without adding to the
        // stack.
        Equip(2, name, 0);
        bar->SetItems();
        EXPECT_EQ(bar->amount[0], c.first);
        // With three owned and a capacity of two, the first slot takes 2 and the second gets 3 - 2
        // = 1. With two owned nothing remains, so the second slot has amount 0 and no view.
        EXPECT_EQ(bar->amount[2], c.second);
        EXPECT_EQ(View(2) != nullptr, c.second > 0);
        // Every offered use casts: the profile pays for each one.
        int casts = 0;
        for (int slot : {0, 2}) {
            while (bar->amount[size_t(slot)] > 0) {
                // SpendItem works on the armed slot, so the slot is armed again before each use.
                // The loop ends because each successful spend lowers the amount; a refused one
                // leaves the test through the assertion.
                bar->CheckAvailableTargets(slot);
                ASSERT_TRUE(bar->SpendItem());
                ++casts;
            }
        }
        EXPECT_EQ(casts, c.first + c.second);
        // For five owned and two slots of two, four casts leave one copy in the profile.
        EXPECT_EQ(Owned(name), c.owned - casts);
    }
}

TEST_F(ItemBarTest, UsesAreSpentFromTheBarAndTheStoredProfileAndAnEmptyItemLeavesTheBar) {
    Attack("Bolt", 3, AP::Default, 0, DT::Fire, 0, 3);
    Equip(0, "Bolt", 7);
    bar->SetItems();
    ASSERT_EQ(CountText(0), "x3");
    CardBase* orc = AddCard(GT::Enemy, "Orc", 100, 1);
    for (int cast = 1; cast <= 3; ++cast) {
        SCOPED_TRACE(cast);
        Cast(0, orc);
        EXPECT_TRUE(antiTap->activeSelf()) << "no input while the spell runs";
        EXPECT_FALSE(ItemController::SpellActive());
        EXPECT_EQ(Owned("Bolt"), 7 - cast) << "the profile's count drops when the cast starts";
        // The saved text has the form name|count, so it reads Bolt|6 right after the first cast.
        // The save must happen when the cast starts, not when the spell ends.
        EXPECT_EQ(platform::prefs::Preferences::GetString("Items"), "Bolt|" + std::to_string(7 - cast));
        ASSERT_TRUE(SettleSpell());
        EXPECT_FALSE(antiTap->activeSelf());
        EXPECT_EQ(CountText(0), "x" + std::to_string(3 - cast));
    }
    // Three casts of 3 damage take the orc from 100 to 91, so each cast hits exactly once.
    EXPECT_EQ(Hp(orc), 91);
    // Spent for this battle: hidden and untappable, while the profile still owns four.
    EXPECT_FALSE(View(0)->graphicRaycaster->blocksRaycasts);
    // Taps are blocked as soon as the last spell settles, whereas the alpha is given 0.3 s to
    // reach zero.
    game_().AdvanceSeconds(0.3);
    EXPECT_FLOAT_EQ(View(0)->itemCanvas->alpha, 0.0f);
    EXPECT_EQ(Owned("Bolt"), 4);
    EXPECT_EQ(PlayerData::BattleItemsDeck()[0], "Bolt");

    // Nothing armed, nothing spent.
    bar->lastID = -1;
    // With lastID at -1 there is no slot to charge, so the call must return false and leave the
    // profile alone.
    EXPECT_FALSE(bar->SpendItem());
    EXPECT_EQ(Owned("Bolt"), 4);
}

TEST_F(ItemBarTest, SpendingTheLastOwnedCopyEmptiesItsBattleSlot) {
    Attack("Bolt", 3);
    Equip(0, "Bolt", 1);
    bar->SetItems();
    Cast(0, AddCard(GT::Enemy, "Orc", 100, 1));
    // Both checks run without waiting for the spell to settle. The last copy removes the profile
    // entry altogether, so the lookup gives null rather than a count of zero, and the slot's name
    // is cleared; with copies left, as in the test above, the slot keeps its name.
    EXPECT_EQ(PlayerData::GetItem("Bolt"), nullptr);
    EXPECT_EQ(PlayerData::BattleItemsDeck()[0], "");
}

TEST_F(ItemBarTest, AnAttackItemVeilsThePlayersCardsAndLeavesEveryEnemyTappable) {
    Attack("Bolt", 3);
    Defence("Salve")->healValue = 5;
    Equip(0, "Bolt", 1);
    Equip(1, "Salve", 1);
    bar->SetItems();
    CardBase* friendCard = AddCard(GT::Friend, "Footman", 10, 0);
    CardBase* orc = AddCard(GT::Enemy, "Orc", 10, 0);
    CardBase* boss = AddCard(GT::Enemy, "Boss", 50, 1, AT::Melee, AP::Default, CT::Boss);
    CardBase* grave = AddCard(GT::Enemy, "Grave", 10, 2);
    Kill(grave);

    TapItem(0);
    EXPECT_TRUE(ItemController::SpellActive());
    EXPECT_TRUE(View(0)->IsHighlight());
    EXPECT_EQ(View(0)->SortingOrder(), -770) << "the armed item is raised to the front";
    EXPECT_EQ(spell->item.get(), View(0));
    EXPECT_EQ(bar->lastID, 0);
    EXPECT_FALSE(View(1)->IsActive()) << "the other item is veiled";
    for (CardBase* c : {friendCard, hero}) EXPECT_TRUE(Veiled(c)) << c->CardName();
    // The dead card stays unveiled too: an attack item veils by side and does not look at whether
    // an enemy is alive. A defence item differs, as the next test shows with a dead friend.
    for (CardBase* c : {orc, boss, grave}) EXPECT_FALSE(Veiled(c)) << c->CardName();

    // Tapping the veiled item does nothing; tapping the armed one again disarms it.
    TapItem(1);
    EXPECT_FALSE(View(1)->IsHighlight());
    EXPECT_EQ(bar->lastID, 0);
    TapItem(0);
    // Disarming has to undo all of the arming state: the active flag, the highlight, the spell's
    // item, lastID and the veils. Any leftover would make the next tap act on an item that is no
    // longer chosen.
    EXPECT_FALSE(ItemController::SpellActive());
    EXPECT_FALSE(View(0)->IsHighlight());
    EXPECT_EQ(spell->item.get(), nullptr);
    EXPECT_EQ(bar->lastID, -1);
    EXPECT_TRUE(View(1)->IsActive());
    for (CardBase* c : {friendCard, hero, orc, boss, grave}) EXPECT_FALSE(Veiled(c)) << c->CardName();
}

TEST_F(ItemBarTest, ADefenceItemVeilsTheEnemiesAndTheFriendsItCannotHelp) {
    struct Case {
        const char* what;
        int32_t heal, buff, buffMoves, immortal;
        bool cleanse;
        bool undamagedVeiled, sameBuffVeiled;
    } cases[] = {
        {"a pure heal veils the undamaged cards", 5, 0, 0, 0, false, true, false},
        {"a heal that also cleanses keeps them", 5, 0, 0, 0, true, false, false},
        {"a heal with immortality keeps them", 5, 0, 0, 1, false, false, false},
        {"a buff veils the cards under that very buff", 0, 3, 2, 0, false, false, true},
    };
    CardBase* damaged = AddCard(GT::Friend, "Damaged", 10, 0);
    damaged->Cntrl()->damage = 4;
    CardBase* undamaged = AddCard(GT::Friend, "Undamaged", 10, 1);
    CardBase* buffed = AddCard(GT::Friend, "Buffed", 10, 2);
    // One point of damage keeps this card a valid target for a pure heal, so only the buff rule
    // can veil it. Its buff of 3 for 2 moves equals the one in the last case.
    buffed->Cntrl()->damage = 1;
    buffed->Cntrl()->UpdateSpellBuff(3, 2);
    CardBase* grave = AddCard(GT::Friend, "Grave", 10, 3);
    Kill(grave);
    CardBase* orc = AddCard(GT::Enemy, "Orc", 10, 0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new definition name per case (D0, D1 and so on) keeps the values of one case out of
        // the next, while slot 0 is reused and the bar rebuilt.
        ItemDefence* d = Defence("D" + std::to_string(n));
        d->healValue = c.heal;
        d->buffValue = c.buff;
        d->buffMoves = c.buffMoves;
        d->immortalMoves = c.immortal;
        d->removePoison = c.cleanse;
        Equip(0, d->itemName, 1);
        bar->SetItems();
        TapItem(0);
        EXPECT_TRUE(Veiled(grave));
        EXPECT_TRUE(Veiled(orc));
        EXPECT_FALSE(Veiled(damaged));
        // A heal of 5 alone has nothing to do for a card with no damage, so the card is veiled.
        // Once the item also cleanses or grants immortality, it can help that card and the veil
        // must stay off.
        EXPECT_EQ(Veiled(undamaged), c.undamagedVeiled);
        EXPECT_EQ(Veiled(buffed), c.sameBuffVeiled);
        TapItem(0);  // disarmed: every veil lifted, the enemies too
        for (CardBase* card : {damaged, undamaged, buffed, grave, orc}) EXPECT_FALSE(Veiled(card)) << card->CardName();
        ++n;
    }
}

TEST_F(ItemBarTest, ChoosingAnAttackerVeilsTheItemsUntilTheChoiceIsDropped) {
    Attack("Bolt", 3);
    Equip(0, "Bolt", 1);
    bar->SetItems();
    CardBase* footman = AddCard(GT::Friend, "Footman", 10, 0);
    // Choosing an attacker and arming an item exclude each other: the choice makes the items
    // inactive, an inactive item ignores its tap, and dropping the choice makes them active again.
    attack->CheckAvailableTargetsToAttack(footman);
    EXPECT_FALSE(View(0)->IsActive());
    TapItem(0);
    EXPECT_FALSE(ItemController::SpellActive()) << "a veiled item does not arm";
    attack->ResetAvailableTargets();
    EXPECT_TRUE(View(0)->IsActive());
}

class ItemInfoTest : public SpellFixture {
protected:
    ItemInfoTest() {
        // The settings are published by pointer to a member of this fixture, so the destructor has
        // to clear the pointer before the member goes away.
        global.cardLongTapDelay = 0.4f;
        GlobalSetting::Set(&global);
        std::vector<std::string> errors;
        library.Add(platform::ui::ParseLayout(
            R"({"name": "ItemInfoPopUp", "components": [{"type": "Canvas"}, {"type": "ItemInfoPopUpController"}]})",
                                              "ItemInfoPopUp.json", "ItemInfoPopUp", errors));
        engine().CreateObject("AssetsManager", scene)->AddComponent<AssetsManager>();
        Attack("Bolt", 3);
        Equip(0, "Bolt", 1);
        bar->SetItems();
    }
    // Holds the item for `seconds` of fixed steps, then lets go (click included).
    void Hold(double seconds) {
        ItemTapController* tap = View(0)->tap.get();
        platform::input::PointerEventData e;
        tap->OnPointerDown(e);
        game_().AdvanceSeconds(seconds);
        tap->OnPointerUp(e);
        tap->OnPointerClick(e);
        game_().Step();
    }
    ~ItemInfoTest() override { GlobalSetting::Set(nullptr); }
    GlobalConfig global;
    // The items of the open information popups, oldest first.
    std::vector<ItemData*> Shown() {
        std::vector<ItemData*> items;
        // Clones without the controller are skipped, so the result may be shorter than the number
        // of popup objects.
        for (GameObject* o : engine().FindAll("ItemInfoPopUp(Clone)"))
            if (auto* info = o->GetComponent<ItemInfoPopUpController>()) items.push_back(info->itemData);
        return items;
    }
};

TEST_F(ItemInfoTest, HoldingAnItemOpensItsInformationOnceAndDoesNotArmIt) {
    // The hold lasts 0.4 + 0.5 = 0.9 s, more than twice the delay, so a press that fired
    // repeatedly would open a second popup.
    Hold(GlobalSetting::CardLongTapDelay() + 0.5);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], View(0)->ItemData());
    EXPECT_EQ(engine().FindAll("ItemInfoPopUp(Clone)").size(), 1u);
    EXPECT_FALSE(ItemController::SpellActive());
    EXPECT_FALSE(View(0)->IsHighlight());

    // A short hold is a tap; the tutorial's block keeps a long hold a tap too.
    Hold(GlobalSetting::CardLongTapDelay() - 0.1);
    // The count stays at one because the first popup is still open; this 0.3 s hold added none and
    // armed the item instead.
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(ItemController::SpellActive());
    View(0)->tap->SetLongPressBlock(true);
    Hold(GlobalSetting::CardLongTapDelay() + 0.5);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_FALSE(ItemController::SpellActive()) << "the second tap disarmed";
}

TEST_F(ItemInfoTest, WithoutTheInformationTemplateAHoldLogsAndOpensNothing) {
    platform::system::LogCapture log;
    AssetsManager::instance->itemInfoPopUp = "NoSuchPopUp";
    // The long press still counts as handled when no popup can be made: the click that ends the
    // hold must not arm the item.
    Hold(GlobalSetting::CardLongTapDelay() + 0.5);
    EXPECT_TRUE(Shown().empty());
    bool logged = false;
    for (const auto& line : log.Lines()) logged |= line.text.find("item information stays closed") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_FALSE(ItemController::SpellActive());
}

}  // namespace
}  // namespace runemarch::test
