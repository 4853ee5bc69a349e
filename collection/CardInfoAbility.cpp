/*
 * Turns an ability definition into the icon, name and value rows that explain it at a card's
 * level, and previews those values at another level. SetupAbilityInfo picks a row function by the
 * ability's kind. That function scales the numbers and hands each row to a RowBuilder, which
 * copies the template and collects the copies in order. Rows marked as previewable keep both the
 * shown value and its unscaled base, so ShowUpgradeValue can recompute from the base and
 * ClearUpgradeValue can restore the shown value. The last class fills one line of the unlock page,
 * either locked with a level or open with the ability's kind.
 */
#include "collection/CardInfoAbility.h"

#include <algorithm>
#include <cstdio>

#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/ShellLinks.h"
#include "data/AssetsManager.h"
#include "data/EnumNames.h"
#include "data/Numeric.h"
#include "data/PassiveAbility.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/Engine.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

using platform::engine::GameObject;
namespace ui = platform::ui;
using GS = GameSetting;

namespace {

std::string L(std::string_view key) { return LocalizationManager::Localize(key); }
std::string V() { return L("PopUps.CardInfo.Value"); }
std::string T() { return L("PopUps.CardInfo.Turns"); }
std::string D() { return L("PopUps.CardInfo.Damage"); }
std::string C() { return L("PopUps.CardInfo.Count"); }
// The localized name of an element's effect ("Main.Text.Abilities.EffectFire").
std::string B(const std::string& element) { return L("Main.Text.Abilities.Effect" + element); }
std::string Number(int32_t value) { return std::to_string(value); }

// The elements in the order their turn rows are listed, with the filter value that selects each.
struct ElementRow {
    // Serves as more than a label: it is also the ending of the localized effect key and the start
    // of the info key, so "Fire" leads to "FireTurnsBuff" and "FireTurnsDebuff". Renaming one
    // breaks those lookups.
    const char* name;
    GS::AbilityDamageTypes filter;
};
constexpr ElementRow kElements[] = {{"Fire", GS::AbilityDamageTypes::Fire},
                                    {"Frost", GS::AbilityDamageTypes::Frost},
                                    {"Lightning", GS::AbilityDamageTypes::Lightning},
                                    {"Poison", GS::AbilityDamageTypes::Poison}};

// Builds the rows of one ability in order, each from the template under the parent.
class RowBuilder {
public:
    RowBuilder(CardInfoAbility* rowTemplate, GameObject* parent, int32_t level)
        : template_(rowTemplate), parent_(parent), level_(level) {}

