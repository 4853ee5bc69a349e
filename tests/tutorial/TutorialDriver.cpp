/*
 * Plays the game through its interface the way a learner would, following whatever the guide
 * currently shows. PlayUntil repeats Act until its condition holds, the time limit passes or the
 * battle counts as lost. Act reads the guide, popups and battle afresh each time, picks one branch
 * by priority and falls back to a plain frame step. Taps go through TopmostPoint, so a covered
 * control is not pressed. The quiet and pointer timers use unscaled time, which keeps them running
 * while a lesson freezes the game, and they stay current only through repeated Act calls.
 */
#include "tests/tutorial/TutorialDriver.h"

#include <cmath>

#include "battle/CardBase.h"
#include "battle/CardTapController.h"
#include "battle/DefeatedPopUpController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "battle/VictoryPopUpController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/TutorialManager.h"

namespace runemarch::test {

using platform::engine::GameObject;
using platform::engine::Vec2;
using platform::engine::Vec3;
namespace ui = platform::ui;

namespace {

TutorialManager* Guide() { return TutorialManager::Instance(); }

// The object a pointer stands against (its target's rectangle), or nullptr.
GameObject* PointerTarget(const TutorialManager& g) {
    // Skips dead references and pointers without a saved rectangle, so this can return nullptr
    // while AnyPointer is true.
    for (const auto& a : g.arrows)
        if (a && a->saveRect) return a->saveRect->gameObject();
    return nullptr;
}

// Each reference is tested because the list can still hold entries whose object is destroyed.
bool AnyPointer(const TutorialManager& g) {
    for (const auto& a : g.arrows)
        if (a) return true;
    return false;
}

bool AnyHelp(const TutorialManager& g) {
    for (const auto& h : g.helps)
        if (h) return true;
    return false;
}

}  // namespace

bool TutorialDriver::NextOpen() {
    TutorialManager* g = Guide();
    ui::Image* next = g ? g->nextButton.get() : nullptr;
    // Once g->next is set the button counts as closed, even if it still takes raycasts.
    return next && !g->next && next->raycastTarget && next->gameObject()->activeInHierarchy();
}

bool TutorialDriver::GuideIdle() {
    TutorialManager* g = Guide();
    if (!g) return true;
    // A layer that takes raycasts keeps the guide busy even when no pointer or bubble is up.
    const bool blocks = (g->backgroundFade && g->backgroundFade->raycastTarget) ||
                        (g->backgroundHide && g->backgroundHide->raycastTarget);
    return !g->findObject && !NextOpen() && !AnyPointer(*g) && !AnyHelp(*g) && !blocks;
}

bool TutorialDriver::Quiet() const {
    return headless_.game().engine().unscaledTime() - lastBusy_ >= kQuietSeconds;
}

int32_t TutorialDriver::Count(const std::string& action) const {
    int32_t n = 0;
    for (const auto& a : actions_)
        if (a == action) ++n;
    return n;
}

// Writes point only on success. With orAncestor, a hit on a parent of the object also counts, for
// targets that do not receive the raycast themselves.
bool TutorialDriver::TopmostPoint(GameObject* object, Vec2& point, bool orAncestor) const {
    if (!object) return false;
    ui::UpdateScreenCanvases();
    auto isIt = [object, orAncestor](Vec2 p) {
        auto hits = ui::RaycastAll(p);
        if (hits.empty()) return false;
        GameObject* top = hits.front().gameObject.get();
        // A hit on a child counts, since a label or icon may lie over its control.
        return top && (top == object || top->IsChildOf(object) || (orAncestor && object->IsChildOf(top)));
    };
    const Vec2 centre = headless_.ui().ScreenPointOf(object);
    if (isIt(centre)) {
        point = centre;
        return true;
    }
    // A full-screen control (the next button) may be covered in its middle by what the lesson
    // lifted above it: look for a free spot on a grid over its rectangle.
    ui::RectTransform* rt = ui::RectOf(object);
    if (!rt) return false;
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    const ui::CameraView view = ui::ViewOf(object->GetComponentInParent<ui::Canvas>());
    const Vec2 a = view.WorldToScreenPoint(corners[0]).xy();
    const Vec2 c = view.WorldToScreenPoint(corners[2]).xy();
    constexpr int kGrid = 9;
    // Indices run from 1 to 8, giving 64 candidates strictly inside the rectangle: for a width of
    // 900 they lie 100 to 800 from the edge. The first free one wins.
    for (int i = 1; i < kGrid; ++i)
        for (int j = 1; j < kGrid; ++j) {
            const Vec2 p{a.x + (c.x - a.x) * float(i) / kGrid, a.y + (c.y - a.y) * float(j) / kGrid};
            if (isIt(p)) {
                point = p;
                return true;
            }
        }
    return false;
}

// Unlike Tap, this neither calls onAction nor adds to the recorded actions.
bool TutorialDriver::TapObject(GameObject* object, bool orAncestor) {
    Vec2 p;
    if (!TopmostPoint(object, p, orAncestor)) return false;
    headless_.ui().TapAt(p);
    return true;
}

bool TutorialDriver::LongPressObject(GameObject* object, double seconds) {
    Vec2 p;
    if (!TopmostPoint(object, p)) return false;
    LongPressAt(p, seconds);
    return true;
}

void TutorialDriver::LongPressAt(Vec2 p, double seconds) {
    // A drag that stays on one point is a press held for its frames (the game is not frozen here,
    // so frames count game time).
    headless_.ui().Drag(p, p, static_cast<int>(std::ceil(seconds / TestGame::kFrame)), true);
}

bool TutorialDriver::Tap(GameObject* object, const std::string& action, bool orAncestor) {
    Vec2 p;
    if (!TopmostPoint(object, p, orAncestor)) return false;
    // Announced only after a point is found, so a blocked tap leaves no record, and before the
    // press, so the callback sees the state the tap is about to change.
    Before(action);
    headless_.ui().TapAt(p);
    return true;
}

void TutorialDriver::Before(const std::string& action) {
    if (onAction) onAction(action);
    // Appended after the callback, so during the first "move" callback Count("move") is still 0.
    actions_.push_back(action);
}

void TutorialDriver::Act() {
    TestGame& game = headless_.game();
    const double now = game.engine().unscaledTime();
    TutorialManager* g = Guide();
    // A missing guide also renews lastBusy_, although GuideIdle calls that idle.
    if (!g || !GuideIdle()) lastBusy_ = now;
    // Bubbles are left out here, so a card popup can be closed while its bubble still keeps the
    // guide busy.
    if (!g || g->findObject || NextOpen() || AnyPointer(*g)) lastPointing_ = now;
    if (g && AnyPointer(*g) && !g->findObject && !NextOpen()) {
        // Times an unbroken spell of a pointer with no watched tap or next button; -1 means none
        // is running.
        if (pointerSince_ < 0) pointerSince_ = now;
    } else {
        pointerSince_ = -1;
    }

    if (g && g->findObject) {
        GameObject* target = g->findObject.get();
        if (Tap(target, "tap " + target->name)) return;
    } else if (NextOpen()) {
        if (Tap(g->nextButton->gameObject(), "next")) {
            game.Step();
            return;
        }
    } else if (g && AnyPointer(*g)) {
        // A battle card the lesson wants held, not tapped.
        GameObject* target = PointerTarget(*g);
        CardBase* card = target ? target->GetComponent<CardBase>() : nullptr;
        if (card && card->Tap() && card->Tap()->TapPressBlock()) {
            Vec2 p;
            if (TopmostPoint(target, p)) {
                Before("long-press " + target->name);
                // The extra 0.1 s carries the hold past the threshold: a delay of 0.5 gives a
                // press of 0.6.
                LongPressAt(p, GlobalSetting::CardLongTapDelay() + 0.1);
                return;
            }
        }
        if (pointerSince_ >= 0 && now - pointerSince_ >= kQuietSeconds && target) {
            if (Tap(target, "tap " + target->name + " (pointer)", true)) {
                // Restarts the wait, so a pointer that stays up is tapped again only after another
                // full quiet period.
                pointerSince_ = -1;
                return;
            }
        }
    } else if (CardDeckInfoPopUp::Instance() && now - lastPointing_ >= kQuietSeconds) {
        // The lesson's bubble says how to close the popup, and nothing points.
        if (Tap(game.Find("CardInfoPopUp(Clone)/SafeArea/Background/CloseBTN"), "close card popup")) return;
    } else if (DefeatedPopUpController* d = DefeatedPopUpController::instance.get();
               d && (DefeatedPopUpController::ReviveIsFree() || giveUpWhenBeaten_)) {
        // Beaten while learning, the popup offers the fight back for free, and a new player takes it.
        const bool revive = DefeatedPopUpController::ReviveIsFree();
        // A free revive takes precedence over giving up, even when giveUpWhenBeaten_ is set.
        if (d->panel && d->panel->interactable &&
            Tap(game.Find(revive ? "DefeatedPopUp(Clone)/Panel/FightBTN" : "DefeatedPopUp(Clone)/Panel/GiveUpBTN"),
                revive ? "revive" : "give up"))
            return;
    } else if (Quiet()) {
        VictoryPopUpController* v = VictoryPopUpController::instance.get();
        if (GameObject* rankUp = game.Find("RankUpPopUp(Clone)/InfoRoot/NextBTN")) {
            // A new rank shows over the victory and leads on to the menu.
            if (rankUp->activeInHierarchy() && Tap(rankUp, "next rank")) return;
        } else if (v && v->Complete()) {
            if (Tap(game.Find("VictoryPopUp(Clone)/Panel/ContinueBTN"), "continue")) return;
        } else if (GameController::isContinue != 2 && BattleDriver::PlayerTurnOpen()) {
            Before("move");
            if (headless_.driver().PlayMove()) return;
            // No move was made, so its record is withdrawn and Count("move") stays exact; onAction
            // has already been called.
            actions_.pop_back();
        }
    }
    // Reached when nothing was done. Time must still advance, or PlayUntil could never reach its
    // limit.
    game.Step();
}

bool TutorialDriver::PlayUntil(const std::function<bool()>& done, double maxRealSeconds, const std::string& what) {
    TestGame& game = headless_.game();
    const double end = game.engine().unscaledTime() + maxRealSeconds;
    while (!done()) {
        if (game.engine().unscaledTime() > end) {
            problem_ = what + ": not reached within " + std::to_string(int(maxRealSeconds)) + " s; last actions:";
            // Compares before subtracting because the size is unsigned: 11 actions start at index
            // 3, while 5 start at 0.
            for (size_t i = actions_.size() > 8 ? actions_.size() - 8 : 0; i < actions_.size(); ++i)
                problem_ += " [" + actions_[i] + "]";
            return false;
        }
        GameController* battle = GameController::instance();
        // Stops early on a loss instead of waiting for the time limit. A free revive or
        // giveUpWhenBeaten_ keeps the loop going, because Act handles the defeat popup then.
        if (battle && FieldController::instance() && GameController::isContinue == 2 && !battle->CheckGameWin() &&
            !battle->CheckHeroIsAlive() && !DefeatedPopUpController::ReviveIsFree() && !giveUpWhenBeaten_) {
            problem_ = what + ": the battle of episode " + std::to_string(PlayerData::CurrentEpisode()) + ", level " +
                       std::to_string(PlayerData::CurrentLevel()) + " was lost after " +
                       std::to_string(Count("move")) + " moves of the driver's own";
            return false;
        }
        Act();
    }
    return true;
}

}  // namespace runemarch::test
