#pragma once
// The first battle played on the real game, headless, so that what the validator promises about
// it is what the battle code does: the whole game booted on the test harness from a fresh
// profile over the configuration folder being checked, level 0 against the start deck, every
// frame a fixed 1/60 s, every tap through the real ray cast and pointer events.
//
// The player's side is played as the guide plays it, against the hard opponent the guide sets:
// the units are held back while the hero attacks the rat at enemy position 4 and the computer
// answers; then the skeleton attacks position 4, the archer position 1 and the bat position 0
// (positions in the field's enemy card list), each followed by the computer's move; then free
// play by the battle driver's rule.
#include <cstdint>
#include <string>
#include <vector>

namespace runemarch::content {

struct FirstBattleRun {
    std::string configFolder;
    // The player's units in the order they are dealt (the deck is shuffled in the game; the
    // validator plays every order). Names not in the deck are ignored.
    std::vector<std::string> unitOrder;
    uint64_t seed = 12345;
};

// Empty when the player wins; otherwise why not, in the guide's terms. Leaves the game's
// registries empty (the harness resets them when it closes).
std::string PlayFirstBattle(const FirstBattleRun& run);

}  // namespace runemarch::content
