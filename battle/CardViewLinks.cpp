/*
 * Answers the card views' questions about a card and passes their few orders on to the card
 * entity, the live field, the attack and the asset registry. Each call that takes a card or object
 * tests the pointer first and falls back to a neutral answer, so a bare card needs no special case
 * in the view. The field and the attack are looked up through their instance on every call and
 * nothing is cached here, so a scene change leaves no stale pointer behind.
 */
#include "battle/CardViewLinks.h"

#include "battle/AttackController.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "data/AbilityRecords.h"
#include "data/CardData.h"
#include "data/DeckCard.h"

namespace runemarch::cardlinks {

// Both a null card and a card without an effect ability end at "Default", so the class icon's name
// always gets a second half.
std::string ElementName(CardBase* card) {
    if (card)
        if (const EffectAbility* effect = card->EffectAbility()) return EnumToString(effect->DamageTypes());
    return "Default";
}

bool IsHero(CardBase* card) { return card && card->CardType() == GameSetting::CardTypes::Hero; }

void SetCompleteMove(CardBase* card, bool value) {
    if (card) card->SetCompleteMove(value);
}

bool LastCardsHero() {
    FieldController* field = FieldController::instance();
    return field && field->LastCardsHero();
}

const platform::engine::Template* TypeIconTemplate() { return GameAssetsManager::TypeIconPrefab(); }

platform::ui::SpriteRef EffectTexture(GameSetting::DamageTypes type) {
    switch (type) {
        case GameSetting::DamageTypes::Poison: return GameAssetsManager::PoisonTexture();
        case GameSetting::DamageTypes::Frost: return GameAssetsManager::FrostTexture();
        case GameSetting::DamageTypes::Fire: return GameAssetsManager::FireTexture();
        case GameSetting::DamageTypes::Lightning: return GameAssetsManager::LightningTexture();
    }
    // Reached only by a value outside the four elements; the caller then gets a null sprite.
    return nullptr;
}

platform::ui::SpriteRef GroundTexture() { return GameAssetsManager::GroundTexture(); }

CardBase* BaseOf(platform::engine::GameObject* object) { return object ? object->GetComponent<CardBase>() : nullptr; }

bool IsFriend(CardBase* card) { return card && card->GroupTypes() == GameSetting::GroupTypes::Friend; }

bool IsBoss(CardBase* card) { return card && card->CardType() == GameSetting::CardTypes::Boss; }

// A card that has no controller yet counts as neither frozen nor dead.
bool IsFrozenOrDead(CardBase* card) {
    CardController* state = card ? card->Cntrl() : nullptr;
    return state && (state->isFrost() || state->isDead());
}

CardUIController* ViewOf(CardBase* card) { return card ? card->UI() : nullptr; }

bool LastCardsBosses() {
    FieldController* field = FieldController::instance();
    return !field || field->LastCardsBosses();
}

void CheckAvailableTargetsToAttack(CardBase* card) {
    if (AttackController* attack = AttackController::instance()) attack->CheckAvailableTargetsToAttack(card);
}

void ResetAvailableTargets() {
    if (AttackController* attack = AttackController::instance()) attack->ResetAvailableTargets();
}

// `out` is written only on success, so read it only after a true result. The card data is required
// because the name comes from there.
bool InfoCard(CardBase* card, int32_t experience, DeckCard& out) {
    if (!card || !card->CardData()) return false;
    out = DeckCard(card->CardData()->CardName(), 0, card->Level(), card->RarityType(), card->GroupTypes(), experience);
    return true;
}

}  // namespace runemarch::cardlinks
