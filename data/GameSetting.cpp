/*
 * Keeps the loaded game tables and the current loot in one process-wide state, and answers lookups
 * and card ratings from them. The setters must have supplied a table before its lookups can find
 * anything; until then they return null or an empty list. Card rating starts from strength grown
 * by level and rarity, scales it by attack pattern and range, then adds the worth of the abilities
 * open at that level. Summoned cards and transformations are rated by the same routine,
 * recursively, with a chain of cards in progress that stops cycles. Level limits and growth
 * factors come from GlobalSetting.
 */
#include "data/GameSetting.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "data/AbilityRecords.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/Numeric.h"
#include "data/PassiveAbility.h"
#include "platform/system/Log.h"

namespace runemarch {
namespace {

// The tables are held by raw pointer and are not deleted here, so whoever sets one must keep it
// alive until it is replaced or Reset is called. The loot lists are held by value. A lootLevel of
// -1 is the cleared state.
struct State {
    std::vector<CardData*>* heroesData = nullptr;
    std::vector<CardData*>* unitsData = nullptr;
    std::vector<CardData*>* bossData = nullptr;
    std::vector<CardData*>* transformationsData = nullptr;
    std::vector<ItemData*>* itemsData = nullptr;
    std::vector<DungeonData*>* dungeonsData = nullptr;
    std::vector<CampaignEpisode*>* episodes = nullptr;
    DungeonInfo* dungeonsLootInfo = nullptr;
    std::vector<DropInfo>* unitsLootInfo = nullptr;
    std::vector<DropInfo>* heroesLootInfo = nullptr;
    int32_t lootLevel = -1;
    std::vector<std::string> lootCardID;
    std::vector<int32_t> lootResourceCount;
    std::vector<GameSetting::ResourceType> lootResourceType;
};

// A function-local static is built on first use, so it is ready even for a caller running during
// static initialisation. No lock guards later reads and writes.
State& S() {
    static State s;
    return s;
}

// A linear search that tolerates a table not yet set and null entries. If two cards share a name,
// the first in the list is returned.
CardData* FindIn(const std::vector<CardData*>* list, std::string_view id) {
    if (!list) return nullptr;
    for (CardData* c : *list)
        if (c && c->CardName() == id) return c;
    return nullptr;
}

}  // namespace

std::vector<CardData*>* GameSetting::HeroesData() { return S().heroesData; }
void GameSetting::SetHeroesData(std::vector<CardData*>* list) { S().heroesData = list; }
std::vector<CardData*>* GameSetting::UnitsData() { return S().unitsData; }
void GameSetting::SetUnitsData(std::vector<CardData*>* list) { S().unitsData = list; }
std::vector<CardData*>* GameSetting::BossesData() { return S().bossData; }
void GameSetting::SetBossesData(std::vector<CardData*>* list) { S().bossData = list; }
std::vector<CardData*>* GameSetting::TransformationsData() { return S().transformationsData; }
void GameSetting::SetTransformationsData(std::vector<CardData*>* list) { S().transformationsData = list; }
std::vector<ItemData*>* GameSetting::ItemsData() { return S().itemsData; }
// The type needs its full qualification here because inside the class the method ItemData hides
// the type of the same name; DungeonData is in the same position.
void GameSetting::SetItemsData(std::vector<::runemarch::ItemData*>* list) { S().itemsData = list; }
std::vector<DungeonData*>* GameSetting::DungeonsData() { return S().dungeonsData; }
void GameSetting::SetDungeonsData(std::vector<::runemarch::DungeonData*>* list) { S().dungeonsData = list; }
std::vector<CampaignEpisode*>* GameSetting::Episodes() { return S().episodes; }
void GameSetting::SetEpisodes(std::vector<CampaignEpisode*>* list) { S().episodes = list; }
DungeonInfo* GameSetting::DungeonsLootInfo() { return S().dungeonsLootInfo; }
void GameSetting::SetDungeonsLootInfo(DungeonInfo* info) { S().dungeonsLootInfo = info; }
std::vector<DropInfo>* GameSetting::UnitsLootInfo() { return S().unitsLootInfo; }
void GameSetting::SetUnitsLootInfo(std::vector<DropInfo>* list) { S().unitsLootInfo = list; }
std::vector<DropInfo>* GameSetting::HeroesLootInfo() { return S().heroesLootInfo; }
void GameSetting::SetHeroesLootInfo(std::vector<DropInfo>* list) { S().heroesLootInfo = list; }

int32_t GameSetting::LootLevel() { return S().lootLevel; }
void GameSetting::SetLootLevel(int32_t level) { S().lootLevel = level; }
// The loot lists are handed out by reference, so callers change the shared state in place. The
// references stay valid across ClearLoot and Reset, which empty the lists without replacing the
// State object.
std::vector<std::string>& GameSetting::LootCardID() { return S().lootCardID; }
std::vector<int32_t>& GameSetting::LootResourceCount() { return S().lootResourceCount; }
std::vector<GameSetting::ResourceType>& GameSetting::LootResourceType() { return S().lootResourceType; }

// Resets only the loot of the current run of play; the loaded tables and drop tables stay set.
void GameSetting::ClearLoot() {
    S().lootLevel = -1;
    S().lootCardID.clear();
    S().lootResourceCount.clear();
    S().lootResourceType.clear();
}

// Works on the numeric values of ResourceType: 2 and 6 to 11 are one-time, so 5 is unlimited and 6
// is not. Renumbering or inserting members changes the answer.
GameSetting::ResourceLootType GameSetting::GetResourceLootType(ResourceType resource) {
    const int32_t i = EnumValue(resource);
    return (i == 2 || (i >= 6 && i <= 11)) ? ResourceLootType::ONE_TIME : ResourceLootType::UNLIMITED;
}

// Without a drop table the result is an empty list, the same as for a level where nothing drops.
std::vector<std::string> GameSetting::HeroesDrop(int32_t level) {
    return S().heroesLootInfo ? DropsOnLevel(*S().heroesLootInfo, level) : std::vector<std::string>{};
}

std::vector<std::string> GameSetting::UnitsDrop(int32_t level) {
    return S().unitsLootInfo ? DropsOnLevel(*S().unitsLootInfo, level) : std::vector<std::string>{};
}

// --- lookups ---

CardData* GameSetting::FindCardData(std::string_view id) {
    // The order sets the priority: a name found among both heroes and bosses yields the hero.
    if (CardData* c = FindIn(S().heroesData, id)) return c;
    if (CardData* c = FindIn(S().unitsData, id)) return c;
    if (CardData* c = FindIn(S().bossData, id)) return c;
    return FindIn(S().transformationsData, id);
}
CardData* GameSetting::HeroData(std::string_view id) { return FindIn(S().heroesData, id); }
CardData* GameSetting::UnitData(std::string_view id) { return FindIn(S().unitsData, id); }
CardData* GameSetting::BossData(std::string_view id) { return FindIn(S().bossData, id); }
CardData* GameSetting::TransformationData(std::string_view id) { return FindIn(S().transformationsData, id); }

::runemarch::ItemData* GameSetting::ItemData(std::string_view id) {
    if (!S().itemsData) return nullptr;
    for (::runemarch::ItemData* item : *S().itemsData)
        if (item && item->ItemName() == id) return item;
    return nullptr;
}

::runemarch::DungeonData* GameSetting::DungeonData(int32_t id) {
    // The id is a position in the dungeon list, not a key stored in the entry, so reordering the
    // list changes what each id means. A bad id is logged and gives null.
    auto* list = S().dungeonsData;
    if (!list || id < 0 || id >= static_cast<int32_t>(list->size())) {
        platform::system::LogError("GameSetting.DungeonData(): no enemy deck " + std::to_string(id));
        return nullptr;
    }
    return (*list)[static_cast<size_t>(id)];
}

::runemarch::DungeonData* GameSetting::DungeonData(int32_t episodeNum, int32_t id) {
    // Two steps: the episode maps its local level number to a global dungeon id, which the other
    // overload then looks up. In an episode with ids 10, 11, 12, level 2 gives dungeon 12.
    // GetEpisode has already logged a bad episode number, so none is logged here.
    CampaignEpisode* episode = GetEpisode(episodeNum);
    if (!episode) return nullptr;
    const auto& ids = episode->GetLevelsIDs();
    if (id < 0 || id >= static_cast<int32_t>(ids.size())) {
        platform::system::LogError("GameSetting.DungeonData(): episode " + std::to_string(episodeNum) +
                                   " has no level " + std::to_string(id));
        return nullptr;
    }
    return DungeonData(ids[static_cast<size_t>(id)]);
}

CampaignEpisode* GameSetting::GetEpisode(int32_t num) {
    auto* list = S().episodes;
    if (!list || num < 0 || num >= static_cast<int32_t>(list->size())) {
        platform::system::LogError("GameSetting.GetEpisode(): no episode " + std::to_string(num));
        return nullptr;
    }
    return (*list)[static_cast<size_t>(num)];
}

// --- card power ---

float GameSetting::TargetCalculatePower(float strength, int32_t level) {
    // The result is the larger of linear growth, strength + level - 1, and strength times the
    // multiplier to the power of level. With a multiplier of 1.1 at level 5, strength 10 gives 14
    // against about 16.1 and takes the latter; strength 2 gives 6 against about 3.2 and takes the
    // former. The linear part thus makes weak cards gain at least one point a level.
    const int32_t maxLevel = GlobalSetting::MaxCardLevel();
    // Only negative levels become 1. Level 0 passes through and still yields the bare strength,
    // since the power is then 1 and the linear part is one lower.
    if (level < 0) level = 1;
    if (level > maxLevel) level = maxLevel;
    // Without this, a strength of 0 would gain level - 1 points from the linear part.
    if (TruncToInt(strength) == 0) return 0;
    if (level == 1) return strength;
    const float p = static_cast<float>(
        std::pow(static_cast<double>(GlobalSetting::StrengthMultiplier()), static_cast<double>(level)));
    const float lin = (static_cast<float>(level) + strength) - 1.0f;
    const float grown = p * strength;
    return lin > grown ? lin : grown;
}

int32_t GameSetting::CalculateEffectPower(int32_t strength, int32_t level) {
    return FloorToInt(TargetCalculatePower(static_cast<float>(strength), level));
}

int32_t GameSetting::CalculateStrengthPower(int32_t strength, int32_t level, RarityType rarityType) {
    // Rarity acts as extra base strength and so grows with level too: strength 10 at rarity value
    // 3 enters as 12. The sum is made in 64 bits so that a large strength cannot overflow.
    const int64_t input = static_cast<int64_t>(strength) + EnumValue(rarityType) - 1;
    return FloorToInt(TargetCalculatePower(static_cast<float>(input), level));
}

// The cap is one below the stage level at the rarity's position: with stages 5 and 10, rarity
// value 1 stops at 4 and value 2 at 9. A rarity without a stage gets the general maximum.
int32_t GameSetting::GetMaxLevelByRarity(RarityType rarityType) {
    const int32_t index = EnumValue(rarityType) - 1;
    const std::vector<int32_t>* stages = GlobalSetting::CardStageLevel();
    if (stages && index >= 0 && index < static_cast<int32_t>(stages->size()))
        return (*stages)[static_cast<size_t>(index)] - 1;
    return GlobalSetting::MaxCardLevel();
}

// Starts each rating with an empty chain; the recursion in CardPower shares it by reference.
int32_t GameSetting::CalculationCardPower(const CardData* card, int32_t level, RarityType rarityType,
                                          GroupTypes groupType) {
    std::vector<const CardData*> chain;
    return CardPower(card, level, rarityType, groupType, chain);
}

int32_t GameSetting::CardPower(const CardData* card, int32_t level, RarityType rarityType, GroupTypes groupType,
                               std::vector<const CardData*>& chain) {
    // A missing card, or one already being rated further up (a summon or transformation cycle),
    // adds nothing.
    if (!card || std::find(chain.begin(), chain.end(), card) != chain.end()) return 0;
    // The chain holds only the cards on the current path, since each call removes its own card at
    // the end. A card may therefore count once as a summon and again as a transformation. An added
    // return between here and pop_back would leave a stale entry and make later ratings of that
    // card 0.
    chain.push_back(card);

    float f = static_cast<float>(CalculateStrengthPower(card->Strength(), level, rarityType));
    switch (card->AttackPattern()) {
        case AttackPattern::All: f *= 5.0f; break;
        case AttackPattern::Cross: f *= 4.0f; break;
        case AttackPattern::LineVertical: f *= 2.0f; break;
        case AttackPattern::LineHorizontal: f *= 3.0f; break;
        case AttackPattern::Random: {
            // The extra target is added in 64 bits, and the factor stops at 5, the same as for
            // All: a count of 2 gives 3, a count of 7 gives 5.
            const int64_t targets = static_cast<int64_t>(card->AttackTargetCount()) + 1;
            f *= static_cast<float>(targets >= 5 ? 5 : targets);
            break;
        }
        case AttackPattern::Default: break;
    }
    // Multiplies on top of the pattern factor: a strength power of 12 with Cross becomes 48, and
    // 72 when ranged. Ability worth is added later and is not scaled by either.
    if (card->AttackType() == AttackTypes::Range) f *= 1.5f;

    // Starting abilities go in first and opened ones after them, so an opened ability replaces a
    // starting one of the same kind in the selection below.
    std::vector<const PassiveAbility*> abilities(card->StartPassiveAbility().begin(), card->StartPassiveAbility().end());
    if (GlobalSetting::GlobalConfig()) {
        const std::vector<int32_t>* stages = GlobalSetting::CardStageLevel();
        const auto& open = card->OpenPassiveAbility();
        for (size_t k = 0; k < open.size(); ++k) {
            if (!open[k]) continue;
            // Opened abilities and stage levels are matched by position. One without a stage has
            // no known opening level, so it is logged and left out of the rating.
            if (!stages || k >= stages->size()) {
                platform::system::LogError("GameSetting.CalculationCardPower(): no stage level for opened ability " +
                                           std::to_string(k) + " of " + card->CardName());
                continue;
            }
            // An ability counts from its stage level onward: with a stage of 5 it is left out at
            // level 4 and included at level 5.
            if ((*stages)[k] <= level) abilities.push_back(open[k]);
        }
    }

    // The last entry of each kind wins.
    std::optional<BuffAbility> buff;
    std::optional<DebuffAbility> debuff;
    std::optional<EffectAbility> effect;
    std::optional<HealAbility> heal;
    std::optional<ResurrectionAbility> resurrection;
    std::optional<SummoningAbility> summoning;
    std::optional<TransformationAbility> transformation;
    for (const PassiveAbility* a : abilities) {
        if (!a) continue;
        // Each cast relies on Ability() naming the object's real type; a new kind must return its
        // own value and get its own case. emplace discards an earlier ability of the same kind.
        switch (a->Ability()) {
            case PassiveAbility::Abilities::Buff: buff.emplace(*static_cast<const BuffAbilityObject*>(a), level); break;
            case PassiveAbility::Abilities::Debuff: debuff.emplace(*static_cast<const DebuffAbilityObject*>(a), level); break;
            case PassiveAbility::Abilities::Effect: effect.emplace(*static_cast<const EffectAbilityObject*>(a), level); break;
            case PassiveAbility::Abilities::Heal: heal.emplace(*static_cast<const HealAbilityObject*>(a), level); break;
            case PassiveAbility::Abilities::Resurrection:
                resurrection.emplace(*static_cast<const ResurrectionAbilityObject*>(a));
                break;
            case PassiveAbility::Abilities::Summoning:
                summoning.emplace(*static_cast<const SummoningAbilityObject*>(a));
                break;
            case PassiveAbility::Abilities::Transformation:
                transformation.emplace(*static_cast<const TransformationAbilityObject*>(a));
                break;
            case PassiveAbility::Abilities::SpellBlock: break;
        }
    }

    // The buff's value is spread over its turns, then its duration is added: value 12, turns 4 and
    // buff turns 3 add 6. A debuff has no duration term.
    if (buff) f += buff->BuffValue() / static_cast<float>(buff->Turns()) + static_cast<float>(buff->BuffTurns());
    if (debuff) f += debuff->DebuffValue() / static_cast<float>(debuff->Turns());
    if (effect) {
        // Held in 64 bits so that the poison product is computed wide. For 3 turns at 4 damage,
        // poison adds 12, frost 6, and fire or lightning 3; damage counts only for poison.
        const int64_t turns = effect->EffectTurns();
        switch (effect->DamageTypes()) {
            case DamageTypes::Poison: f += static_cast<float>(turns * effect->EffectDamage()); break;
            case DamageTypes::Frost: f += static_cast<float>(2 * turns); break;
            case DamageTypes::Fire:
            case DamageTypes::Lightning: f += static_cast<float>(turns); break;
        }
    }
    if (heal) f += static_cast<float>(heal->HealValue() / heal->HealTurns());
    if (resurrection) {
        if (resurrection->Target() == AbilityTargetTypes::Self) {
            f += 5.0f;
        } else {
            const int32_t count = resurrection->ResurrectionCount();
            // Two points for each card brought back, up to 16. Testing the count first also keeps
            // 2 * count from overflowing.
            f += count > 8 ? 16.0f : static_cast<float>(2 * count);
        }
    }
    if (summoning) {
        const CardData* summoned = summoning->SummonCard();
        // The summoned card is rated at the summoner's level but with its own rarity. If it is
        // already in the chain it rates 0, which ends the recursion.
        const int32_t rating =
            summoned ? CardPower(summoned, level, summoned->RarityType(), groupType, chain) : 0;
        f += static_cast<float>(rating / summoning->SummonTurns());
    }
    if (transformation) {
        const CardData* into = transformation->TransformationCard();
        const int32_t rating = into ? CardPower(into, level, into->RarityType(), groupType, chain) : 0;
        // Averages the card, including everything added above, with the card it turns into: 30 and
        // 50 give 40. This has to stay last, or later additions would escape the halving. A
        // missing or cyclic target counts as 0, so the rating is halved.
        f = (f + static_cast<float>(rating)) * 0.5f;
    }

    chain.pop_back();
    return FloorToInt(f);
}

// --- battle item description ---

void GameSetting::DescFill(std::vector<int32_t>& parameters, int32_t value) {
    // Values of zero or less are left out rather than kept as placeholders, so a parameter's
    // position depends on those before it: damage 20, effect power 0 and 3 moves give 20, 3.
    if (value > 0) parameters.push_back(value);
}

std::vector<int32_t> GameSetting::GetBattleItemParameters(const ::runemarch::ItemData* itemData) {
    std::vector<int32_t> parameters;
    if (!itemData) return parameters;
    // The item type decides the cast, so it must match the object's real class. The order of the
    // calls is the order of the parameters in the result; other item types give an empty list.
    if (itemData->ItemTypes() == ItemTypes::Attack) {
        const auto& a = static_cast<const ItemAttack&>(*itemData);
        DescFill(parameters, a.Damage());
        DescFill(parameters, a.EffectPower());
        DescFill(parameters, a.EffectMoves());
    } else if (itemData->ItemTypes() == ItemTypes::Defence) {
        const auto& d = static_cast<const ItemDefence&>(*itemData);
        DescFill(parameters, d.HealValue());
        DescFill(parameters, d.BuffValue());
        DescFill(parameters, d.BuffMoves());
        DescFill(parameters, d.ImmortalMoves());
        DescFill(parameters, d.ImmunityMoves());
    }
    return parameters;
}

// Assigning a fresh State nulls the table pointers without deleting what they point to, empties
// the loot lists and puts the loot level back to -1. The setters must run again before lookups
// find anything.
void GameSetting::Reset() { S() = State{}; }

}  // namespace runemarch