    // Creates the row and stores the keys of its explanation. The row comes back to the caller so
    // that it can be made previewable.
    CardInfoAbility* Add(const std::string& icon, const std::string& name, const std::string& value,
                         const std::string& infoKey) {
        CardInfoAbility* row =
            CardInfoAbility::AddAbilityParam(CardInfoAbility::GameIcon(icon), name, value, template_, parent_);
        // Without a template there is no row. It is not recorded, so the finished list holds no
        // null entries.
        if (!row) return nullptr;
        row->SetText(infoKey);
        rows_.push_back(row);
        return row;
    }
    // A row whose value can be previewed one level up: the shown value and its unscaled base.
    void Previewable(CardInfoAbility* row, int32_t shown, int32_t base) {
        // Accepts the null that Add may return, so callers can chain the two without a check of
        // their own.
        if (!row) return;
        row->startValue = shown;
        row->baseValue = base;
        row->canBeUpgraded = true;
        // The field starts out true, and ShowUpgradeValue would then use the strength formula.
        // Ability rows need the effect formula, which takes no rarity, so R1 below is only a
        // filler.
        row->isStrenthParam = false;
        row->upgradableValue = 0;
        row->rarityType = GS::RarityType::R1;
    }
    int32_t E(int32_t value) const { return GS::CalculateEffectPower(value, level_); }
    // Moves the list out, so the builder is spent afterwards; call it once, when the last row has
    // been added.
    std::vector<CardInfoAbility*> Take() { return std::move(rows_); }

private:
    CardInfoAbility* template_;
    GameObject* parent_;
    int32_t level_;
    std::vector<CardInfoAbility*> rows_;
};

// The value and maximum rows of a buff or a debuff share their arithmetic.
struct ScaledValue {
    std::string text;
    // Stays 0 for a percent, which has no scaled number and is not made previewable.
    int32_t shown = 0;
    bool percent = false;
};
// A percent is shown as defined, whatever the card's level. A plain number is first rounded to a
// whole one and then scaled by level, and the scaled result is both shown and kept.
ScaledValue ValueOf(float value, GS::ValueTypes type, const RowBuilder& b) {
    if (type == GS::ValueTypes::Percent) return {CardInfoAbility::PercentText(value), 0, true};
    const int32_t shown = b.E(RoundToInt(value));
    return {Number(shown), shown, false};
}

void BuffRows(const BuffAbilityObject& a, RowBuilder& b) {
    const std::string buff = L("Main.Text.Abilities.Buff");
    // A value that rounds to 0 lists neither value, turns nor maximum. The check also keeps the
    // division for the maximum further down from dividing by zero.
    if (RoundToInt(a.BuffValue()) != 0) {
        const ScaledValue v = ValueOf(a.BuffValue(), a.BuffValueTypes(), b);
        CardInfoAbility* row = b.Add("Buff", buff + ", " + V(), v.text, "Buff");
        // Percent rows stay out of the preview, because they do not change with level and a
        // restore would write a bare number over their text.
        if (!v.percent) b.Previewable(row, v.shown, RoundToInt(a.BuffValue()));
        const bool self = a.TargetType() == GS::AbilityTargetTypes::Self;
        // A buff on the card itself lists its turns even when there is only one, and 0 turns read
        // as 1. For other targets the row appears from 2 turns up.
        if (self || a.Turns() > 1) b.Add("Buff", buff + ", " + T(), Number(std::max(1, a.Turns())), "BuffTurns");
        if (self && a.MaxBuffValue() > 0) {
            // The maximum grows by the same factor as the value. If a base of 10 with a maximum of
            // 30 is scaled to 15, the ratio 30 / 10 = 3 gives 15 * 3 = 45. For a percent nothing
            // is scaled, so the defined maximum comes out, cut to a whole number.
            const float j = v.percent ? a.BuffValue() : static_cast<float>(b.E(TruncToInt(a.BuffValue())));
            const int32_t max = TruncToInt(j * (a.MaxBuffValue() / a.BuffValue()));
            b.Add("Buff", L("Main.Text.Abilities.MaxBuff") + " " + buff + ", " + V(), Number(max), "MaxBuff");
        }
    }
    // Independent of the value above: a buff may only lengthen or shorten element turns. Type All
    // lists the four elements in table order, a single element lists its own row, and another type
    // lists none. These turns are not scaled by level.
    if (a.BuffTurns() != 0)
        for (const ElementRow& e : kElements)
            if (a.DamageType() == GS::AbilityDamageTypes::All || a.DamageType() == e.filter)
                b.Add("Buff", CardInfoAbility::AddText(e.name, "Buff"), Number(a.BuffTurns()),
                      std::string(e.name) + "TurnsBuff");
}

void DebuffRows(const DebuffAbilityObject& a, RowBuilder& b) {
    const std::string debuff = L("Main.Text.Abilities.Debuff");
    if (RoundToInt(a.DebuffValue()) != 0) {
        const ScaledValue v = ValueOf(a.DebuffValue(), a.DebuffValueTypes(), b);
        CardInfoAbility* row = b.Add("Debuff", debuff + ", " + V(), v.text, "Debuff");
        if (!v.percent) b.Previewable(row, v.shown, RoundToInt(a.DebuffValue()));
        // Unlike a buff there is no special case for the card itself, so a debuff of one turn
        // lists no turns row.
        if (a.Turns() > 1) b.Add("Debuff", debuff + ", " + T(), Number(a.Turns()), "DebuffTurns");
    }
    if (a.DebuffTurns() != 0)
        for (const ElementRow& e : kElements)
            if (a.DamageType() == GS::AbilityDamageTypes::All || a.DamageType() == e.filter)
                b.Add("Debuff", CardInfoAbility::AddText(e.name, "Debuff"), Number(a.DebuffTurns()),
                      std::string(e.name) + "TurnsDebuff");
}

// Fire and Poison list a scaled, previewable damage row before the turns row; other damage types
// list the turns row alone.
void EffectRows(const EffectAbilityObject& a, RowBuilder& b) {
    const std::string element = EnumToString(a.DamageTypes());
    const int32_t damage = b.E(a.EffectDamage());
    if (a.DamageTypes() == GS::DamageTypes::Fire) {
        CardInfoAbility* row = b.Add("Debuff", B("Fire") + "-" + L("Main.Text.Abilities.Debuff") + ", " + V(),
                                     Number(damage), "FireDebuff");
        b.Previewable(row, damage, a.EffectDamage());
    } else if (a.DamageTypes() == GS::DamageTypes::Poison) {
        CardInfoAbility* row = b.Add("Poison", B("Poison") + ", " + D(), Number(damage), "PoisonDamage");
        b.Previewable(row, damage, a.EffectDamage());
    }
    // The element's name is at once the icon name, the end of the effect key and the start of the
    // info key. Turns below 1 read as 1.
    b.Add(element, B(element) + ", " + T(), Number(std::max(1, a.EffectTurns())), element + "Turns");
}

void HealRows(const HealAbilityObject& a, RowBuilder& b) {
    const std::string heal = L("Main.Text.Abilities.Heal");
    const int32_t value = b.E(a.HealValue());
    // The scaled value is what the row shows, while the raw HealValue is kept as the base, so a
    // preview scales once and not twice.
    b.Previewable(b.Add("Heal", heal + ", " + V(), Number(value), "HealValue"), value, a.HealValue());
    b.Add("Heal", heal + ", " + T(), Number(std::max(1, a.HealTurns())), "HealTurns");
}

void ResurrectionRows(const ResurrectionAbilityObject& a, RowBuilder& b) {
    // The target changes only the icon and the explanation; the row's name and its number of turns
    // are the same either way.
    const bool self = a.Target() == GS::AbilityTargetTypes::Self;
    b.Add(self ? "Resurrection_Self" : "Resurrection", L("Main.Text.Abilities.Resurrection") + ", " + T(),
          Number(std::max(1, a.ResurrectionTurns())), self ? "RessurectionTurnsSelf" : "RessurectionTurns");
}

void SummoningRows(const SummoningAbilityObject& a, RowBuilder& b) {
    const std::string summoning = L("Main.Text.Abilities.Summoning");
    // The count is shown as defined, without level scaling, so neither of these rows can be
    // previewed.
    b.Add("Summoning", summoning + ", " + C(), Number(a.SummonCount()), "SummoningCount");
    b.Add("Summoning", summoning + ", " + T(), Number(std::max(1, a.SummonTurns())), "SummoningTurns");
}

void TransformationRows(const TransformationAbilityObject& a, RowBuilder& b) {
    b.Add("Transformation", L("Main.Text.Abilities.Transformation") + ", " + T(),
          Number(std::max(1, a.TransformationTurns())), "TransformationTurns");
}

// The definition as its kind's type, or nullptr when the object is of another type.
template <class T> const T* As(const PassiveAbility* a) { return dynamic_cast<const T*>(a); }

}  // namespace

