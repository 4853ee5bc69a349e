// The card information popup on the headless harness with the real template and the game's
// English texts: the rows each ability kind adds and how their values read, the level preview,
// the level, stars, resistances and unlock page, both modes, the pages and the buttons.
#include "collection/CardDeckInfoPopUp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/UiWidgets.h"
#include "collection/CardInfoAbility.h"
#include "collection/CardUI.h"
#include "data/PassiveAbility.h"
#include "tests/collection/CardInfoFixture.h"

namespace runemarch::test {
namespace {

using GS = GameSetting;
namespace ui = platform::ui;

// One row as the player reads it.
struct RowText {
    // The icon is the sprite's name and info is the localization key, not the translated text, so
    // a wrong key shows up even where two texts read alike.
    std::string icon, name, value, info;
    bool operator==(const RowText&) const = default;
};
// GoogleTest picks this operator up to print rows, so a failed comparison shows readable text
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const RowText& r) {
    return os << "{" << r.icon << " | " << r.name << " | " << r.value << " | " << r.info << "}";
}

// The icon stays empty when the row has no image or the image has no sprite; the two labels are
// required.
RowText Read(CardInfoAbility* row) {
    RowText r;
    if (row->AbilityImage && row->AbilityImage->sprite) r.icon = row->AbilityImage->sprite->name();
    r.name = row->effectNameText->GetText();
    r.value = row->effectValueText->GetText();
    r.info = row->infoText;
    return r;
}

// A definition that calls itself a buff but is of no buff type.
class MislabelledAbility : public PassiveAbility {
public:
    std::string_view AssetType() const override { return "MislabelledAbility"; }
    // The kind says buff while the object derives straight from PassiveAbility, so a cast to
    // BuffAbilityObject fails. The row table uses it to show that such a definition adds nothing.
    Abilities Ability() const override { return Abilities::Buff; }
};

// Tests single rows without filling a popup with a card. The popup is opened only for its row
// prefab, which serves both as the object SetupAbilityInfo is called on and as the template passed
// to it.
class CardInfoRowsTest : public CardInfoFixture {
protected:
    // The rows the ability adds under a fresh parent at a level.
    std::vector<RowText> RowsOf(PassiveAbility* ability, int32_t level) {
        CardInfoAbility* strength = TemplateRow();
        std::vector<RowText> out;
        // SetupAbilityInfo returns the new rows in display order, so the result can be compared
        // with the expected list position by position.
        for (CardInfoAbility* row : strength->SetupAbilityInfo(ability, level, strength, Parent())) out.push_back(Read(row));
        return out;
    }
    CardInfoAbility* TemplateRow() {
        // The popup is opened on first use and kept for the whole test; later calls reuse it, so a
        // test of this class must not destroy it while it still asks for rows.
        if (!popUp_) popUp_ = OpenPopUp();
        return popUp_->abilityParamPrefab->GetComponent<CardInfoAbility>();
    }
    // A new parent for each call keeps the rows of one ability apart from those of the case
    // before.
    GameObject* Parent() { return engine().CreateObject("Rows", SceneCanvas()); }

private:
    // Not owned: the engine holds the popup's object.
    CardDeckInfoPopUp* popUp_ = nullptr;
};

// Shared pieces of the English texts (with E(x) = x + level - 1 in this world).
const std::string kV = "value", kT = "turns";
std::string Icon(const std::string& name) { return "GameIcons/" + name; }
std::string Info(const std::string& key) { return "Info.CardInfo.Text." + key; }

TEST_F(CardInfoRowsTest, EachKindAddsItsRowsInOrderWithValuesAtTheCardLevel) {
    struct Case {
        const char* what;
        // Points into the fixture's list of abilities, or is null for the case of an empty entry.
        PassiveAbility* ability;
        int32_t level;
        std::vector<RowText> rows;
    };
    // Builds the four rows of an ability that covers every element, in the order the popup lists
    // them. The word selects the icon and ends the info key, while the key goes into the visible
    // text: with "Buff" and "buff", Frost gives "Freeze turns buff, value" and the key
    // FrostTurnsBuff. The names the player reads differ from the element names for all but poison.
    auto elementRows = [](const char* word, const char* key, const std::string& value) {
        std::vector<RowText> r;
        // Naming std::pair on the first entry fixes the element type, which lets the other entries
        // be plain braces.
        for (auto [element, text] : {std::pair{"Fire", "Burn"}, {"Frost", "Freeze"}, {"Lightning", "Shock"}, {"Poison", "Poison"}})
            r.push_back({Icon(word), std::string(text) + " turns " + key + ", value", value,
                         Info(std::string(element) + "Turns" + word)});
        return r;
    };
    // At level 10 the value 5 reads 5 + 10 - 1 = 14. The three turns and the two turns of each
    // guard do not grow with the level. The cap of 20 gets no row, because this buff targets all;
    // in this table only the self buffs show their cap.
    std::vector<RowText> integerBuff = {{Icon("Buff"), "Buff, value", "14", Info("Buff")},
                                        {Icon("Buff"), "Buff, turns", "3", Info("BuffTurns")}};
    for (const RowText& r : elementRows("Buff", "buff", "2")) integerBuff.push_back(r);

    // Values follow the level and turns do not: the debuff of 6 at level 4 reads 9, the poison of
    // 4 at level 3 reads 6, the heal of 6 at level 2 reads 7. In the rounding case 2.5 becomes 2,
    // and the cap of 10 shrinks in the same proportion, 10 x 2 / 2.5 = 8. The percent buff keeps
    // its fraction, so its cap stays at 50.
    const Case cases[] = {
        {"a percent self buff with a cap: value, turns at least 1, cap", Buff(12.5f, GS::ValueTypes::Percent, GS::AbilityTargetTypes::Self, 1, 50), 1,
         {{Icon("Buff"), "Buff, value", "12.5 %", Info("Buff")},
          {Icon("Buff"), "Buff, turns", "1", Info("BuffTurns")},
          {Icon("Buff"), "Max Buff, value", "50", Info("MaxBuff")}}},
        {"a whole-number buff on all for three turns guarding every element, at level 10",
         Buff(5, GS::ValueTypes::Integer, GS::AbilityTargetTypes::All, 3, 20, 2, GS::AbilityDamageTypes::All), 10, integerBuff},
        {"a buff that rounds to nothing keeps only its frost guard",
         Buff(0.4f, GS::ValueTypes::Integer, GS::AbilityTargetTypes::All, 1, 0, 1, GS::AbilityDamageTypes::Frost), 1,
         {{Icon("Buff"), "Freeze turns buff, value", "1", Info("FrostTurnsBuff")}}},
        {"a half rounds to the even neighbour; the cap scales the truncated value",
         Buff(2.5f, GS::ValueTypes::Integer, GS::AbilityTargetTypes::Self, 0, 10), 1,
         {{Icon("Buff"), "Buff, value", "2", Info("Buff")},
          {Icon("Buff"), "Buff, turns", "1", Info("BuffTurns")},
          {Icon("Buff"), "Max Buff, value", "8", Info("MaxBuff")}}},
        {"a one-turn buff on all shows no turns row", Buff(3, GS::ValueTypes::Integer, GS::AbilityTargetTypes::All, 1, 9), 1,
         {{Icon("Buff"), "Buff, value", "3", Info("Buff")}}},
        {"a percent debuff for two turns with a shock curse", Debuff(10, GS::ValueTypes::Percent, 2, 3, GS::AbilityDamageTypes::Lightning), 1,
         {{Icon("Debuff"), "Debuff, value", "10 %", Info("Debuff")},
          {Icon("Debuff"), "Debuff, turns", "2", Info("DebuffTurns")},
          {Icon("Debuff"), "Shock turns debuff, value", "3", Info("LightningTurnsDebuff")}}},
        {"a one-turn whole debuff at level 4", Debuff(6, GS::ValueTypes::Integer, 1, 0, GS::AbilityDamageTypes::All), 4,
         {{Icon("Debuff"), "Debuff, value", "9", Info("Debuff")}}},
        {"fire: the buff drain, then at least one turn", Effect(GS::DamageTypes::Fire, 3, 0), 1,
         {{Icon("Debuff"), "Burn-Debuff, value", "3", Info("FireDebuff")},
          {Icon("Fire"), "Burn, turns", "1", Info("FireTurns")}}},
        {"poison: damage per turn at level 3, then turns", Effect(GS::DamageTypes::Poison, 4, 2), 3,
         {{Icon("Poison"), "Poison, damage per turn", "6", Info("PoisonDamage")},
          {Icon("Poison"), "Poison, turns", "2", Info("PoisonTurns")}}},
        {"frost has only its turns, at least one", Effect(GS::DamageTypes::Frost, 7, 0), 1,
         {{Icon("Frost"), "Freeze, turns", "1", Info("FrostTurns")}}},
        {"lightning has only its turns", Effect(GS::DamageTypes::Lightning, 0, 2), 1,
         {{Icon("Lightning"), "Shock, turns", "2", Info("LightningTurns")}}},
        {"heal: value at level 2 and turns at least 1", Heal(6, 0), 2,
         {{Icon("Heal"), "Heal, value", "7", Info("HealValue")}, {Icon("Heal"), "Heal, turns", "1", Info("HealTurns")}}},
        {"self revival has its own icon and explanation", Resurrection(GS::AbilityTargetTypes::Self, 3), 1,
         {{Icon("Resurrection_Self"), "Revival, turns", "3", Info("RessurectionTurnsSelf")}}},
        {"revival of allies", Resurrection(GS::AbilityTargetTypes::All, 0), 1,
         {{Icon("Resurrection"), "Revival, turns", "1", Info("RessurectionTurns")}}},
        {"summoning: count, then turns", Summoning(2, 4), 1,
         {{Icon("Summoning"), "Summon, count", "2", Info("SummoningCount")},
          {Icon("Summoning"), "Summon, turns", "4", Info("SummoningTurns")}}},
        {"transformation: turns at least 1", Transformation(0), 1,
         {{Icon("Transformation"), "Transform, turns", "1", Info("TransformationTurns")}}},
        {"a spell block explains nothing here", Own(std::make_unique<SpellBlockAbilityObject>()), 1, {}},
        {"a definition of the wrong type adds nothing", Own(std::make_unique<MislabelledAbility>()), 1, {}},
        {"an empty entry adds nothing", nullptr, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole lists are compared, so a missing row, an extra row or a changed order fails as
        // well as a wrong text.
        EXPECT_EQ(RowsOf(c.ability, c.level), c.rows);
    }
}

TEST_F(CardInfoRowsTest, WholeValueRowsArePreparedForALevelPreviewAndPercentRowsAreNot) {
    CardInfoAbility* strength = TemplateRow();
    struct Case {
        const char* what;
        PassiveAbility* ability;
        // One flag for each expected row, so the length of the list also fixes how many rows the
        // ability adds.
        std::vector<bool> previewable;
        // What the first row shows at level 10 and the value it was scaled from. Both are 0, and
        // not compared, where that row has no preview.
        int32_t shown, base;
    } cases[] = {
        {"whole buff", Buff(5, GS::ValueTypes::Integer, GS::AbilityTargetTypes::Self, 2, 0), {true, false}, 14, 5},
        {"percent buff", Buff(5, GS::ValueTypes::Percent, GS::AbilityTargetTypes::Self, 2, 0), {false, false}, 0, 0},
        {"whole debuff rounds its base", Debuff(4.6f, GS::ValueTypes::Integer, 1, 0, GS::AbilityDamageTypes::All), {true}, 14, 5},
        {"poison damage", Effect(GS::DamageTypes::Poison, 4, 2), {true, false}, 13, 4},
        {"fire drain", Effect(GS::DamageTypes::Fire, 2, 2), {true, false}, 11, 2},
        {"heal", Heal(6, 2), {true, false}, 15, 6},
        {"summoning", Summoning(1, 1), {false, false}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run at level 10, which adds 9 to the base. The debuff of 4.6 is rounded to 5
        // first and then shows 14; the poison of 4 shows 13.
        auto rows = strength->SetupAbilityInfo(c.ability, 10, strength, Parent());
        ASSERT_EQ(rows.size(), c.previewable.size());
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->canBeUpgraded, c.previewable[i]) << i;
        if (c.previewable[0]) {
            EXPECT_EQ(rows[0]->startValue, c.shown);
            EXPECT_EQ(rows[0]->baseValue, c.base);
            // Ability rows preview along the ability curve, not the strength formula, and carry R1
            // whatever the card's rarity is.
            EXPECT_FALSE(rows[0]->isStrenthParam);
            EXPECT_EQ(rows[0]->rarityType, GS::RarityType::R1);
        }
    }
}

TEST_F(CardInfoRowsTest, APreviewShowsTheNextLevelsValueAndOnlyAPositiveIncrease) {
    CardInfoAbility* strength = TemplateRow();
    // Index 0 is the value row; the turns row after it has no preview. At level 1 the row shows
    // its base of 6.
    CardInfoAbility* heal = strength->SetupAbilityInfo(Heal(6, 1), 1, strength, Parent())[0];
    ui::Label* upgrade = heal->upgradedValueText.get();
    ASSERT_NE(upgrade, nullptr);

    // The argument is the level to preview, not a number of levels to add: level 5 gives 6 + 5 - 1
    // = 10, and the label shows the difference from the 6 on display before.
    heal->ShowUpgradeValue(5);
    EXPECT_EQ(heal->effectValueText->GetText(), "10");
    EXPECT_EQ(upgrade->GetText(), "(+4)");
    EXPECT_TRUE(upgrade->gameObject()->activeSelf());
    // The same level again: no increase to show.
    heal->ShowUpgradeValue(1);
    EXPECT_EQ(heal->effectValueText->GetText(), "6");
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());

    // Level 3 puts an 8 on display first, so that clearing has something to undo.
    heal->ShowUpgradeValue(3);
    heal->ClearUpgradeValue(false);
    EXPECT_FALSE(upgrade->gameObject()->activeSelf());
    EXPECT_EQ(heal->effectValueText->GetText(), "6");
    EXPECT_TRUE(heal->canBeUpgraded);
    // Passing true also ends the row's part in previews, whereas false only takes the current one
    // down. Without that difference the call for level 9 below would show 14.
    heal->ClearUpgradeValue(true);
    EXPECT_FALSE(heal->canBeUpgraded);
    heal->ShowUpgradeValue(9);
    EXPECT_EQ(heal->effectValueText->GetText(), "6") << "a row no longer previewed keeps its value";

    // The strength row previews with the strength formula and the card's rarity.
    strength->SetAvailableForUpgrade(12, GS::CalculateStrengthPower(12, 1, GS::RarityType::R3), true, GS::RarityType::R3);
    // Strength 12 starts from its level 1 value here, and the step to level 2 adds exactly one
    // under this rarity.
    strength->ShowUpgradeValue(2);
    EXPECT_EQ(strength->effectValueText->GetText(), std::to_string(GS::CalculateStrengthPower(12, 2, GS::RarityType::R3)));
    EXPECT_EQ(strength->upgradedValueText->GetText(), "(+1)");

    // A row without the increase label shows no preview at all.
    CardInfoAbility* bare = strength->SetupAbilityInfo(Heal(6, 1), 1, strength, Parent())[0];
    // Only this row's link to the label is dropped. The preview then leaves the main value alone
    // too: it stays at 6, where level 5 would otherwise read 10.
    bare->upgradedValueText.reset();
    bare->ShowUpgradeValue(5);
    EXPECT_EQ(bare->effectValueText->GetText(), "6");
}

TEST_F(CardInfoRowsTest, ARowExplainsItselfNextToTheRow) {
    CardInfoAbility* strength = TemplateRow();
    // Summoning adds its count first, so index 1 is the turns row.
    CardInfoAbility* row = strength->SetupAbilityInfo(Summoning(1, 2), 1, strength, Parent())[1];
    row->ShowInfo();
    InfoPopUpController* info = InfoPopUpController::Instance();
    ASSERT_NE(info, nullptr);
    // The row itself reads "Summon, turns"; the heading of the explanation drops the comma.
    EXPECT_EQ(info->label, "Summon turns");
    // The row stores a key, and the text is looked up when the explanation opens.
    EXPECT_EQ(info->info, LocalizationManager::Localize("Info.CardInfo.Text.SummoningTurns"));
    // The explanation remembers the rectangle of the row it was opened from, which is what places
    // it beside that row.
    EXPECT_EQ(info->saveRect.get(), row->rectTransform());
}

TEST_F(CardInfoRowsTest, LockedUnlockLinesReadTheirLevelAndOpenOnesTheKindAsWritten) {
    CardDeckInfoPopUp* popUp = OpenPopUp();
    // The calls below all fill the prefab's own component, so each Setup must overwrite what the
    // one before left, the lock icon included.
    auto* line = popUp->unlockableAbilityPF->GetComponent<UnlockableAbilityItemUI>();
    line->Setup(Heal(1, 1), true, 10);
    EXPECT_EQ(line->abilityText->GetText(), "UNLOCKS AT LEVEL 10");
    EXPECT_TRUE(line->lockIcon->activeSelf());
    // Once open, the line ignores the level and names the ability's kind.
    line->Setup(Heal(1, 1), false, 10);
    EXPECT_EQ(line->abilityText->GetText(), "Heal");
    EXPECT_FALSE(line->lockIcon->activeSelf());
    // The kind's own name appears here, not the shorter "Transform" used by the effect rows.
    line->Setup(Own(std::make_unique<TransformationAbilityObject>()), false, 3);
    EXPECT_EQ(line->abilityText->GetText(), "Transformation");
    // A level of -1 stands for no stage and reads as a question mark. A locked line shows only its
    // level, so it gets by without an ability.
    line->Setup(nullptr, true, -1);
    EXPECT_EQ(line->abilityText->GetText(), "UNLOCKS AT LEVEL ?") << "an ability the game has no stage for";
}

class CardInfoPopUpTest : public CardInfoFixture {};

TEST_F(CardInfoPopUpTest, FillsStrengthAttackAndEveryActiveAbilityInOrder) {
    // The null between the two start abilities must be skipped without leaving a gap in the rows.
    // The opened abilities take the stages in list order: the heal opens at level 10 and the buff
    // at 15.
    CardData* card = Card("Selwyn_Frostwarden", GS::RarityType::R3, {Effect(GS::DamageTypes::Frost, 0, 2), nullptr,
                                                                      Effect(GS::DamageTypes::Poison, 3, 2)},
                          {Heal(5, 1), Buff(4, GS::ValueTypes::Integer, GS::AbilityTargetTypes::All, 1, 0)}, GS::CardTypes::Hero);
    card->strength = 12;
    CardDeckInfoPopUp* popUp = OpenPopUp();
    // Level 10 is exactly the first stage, so the heal counts as open. The null second argument
    // opens the popup without a tile behind it.
    popUp->SetPopUp(DeckCard(card->cardName, 1, 10, GS::RarityType::R3, GS::GroupTypes::Friend, 12), nullptr);

    std::vector<RowText> rows;
    for (CardInfoAbility* row : Rows(popUp)) rows.push_back(Read(row));
    // Strength and attack come first, then the start abilities, then the opened ones that the
    // level has reached. At level 10 the poison of 3 reads 12 and the heal of 5 reads 14. The
    // attack row names Poison, although the frost effect stands first in the card's list.
    const std::vector<RowText> expected = {
        {Icon("Strength"), "Strength", std::to_string(GS::CalculateStrengthPower(12, 10, GS::RarityType::R3)), Info("Strength")},
        {Icon("Melee_Poison"), "Attack", "Melee / Poison", Info("AttackType")},
        {Icon("Frost"), "Freeze, turns", "2", Info("FrostTurns")},
        {Icon("Poison"), "Poison, damage per turn", "12", Info("PoisonDamage")},
        {Icon("Poison"), "Poison, turns", "2", Info("PoisonTurns")},
        {Icon("Heal"), "Heal, value", "14", Info("HealValue")},
        {Icon("Heal"), "Heal, turns", "1", Info("HealTurns")},
    };
    EXPECT_EQ(rows, expected) << "the ability unlocking at 15 has no rows yet";
    EXPECT_TRUE(popUp->effectsScroll->enabled()) << "seven rows scroll";

    // The underscore turns into a space for the player only; the picture and the text keys below
    // keep the raw name.
    EXPECT_EQ(popUp->cardNameText->GetText(), "Selwyn Frostwarden");
    // The list is filled by the fixture's picture hook, so a single entry also shows that the
    // popup asked for one picture.
    EXPECT_EQ(pictures, std::vector<std::string>{"Selwyn_Frostwarden"});
    EXPECT_EQ(popUp->descriptionText->GetText(), LocalizationManager::Localize("Hero.Desc.Selwyn_Frostwarden"));
    EXPECT_EQ(popUp->storyText->GetText(), LocalizationManager::Localize("Hero.Story.Selwyn_Frostwarden"));
    EXPECT_EQ(popUp->levelUpButtonText->GetText(), "Level up");
    EXPECT_EQ(popUp->evolveDisableButtonText->GetText(), "Evolve");
    EXPECT_EQ(popUp->resistStaticText->GetText(), "Resists");

    // Unlock page: the stage-10 heal is open, the stage-15 buff still locked.
    EXPECT_TRUE(popUp->hasUnlockableAbilities);
    // The lines are read as children of the page's root, whose order follows the card's list of
    // opened abilities.
    std::vector<std::string> lines;
    std::vector<bool> locks;
    for (const auto& line : popUp->infoAbilityRoot->gameObject()->children()) {
        auto* item = line->GetComponent<UnlockableAbilityItemUI>();
        lines.push_back(item->abilityText->GetText());
        locks.push_back(item->lockIcon->activeSelf());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Heal", "UNLOCKS AT LEVEL 15"}));
    EXPECT_EQ(locks, (std::vector<bool>{false, true}));
    // The third page marker shows up only for cards that have abilities to unlock.
    EXPECT_TRUE(popUp->infoPaginatorObjects[2]->gameObject()->activeSelf());
}

TEST_F(CardInfoPopUpTest, AnAbilityOpensExactlyAtItsStageLevel) {
    CardData* card = Card("Arthur", GS::RarityType::R2, {Summoning(1, 2)}, {Heal(5, 1)});
    // The two levels lie on either side of the first stage at 10: at 9 the heal is still locked,
    // at 10 it is open.
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        CardDeckInfoPopUp* popUp = OpenPopUp();
        popUp->SetPopUp(DeckCard(card->cardName, 1, level, GS::RarityType::R2, GS::GroupTypes::Friend, 0), nullptr);
        std::vector<std::string> names;
        for (CardInfoAbility* row : Rows(popUp)) names.push_back(row->effectNameText->GetText());
        std::vector<std::string> expected = {"Strength", "Attack", "Summon, count", "Summon, turns"};
        // The opened ability's rows come after those of the start ability.
        if (level == 10) expected.insert(expected.end(), {"Heal, value", "Heal, turns"});
        EXPECT_EQ(names, expected);
        // Four rows leave the scroll view switched off; the two heal rows make six and switch it
        // on.
        EXPECT_EQ(popUp->effectsScroll->enabled(), level == 10) << "four rows fit without scrolling";
        // The first unlock line is the template object itself, filled in place, so its text can be
        // read here without going through the list.
        auto* line = popUp->unlockableAbilityPF->GetComponent<UnlockableAbilityItemUI>();
        EXPECT_EQ(line->abilityText->GetText(), level == 10 ? "Heal" : "UNLOCKS AT LEVEL 10");
        // The next pass opens a popup of the same name, so this one has to be gone first.
        Discard(popUp);
    }
}

TEST_F(CardInfoPopUpTest, AnAbilityBeyondTheGamesStagesNeverOpens) {
    // Five stages, six opened abilities: the sixth has no level to open at.
    std::vector<PassiveAbility*> opened;
    // These five use up the stages 10, 15, 20, 25 and 31, which leaves none for the heal added
    // after them.
    for (int i = 0; i < 5; ++i) opened.push_back(Summoning(1, 1));
    opened.push_back(Heal(5, 1));
    Card("Rat_Default", GS::RarityType::R5, {}, opened);
    CardDeckInfoPopUp* popUp = OpenPopUp();
    // Level 30 is the highest a rarity 5 card reaches here, one below the last stage.
    popUp->SetPopUp(DeckCard("Rat_Default", 1, 30, GS::RarityType::R5, GS::GroupTypes::Friend, 0), nullptr);
    for (CardInfoAbility* row : Rows(popUp)) EXPECT_NE(row->effectNameText->GetText(), "Heal, value");
    // Two rows for strength and attack, and a count and a turns row for each of the four abilities
    // already open: 2 + 4 x 2 = 10.
    EXPECT_EQ(Rows(popUp).size(), 2u + 4 * 2) << "stages 10 to 25 reached at level 30";
    // Unlock lines are addressed by their place in the card's list, so 4 is the fifth ability and
    // 5 the sixth.
    auto line = [popUp](int k) {
        return popUp->infoAbilityRoot->gameObject()->GetChild(k)->GetComponent<UnlockableAbilityItemUI>()->abilityText->GetText();
    };
    EXPECT_EQ(line(4), "UNLOCKS AT LEVEL 31");
    EXPECT_EQ(line(5), "UNLOCKS AT LEVEL ?");
}

TEST_F(CardInfoPopUpTest, LevelProgressStarsAndEvolveFollowTheCard) {
    struct Case {
        const char* what;
        GS::RarityType rarity;
        GS::GroupTypes group;
        // Experience is measured against the 40 points a level costs here, so 12 fills the slider
        // to 12 / 40 = 0.3.
        int32_t level, exp;
        std::string progress;  // "" when hidden
        float slider;
        bool gradient;
        int litStars;
    } cases[] = {
        {"below the maximum: experience over the need of the next level", GS::RarityType::R2, GS::GroupTypes::Friend, 5, 12, "12/40", 0.3f, false, 2},
        {"at the rarity's maximum", GS::RarityType::R1, GS::GroupTypes::Friend, 9, 3, "MAX", 1.0f, true, 1},
        {"an enemy card shows no progress", GS::RarityType::R3, GS::GroupTypes::Enemy, 2, 0, "", 1.0f, false, 3},
        {"the top rarity", GS::RarityType::R5, GS::GroupTypes::Friend, 1, 0, "0/40", 0.0f, false, 5},
    };
    // Rarity 1 tops out at level 9, one below the first stage at 10. There the 3 points no longer
    // matter: the slider is full and the text reads MAX in a gradient. The enemy card also has a
    // full slider, but its text is hidden.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same definition is rewritten for each case, so its rarity always matches the deck
        // card built from it.
        Card("Rat_Default", c.rarity, {}, {});
        CardDeckInfoPopUp* popUp = OpenPopUp();
        popUp->SetPopUp(DeckCard("Rat_Default", 1, c.level, c.rarity, c.group, c.exp), nullptr);
        EXPECT_EQ(popUp->levelText->GetText(), std::to_string(c.level));
        ui::Label* progress = popUp->progressText.get();
        // An empty expected text means the label is switched off; what a hidden label still
        // contains is not checked.
        EXPECT_EQ(progress->gameObject()->activeSelf(), !c.progress.empty());
        if (!c.progress.empty()) {
            EXPECT_EQ(progress->GetText(), c.progress);
        }
        EXPECT_EQ(progress->enableVertexGradient, c.gradient);
        EXPECT_FLOAT_EQ(popUp->progressSlider->normalizedValue(), c.slider);
        // All five star images stay in place and only their sprites change, so an unlit star is
        // looked for by its sprite and not by its visibility.
        GameObject* stars = popUp->starsRoot->gameObject();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(stars->GetChild(i)->GetComponent<ui::Image>()->sprite->name(),
                      i < c.litStars ? "GameIcons/Star" : "GameIcons/Star_Empty") << i;
        // Only the top rarity switches Evolve off in these cases; the card at its maximum level
        // and the enemy card keep the button enabled.
        EXPECT_EQ(popUp->evolveButton->IsEnabled(), c.rarity != GS::RarityType::R5);
        Discard(popUp);
    }
}

