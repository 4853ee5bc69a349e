// The tutorial: the start deck and the cards the lessons name, the shape of levels 0, 2 and 4, the
// resources of the first four levels, and the first battle played on the real game.
#include "tools/validator/Checker.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "data/ScriptableObjectsLoader.h"
#include "tools/validator/FirstBattle.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/PassiveAbility.h"

namespace runemarch::content {

using json = nlohmann::json;
using GS = GameSetting;
using Ab = PassiveAbility::Abilities;

// Checks that the configuration still fits the guided opening of the game, and decides whether the
// first battle can be played for real. The static checks run first, over the start deck, the level
// decks and the resources gained in the first four levels. When level 0 has the needed shape they
// set a flag and keep its file name, and the battle step acts on these later, after the other
// content checks. That order matters because playing the battle reloads the registries, so
// definitions fetched before it must not be used afterwards.
void Checker::CheckTutorial() {
    CheckTutorialNeeds();
    // The guide's own step scripts are checked here, one call into TutorialScripts.cpp, after
    // what they rely on above (TODO(tutorial-scripts): add that call when the file lands).
}

// Works from the cards to the levels to the running resource totals. The two early returns, for no
// episodes and for fewer than four loot rows, skip everything below them because the later steps
// index into that data.
void Checker::CheckTutorialNeeds() {
    GlobalConfig* gc = GlobalSetting::GlobalConfig();
    const auto start = GlobalSetting::GetStartDeck();
    const std::vector<std::string> expected{"Arthur", "Skeleton_Default", "Archer_Default", "Bat_Default"};
    // The comparison is exact, so a changed order or an extra card fails too, and also keeps the
    // first battle from being played.
    if (start != expected)
        Error(gc, "startDeckCardsIds", "the first battle's lessons need Arthur, Skeleton_Default, Archer_Default, Bat_Default");
    const CardData* arthur = GS::HeroData("Arthur");
    if (!arthur) Error(gc, "startDeckCardsIds", "Arthur must be a hero");
    for (const char* u : {"Skeleton_Default", "Archer_Default", "Bat_Default", "Rat_Default"})
        if (!GS::UnitData(u)) Error("(roster)", u, "must be a unit");
    if (!GS::BossData("Rat_king_Boss")) Error("(roster)", "Rat_king_Boss", "must be a boss");
    if (const CardData* archer = GS::UnitData("Archer_Default")) {
        if (archer->AttackType() != GS::AttackTypes::Range) Error(archer, "attackType", "the archer's lesson needs a ranged archer");
        for (const auto* list : {&archer->StartPassiveAbility(), &archer->OpenPassiveAbility()})
            for (const PassiveAbility* ab : *list) {
                if (!ab) continue;
                // The ability kind is tested first, so the casts to BuffAbilityObject are reached
                // only for buffs.
                const bool selfAttack = ab->Ability() == Ab::Buff &&
                                        static_cast<const BuffAbilityObject*>(ab)->TargetType() == GS::AbilityTargetTypes::Self &&
                                        static_cast<const BuffAbilityObject*>(ab)->InflictType() == GS::InflictTypes::Attack;
                if (ab->Ability() == Ab::Effect || selfAttack)
                    Error(archer, "abilities", "the archer's lesson follows its plain projectile: no effect and no self attack buff");
            }
    }
    auto& episodes = *GS::Episodes();
    if (episodes.empty()) return;
    if (episodes[0]->GetLevelCount() < 4) Error(episodes[0], "levelsIDs", "levels 0 to 3 of the tutorial lie in episode 0");
    for (int e : {1, 3, 5})
        if (static_cast<int>(episodes.size()) <= e || episodes[e]->GetLevelCount() < 3)
            Error("(campaign)", "episode " + std::to_string(e), "needs at least three levels");
    // Turns a level number counted across the whole campaign into an episode and a level within
    // it. If episode 0 has four levels, number 4 is the first level of episode 1. Returns null
    // past the last level, and callers then skip their checks.
    const auto levelDeck = [&](int g) -> DungeonData* {
        int n = 0;
        for (size_t e = 0; e < episodes.size(); ++e)
            for (int i = 0; i < episodes[e]->GetLevelCount(); ++i, ++n)
                if (n == g) return GS::DungeonData(static_cast<int32_t>(e), i);
        return nullptr;
    };
    // Level 0: the scripted battle.
    if (DungeonData* d0 = levelDeck(0)) {
        // Remembered so that the decision to play the battle depends on errors found in level 0's
        // own checks, not on unrelated ones found earlier.
        const size_t errorsBeforeLevel0 = report.errors.size();
        if (d0->RandomPosition()) Error(d0, "randomPosition", "the first battle deals its enemies in a fixed order");
        const auto order = DealOrder(d0);
        const size_t dealt = std::min<size_t>(order.size(), kFieldSlots);
        if (dealt < 5) Error(d0, "dungeonCards", "the first battle deals at least five enemies");
        // These are the positions the lessons strike: the hero and the skeleton at 4, the archer
        // at 1, the bat at 0. PlayFirstBattle looks for the same three after the deal.
        for (size_t i : {0u, 1u, 4u})
            if (i >= dealt || order[i] != "Rat_Default")
                Error(d0, "dungeonCards", "Rat_Default must stand at field position " + std::to_string(i));
        if (HasBoss(d0)) Error(d0, "dungeonCards", "the first battle has no boss");
        // The guide's lessons are written for plain strikes: what each one leaves standing must
        // not hang on an ability.
        bool plain = true;
        // A start ability counts at any level. The open ability at index k counts once the card's
        // level reaches stages[k]: with a stage level of 5, a level 4 card is still plain and a
        // level 5 card is not.
        const auto inEffect = [&](const CardData* c, int level) {
            if (!c) return false;
            for (const PassiveAbility* ab : c->StartPassiveAbility())
                if (ab) return true;
            const auto& stages = gc->CardStageLevel();
            for (size_t k = 0; k < c->OpenPassiveAbility().size() && k < stages.size(); ++k)
                if (c->OpenPassiveAbility()[k] && stages[k] <= level) return true;
            return false;
        };
        for (DeckCard& c : d0->DungeonCards())
            if (inEffect(GS::FindCardData(c.name), c.level)) plain = false;
        // The start deck is judged at level 1, whereas the enemies above use the levels written in
        // their deck.
        for (const std::string& n : start)
            if (inEffect(GS::FindCardData(n), 1)) plain = false;
        if (!plain)
            Error(d0, "dungeonCards", "the first battle's cards and the start deck must carry no ability in effect, "
                                      "so that its outcome is known");
        // Played on the real game once every family is checked, when the lessons can be given.
        firstBattleFile = d0->sourceFile;
        // All conditions must hold, since the battle run looks for these cards by name and follows
        // the fixed lessons.
        playFirstBattle = arthur && start == expected && report.errors.size() == errorsBeforeLevel0;
    }
    if (DungeonData* d2 = levelDeck(2))
        if (std::min<size_t>(DealOrder(d2).size(), kFieldSlots) < 5)
            Error(d2, "dungeonCards", "the long-press lesson of level 2 needs at least five enemies");
    if (DungeonData* d4 = levelDeck(4)) {
        const auto order = DealOrder(d4);
        const auto at = std::find(order.begin(), order.end(), "Rat_king_Boss");
        // A deck of nine or fewer is dealt whole, so the boss's place does not matter. A larger
        // one needs a fixed order with the boss at index 0 to 8; with twelve enemies in random
        // order it fails even if the boss is listed first.
        const bool onField = at != order.end() &&
                             (order.size() <= static_cast<size_t>(kFieldSlots) ||
                              (!d4->RandomPosition() && at - order.begin() < kFieldSlots));
        if (!onField) Error(d4, "dungeonCards", "the boss hint needs Rat_king_Boss on the field after the opening deal");
    }
    // Stamina, gems, coins and cards of the first four levels from a fresh profile.
    const DungeonInfo* info = GS::DungeonsLootInfo();
    if (!info || info->loot.size() < 4) return;
    RanksConfig* ranks = GlobalSetting::Ranks();
    // Running totals of income from a fresh profile. Nothing is deducted for spending, so the
    // affordability checks below compare prices with all that was gained by that point.
    int stamina = 0, exp = 0, gems = 0, coins = gc->StartCoins(), rank = 1, ratDrops = 0, unitDrops = 0;
    int gemsBeforeSummon = 0, chipsBeforeSummon = 0, chips = 0;
    for (int g = 0; g < 4; ++g) {
        const auto& row = info->loot[g].LootResources;
        stamina += info->loot[g].StaminaCost;
        exp += row[0];
        coins += row[1];
        gems += row[2];
        chips += row[7];
        int reached = 1;
        GlobalSetting::ClampExpToRank(exp, reached);
        // Exp accumulates over the levels, so the reward is added only when the total lifts the
        // player above the rank already counted.
        if (reached > rank) {
            rank = reached;
            gems += ranks->GetResourceRewardForRank(rank, GS::ResourceType::Gem);
            chips += ranks->GetResourceRewardForRank(rank, GS::ResourceType::EpicUnitSummonChip);
        }
        // Taken after the third level's loot and rank reward are in, and before the fourth level
        // adds its own.
        if (g == 2) gemsBeforeSummon = gems, chipsBeforeSummon = chips;
        // a drop is certain when the level tries one and every candidate is a unit (or every one a rat)
        std::vector<std::string> candidates = GS::HeroesDrop(g + 1);
        for (auto& u : GS::UnitsDrop(g + 1)) candidates.push_back(u);
        // The non-empty test is needed because all_of is true for an empty list, which would count
        // as a certain drop.
        const bool tries = row[3] > 0 && row[4] > 0 && !candidates.empty();
        const bool allUnits = std::all_of(candidates.begin(), candidates.end(), [](const std::string& n) {
            const CardData* c = GS::FindCardData(n);
            return c && c->CardType() == GS::CardTypes::Unit;
        });
        const bool allRats = std::all_of(candidates.begin(), candidates.end(), [](const std::string& n) { return n == "Rat_Default"; });
        if (tries && allUnits && g < 2) ++unitDrops;
        // Each level adds at most one rat, so the three required below must come from at least
        // three of the four levels.
        if (tries && allRats) ++ratDrops;
    }
    if (stamina > ranks->GetStaminaMaxValue(1))
        Error(info, "loot[0..3].StaminaCost", "the first four levels cost more stamina than a fresh profile holds");
    if (unitDrops < 1) Error(info, "loot[0..1]", "the first battles must give a unit for the deck lesson");
    // the two deck lessons may equip rats; the levelling lesson still needs one outside the deck
    if (ratDrops < 3) Error(info, "loot[0..3]", "the first four levels must give three Rat_Default for the levelling lesson");
    if (ranks->GetUnitSlotsMaxValue(1) < 3 + 4 + 1) Error(ranks, "ranks[0].values[6]", "too few unit slots for the tutorial's cards");
    if (const PriceInfo* unit = GlobalSetting::PricesInfo()->FindPrice("Summon_Unit_1")) {
        const int price = unit->PriceValue().value_or(0);
        // One summon chip is enough whatever the price. Without a chip the price must lie between
        // 1 and the gems held: with 100 gems, 100 passes and 120 fails.
        if (chipsBeforeSummon < 1 && (price < 1 || price > gemsBeforeSummon))
            Error(GlobalSetting::PricesInfo(), "prices.Summon_Unit_1.price",
                  "the summoning lesson needs it affordable with the gems of the first three levels (" +
                      std::to_string(gemsBeforeSummon) + ")");
    }
    if (const CardData* rat = GS::UnitData("Rat_Default")) {
        const int price = GlobalSetting::GetUpgradePriceFromExp(GlobalSetting::GetExpSumFromCard(1, rat->RarityType()));
        if (price < 1) Error(gc, "priceMultCoefficient", "the levelling lesson waits for coins to be paid: the first level-up must cost coins");
        // By now coins holds the starting coins plus the loot of all four levels.
        if (price > coins) Error(gc, "startCoins", "the levelling lesson's level-up costs more coins than the player has by then");
    }
}

void Checker::CheckFirstBattle() {
    // Leaving here also skips the reload at the end, which is needed only after a battle has been
    // played.
    if (!playFirstBattle || !options.playFirstBattle) return;
    // The player's deck is shuffled: every order of the three units must win.
    std::vector<std::string> units{"Archer_Default", "Bat_Default", "Skeleton_Default"};
    std::string why;
    do {
        why = PlayFirstBattle({paths.config, units});
    } while (why.empty() && std::next_permutation(units.begin(), units.end()));
    if (!why.empty()) {
        std::string order;
        for (const std::string& u : units) order += (order.empty() ? "" : ", ") + u;
        Error(firstBattleFile, "dungeonCards", "first battle: " + why + " (units dealt as " + order + ")");
    }
    // The harness closed the game and emptied the registries: the checked configuration goes back.
    if (auto error = LoadConfigFolderIntoRegistries(paths.config)) report.errors.push_back({error->file, error->field, error->message});
}

}  // namespace runemarch::content
