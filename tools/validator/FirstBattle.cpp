#include "tools/validator/FirstBattle.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "app/AppManager.h"
#include "app/GameBoot.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "data/GameSetting.h"
#include "data/ScriptableObjectsLoader.h"
#include "platform/engine/Object.h"
#include "platform/system/Log.h"
#include "tests/support/BattleDriver.h"

namespace runemarch::content {

namespace {

using GT = GameSetting::GroupTypes;
using CT = GameSetting::CardTypes;
using test::BattleDriver;

// Generous bounds in game time: the real first battle takes well under a minute of it.
constexpr int kOpeningFrames = 60 * 30;
constexpr int kMoveFrames = 60 * 60;
constexpr double kFreePlaySeconds = 900.0;

bool Over() { return GameController::isContinue == 2 && GameController::instance(); }

bool Dead(const platform::engine::Ref<CardBase>& card) { return !card || !card->Cntrl() || card->Cntrl()->dead; }

CardBase* Friend(const std::string& name) {
    FieldController* f = FieldController::instance();
    if (!f) return nullptr;
    for (const auto& r : *f->GetCards(GT::Friend))
        if (r && r->CardName() == name) return r.get();
    return nullptr;
}

// The enemy card at a position of the field's enemy card list when it carries that name (the
// guide's tap watcher compares names only).
CardBase* EnemyAt(size_t position, const std::string& name) {
    FieldController* f = FieldController::instance();
    if (!f) return nullptr;
    const CardList& enemies = *f->GetCards(GT::Enemy);
    if (position >= enemies.size() || !enemies[position] || enemies[position]->CardName() != name) return nullptr;
    return enemies[position].get();
}

// Deals the units in the asked order: the shuffled deck's unit places are refilled in that order
// (the hero keeps its own place; it is placed beside the dealing).
void OrderUnits(const std::vector<std::string>& order) {
    FieldController* f = FieldController::instance();
    if (!f) return;
    CardList& deck = f->FriendsCardsInDeck();
    std::vector<size_t> places;
    CardList units;
    for (size_t i = 0; i < deck.size(); ++i)
        if (deck[i] && deck[i]->CardType() != CT::Hero) {
            places.push_back(i);
            units.push_back(deck[i]);
        }
    const auto rank = [&](const platform::engine::Ref<CardBase>& c) {
        return std::find(order.begin(), order.end(), c->CardName()) - order.begin();
    };
    std::stable_sort(units.begin(), units.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    for (size_t k = 0; k < places.size(); ++k) deck[places[k]] = units[k];
}

}  // namespace

std::string PlayFirstBattle(const FirstBattleRun& run) {
    // The game's own log lines (deals, taps, saves) are not the validator's findings.
    platform::system::LogCapture quiet;
    test::HeadlessGame headless(run.seed);
    test::TestGame& game = headless.game();
    BattleDriver& driver = headless.driver();
    const auto stepUntil = [&](const std::function<bool()>& done, int frames) { return game.StepUntil(done, frames); };
    // A tap may land while a card still settles (the driver's free play retries the same way).
    const auto lessonMove = [&](CardBase* attacker, CardBase* target) {
        const platform::engine::Ref<CardBase> a(attacker), t(target);
        for (int tries = 0; tries < 20 && a && t; ++tries) {
            if (BattleDriver::PlayerTurnOpen() && driver.PlayMove(a.get(), t.get())) return true;
            game.Step();
        }
        return false;
    };

    if (!BootGame(game.engine())) return "the game did not boot";
    ScriptableObjectsLoader* loader = ScriptableObjectsLoader::instance.get();
    if (!loader) return "the start scene has no configuration loader";
    loader->configFolder = run.configFolder;
    // The battle opens once the fresh profile is made; the player's deck is built and shuffled
    // then, and dealt a few frames later.
    const bool opened = stepUntil(
        [] { return GameController::instance() && GameController::instance()->SetFriendsCards(); }, kOpeningFrames);
    if (!opened) {
        const platform::engine::Ref<ScriptableObjectsLoader> still(ScriptableObjectsLoader::instance);
        return "the first battle does not open" + (still && !still->LoadError().empty() ? ": " + still->LoadError() : "");
    }
    if (GameController::Stage() != 0) return "a fresh profile does not start on level 0";
    FieldController* field = FieldController::instance();
    if (!field) return "the battle scene has no field";
    OrderUnits(run.unitOrder);
    field->SetBlockGiveFriendCard(true);  // the hero's lesson comes first, alone
    // The guide plays its first battle against the hard opponent (fixed preferences, no chance).
    AppManager* shell = AppManager::Instance();
    if (!shell) return "the battle has no shell";
    shell->SetHardMode(AppManager::Difficult::Hard);

    if (!stepUntil(BattleDriver::PlayerTurnOpen, kOpeningFrames)) return "the player's first turn never opens";
    if (!EnemyAt(0, "Rat_Default") || !EnemyAt(1, "Rat_Default") || !EnemyAt(4, "Rat_Default"))
        return "the opening deal does not put Rat_Default at positions 0, 1 and 4";

    // The hero's lesson: it strikes E[4], takes the counter-attack, then the computer moves and
    // the units are dealt at the end of that move.
    platform::engine::Ref<CardBase> hero(Friend("Arthur"));
    if (!hero) return "Arthur is not on the field";
    if (!lessonMove(hero.get(), EnemyAt(4, "Rat_Default"))) return "the hero's lesson: " + driver.problem();
    stepUntil([] { return Over() || GameController::instance()->attackEnemies || BattleDriver::PlayerTurnOpen(); },
              kMoveFrames);
    if (Dead(hero)) return "the hero falls to the counter-attack of the first lesson";
    field->SetBlockGiveFriendCard(false);
    stepUntil([] { return Over() || BattleDriver::PlayerTurnOpen(); }, kMoveFrames);
    if (Dead(hero)) return "the hero falls in the opponent's first move";

    const std::pair<const char*, size_t> lessons[] = {{"Skeleton_Default", 4}, {"Archer_Default", 1}, {"Bat_Default", 0}};
    for (size_t k = 0; k < std::size(lessons); ++k) {
        const auto& [who, target] = lessons[k];
        if (Over()) return "the battle ends before the lesson of the bat";
        const platform::engine::Ref<CardBase> unit(Friend(who));
        if (Dead(unit)) return std::string(who) + " has fallen before its lesson";
        CardBase* rat = EnemyAt(target, "Rat_Default");
        if (!rat) return "no Rat_Default at position " + std::to_string(target) + " for the lesson of " + who;
        if (!lessonMove(unit.get(), rat)) return std::string("the lesson of ") + who + ": " + driver.problem();
        stepUntil([] { return Over() || BattleDriver::PlayerTurnOpen(); }, kMoveFrames);
        if (Dead(hero)) return "the hero falls during the lessons";
    }

    // Free play: the battle driver's rule until the end check ends the battle.
    switch (driver.PlayToEnd(kFreePlaySeconds)) {
        case BattleDriver::Outcome::Victory: return "";
        case BattleDriver::Outcome::Defeat: return "the start deck loses the first battle";
        case BattleDriver::Outcome::Stuck: break;
    }
    if (driver.problem() == "the battle did not end in time") return "the first battle does not end";
    return "the player has no safe attack left (" + driver.problem() + ")";
}

}  // namespace runemarch::content