TEST_F(CardInfoPopUpTest, ResistanceIconsAndTheirCaptionFollowTheDefinition) {
    struct Case {
        // The order here is the order of the popup's resistance icons, index 0 being poison and 3
        // lightning.
        bool poison, fire, freeze, lightning;
    } cases[] = {{false, false, false, false}, {true, false, false, false}, {false, true, true, false}, {true, true, true, true}};
    for (const Case& c : cases) {
        CardData* card = Card("Rat_Default", GS::RarityType::R1, {}, {});
        // All four flags are written for each case, because the definition is shared and would
        // otherwise keep those of the case before.
        card->poisonResistance = c.poison;
        card->fireResistance = c.fire;
        card->freezeResistance = c.freeze;
        card->lightningResistance = c.lightning;
        CardDeckInfoPopUp* popUp = OpenPopUp();
        popUp->SetPopUp(DeckCard("Rat_Default", 1, 1, GS::RarityType::R1, GS::GroupTypes::Friend, 0), nullptr);
        const std::vector<bool> shown = {popUp->resistObjects[0]->activeSelf(), popUp->resistObjects[1]->activeSelf(),
                                         popUp->resistObjects[2]->activeSelf(), popUp->resistObjects[3]->activeSelf()};
        EXPECT_EQ(shown, (std::vector<bool>{c.poison, c.fire, c.freeze, c.lightning}));
        // The caption belongs to the icons as a group: one resistance is enough to show it, and it
        // goes when there is none.
        EXPECT_EQ(popUp->resistStatic->activeSelf(), c.poison || c.fire || c.freeze || c.lightning);
        Discard(popUp);
    }
}