void CardInfoAbility::Awake() {
    // A rectangle set in the template wins; otherwise the row uses its own.
    if (!rect) rect = rectTransform();
}

void CardInfoAbility::Setup(ui::SpriteRef icon, const std::string& name, const std::string& value) {
    // Without an icon the image keeps the sprite the template gave it, rather than going blank.
    if (icon)
        if (ui::Image* image = AbilityImage.get()) image->sprite = std::move(icon);
    if (ui::Label* n = effectNameText.get()) n->SetText(name);
    if (ui::Label* v = effectValueText.get()) v->SetText(value);
}

void CardInfoAbility::SetText(const std::string& key) {
    // Only the keys are stored here. They are localized on the tap, so the explanation follows the
    // language in use at that moment.
    infoLabel = kInfoPrefix + key + "Label";
    infoText = kInfoPrefix + key;
}

void CardInfoAbility::ShowInfo() {
    // The popup is opened before its text and position are set, and when it cannot be opened
    // nothing else is touched.
    if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
    InfoPopUpController::SetText(L(infoLabel), L(infoText));
    InfoPopUpController::SetPosition(rect ? rect.get() : rectTransform());
}

CardInfoAbility* CardInfoAbility::AddAbilityParam(ui::SpriteRef icon, const std::string& name, const std::string& value,
                                                  CardInfoAbility* rowTemplate, GameObject* parent) {
    if (!rowTemplate) return nullptr;
    GameObject* copy = platform::engine::Instantiate(rowTemplate->gameObject(), parent);
    // A template may be kept inactive in the scene, and a copy starts in the same state, so it is
    // switched on here.
    copy->SetActive(true);
    auto* row = copy->GetComponent<CardInfoAbility>();
    if (row) row->Setup(std::move(icon), name, value);
    return row;
}

