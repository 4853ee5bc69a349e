#pragma once
// What the card views read from the card entity and the field. Kept in one place so that the
// views build and test on bare cards: every call takes a card that may be null or destroyed.
#include <cstdint>
#include <string>

#include "data/GameSetting.h"
#include "platform/ui/UiCommon.h"

namespace runemarch::platform::engine {
class Template;
class GameObject;
}

namespace runemarch {

class CardBase;
class CardUIController;
class DeckCard;

namespace cardlinks {

// The element name of the card's effect ability ("Poison" ... "Lightning"), or "Default".
std::string ElementName(CardBase* card);
bool IsHero(CardBase* card);
void SetCompleteMove(CardBase* card, bool value);
// FieldController::LastCardsHero of the live field (false without one).
bool LastCardsHero();
// The scene's ability-icon template, or nullptr.
const platform::engine::Template* TypeIconTemplate();
// The scene's overlay textures (null without the registry).
platform::ui::SpriteRef EffectTexture(GameSetting::DamageTypes type);
platform::ui::SpriteRef GroundTexture();

// What a tap needs.
CardBase* BaseOf(platform::engine::GameObject* object);
bool IsFriend(CardBase* card);
bool IsBoss(CardBase* card);
bool IsFrozenOrDead(CardBase* card);
CardUIController* ViewOf(CardBase* card);
// FieldController::LastCardsBosses of the live field (true without one: nothing else stands).
bool LastCardsBosses();
void CheckAvailableTargetsToAttack(CardBase* card);
void ResetAvailableTargets();
// The card's entry for the information popup: name, count 0, level, rarity, side, experience.
bool InfoCard(CardBase* card, int32_t experience, DeckCard& out);

}  // namespace cardlinks
}  // namespace runemarch