TEST_F(CardInfoPopUpTest, ThePageArrowsCycleThroughTwoOrThreePages) {
    for (bool unlockable : {false, true}) {
        SCOPED_TRACE(unlockable);
        std::vector<PassiveAbility*> opened;
        // The card is at level 1 and this heal opens at 10. A locked ability is enough to bring in
        // the third page.
        if (unlockable) opened.push_back(Heal(1, 1));
        Card("Rat_Default", GS::RarityType::R1, {}, opened);
        CardDeckInfoPopUp* popUp = OpenPopUp();
        popUp->SetPopUp(DeckCard("Rat_Default", 1, 1, GS::RarityType::R1, GS::GroupTypes::Friend, 0), nullptr);
        EXPECT_EQ(popUp->infoPaginatorObjects[2]->gameObject()->activeSelf(), unlockable);
        // Returns the index of the open page. Each call also checks that exactly one page is open
        // and that the marker of the active page has been moved under that page's paginator
        // object, so every tap below tests the three together.
        auto shown = [popUp] {
            int page = -1, count = 0;
            for (int i = 0; i < 3; ++i)
                if (popUp->infoPages[i]->activeSelf()) page = i, ++count;
            EXPECT_EQ(count, 1);
            EXPECT_EQ(popUp->infoActivePageObject->gameObject()->parent(), popUp->infoPaginatorObjects[page]->gameObject());
            return page;
        };
        EXPECT_EQ(shown(), 0);
        EXPECT_EQ(popUp->InfoPagename->GetText(), "Description");
        std::vector<int> right, left;
        // Three taps are one full circle over three pages, 1, 2, 0, and one and a half over two
        // pages, 1, 0, 1.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/InfoBlock/RightArrow"));
            right.push_back(shown());
            // The second page is the story in both layouts, so its heading can be checked without
            // knowing the number of pages.
            if (right.back() == 1) {
                EXPECT_EQ(popUp->InfoPagename->GetText(), "Story");
            }
        }
        // The left taps go on from where the right ones ended. With two pages that is page 1,
        // which gives 0, 1, 0; with three it is page 0, so the first tap wraps round to page 2.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/InfoBlock/LeftArrow"));
            left.push_back(shown());
        }
        EXPECT_EQ(right, unlockable ? (std::vector<int>{1, 2, 0}) : (std::vector<int>{1, 0, 1}));
        EXPECT_EQ(left, unlockable ? (std::vector<int>{2, 1, 0}) : (std::vector<int>{0, 1, 0}));
        Discard(popUp);
    }
}