std::vector<CardInfoAbility*> CardInfoAbility::SetupAbilityInfo(PassiveAbility* ability, int32_t cardLevel,
                                                                CardInfoAbility* rowTemplate, GameObject* parent) {
    RowBuilder b(rowTemplate, parent, cardLevel);
    if (!ability) return {};
    using K = PassiveAbility::Abilities;
    // The kind chooses the function and the cast then confirms the object's real type, so a
    // definition whose kind and type disagree adds no rows instead of being misread.
    switch (ability->Ability()) {
        case K::Buff:
            if (auto* a = As<BuffAbilityObject>(ability)) BuffRows(*a, b);
            break;
        case K::Debuff:
            if (auto* a = As<DebuffAbilityObject>(ability)) DebuffRows(*a, b);
            break;
        case K::Effect:
            if (auto* a = As<EffectAbilityObject>(ability)) EffectRows(*a, b);
            break;
        case K::Heal:
            if (auto* a = As<HealAbilityObject>(ability)) HealRows(*a, b);
            break;
        case K::Resurrection:
            if (auto* a = As<ResurrectionAbilityObject>(ability)) ResurrectionRows(*a, b);
            break;
        case K::SpellBlock:
            break;
        case K::Summoning:
            if (auto* a = As<SummoningAbilityObject>(ability)) SummoningRows(*a, b);
            break;
        case K::Transformation:
            if (auto* a = As<TransformationAbilityObject>(ability)) TransformationRows(*a, b);
            break;
    }
    return b.Take();
}

// Makes a row previewable from outside, including strength rows, whose formula also needs the
// rarity. inStartVal must be the value currently shown, since the increase is measured from it and
// ClearUpgradeValue writes it back.
void CardInfoAbility::SetAvailableForUpgrade(int32_t inBase, int32_t inStartVal, bool isStrength,
                                             GameSetting::RarityType InRarityType) {
    startValue = inStartVal;
    baseValue = inBase;
    upgradableValue = 0;
    rarityType = InRarityType;
    canBeUpgraded = true;
    isStrenthParam = isStrength;
}

void CardInfoAbility::ShowUpgradeValue(int32_t nextLevel) {
    ui::Label* upgrade = upgradedValueText.get();
    if (!canBeUpgraded || !upgrade) return;
    // Computed from the unscaled base each time, so repeated calls with different levels do not
    // build on one another. With a shown value of 15 and a result of 18 the row reads 18 and
    // "(+3)".
    const int32_t value = isStrenthParam ? GS::CalculateStrengthPower(baseValue, nextLevel, rarityType)
                                         : GS::CalculateEffectPower(baseValue, nextLevel);
    if (ui::Label* v = effectValueText.get()) v->SetText(Number(value));
    // Both values are whole numbers the formulas saturate, so the difference is taken wide.
    const int64_t difference = int64_t(value) - int64_t(startValue);
    upgradableValue = SaturateToInt(difference);
    const std::string args[] = {Number(upgradableValue)};
    upgrade->SetText(LocalizationManager::Format(kUpgradeFormat, args));
    // The value text has already changed by now; with no gain, only the increase is hidden.
    upgrade->gameObject()->SetActive(difference > 0);
}

