/*
 * Turns a card definition plus level, rarity and side into a playable card: SetCardData only
 * stores these inputs, and SetCard derives stats, abilities, scale and shown HP from them. SetCard
 * finds the sibling components first, because later steps write through those handles.
 * SetAbilities builds its objects from the list SetCard has just filled, while HP lives in the
 * CardController, which SetHP fills from strength and UpdateHP reads for the view. A new
 * definition takes full effect only once SetCard runs again.
 */
#include "battle/CardBase.h"

#include <string>

#include "app/AppManager.h"
#include "battle/CardController.h"
#include "battle/CardFXController.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/GameController.h"
#include "data/CardData.h"
#include "data/GlobalSetting.h"
#include "data/PassiveAbility.h"
#include "data/SpriteStorage.h"

namespace runemarch {
namespace {

using Abilities = PassiveAbility::Abilities;

// The battle controller's object keeps the battle's card pictures loaded (none outside a battle:
// the storage then keeps them for the run).
GameObject* PictureOwner() {
    GameController* gc = GameController::instance();
    return gc ? gc->gameObject() : nullptr;
}

struct ViewScale {
    float scale;
    bool heroFrame;  // hero HP badge and hero background (mode 3)
    bool bossLabel;  // the boss label sprite (mode 1)
};

// Base scale by side, card type and layout mode. A hero on the enemy side scales like the other
// enemy cards, a boss on the player's side like the other player cards.
ViewScale ScaleFor(GameSetting::GroupTypes group, GameSetting::CardTypes type, int32_t mode) {
    const bool friendSide = group == GameSetting::GroupTypes::Friend;
    const bool hero = friendSide && type == GameSetting::CardTypes::Hero;
    const bool boss = !friendSide && type == GameSetting::CardTypes::Boss;
    // Modes other than 1 and 2 share the default branch. A friend hero gets 0.75 in mode 1, 0.6 in
    // mode 2 and 0.885 with the hero frame otherwise; an enemy hero gets 1.0, 0.8 and 0.925, since
    // it counts as neither hero nor boss here.
    switch (mode) {
        case 1:
            if (hero) return {0.75f, false, false};
            if (boss) return {1.0f, false, true};
            return {friendSide ? 0.6f : 1.0f, false, false};
        case 2:
            if (hero || boss) return {0.6f, false, false};
            return {0.8f, false, false};
        default:
            if (hero || boss) return {0.885f, true, false};
            return {0.925f, false, false};
    }
}

}  // namespace

// Copies the inputs, the stats and the passive ability list, but not the sibling handles, which
// belong to the source card's object, nor the built ability objects, which have a single owner.
// SetCard has to run on the copy to fill both.
CardBase::CardBase(const CardBase& o)
    : Component(o),
      groupTypes(o.groupTypes),
      cardData(o.cardData),
      cardName(o.cardName),
      cardImage(o.cardImage),
      cardType(o.cardType),
      attackType(o.attackType),
      attackPattern(o.attackPattern),
      attackTargetCount(o.attackTargetCount),
      strength(o.strength),
      maxResurrectionCount(o.maxResurrectionCount),
      poisonResistance(o.poisonResistance),
      freezeResistance(o.freezeResistance),
      fireResistance(o.fireResistance),
      lightningResistance(o.lightningResistance),
      passiveAbility(o.passiveAbility),
      level(o.level),
      rarityType(o.rarityType),
      completeMove(o.completeMove) {}

// These four getters search this object when the stored handle is empty, so they also work before
// SetCard has run. The component found this way is not stored.
CardController* CardBase::Cntrl() const { return cntrl ? cntrl.get() : GetComponent<CardController>(); }
CardFXController* CardBase::FX() const { return fx ? fx.get() : GetComponent<CardFXController>(); }
CardUIController* CardBase::UI() const { return ui ? ui.get() : GetComponent<CardUIController>(); }
CardTapController* CardBase::Tap() const { return tap ? tap.get() : GetComponent<CardTapController>(); }

// Slot 0 is kept for a card with no effect ability, so the damage type is shifted by one: type
// value 2 gives slot 3.
int32_t CardBase::ElementSlot() const {
    return effectAbility ? static_cast<int32_t>(effectAbility->DamageTypes()) + 1 : 0;
}

// The shift here is two, not one: damage type value 0 becomes filter value 2, so the two enums
// must keep their order in step.
GameSetting::AbilityDamageTypes CardBase::ElementFilter() const {
    if (!effectAbility) return GameSetting::AbilityDamageTypes::Default;
    return static_cast<GameSetting::AbilityDamageTypes>(static_cast<int32_t>(effectAbility->DamageTypes()) + 2);
}

void CardBase::SetCardData(::runemarch::CardData* definition, int32_t cardLevel, GameSetting::RarityType rarity,
                           GameSetting::GroupTypes group) {
    completeMove = false;
    cardData = definition;
    level = cardLevel;
    rarityType = rarity;
    groupTypes = group;
}

// Swaps the definition and keeps level, rarity, side and completeMove; strength and abilities
// still come from the old definition until SetCard runs.
void CardBase::SetCardData(::runemarch::CardData* definition) { cardData = definition; }

void CardBase::SetCard() {
    // 1. The sibling components, found again each time.
    cntrl = GetComponent<CardController>();
    fx = GetComponent<CardFXController>();
    ui = GetComponent<CardUIController>();
    tap = GetComponent<CardTapController>();
    if (auto* f = fx.get()) f->ResetEffectUI();
    if (auto* u = ui.get()) u->SetCard(this);
    if (!cardData) return;

    // 2. Identity from the definition; the object takes the card's name.
    cardName = cardData->CardName();
    if (gameObject()) gameObject()->name = cardName;
    cardImage = cardData->CardImage();
    cardType = cardData->CardType();
    attackType = cardData->AttackType();
    attackPattern = cardData->AttackPattern();
    attackTargetCount = cardData->AttackTargetCount();

    // 3-5. Stats.
    strength = GameSetting::CalculateStrengthPower(cardData->Strength(), level, rarityType);
    // Zero or a negative count becomes -1 and a positive one is kept: 2 stays 2, 0 turns into -1.
    maxResurrectionCount = cardData->MaxResurrectionCount() > 0 ? cardData->MaxResurrectionCount() : -1;
    poisonResistance = cardData->PoisonResistance();
    freezeResistance = cardData->FreezeResistance();
    fireResistance = cardData->FireResistance();
    lightningResistance = cardData->LightningResistance();

    // 6. Start abilities, then each opened ability whose stage level the card has reached.
    passiveAbility.clear();
    for (::runemarch::PassiveAbility* a : cardData->StartPassiveAbility()) passiveAbility.push_back(a);
    const std::vector<int32_t>* stages = GlobalSetting::CardStageLevel();
    const auto& opened = cardData->OpenPassiveAbility();
    // Stages pair with opened abilities by index. With stages 3 and 6, level 5 and three opened
    // abilities, the first is added, the second is not, and the third ends the loop because it has
    // no stage.
    for (size_t k = 0; k < opened.size(); ++k) {
        if (!stages || k >= stages->size()) break;  // no stage level: not opened
        if ((*stages)[k] <= level) passiveAbility.push_back(opened[k]);
    }

    // 7. The base scale by side, type and layout mode.
    const ViewScale vs = ScaleFor(groupTypes, cardType, AppManager::mode);
    if (auto* u = ui.get()) {
        u->SetScaleDefault(vs.scale);
        if (vs.heroFrame) {
            u->EnableHeroHP();
            u->EnableHeroBG();
        }
        if (vs.bossLabel) u->SetLabel(SpriteStorage::BossLabel());
    }

    // 8-10. Initial state, HP shown, abilities.
    SetHP();
    UpdateHP();
    SetAbilities();

    // 11. The object's scale.
    if (gameObject()) {
        // Read back from the view, which received the scale in step 7; a card without a view uses
        // the table value directly.
        const float s = ui ? ui->ScaleDefault() : vs.scale;
        gameObject()->transform().localScale = {s, s, s};
    }

    // 12-14. The picture stays loaded for the battle; the view shows it; the tap takes its button.
    SpriteStorage::GetCardImageToCache(cardImage, PictureOwner());
    if (auto* u = ui.get()) u->SetImage(cardImage, attackType);
    if (auto* t = tap.get()) t->SetButton();
}

std::string CardBase::IconName(PassiveAbility::Abilities kind) { return EnumToString(kind); }

std::string CardBase::SelfResurrectionIcon() {
    return IconName(Abilities::Resurrection) + "_" + EnumToString(GameSetting::AbilityTargetTypes::Self);
}

// All slots are emptied first, so an ability missing from the new list does not survive a rebuild.
// Each kind has one slot: of two abilities of the same kind the later replaces the earlier, though
// an icon is requested for both. Buff, debuff, effect and heal take the card's level; the other
// kinds are built without it.
void CardBase::SetAbilities() {
    buffAbility.reset();
    debuffAbility.reset();
    effectAbility.reset();
    healAbility.reset();
    resurrectionAbility.reset();
    spellBlockAbility.reset();
    summoningAbility.reset();
    transformationAbility.reset();
    CardUIController* view = ui.get();
    // A card without a view still gets its abilities; just the icons are skipped.
    auto icon = [view](const std::string& name) {
        if (view) view->AddIcon(name, false);
    };
    for (::runemarch::PassiveAbility* a : passiveAbility) {
        if (!a) continue;
        const Abilities kind = a->Ability();
        switch (kind) {
            case Abilities::Buff:
                // The cast checks that the object really has the class its kind announces; on a
                // mismatch the case adds neither ability nor icon. The other kinds that read data
                // from their definition follow the same rule.
                if (auto* d = dynamic_cast<const BuffAbilityObject*>(a)) {
                    buffAbility = std::make_unique<::runemarch::BuffAbility>(*d, level);
                    // A buff tied to a card ID gets the synergy icon; an empty ID means the plain
                    // one.
                    icon(buffAbility->CardBuffID().empty() ? IconName(kind) : IconName(kind) + "_Synergy");
                }
                break;
            case Abilities::Debuff:
                if (auto* d = dynamic_cast<const DebuffAbilityObject*>(a)) {
                    debuffAbility = std::make_unique<::runemarch::DebuffAbility>(*d, level);
                    icon(IconName(kind));
                }
                break;
            case Abilities::Effect:
                // The element shows in the card frame, not as an icon.
                if (auto* d = dynamic_cast<const EffectAbilityObject*>(a))
                    effectAbility = std::make_unique<::runemarch::EffectAbility>(*d, level);
                break;
            case Abilities::Heal:
                if (auto* d = dynamic_cast<const HealAbilityObject*>(a)) {
                    healAbility = std::make_unique<::runemarch::HealAbility>(*d, level);
                    icon(IconName(kind));
                }
                break;
            case Abilities::Resurrection:
                if (auto* d = dynamic_cast<const ResurrectionAbilityObject*>(a)) {
                    resurrectionAbility = std::make_unique<::runemarch::ResurrectionAbility>(*d);
                    icon(resurrectionAbility->Target() == GameSetting::AbilityTargetTypes::Self ? SelfResurrectionIcon()
                                                                                               : IconName(kind));
                }
                break;
            case Abilities::SpellBlock:
                // No cast is needed, because this ability takes nothing from its definition.
                spellBlockAbility = std::make_unique<::runemarch::SpellBlockAbility>();
                icon(IconName(kind));
                break;
            case Abilities::Summoning:
                if (auto* d = dynamic_cast<const SummoningAbilityObject*>(a)) {
                    summoningAbility = std::make_unique<::runemarch::SummoningAbility>(*d);
                    icon(IconName(kind));
                    // Loaded now so the summon shows at once.
                    if (summoningAbility->SummonCard())
                        SpriteStorage::GetCardImageToCache(summoningAbility->SummonCard()->CardImage(), PictureOwner());
                }
                break;
            case Abilities::Transformation:
                if (auto* d = dynamic_cast<const TransformationAbilityObject*>(a)) {
                    transformationAbility = std::make_unique<::runemarch::TransformationAbility>(*d);
                    icon(IconName(kind));
                    if (transformationAbility->TransformationCard())
                        SpriteStorage::GetCardImageToCache(transformationAbility->TransformationCard()->CardImage(),
                                                           PictureOwner());
                }
                break;
        }
    }
}

void CardBase::SetHP() {
    if (CardController* c = Cntrl()) c->Set(strength);
}

void CardBase::UpdateHP() {
    CardController* c = Cntrl();
    CardUIController* u = UI();
    // Both parts are needed: the controller supplies the number and colour, the view shows them.
    // With either missing, the text stays as it was.
    if (!c || !u) return;
    u->UpdateHPTextValue(std::to_string(c->hpTarget));
    u->UpdateHPTextColor(c->TextColor());
}

void CardBase::DeclareFields(platform::ui::Fields<CardBase>&) {}

}  // namespace runemarch
