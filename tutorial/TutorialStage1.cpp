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
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Effects.h"
#include "tutorial/TutorialManager.h"

namespace runemarch {

namespace {

using platform::engine::Engine;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Routine;
using platform::engine::WaitForSeconds;
using platform::engine::WaitForSecondsRealtime;
using platform::engine::WaitUntil;
using GT = GameSetting::GroupTypes;
using CT = GameSetting::CardTypes;
namespace ui = platform::ui;

constexpr int kStage = 1;
constexpr float kStep = 0.25f;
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

}  // namespace

Routine TutorialManager::Stage1() {
    Ref<TutorialManager> self(this);
    // What this stage switched off in the battle comes back on when it cannot go on, so the
    // player can still finish the fight (the guide's abort clears its own overlay and switches).
    Ref<GameObject> buttonsPanel;
    auto need = [this, &buttonsPanel](auto* p, std::string_view what) {
        if (!p) {
            if (FieldController* f = Field()) f->SetBlockGiveFriendCard(false);
            if (GameObject* b = buttonsPanel.get()) b->SetActive(true);
        }
        return Need(p, kStage, what);
    };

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
    buttonsPanel = buttons;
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

    // 4.
    for (const auto& c : cards)
        if (c) ArrowOn(c->gameObject());
    TextAt(need(FirstPointer(), "no pointer on the hero"), Text("1"));
    if (!FirstPointer()) co_return;
    co_await WaitForSeconds(kStep);
    // 5.
    co_await Next();
    // 6.
    Close();
    co_await WaitForSeconds(kStep);

    // 7.
    for (const auto& c : cards) {
        GameObject* hp = need(HpFigure(c), "a hero without its health figure");
        if (!hp) co_return;
        ArrowOn(hp, AnimTypes::Default, false, -20, -14);
    }
    if (!need(FirstPointer(), "no pointer on the hero's health")) co_return;
    TextAt(FirstPointer(), Text("2"));
    co_await WaitForSeconds(kStep);
    // 8.
    co_await Next();
    // 9.
    CloseHelp(false);
    co_await WaitForSeconds(kStep);
    // 10.
    if (!need(FirstPointer(), "the pointer on the hero's health is gone")) co_return;
    TextAt(FirstPointer(), Text("2_1"));
    co_await WaitForSeconds(kStep);
    // 11.
    co_await Next();
    // 12.
    Close();
    co_await WaitForSeconds(kStep);
    // 13.
    Blocker();
    co_await WaitForSeconds(kStep);

    // ---- Lesson on the enemies (texts 3 and 4)
    // 14.
    for (const auto& c : cards) Lower(c);
    Dim();
    cards = Enemies();
    for (const auto& c : cards) Raise(c);
    co_await WaitForSeconds(kStep);

    // 15.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]) ArrowOn(cards[i]->gameObject(), AnimTypes::Default, i > 5);
    {
        ArrowPointer* fifth = kEnemyTextArrow < int(arrows.size()) ? arrows[kEnemyTextArrow].get() : nullptr;
        if (!need(fifth, "fewer than five enemies for the enemy lesson")) co_return;
        TextAt(fifth->gameObject(), Text("3"));
    }
    co_await WaitForSeconds(kStep);
    // 16.
    co_await Next();
    // 17.
    Close();
    co_await WaitForSeconds(kStep);
    // 18.
    Blocker();
    co_await WaitForSeconds(kStep);

    // 19.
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
    co_await WaitForSeconds(kStep);
    // 20.
    co_await Next();
    // 21.
    Close();
    co_await WaitForSeconds(kStep);
    // 22.
    Undim();
    co_await WaitForSeconds(kStep);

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

    // 27.
    cards = Enemies();
    Ref<CardBase> target(RatAt(cards, 4));
    if (!need(target.get(), "no rat at enemy position 4")) co_return;
    BlockLongPress(target);
    Raise(target);
    Dim();
    co_await WaitForSeconds(kStep);

    // 28. The tap reaches the rat through the battle's own input, which makes the chosen hero
    // attack it; frozen, the attack plays only once the stage unfreezes.
    if (!need(target.get(), "the rat at enemy position 4 is gone")) co_return;
    Raise(target, kTapOrder);
    FingerOn(target->gameObject());
    TextAt(FirstPointer(), Text("6"), true);
    Freeze();
    co_await TapAs(target->gameObject(), kRatName);
    if (!need(target.get(), "the rat at enemy position 4 is gone")) co_return;

    // 29.
    Raise(hero);
    Raise(target);
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 30.
    Blocker();
    co_await WaitForSecondsRealtime(kStep);
    // 31.
    Lower(hero);
    Lower(target);
    Unfreeze();
    co_await WaitForSeconds(kAttackRuns);

    // 32.
    Freeze();
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("7"), true);
    }
    Raise(hero);
    Raise(target);
    co_await WaitForSecondsRealtime(kStep);
    // 33.
    Dim();
    co_await WaitForSecondsRealtime(kStep);
    // 34.
    co_await Next();
    // 35.
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 36.
    Undim();
    co_await WaitForSecondsRealtime(kStep);

    // 37.
    Lower(hero);
    Lower(target);
    Unfreeze();
    co_await WaitMove(&GameController::AttackFriends);
    if (!need(Battle(), "the battle ended during the hero's attack")) co_return;
    // 38.
    co_await WaitForSeconds(0.5f);

    // 39.
    Freeze();
    Dim();
    co_await WaitForSecondsRealtime(kStep);
    // 40.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("8"), true);
    }
    co_await WaitForSecondsRealtime(kStep);
    // 41.
    co_await Next();
    // 42.
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 43.
    Undim();
    co_await WaitForSecondsRealtime(kStep);

    // 44. From here on the battle deals the player's refills again.
    if (!need(Field(), "no battle field")) co_return;
    Field()->SetBlockGiveFriendCard(false);
    Unfreeze();
    co_await WaitMove(&GameController::AttackEnemies);
    if (!need(Battle(), "the battle ended during the enemy's move")) co_return;
    // 45.
    co_await WaitForSeconds(kStep);

    // 46.
    Raise(hero);
    Dim();
    co_await WaitForSeconds(kStep);
    // 47.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("9"), true);
    }
    co_await WaitForSecondsRealtime(kStep);
    // 48.
    co_await Next();
    // 49.
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 50.
    Undim();
    co_await WaitForSecondsRealtime(kStep);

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
    // 52.
    for (const auto& c : cards)
        if (IsUnit(c)) ArrowOn(c->gameObject());
    {
        ArrowPointer* second = arrows.size() > 1 ? arrows[1].get() : nullptr;
        if (!need(second, "fewer than two units for the units lesson")) co_return;
        TextAt(second->gameObject(), Text("10"));
    }
    co_await WaitForSeconds(kStep);
    // 53.
    co_await Next();
    // 54.
    Close();
    co_await WaitForSeconds(kStep);
    // 55.
    Undim();
    co_await WaitForSeconds(kStep);

    // ---- Attack 2, the skeleton (texts 11 to 15)
    // 56. Among the units of step 51: the skeleton is raised, every other unit lowered.
    Dim();
    Ref<CardBase> skeleton = PickUnit(cards, kSkeletonName);
    for (const auto& c : cards)
        if (IsUnit(c)) {
            if (c->CardName() == kSkeletonName) Raise(c);
            else Lower(c);
        }
    if (!need(skeleton.get(), "no skeleton among the player's units")) co_return;
    co_await WaitForSeconds(kStep);

    // 57.
    if (!need(skeleton.get(), "the skeleton left the field")) co_return;
    FingerOn(skeleton->gameObject());
    TextAt(FirstPointer(), Text("11"), true);
    co_await WaitForSeconds(kStep);
    // 58.
    if (!need(skeleton.get(), "the skeleton left the field")) co_return;
    Raise(skeleton, kTapOrder);
    co_await TapAs(skeleton->gameObject(), kSkeletonName);
    if (!need(skeleton.get(), "the skeleton left the field before it was tapped")) co_return;
    // 59.
    Raise(skeleton);
    Close();
    co_await WaitForSeconds(kStep);
    // 60.
    Blocker();
    co_await WaitForSeconds(kStep);

    // 61.
    cards = Enemies();
    target = RatAt(cards, 4);
    if (!need(target.get(), "no rat at enemy position 4")) co_return;
    BlockLongPress(target);
    Raise(target);
    Dim();
    co_await WaitForSeconds(kStep);
    // 62.
    if (!need(target.get(), "the rat at enemy position 4 is gone")) co_return;
    Raise(target, kTapOrder);
    FingerOn(target->gameObject());
    TextAt(FirstPointer(), Text("12"), true);
    Freeze();
    co_await TapAs(target->gameObject(), kRatName);
    if (!need(target.get(), "the rat at enemy position 4 is gone")) co_return;

    // 63.
    Raise(skeleton);
    Raise(target);
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 64.
    Blocker();
    co_await WaitForSecondsRealtime(kStep);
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
    // 67.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("13"), true);
    }
    co_await WaitForSecondsRealtime(kStep);
    // 68.
    co_await Next();
    // 69.
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 70.
    Undim();
    co_await WaitForSecondsRealtime(kStep);
    // 71.
    if (skeleton && skeleton->UI()) skeleton->UI()->SetOrderDefault();
    Lower(target);
    Unfreeze();
    co_await WaitMove(&GameController::AttackFriends);
    if (!need(Battle(), "the battle ended during the skeleton's attack")) co_return;
    // 72.
    co_await WaitForSeconds(0.5f);

    // 73.
    Freeze();
    Dim();
    co_await WaitForSecondsRealtime(kStep);
    // 74.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("14"), true);
    }
    co_await WaitForSecondsRealtime(kStep);
    // 75.
    co_await Next();
    // 76.
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 77.
    Undim();
    co_await WaitForSecondsRealtime(kStep);
    // 78.
    Unfreeze();
    co_await WaitMove(&GameController::AttackEnemies);
    if (!need(Battle(), "the battle ended during the enemy's move")) co_return;
    // 79.
    co_await WaitForSeconds(kStep);

    // 80.
    Dim();
    co_await WaitForSeconds(kStep);
    // 81.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("15"));
    }
    co_await WaitForSeconds(kStep);
    // 82.
    co_await Next();
    // 83.
    Close();
    co_await WaitForSeconds(kStep);
    // 84.
    Undim();
    co_await WaitForSeconds(kStep);

    // ---- Attack 3, the archer (texts 16 to 19)
    // 85.
    Dim();
    cards = Friends();
    Ref<CardBase> archer = PickUnit(cards, kArcherName);
    for (const auto& c : cards)
        if (IsUnit(c) && c->CardName() == kArcherName) Raise(c);
    if (!need(archer.get(), "no archer among the player's units")) co_return;
    co_await WaitForSeconds(kStep);
    // 86.
    if (!need(archer.get(), "the archer left the field")) co_return;
    FingerOn(archer->gameObject());
    TextAt(FirstPointer(), Text("16"), true);
    co_await WaitForSeconds(kStep);
    // 87.
    if (!need(archer.get(), "the archer left the field")) co_return;
    Raise(archer, kTapOrder);
    co_await TapAs(archer->gameObject(), kArcherName);
    if (!need(archer.get(), "the archer left the field before it was tapped")) co_return;
    // 88.
    Raise(archer);
    Close();
    co_await WaitForSeconds(kStep);
    // 89.
    Blocker();
    co_await WaitForSeconds(kStep);

    // 90.
    cards = Enemies();
    target = RatAt(cards, 1);
    if (!need(target.get(), "no rat at enemy position 1")) co_return;
    BlockLongPress(target);
    Raise(target);
    Dim();
    co_await WaitForSeconds(kStep);
    // 91.
    if (!need(target.get(), "the rat at enemy position 1 is gone")) co_return;
    Raise(target, kTapOrder);
    FingerOn(target->gameObject());
    TextAt(FirstPointer(), Text("17"));
    Freeze();
    co_await TapAs(target->gameObject(), kRatName);
    if (!need(target.get(), "the rat at enemy position 1 is gone")) co_return;

    // 92.
    Raise(archer, kAttackerOrder);
    Raise(target);
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 93.
    Blocker();
    co_await WaitForSecondsRealtime(kStep);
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
    // 97.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("18"));
    }
    co_await WaitForSecondsRealtime(kStep);
    // 98.
    co_await Next();
    // 99.
    CloseHelp(false);
    co_await WaitForSecondsRealtime(kStep);
    // 100.
    Undim();
    Lower(archer);
    Lower(target);
    co_await WaitForSecondsRealtime(kStep);

    // 101.
    Unfreeze();
    co_await WaitMove(&GameController::AttackFriends);
    if (!need(Battle(), "the battle ended during the archer's attack")) co_return;
    // 102.
    co_await WaitForSeconds(0.5f);
    // 103.
    Freeze();
    Dim();
    co_await WaitForSecondsRealtime(kStep);
    // 104.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("19"), true);
    }
    co_await WaitForSecondsRealtime(kStep);
    // 105.
    co_await Next();
    // 106.
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 107.
    Undim();
    Unfreeze();
    co_await WaitMove(&GameController::AttackEnemies);
    if (!need(Battle(), "the battle ended during the enemy's move")) co_return;
    // 108.
    co_await WaitForSeconds(kStep);

    // ---- Attack 4, the bat (texts 20 to 22)
    // 109.
    Dim();
    cards = Friends();
    Ref<CardBase> bat = PickUnit(cards, kBatName);
    for (const auto& c : cards)
        if (IsUnit(c) && c->CardName() == kBatName) Raise(c);
    if (!need(bat.get(), "no bat among the player's units")) co_return;
    co_await WaitForSeconds(kStep);
    // 110.
    if (!need(bat.get(), "the bat left the field")) co_return;
    FingerOn(bat->gameObject());
    TextAt(FirstPointer(), Text("20"), true);
    co_await WaitForSeconds(kStep);
    // 111.
    if (!need(bat.get(), "the bat left the field")) co_return;
    Raise(bat, kTapOrder);
    co_await TapAs(bat->gameObject(), kBatName);
    if (!need(bat.get(), "the bat left the field before it was tapped")) co_return;
    // 112.
    Raise(bat);
    Close();
    co_await WaitForSeconds(kStep);
    // 113.
    Blocker();
    co_await WaitForSeconds(kStep);

    // 114.
    cards = Enemies();
    target = RatAt(cards, 0);
    Ref<CardBase> second(At(cards, 1));
    if (!need(target.get(), "no rat at enemy position 0")) co_return;
    BlockLongPress(target);
    Raise(target);
    Dim();
    co_await WaitForSeconds(kStep);
    // 115.
    if (!need(target.get(), "the rat at enemy position 0 is gone")) co_return;
    Raise(target, kTapOrder);
    FingerOn(target->gameObject());
    TextAt(FirstPointer(), Text("21"));
    Freeze();
    co_await TapAs(target->gameObject(), kRatName);
    if (!need(target.get(), "the rat at enemy position 0 is gone")) co_return;

    // 116.
    Raise(bat, kAttackerOrder);
    Raise(target);
    Close();
    co_await WaitForSecondsRealtime(kStep);
    // 117.
    Blocker();
    co_await WaitForSecondsRealtime(kStep);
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
    // 120.
    {
        GameObject* anchor = need(Engine::Current().Find("FindTarget"), "no \"FindTarget\" in the battle scene");
        if (!anchor) co_return;
        TextAt(anchor, Text("22"));
    }
    co_await WaitForSecondsRealtime(kStep);
    // 121.
    co_await Next();
    // 122.
    CloseHelp(false);
    co_await WaitForSecondsRealtime(kStep);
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
