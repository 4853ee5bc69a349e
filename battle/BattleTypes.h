#pragma once
// Names every battle file shares: the engine handles, the card component classes, the card list
// and the game enumerations under short names, and the battle's second random source.
//
// Liveness: every list of cards holds weak handles (Ref). A destroyed card reads empty, and every
// query and walk of the battle skips empty handles, so a destroyed card is absent everywhere.
//
// Randomness: rules draw from the one seeded shared source (RandomExtensions); looks (the volume of
// "Card_drop", camera shake jitter) draw from BattleLooks::Random(), a separate generator seeded
// once, so the same seed plays the same battle with or without a window.
#include <cstdint>
#include <random>
#include <vector>

#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vec2;
using platform::engine::Vec3;

class CardBase;
class CardController;
class CardUIController;
class CardFXController;
class CardTapController;

// Every list of cards holds weak handles; a destroyed card reads empty.
using CardList = std::vector<Ref<CardBase>>;

using GroupTypes = GameSetting::GroupTypes;
using CardTypes = GameSetting::CardTypes;
using AttackTypes = GameSetting::AttackTypes;
using AttackPattern = GameSetting::AttackPattern;
using DamageTypes = GameSetting::DamageTypes;
using RarityType = GameSetting::RarityType;
using AbilityTargetTypes = GameSetting::AbilityTargetTypes;
using AbilityAttackTypes = GameSetting::AbilityAttackTypes;
using AbilityDamageTypes = GameSetting::AbilityDamageTypes;
using ValueTypes = GameSetting::ValueTypes;
using InflictTypes = GameSetting::InflictTypes;

// The random source for looks only (never for a rule).
class BattleLooks {
public:
    static constexpr uint32_t kDefaultSeed = 20240601u;
    static std::mt19937& Random();
    // Uniform in [min, max).
    static float Range(float min, float max);
    static void Seed(uint32_t seed);
    // Back to the default seed (test fixtures).
    static void ResetStatics();
};

// Clears every static of the battle model (field, assets registry, ability engine, looks source).
void ResetBattleModelStatics();

}  // namespace runemarch