TEST_F(CardInfoPopUpTest, DefaultModeKeepsThePanelAndFullModeGrowsItForTheButtons) {
    Card("Rat_Default", GS::RarityType::R1, {}, {});
    for (auto mode : {CardDeckInfoPopUp::Mode::Default, CardDeckInfoPopUp::Mode::Full}) {
        const bool full = mode == CardDeckInfoPopUp::Mode::Full;
        SCOPED_TRACE(full ? "Full" : "Default");
        CardDeckInfoPopUp* popUp = OpenPopUp();
        // Read before Show, which may resize the panel.
        const platform::engine::Vec2 templateSize = popUp->cardDeckInfo->sizeDelta();
        popUp->SetPopUp(DeckCard("Rat_Default", 1, 1, GS::RarityType::R1, GS::GroupTypes::Friend, 0), nullptr);
        // The hint line belongs to mode Default; mode Full is given none and shows the button row
        // instead.
        popUp->Show(mode, full ? std::nullopt : std::optional<std::string>("Tap Summon to get this card"));
        ui::RectTransform* panel = popUp->cardDeckInfo.get();
        using Vec2 = platform::engine::Vec2;
        // Mode Full keeps the template's width, sets the height to 1530 and moves the panel up by
        // 70. Mode Default leaves the size alone and centres the panel at zero.
        EXPECT_EQ(panel->sizeDelta(), (full ? Vec2{templateSize.x, 1530} : templateSize));
        EXPECT_EQ(panel->anchoredPosition(), (full ? Vec2{0, 70} : Vec2{0, 0}));
        EXPECT_EQ(popUp->buttons->activeSelf(), full);
        EXPECT_EQ(popUp->infoText->gameObject()->activeSelf(), !full);
        if (!full) {
            EXPECT_EQ(popUp->infoText->GetText(), "Tap Summon to get this card");
        }
        // The backdrop dims in a quarter second; the panel springs from 0.95 to full size.
        EXPECT_FLOAT_EQ(popUp->backPanel->color.a, 0.0f);
        // Checked before any frame has run, so this is the value the animation starts from.
        EXPECT_FLOAT_EQ(panel->localScale().x, 0.95f);
        // Long enough for both the fade and the spring to have come to rest.
        game.AdvanceSeconds(0.6);
        EXPECT_NEAR(popUp->backPanel->color.a, 0.85f, 1e-4);
        EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-3);
        // The panel that swallows taps is off once the popup stands open; closing switches it on
        // again.
        EXPECT_FALSE(popUp->antiTapPanel->activeSelf());
        Discard(popUp);
    }
    // The sound is counted over the whole test: one for each of the two calls to Show.
    EXPECT_EQ(Played("Pop_down"), 2);
}

