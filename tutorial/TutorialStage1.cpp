// Stage 1: the first scripted battle (level 0 of episode 0, the player's very first fight).
//
// The battle itself is the ordinary one; the sequence runs beside it, freezes it at each lesson,
// dims everything but the cards it talks about and makes the player perform four attacks on the
// cards it chooses: the hero, then the skeleton, the archer and the bat, each against a given rat.
// After the fourth attack the player finishes the battle alone; the stage then points at the
// victory popup's continue button and starts stage 2 in the same scene (reloading the active
// battle is no scene change for the guide's scene hook).
//
// The battle must hold: a friendly hero named "Arthur" (the first hero on the field), units named
// "Skeleton_Default", "Archer_Default" and "Bat_Default", and rats ("Rat_Default") at positions
// 0, 1 and 4 of the enemy field list. The scene objects "Buttons", "FindTarget", the archer's
// projectile "Default_Ball(Clone)", the popup's "ContinueBTN" and each card's health figure
// ("Transform/Canvas/HpPanel/TextHP") are looked up by name. Every lookup is checked: a miss ends
// the stage through AbortStage (the game unfrozen, the overlay cleared, the AI difficulty given
// back, the goal not saved), so the first battle replays at the next launch.
//
// Waits are in game seconds while the battle runs and in real seconds while it is frozen (time
// scale 0); the overlay and the widgets fade in real time either way. Every card is held by a
// weak handle and checked after each wait.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "battle/CardBase.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "battle/VictoryPopUpController.h"
#include "data/GameSetting.h"
#include "platform/ui/Effects.h"
#include "tutorial/LessonSteps.h"
#include "tutorial/TutorialManager.h"