void CardInfoAbility::ClearUpgradeValue(bool resetCanUpgradeState) {
    ui::Label* upgrade = upgradedValueText.get();
    // Rows that were never previewable, such as percents, must stop here: their startValue is not
    // what they show, and writing it would replace their text.
    if (!canBeUpgraded || !upgrade) return;
    upgrade->gameObject()->SetActive(false);
    if (ui::Label* v = effectValueText.get()) v->SetText(Number(startValue));
    // From here on ShowUpgradeValue returns at once, until SetAvailableForUpgrade sets the flag
    // again.
    if (resetCanUpgradeState) canBeUpgraded = false;
}

std::string CardInfoAbility::AddText(const std::string& element, const std::string& word) {
    return B(element) + " " + T() + " " + L("PopUps.CardInfo." + word) + ", " + V();
}

ui::SpriteRef CardInfoAbility::GameIcon(const std::string& name) {
    // The loaded atlas is asked first. When it is missing or lacks the name, the shell templates'
    // "GameIcons" are tried.
    if (ui::AtlasRef atlas = AssetsManager::GameIcons())
        if (ui::SpriteRef s = atlas->GetSprite(name)) return s;
    return ShellTemplates::FindSprite("GameIcons", name);
}

std::string CardInfoAbility::PercentText(float value) {
    char text[48];
    // Seven digits hide the noise of a float widened to double: 12.5 reads "12.5 %", 20 reads "20
    // %" and 0.1 reads "0.1 %" without a tail of stray digits.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return std::string(text) + " %";
}

void CardInfoAbility::DeclareFields(ui::Fields<CardInfoAbility>& f) {
    // The values that exist only at run time, such as the start and base values and the info keys,
    // are not declared here. ShowInfo is registered by name as a method.
    f.Add("AbilityImage", &CardInfoAbility::AbilityImage)
        .Add("effectNameText", &CardInfoAbility::effectNameText)
        .Add("effectValueText", &CardInfoAbility::effectValueText)
        .Add("upgradedValueText", &CardInfoAbility::upgradedValueText)
        .Add("canBeUpgraded", &CardInfoAbility::canBeUpgraded)
        .Add("isStrenthParam", &CardInfoAbility::isStrenthParam)
        .Add("rect", &CardInfoAbility::rect)
        .Method("ShowInfo", &CardInfoAbility::ShowInfo);
}

void UnlockableAbilityItemUI::Setup(PassiveAbility* ability, bool bIsLocked, int32_t unlockLevel) {
    // The lock is set before the label is checked, so a line without a label still shows whether
    // it is locked.
    if (GameObject* lock = lockIcon.get()) lock->SetActive(bIsLocked);
    ui::Label* text = abilityText.get();
    if (!text) return;
    if (bIsLocked) {
        // A card whose definition lists more abilities than the game has stages reads "?".
        const std::string args[] = {unlockLevel >= 0 ? Number(unlockLevel) : std::string("?")};
        text->SetText(LocalizationManager::Format(kLockedFormat, args));
    } else {
        // An open line without an ability is left blank.
        text->SetText(ability ? EnumToString(ability->Ability()) : std::string());
    }
}

void UnlockableAbilityItemUI::DeclareFields(ui::Fields<UnlockableAbilityItemUI>& f) {
    f.Add("abilityText", &UnlockableAbilityItemUI::abilityText)
        .Add("lockIcon", &UnlockableAbilityItemUI::lockIcon)
        .Add("abilityIcon", &UnlockableAbilityItemUI::abilityIcon);
}

}  // namespace runemarch
