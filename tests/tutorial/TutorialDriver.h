#pragma once
// Plays the tutorial the way a new player follows it: it looks only at what the guide shows and
// answers through the real pointer path (UiDriver), at the game's frame time of 1/60 s.
//
// What it does, first match wins, once per call of Act():
//   1. the tap watcher is armed: tap the watched object (`findObject`);
//   2. the next button takes input: tap it where it is the topmost element;
//   3. a pointer shows a battle card whose taps are blocked: hold it past the long-press delay
//      (game time) and release;
//   4. a card information popup is open and nothing has pointed for kQuietSeconds: close it
//      with its close button (the lesson's bubble says so);
//   6. the guide has shown nothing for a moment (no pointer, bubble, next button, watch or layer
//      that blocks input, for kQuietSeconds of real time): the player is on their own, so
//        - in a battle at the player's turn, one move of the battle driver's rule is played,
//        - a victory popup that takes taps gets its continue button tapped;
//   7. a pointer has stood alone (no watch, no next button) for kQuietSeconds: tap its target
//      (or the control around it that takes the tap);
//   8. otherwise one frame passes.
// The quiet moment keeps the driver out of the short gaps between two lessons (a quarter of a
// second), in which a player could act but the lesson has not let go yet.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "tests/support/BattleDriver.h"

namespace runemarch {
class TutorialManager;
}

namespace runemarch::test {

class TutorialDriver {
public:
    static constexpr double kQuietSeconds = 1.0;

    explicit TutorialDriver(HeadlessGame& headless) : headless_(headless) {}

    // One decision and the frames it takes (one frame when nothing is asked).
    void Act();
    // Acts until `done` holds; false (with problem()) when `maxRealSeconds` of the game's real
    // time pass first, or when a battle is lost (while learning, a lost battle is fought again
    // with the defeat popup's free revive).
    bool PlayUntil(const std::function<bool()>& done, double maxRealSeconds, const std::string& what);

    // What the driver did, one line an action ("tap Arthur", "next", "long-press Rat_Default",
    // "move", "continue").
    const std::vector<std::string>& Actions() const { return actions_; }
    // Once the lessons are over a defeat is no failure of the driver's: it gives up back to the
    // menu ("give up") instead of reporting the lost battle.
    void GiveUpWhenBeaten(bool on) { giveUpWhenBeaten_ = on; }
    // Told of each action just before it is done, the screen as the player sees it then (a
    // player keeping pictures of the lessons).
    std::function<void(const std::string&)> onAction;
    int32_t Count(const std::string& action) const;
    const std::string& problem() const { return problem_; }

    // Press on `object` where it is the topmost element, and release there one frame later.
    // False when no point of it is topmost.
    bool TapObject(platform::engine::GameObject* object, bool orAncestor = false);
    // The same with the press held for `seconds` of game time.
    bool LongPressObject(platform::engine::GameObject* object, double seconds);
    // A screen point of `object` at which the topmost ray-cast hit is it or inside it; with
    // `orAncestor`, also one of its ancestors (a pointer may stand on a label inside the button
    // that takes the tap).
    bool TopmostPoint(platform::engine::GameObject* object, platform::engine::Vec2& point, bool orAncestor = false) const;

    // The guide shows nothing now (no pointer, bubble, next button, watch, blocking layer).
    static bool GuideIdle();
    static bool NextOpen();

private:
    bool Quiet() const;
    // Tells of `action` and records it; then the tap on `object` (Tap) is made.
    void Before(const std::string& action);
    bool Tap(platform::engine::GameObject* object, const std::string& action, bool orAncestor = false);
    void LongPressAt(platform::engine::Vec2 p, double seconds);
    HeadlessGame& headless_;
    double lastBusy_ = 0;      // real time the guide last showed something
    double lastPointing_ = 0;  // real time it last pointed (pointer, watch or next button)
    double pointerSince_ = -1;
    std::vector<std::string> actions_;
    std::string problem_;
    bool giveUpWhenBeaten_ = false;
};

}  // namespace runemarch::test
