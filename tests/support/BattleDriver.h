#pragma once
// Plays the player's side of a battle the way a finger would: when the player's turn is open it
// picks an attacker and a target by a simple rule and taps the two card objects through the real
// ray cast and pointer events (UiDriver), so the card tap input, the selection and the turn loop
// all run as in the game. The computer's side plays itself.
//
// Rule: the attacker is the player's living, unfrozen card with the most current HP (the first
// in field order among equals); the target is the last enemy grave if any (a hit removes it),
// else the living enemy with the least current HP, bosses only once nothing else stands.
//
// HeadlessGame boots the whole game on the headless harness (real layouts, real configuration,
// a fresh in-memory profile) for playthroughs and the benchmark; it needs no test framework.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "tests/support/TestGame.h"
#include "tests/support/UiDriver.h"

namespace runemarch {
class CardBase;
}

namespace runemarch::test {

class BattleDriver {
public:
    enum class Outcome { Victory, Defeat, Stuck };

    BattleDriver(TestGame& game, UiDriver& ui) : game_(game), ui_(ui) {}

    // The player may act: a battle is under way, its opening is over, no move or spell runs,
    // the input blocker is off and no card is busy (after a battle's end no move ends, so this
    // stays false).
    static bool PlayerTurnOpen();
    // The pair the rule picks now (either may be null).
    static std::pair<CardBase*, CardBase*> Choose();
    // Taps the rule's attacker, then its target; true when that started the player's move.
    bool PlayMove();
    // Taps the given attacker, then the given target (a scripted lesson); the same answer.
    bool PlayMove(CardBase* attacker, CardBase* target);
    // Steps and plays until the end check has ended the battle, or until `maxGameSeconds` of
    // game time pass (Stuck, with the reason in problem()). Whenever the player may act,
    // `beforeMove` (when given) is asked first: true means it acted itself (cast a battle item),
    // so no move is played until the player may act again.
    Outcome PlayToEnd(double maxGameSeconds = 900.0, const std::function<bool()>& beforeMove = {});

    int32_t Moves() const { return moves_; }
    const std::string& problem() const { return problem_; }

    // Wall-clock cost of the frames PlayToEnd ran (a tap's two frames are timed together and
    // counted as two frames of half the cost each).
    struct FrameStats {
        int64_t frames = 0;
        double totalSeconds = 0;
        double maxSeconds = 0;
        int64_t busiestFrame = 0;  // index, counted from the first frame PlayToEnd ran
    };
    const FrameStats& Stats() const { return stats_; }

private:
    void TapCard(CardBase* card);
    void Count(double seconds, int frames);
    FrameStats stats_;
    TestGame& game_;
    UiDriver& ui_;
    int32_t moves_ = 0;
    std::string problem_;
};

// The game from boot to its first battle, headless. One per process at a time (the game's
// statics are shared); the destructor tears everything down and resets them.
class HeadlessGame {
public:
    explicit HeadlessGame(uint64_t seed = 12345);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Boots; a fresh profile goes on to its first battle. True once a battle's turn loop runs.
    // The battle's own tests play it without the tutorial guide (it is taken out right after the
    // boot, so the game answers as one with no tutorial); the tutorial's tests keep it.
    bool BootToFirstBattle();
    // The same, up to the frame that loads the battle scene: the next frame is the battle's first.
    bool BootToFirstBattleScene();
    void KeepTutorial(bool keep = true) { keepTutorial_ = keep; }
    // Loads the battle scene of the current layout mode for the given campaign level.
    bool EnterBattle(int32_t episode, int32_t level);

    TestGame& game() { return *game_; }
    UiDriver& ui() { return *ui_; }
    BattleDriver& driver() { return *driver_; }
    std::string& error() { return error_; }

private:
    struct Services;
    std::unique_ptr<Services> services_;
    std::unique_ptr<TestGame> game_;
    std::unique_ptr<UiDriver> ui_;
    std::unique_ptr<BattleDriver> driver_;
    std::string error_;
    bool keepTutorial_ = false;
};

}  // namespace runemarch::test