TEST_F(CardInfoPopUpTest, ClosingBlocksTapsAndTheInstanceLastsUntilThePopUpIsGone) {
    Card("Rat_Default", GS::RarityType::R1, {}, {});
    CardDeckInfoPopUp* popUp = OpenPopUp();
    EXPECT_EQ(CardDeckInfoPopUp::Instance(), popUp);
    popUp->SetPopUp(DeckCard("Rat_Default", 1, 1, GS::RarityType::R1, GS::GroupTypes::Friend, 0), nullptr);
    popUp->Show(CardDeckInfoPopUp::Mode::Default, std::nullopt);
    // Lets the opening animation end before the close button is tapped.
    game.AdvanceSeconds(0.6);

    ASSERT_TRUE(driver.Tap("CardInfoPopUp(Clone)/SafeArea/Background/CloseBTN"));
    // All of this holds right after the tap, with no frame in between: closing is marked as begun,
    // taps are blocked and the panel is hidden. Only the backdrop is left to fade.
    EXPECT_TRUE(popUp->CloseStart());
    EXPECT_TRUE(popUp->antiTapPanel->activeSelf());
    EXPECT_FALSE(popUp->cardDeckInfo->gameObject()->activeSelf());
    // After 0.1 s the object still exists, and by 0.4 s in total it is gone. Instance follows the
    // life of the object, not the moment closing starts, so code that needs to know whether the
    // popup is on its way out has to ask CloseStart.
    game.AdvanceSeconds(0.1);
    EXPECT_EQ(CardDeckInfoPopUp::Instance(), popUp) << "still fading";
    game.AdvanceSeconds(0.3);
    EXPECT_EQ(CardDeckInfoPopUp::Instance(), nullptr);
    EXPECT_EQ(engine().Find("CardInfoPopUp(Clone)"), nullptr);

    // Without the animation it goes at the end of the frame.
    popUp = OpenPopUp();
    popUp->Show(CardDeckInfoPopUp::Mode::Default, std::nullopt);
    // Even without the animation the object lives until the frame ends, which is why the popup can
    // still be read on the next line.
    popUp->Close(false);
    EXPECT_TRUE(popUp->CloseStart());
    game.Step();
    EXPECT_EQ(CardDeckInfoPopUp::Instance(), nullptr);
}