namespace runemarch {

namespace {

using namespace lesson;
using GT = GameSetting::GroupTypes;
using CT = GameSetting::CardTypes;

constexpr int kStage = 1;
// The time an attack plays between the unfreeze after its tap and the next lesson's freeze.
constexpr float kAttackRuns = 0.475f;
// The archer's part of that time before and after its projectile is lifted above the cards.
constexpr float kBallAppears = 0.1f;
constexpr float kBallFlies = 0.525f;
// A unit that attacks stays above its target while the attack runs frozen; the archer's
// projectile above both.
constexpr int kAttackerOrder = 5150;
constexpr int kBallOrder = 5170;
constexpr int kEnemyTextArrow = 4;  // the enemy lesson's text stands at the arrow of E[4]

constexpr char kHeroName[] = "Arthur";
constexpr char kSkeletonName[] = "Skeleton_Default";
constexpr char kArcherName[] = "Archer_Default";
constexpr char kBatName[] = "Bat_Default";
constexpr char kRatName[] = "Rat_Default";
constexpr char kHpFigure[] = "Transform/Canvas/HpPanel/TextHP";

std::string Text(std::string_view k) { return "TutorialStage1.Stage_1.Text_" + std::string(k); }

FieldController* Field() { return FieldController::instance(); }

// H, E and F of the lessons, read anew each time.
CardList Heroes() {
    FieldController* f = Field();
    return f ? f->GetCards(GT::Friend, CT::Hero) : CardList{};
}
CardList Enemies() {
    FieldController* f = Field();
    CardList* l = f ? f->GetCards(GT::Enemy) : nullptr;
    return l ? *l : CardList{};
}
CardList Friends() {
    FieldController* f = Field();
    CardList* l = f ? f->GetCards(GT::Friend) : nullptr;
    return l ? *l : CardList{};
}

bool IsUnit(const Ref<CardBase>& c) { return c && c->CardType() != CT::Hero; }

// Sorting of a card's view: raise to an order, lower back to its place in the field.
void Raise(const Ref<CardBase>& c, int order = TutorialManager::kLiftOrder) {
    if (c && c->UI()) c->UI()->SetOrderFront(order);
}
void Lower(const Ref<CardBase>& c) {
    if (c && c->UI()) c->UI()->DisableOrder();
}
void BlockLongPress(const Ref<CardBase>& c) {
    if (c && c->Tap()) c->Tap()->SetLongPressBlock(true);
}

GameObject* HpFigure(const Ref<CardBase>& c) { return c ? c->gameObject()->FindChild(kHpFigure) : nullptr; }

// Element i of a list, or nullptr when the list is shorter or the card is gone.
CardBase* At(const CardList& l, size_t i) { return i < l.size() ? l[i].get() : nullptr; }

// The card at position i of E when it is the rat the lesson names (the tap watcher compares the
// name, so any other card there could never satisfy the watch).
CardBase* RatAt(const CardList& enemies, size_t i) {
    CardBase* c = At(enemies, i);
    return c && c->gameObject()->name == kRatName ? c : nullptr;
}

// The last non-hero card of F named `name` (every match is raised; the last one wins).
Ref<CardBase> PickUnit(const CardList& friends, std::string_view name) {
    Ref<CardBase> found;
    for (const Ref<CardBase>& c : friends)
        if (IsUnit(c) && c->CardName() == name) found = c;
    return found;
}

GameController* Battle() { return GameController::instance(); }

// Waits until the live turn loop's flag reads `value`, or until no turn loop is left (the
// caller checks Battle() after the wait).
Routine WaitFlag(bool (GameController::*flag)() const, bool value) {
    co_await WaitUntil([flag, value] {
        GameController* g = Battle();
        return !g || (g->*flag)() == value;
    });
}

// A move of one side plays out: its attack flag goes up and down, then the end-of-move wait.
Routine WaitMove(bool (GameController::*attack)() const) {
    co_await WaitFlag(attack, true);
    co_await WaitFlag(attack, false);
    co_await WaitFlag(&GameController::IsWaiting, true);
    co_await WaitFlag(&GameController::IsWaiting, false);
}

// While the battle runs a lesson's pauses are game seconds; while it is frozen, real seconds.
enum class Clock { Game, Real };

Routine Pause(Clock clock) {
    if (clock == Clock::Real) co_await WaitForSecondsRealtime(kStep);
    else co_await WaitForSeconds(kStep);
}

// What stage 1 looks up, checked: a miss first gives the battle back what the stage switched off
// (the player's refills, the "Buttons" panel), so the player can still finish the fight, then ends
// the stage through AbortStage (which clears the guide's own overlay and switches).
struct Check {
    TutorialManager& guide;
    Ref<GameObject> buttonsPanel;
    template <class T>
    T* operator()(T* p, std::string_view what) const {
        if (!p) {
            if (FieldController* f = Field()) f->SetBlockGiveFriendCard(false);
            if (GameObject* b = buttonsPanel.get()) b->SetActive(true);
        }
        return guide.Need(p, kStage, what);
    }
};

// What follows a read bubble once it is closed.
enum class Then { Stay, Block, Undim };

// The bubble on screen is read: a pause, the next button, the bubble closed (with the pointers,
// unless `pointersStay`), a pause; then the overlay as `then` says, and a pause after it.
Routine Read(TutorialManager& g, Clock clock, Then then, bool pointersStay = false) {
    co_await Pause(clock);
    co_await g.Next();
    if (pointersStay) g.CloseHelp(false);
    else g.Close();
    co_await Pause(clock);
    if (then == Then::Stay) co_return;
    if (then == Then::Block) g.Blocker();
    else g.Undim();
    co_await Pause(clock);
}

// A bubble with text `k` at the battle scene's "FindTarget"; false when there is none (the stage
// has then been stopped).
bool TextAtTarget(TutorialManager& g, const Check& need, std::string_view k, bool reverse = false) {
    GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
    if (anchor) g.TextAt(anchor, Text(k), reverse);
    return anchor != nullptr;
}

// The helpers below clear `on` when they have stopped the stage (the caller then co_returns).

// The player's unit called `name` (the `noun` of the messages) among `cards` (F) is chosen by a
// tap: raised alone among the units (with `lowerOthers` every other unit lowered), pointed at
// with text `k`, tapped, then closed and blocked. `unit` holds it afterwards.
Routine TapUnit(TutorialManager& g, const Check& need, CardList cards, std::string_view name, std::string noun,
                std::string k, bool lowerOthers, Ref<CardBase>& unit, bool& on) {
    on = false;
    g.Dim();
    unit = PickUnit(cards, name);
    for (const auto& c : cards)
        if (IsUnit(c)) {
            if (c->CardName() == name) Raise(c);
            else if (lowerOthers) Lower(c);
        }
    if (!need(unit.get(), "no " + noun + " among the player's units")) co_return;
    co_await WaitForSeconds(kStep);

    if (!need(unit.get(), "the " + noun + " left the field")) co_return;
    g.FingerOn(unit->gameObject());
    g.TextAt(g.FirstPointer(), Text(k), true);
    co_await WaitForSeconds(kStep);
    if (!need(unit.get(), "the " + noun + " left the field")) co_return;
    Raise(unit, TutorialManager::kTapOrder);
    co_await g.TapAs(unit->gameObject(), std::string(name));
    if (!need(unit.get(), "the " + noun + " left the field before it was tapped")) co_return;
    on = true;
    Raise(unit);
    g.Close();
    co_await WaitForSeconds(kStep);
    g.Blocker();
    co_await WaitForSeconds(kStep);
}

// The rat at enemy position `at` is the chosen unit's target: raised, pointed at with text `k`,
// the battle frozen until it is tapped (the tap reaches the rat through the battle's own input,
// which makes the attacker attack it; frozen, the attack plays only once the stage unfreezes).
// Then the attacker (at `attackerOrder`) and the rat stay raised, the bubble closes and the
// overlay blocks. `target` holds the rat afterwards; `beside`, when given, gets the enemy card at
// position 1 as the lesson found the enemies.
Routine TapRat(TutorialManager& g, const Check& need, size_t at, std::string k, bool reverse,
               const Ref<CardBase>& attacker, int attackerOrder, Ref<CardBase>& target, bool& on,
               Ref<CardBase>* beside = nullptr) {
    on = false;
    const std::string position = std::to_string(at);
    const CardList cards = Enemies();
    target = RatAt(cards, at);
    if (beside) *beside = At(cards, 1);
    if (!need(target.get(), "no rat at enemy position " + position)) co_return;
    BlockLongPress(target);
    Raise(target);
    g.Dim();
    co_await WaitForSeconds(kStep);

    if (!need(target.get(), "the rat at enemy position " + position + " is gone")) co_return;
    Raise(target, TutorialManager::kTapOrder);
    g.FingerOn(target->gameObject());
    g.TextAt(g.FirstPointer(), Text(k), reverse);
    g.Freeze();
    co_await g.TapAs(target->gameObject(), kRatName);
    if (!need(target.get(), "the rat at enemy position " + position + " is gone")) co_return;
    on = true;

    Raise(attacker, attackerOrder);
    Raise(target);
    g.Close();
    co_await WaitForSecondsRealtime(kStep);
    g.Blocker();
    co_await WaitForSecondsRealtime(kStep);
}

// The player's attack plays out in the running battle (the stage stops when the battle ends
// first, with the `attack` of its message); then, frozen, the overlay dims for the lesson on it.
Routine AttackPlays(TutorialManager& g, const Check& need, std::string attack, bool& on) {
    g.Unfreeze();
    co_await WaitMove(&GameController::AttackFriends);
    on = need(Battle(), "the battle ended during " + attack) != nullptr;
    if (!on) co_return;
    co_await WaitForSeconds(0.5f);
    g.Freeze();
    g.Dim();
    co_await WaitForSecondsRealtime(kStep);
}

// The enemy's move plays out (the stage stops when the battle ends first), then a pause.
Routine EnemyMovePlays(const Check& need, bool& on) {
    co_await WaitMove(&GameController::AttackEnemies);
    on = need(Battle(), "the battle ended during the enemy's move") != nullptr;
    if (!on) co_return;
    co_await WaitForSeconds(kStep);
}

}  // namespace

Routine TutorialManager::Stage1() {
    Ref<TutorialManager> self(this);
    Check need{*this, {}};
    bool on = true;  // cleared by a lesson helper that stopped the stage

    // ---- Opening
    // 1.
    AnalyticsManager::LogTutorialStepStart(GetID(kStage));
    SetStage(kStage, 1);
    AppManager* app = need(AppManager::Instance(), "no application shell");
    if (!app) co_return;
    const AppManager::Difficult saveDifficult = app->HardMode();
    savedHardMode = saveDifficult;
    app->SetHardMode(AppManager::Difficult::Hard);
    co_await WaitUntil([] { return Battle() != nullptr; });

    // 2.
    if (!need(Field(), "no battle field")) co_return;
    Field()->SetBlockGiveFriendCard(true);
    Blocker();
    GameObject* buttons = need(Engine::Current().Find("Buttons"), "no \"Buttons\" panel in the battle scene");
    if (!buttons) co_return;
    need.buttonsPanel = buttons;
    buttons->SetActive(false);
    co_await WaitFlag(&GameController::IsWaiting, false);
    if (!need(Battle(), "the battle ended during its opening")) co_return;

    // ---- Lesson on the hero (texts 1, 2 and 2_1)
    // 3.
    Dim();
    Hide(true, false);
    CardList cards = Heroes();
    if (!need(At(cards, 0), "no friendly hero on the field")) co_return;
    for (const auto& c : cards) Raise(c);
    co_await WaitForSeconds(kStep);

    // 4.-6.
    for (const auto& c : cards)
        if (c) ArrowOn(c->gameObject());
    TextAt(need(FirstPointer(), "no pointer on the hero"), Text("1"));
    if (!FirstPointer()) co_return;
    co_await Read(*this, Clock::Game, Then::Stay);

    // 7.-9.
    for (const auto& c : cards) {
        GameObject* hp = need(HpFigure(c), "a hero without its health figure");
        if (!hp) co_return;
        ArrowOn(hp, AnimTypes::Default, false, -20, -14);
    }
    if (!need(FirstPointer(), "no pointer on the hero's health")) co_return;
    TextAt(FirstPointer(), Text("2"));
    co_await Read(*this, Clock::Game, Then::Stay, true);
    // 10.-13.
    if (!need(FirstPointer(), "the pointer on the hero's health is gone")) co_return;
    TextAt(FirstPointer(), Text("2_1"));
    co_await Read(*this, Clock::Game, Then::Block);

    // ---- Lesson on the enemies (texts 3 and 4)
    // 14.
    for (const auto& c : cards) Lower(c);
    Dim();
    cards = Enemies();
    for (const auto& c : cards) Raise(c);
    co_await WaitForSeconds(kStep);

    // 15.-18.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]) ArrowOn(cards[i]->gameObject(), AnimTypes::Default, i > 5);
    {
        ArrowPointer* fifth = kEnemyTextArrow < int(arrows.size()) ? arrows[kEnemyTextArrow].get() : nullptr;
        if (!need(fifth, "fewer than five enemies for the enemy lesson")) co_return;
        TextAt(fifth->gameObject(), Text("3"));
    }
    co_await Read(*this, Clock::Game, Then::Block);

    // 19.-22.
    Dim();
    for (const auto& c : cards) Lower(c);
    {
        Ref<CardBase> e4(At(cards, 4));
        GameObject* hp = need(HpFigure(e4), "no enemy at position 4, or it has no health figure");
        if (!hp) co_return;
        Raise(e4);
        ArrowOn(hp, AnimTypes::Default, true, -58, -14);
        TextAt(FirstPointer(), Text("4"), true);
    }
    co_await Read(*this, Clock::Game, Then::Undim);

    // ---- Attack 1, the hero (texts 5 to 9)
    // 23.
    Lower(Ref<CardBase>(At(cards, 4)));
    Dim();
    cards = Heroes();
    if (!need(At(cards, 0), "no friendly hero on the field")) co_return;
    for (const auto& c : cards) {
        Raise(c);
        BlockLongPress(c);
    }
    co_await WaitForSeconds(kStep);

    // 24.
    Ref<CardBase> hero(At(cards, 0));
    if (!need(hero && hero->gameObject()->name == kHeroName ? hero.get() : nullptr, "the first hero is not Arthur"))
        co_return;
    for (const auto& c : cards) Raise(c, kTapOrder);
    for (const auto& c : cards)
        if (c) FingerOn(c->gameObject());
    TextAt(FirstPointer(), Text("5"));
    co_await TapAs(hero->gameObject(), kHeroName);
    if (!need(hero.get(), "the hero left the field before it was tapped")) co_return;

    // 25.
    for (const auto& c : cards) Raise(c);
    Close();
    co_await WaitForSeconds(kStep);
    // 26.
    Blocker();
    co_await WaitForSeconds(kStep);

    // 27.-30.
    Ref<CardBase> target;
    co_await TapRat(*this, need, 4, "6", true, hero, kLiftOrder, target, on);
    if (!on) co_return;
    // 31.
    Lower(hero);
    Lower(target);
    Unfreeze();
    co_await WaitForSeconds(kAttackRuns);

    // 32.
    Freeze();
    if (!TextAtTarget(*this, need, "7", true)) co_return;
    Raise(hero);
    Raise(target);
    co_await WaitForSecondsRealtime(kStep);
    // 33.-36.
    Dim();
    co_await Read(*this, Clock::Real, Then::Undim);

    // 37.-39.
    Lower(hero);
    Lower(target);
    co_await AttackPlays(*this, need, "the hero's attack", on);
    if (!on) co_return;
    // 40.-43.
    if (!TextAtTarget(*this, need, "8", true)) co_return;
    co_await Read(*this, Clock::Real, Then::Undim);

    // 44. From here on the battle deals the player's refills again.
    if (!need(Field(), "no battle field")) co_return;
    Field()->SetBlockGiveFriendCard(false);
    Unfreeze();
    co_await EnemyMovePlays(need, on);
    if (!on) co_return;

    // 46.
    Raise(hero);
    Dim();
    co_await WaitForSeconds(kStep);
    // 47.-50.
    if (!TextAtTarget(*this, need, "9", true)) co_return;
    co_await Read(*this, Clock::Real, Then::Undim);

    // ---- Lesson on the units (text 10)
    // 51.
    Lower(hero);
    Dim();
    cards = Friends();
    for (const auto& c : cards)
        if (IsUnit(c)) {
            Raise(c);
            BlockLongPress(c);
        }
    co_await WaitForSeconds(kStep);
    // 52.-55.
    for (const auto& c : cards)
        if (IsUnit(c)) ArrowOn(c->gameObject());
    {
        ArrowPointer* second = arrows.size() > 1 ? arrows[1].get() : nullptr;
        if (!need(second, "fewer than two units for the units lesson")) co_return;
        TextAt(second->gameObject(), Text("10"));
    }
    co_await Read(*this, Clock::Game, Then::Undim);

    // ---- Attack 2, the skeleton (texts 11 to 15)
    // 56.-60. Among the units: the skeleton is raised, every other unit lowered.
    Ref<CardBase> skeleton;
    co_await TapUnit(*this, need, cards, kSkeletonName, "skeleton", "11", true, skeleton, on);
    if (!on) co_return;
    // 61.-64.
    co_await TapRat(*this, need, 4, "12", true, skeleton, kLiftOrder, target, on);
    if (!on) co_return;
    // 65. The skeleton goes back to its normal order but keeps its override sorting on.
    if (skeleton && skeleton->UI()) skeleton->UI()->SetOrderDefault();
    Lower(target);
    Unfreeze();
    co_await WaitForSeconds(kAttackRuns);

    // 66.
    Freeze();
    Raise(skeleton);
    Raise(target);
    Dim();
    co_await WaitForSecondsRealtime(kStep);
    // 67.-70.
    if (!TextAtTarget(*this, need, "13", true)) co_return;
    co_await Read(*this, Clock::Real, Then::Undim);
    // 71.-73.
    if (skeleton && skeleton->UI()) skeleton->UI()->SetOrderDefault();
    Lower(target);
    co_await AttackPlays(*this, need, "the skeleton's attack", on);
    if (!on) co_return;
    // 74.-77.
    if (!TextAtTarget(*this, need, "14", true)) co_return;
    co_await Read(*this, Clock::Real, Then::Undim);
    // 78.-79.
    Unfreeze();
    co_await EnemyMovePlays(need, on);
    if (!on) co_return;

    // 80.
    Dim();
    co_await WaitForSeconds(kStep);
    // 81.-84.
    if (!TextAtTarget(*this, need, "15")) co_return;
    co_await Read(*this, Clock::Game, Then::Undim);

    // ---- Attack 3, the archer (texts 16 to 19)
    // 85.-89.
    Ref<CardBase> archer;
    co_await TapUnit(*this, need, Friends(), kArcherName, "archer", "16", false, archer, on);
    if (!on) co_return;
    // 90.-93.
    co_await TapRat(*this, need, 1, "17", false, archer, kAttackerOrder, target, on);
    if (!on) co_return;
    // 94.
    Unfreeze();
    co_await WaitForSeconds(kBallAppears);
    // 95. The archer's projectile flies above both cards.
    {
        GameObject* ball = need(Engine::Current().Find("Default_Ball(Clone)"), "no archer's projectile in flight");
        if (!ball) co_return;
        auto* group = need(ball->GetComponent<ui::SortingGroup>(), "the archer's projectile has no sorting group");
        if (!group) co_return;
        group->sortingOrder = kBallOrder;
    }
    co_await WaitForSeconds(kBallFlies);

    // 96.
    Freeze();
    Raise(archer, kAttackerOrder);
    Raise(target);
    Dim();
    co_await WaitForSecondsRealtime(kStep);
    // 97.-99.
    if (!TextAtTarget(*this, need, "18")) co_return;
    co_await Read(*this, Clock::Real, Then::Stay, true);
    // 100.
    Undim();
    Lower(archer);
    Lower(target);
    co_await WaitForSecondsRealtime(kStep);

    // 101.-103.
    co_await AttackPlays(*this, need, "the archer's attack", on);
    if (!on) co_return;
    // 104.-106.
    if (!TextAtTarget(*this, need, "19", true)) co_return;
    co_await Read(*this, Clock::Real, Then::Stay);
    // 107.-108.
    Undim();
    Unfreeze();
    co_await EnemyMovePlays(need, on);
    if (!on) co_return;

    // ---- Attack 4, the bat (texts 20 to 22)
    // 109.-113.
    Ref<CardBase> bat;
    co_await TapUnit(*this, need, Friends(), kBatName, "bat", "20", false, bat, on);
    if (!on) co_return;
    // 114.-117.
    Ref<CardBase> second;
    co_await TapRat(*this, need, 0, "21", false, bat, kAttackerOrder, target, on, &second);
    if (!on) co_return;
    // 118.
    Unfreeze();
    co_await WaitForSeconds(kAttackRuns);

    // 119. The bat's attack may reach the card beside its target too: E[1] is shown with it.
    Freeze();
    Raise(bat, kAttackerOrder);
    Raise(target);
    Raise(second);
    Dim();
    co_await WaitForSecondsRealtime(kStep);
    // 120.-122.
    if (!TextAtTarget(*this, need, "22")) co_return;
    co_await Read(*this, Clock::Real, Then::Stay, true);
    // 123.
    Undim();
    Lower(bat);
    Lower(target);
    Lower(second);
    co_await WaitForSecondsRealtime(kStep);

    // ---- Free play and the end
    // 124. The player finishes the battle alone. The input blocker raised in step 3 goes off
    // here: left on, it would take every tap for the rest of the battle, which could then never
    // be won.
    Hide(false, false);
    Unfreeze();
    co_await WaitUntil([] { return Battle() != nullptr; });
    co_await WaitUntil([] {
        GameController* g = Battle();
        return g && g->CheckGameWin();
    });

    // 125. The goal: stage 1 is stored as done.
    Save();
    co_await WaitUntil([] {
        VictoryPopUpController* v = VictoryPopUpController::instance.get();
        return v && v->Complete();
    });

    // 126. Stage 2 opens (level 1 of episode 0, saved) before the player can leave the battle.
    UpdateStage();
    Dim();
    Ref<GameObject> btn(need(Engine::Current().Find("ContinueBTN"), "no \"ContinueBTN\" on the victory popup"));
    if (!btn) co_return;
    Lift(btn.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);
    // 127.
    if (!need(btn.get(), "the victory popup's continue button is gone")) co_return;
    FingerOn(btn.get());
    co_await WaitForSeconds(kStep);
    // 128.
    if (!need(btn.get(), "the victory popup's continue button is gone")) co_return;
    Lift(btn.get(), kTapOrder);
    co_await TapAs(btn.get(), "ContinueBTN");

    // 129. The button's own handler reloads the battle for stage 2, whose sequence starts here
    // and waits for the reloaded battle.
    if (!self) co_return;
    Fade(false, true, kStep);
    CloseArrow(false);
    if (AppManager* a = AppManager::Instance()) a->SetHardMode(saveDifficult);
    savedHardMode.reset();
    StartStage();
    AnalyticsManager::LogTutorialStepFinished(GetID(kStage));
}

}  // namespace runemarch