TEST_F(CardInfoPopUpTest, FullModeOffersUnequipForDeckSlotsAndDoesNothingWithoutATile) {
    // The deck editor's own flows (Equip into use mode, Level up, Evolve) are in DeckEditorTest;
    // here the popup's side: which button a tile gets, and that a closed tile is not reached.
    Card("Rat_Default", GS::RarityType::R2, {}, {});
    Card("Cave_Moth", GS::RarityType::R5, {}, {});
    // With deck 0 selected, a tile marked for deck 3 below belongs to another deck.
    PlayerData::SetSelectedDeck(0);
    // Makes a bare tile: an object with a rectangle and a CardUI holding a level 1 card, either as
    // a deck slot or as a tile of the pool.
    auto tile = [&](bool deckSlot) {
        GameObject* o = engine().CreateObject("Tile", SceneCanvas());
        platform::ui::EnsureRect(o);
        auto* t = o->AddComponent<CardUI>();
        t->Init(deckSlot, std::make_shared<DeckCard>("Rat_Default", 1, 1, GS::RarityType::R2, GS::GroupTypes::Friend, 0));
        return t;
    };
    // Opens the popup in mode Full for a tile, or for none when it is null, and waits until the
    // opening has finished so that the buttons can be tapped.
    auto open = [&](const char* name, GS::RarityType rarity, CardUI* from) {
        CardDeckInfoPopUp* popUp = OpenPopUp();
        popUp->SetPopUp(DeckCard(name, 1, 1, rarity, GS::GroupTypes::Friend, 0), from);
        popUp->Show(CardDeckInfoPopUp::Mode::Full, std::nullopt);
        game.AdvanceSeconds(0.6);
        return popUp;
    };
    const std::string buttons = "CardInfoPopUp(Clone)/SafeArea/Background/Buttons/";

    struct Row {
        const char* what;
        // Unequip is expected for a deck slot, or for a pool tile whose card is in the selected
        // deck; otherwise Equip is.
        bool deckSlot, markedForSelectedDeck, unequip;
    };
    for (const Row& row : {Row{"a deck slot", true, false, true}, Row{"a pool tile in the selected deck", false, true, true},
                           Row{"a pool tile in another deck only", false, false, false}}) {
        CardUI* from = tile(row.deckSlot);
        // The value -1 marks the tile as used in the selected deck, while 3 names a particular
        // other deck. A deck slot needs no mark.
        if (row.markedForSelectedDeck) from->SetIsUsed(true, -1);
        else if (!row.deckSlot) from->SetIsUsed(true, 3);
        CardDeckInfoPopUp* popUp = open("Rat_Default", GS::RarityType::R2, from);
        EXPECT_EQ(popUp->unequipButton->activeSelf(), row.unequip) << row.what;
        // The two buttons exclude each other, so both are checked for each tile.
        EXPECT_EQ(popUp->equipButton->activeSelf(), !row.unequip) << row.what;
        Discard(popUp);
    }

    // Without a deck editor a button closes the popup and changes nothing; a tile destroyed
    // meanwhile reads as gone.
    CardUI* from = tile(false);
    // This tile carries no mark, so the popup shows the Equip button tapped further down.
    CardDeckInfoPopUp* popUp = open("Rat_Default", GS::RarityType::R2, from);
    // The tile goes while the popup still refers to it. The object is removed when the frame ends,
    // so the step comes before the check, and the popup's link then reads as null instead of
    // pointing at a dead tile.
    engine().Destroy(from->gameObject());
    game.Step();
    EXPECT_EQ(popUp->Card.get(), nullptr);
    ASSERT_TRUE(driver.Tap(buttons + "EquipBTN"));
    game.Step();
    EXPECT_FALSE(popUp->CloseStart()) << "no tile: the button does nothing";
    Discard(popUp);

    // The top rarity cannot evolve; without a tile no button does anything.
    popUp = open("Cave_Moth", GS::RarityType::R5, tile(false));
    // The result of the tap is not checked, since the button is disabled for the top rarity; what
    // counts is that closing has not begun.
    driver.Tap(buttons + "EvolveBTN");
    game.Step();
    EXPECT_FALSE(popUp->CloseStart());
    Discard(popUp);
    popUp = open("Rat_Default", GS::RarityType::R2, nullptr);
    // All three are tried in one popup, because none of them may start closing it when there is no
    // tile to act on.
    for (const char* b : {"EquipBTN", "LevelUpBTN", "EvolveBTN"}) driver.Tap(buttons + b);
    game.Step();
    EXPECT_FALSE(popUp->CloseStart());
}

TEST_F(CardInfoPopUpTest, StarsAndLevelExplainThemselves) {
    Card("Rat_Default", GS::RarityType::R1, {}, {});
    CardDeckInfoPopUp* popUp = OpenPopUp();
    popUp->SetPopUp(DeckCard("Rat_Default", 1, 1, GS::RarityType::R1, GS::GroupTypes::Friend, 0), nullptr);
    // The blocks are tapped on the open popup, so it is shown and its animation waited out first.
    popUp->Show(CardDeckInfoPopUp::Mode::Default, std::nullopt);
    game.AdvanceSeconds(0.6);
    // Each pair is an object in the template and the title its explanation must carry.
    for (auto [object, title] : {std::pair{"Stars", "Rarity"}, {"LevelBlock", "Level"}}) {
        ASSERT_TRUE(driver.Tap(std::string("CardInfoPopUp(Clone)/SafeArea/Background/") + object));
        InfoPopUpController* info = InfoPopUpController::Instance();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->label, title);
        // As with the ability rows, the explanation keeps the rectangle of the block that was
        // tapped.
        EXPECT_EQ(info->saveRect.get(), ui::RectOf(engine().Find(std::string("Background/") + object)));
        // Removed before the next pass, so that Instance then returns the explanation opened by
        // the second tap.
        engine().Destroy(info->gameObject());
        game.Step();
    }
}

TEST_F(CardInfoPopUpTest, TheTutorialFindsItsAnchorsInTheTemplate) {
    // Neither SetPopUp nor Show is called, so whatever is found below comes with the template
    // itself.
    OpenPopUp();
    EXPECT_NE(engine().Find("CardInfoPopUp(Clone)/SafeArea/Background/FindTarget"), nullptr);
    // The button row waits hidden for mode Full.
    for (const char* name : {"LevelUpBTN", "EquipBTN"}) EXPECT_EQ(engine().FindAll(name).size(), 1u) << name;
}

}  // namespace
}  // namespace runemarch::test
