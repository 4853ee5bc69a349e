#pragma once
// GameController: runs one battle from the scene's start to its end.
//
// Set-up builds both decks (the level's enemy deck, the player's selected deck, hero first) and
// starts the dealing, enemy side first. The opening waits until both sides are dealt and every
// card has landed, then gives the first move to the player ("Your turn"). Each move is a chain
// of resumable sequences: the player's attack, the end of the player's move (refills, end-of-
// move ticks, end check, heal, buff recalculation), the computer's attack and the end of the
// computer's move; the player's move is skipped when all the player's living cards are frozen.
// After every attack and every end of move the end check decides: victory (no enemy card on the
// field or in the enemy deck; tested first), defeat (the player's hero dead) or go on.
//
// Every wait polls the field in steps of cycleTime (0.075 s) until no card is busy and pauses
// pauseTime (0.325 s) between phases, all in scaled seconds. The phases coordinate with the
// dealing, the attacks and the cards only through the flags below, the static isContinue
// (0 checking, 1 go on, 2 over) and each card's busy flag.
//
// Besides the rules as given:
// - a side whose deck has nothing to deal at the opening counts as dealt (no endless opening);
// - an opening that already wins (a level without enemies) ends in victory;
// - a missing deck hero is skipped; with no hero at all the battle logs and returns to the menu;
// - StartMoves is ignored while a move or a battle spell runs (one move chain at a time).
// - a revive sets isContinue back to 1: the battle is on again, not over from the defeat.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/DeckCard.h"
#include "data/GameSetting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

class DungeonData;

// What the battle needs from screens built elsewhere. Each hook may be left empty; the fallback
// is stated beside it.
struct GameControllerHooks {
    // AttributionManager::Stage30Finished. Empty: nothing.
    static std::function<void()> stage30Finished;

    static void Reset();
};

class GameController : public platform::engine::Component {
    RM_COMPONENT(GameController, "GameController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using GroupTypes = GameSetting::GroupTypes;
    using Routine = platform::engine::Routine;
    using RoutineHandle = platform::engine::RoutineHandle;

    enum class CameraShakeMode : int32_t { Default = 0, Small = 1, Max = 2 };

    static constexpr float cycleTime = 0.075f;
    static constexpr float pauseTime = 0.325f;
    static constexpr const char* kYourTurn = "Your turn";
    static constexpr const char* kEnemyTurn = "Enemy's turn";

    static GameController* instance();
    // End-check result: 0 checking, 1 go on, 2 battle over.
    static int32_t isContinue;

    // Fields, in declared order.
    bool givesCards = false;
    bool setEnemiesCards = false;
    bool handedOutEnemiesCards = false;
    bool setFriendsCards = false;
    bool handedOutFriendsCards = false;
    bool attackEnemies = false;
    bool attackFriends = false;
    bool attackAnimation = false;
    bool summonAnimation = false;
    bool isWaiting = false;
    Ref<platform::ui::Label> text;  // the turn banner
    Ref<platform::ui::Image> bgF;
    Ref<platform::ui::Image> bgE;
    DungeonData* dungeonData = nullptr;
    std::vector<DeckCard> enemiesCards;
    std::vector<DeckCard> friendsCards;  // hero first, then the units
    RoutineHandle startGame, startMoveFriends, endMoveFriends, startMoveEnemies, endMoveEnemies;
    int32_t revivesUsed = 0;
    RoutineHandle waitEndGame, waitGiveCards;
    platform::tween::Tween cameraShake, cameraMove;

    GameController() = default;
    GameController(const GameController&) = default;

    bool GivesCards() const { return givesCards; }
    void SetGivesCards(bool v) { givesCards = v; }
    bool SetEnemiesCards() const { return setEnemiesCards; }
    void SetSetEnemiesCards(bool v) { setEnemiesCards = v; }
    bool HandedOutEnemiesCards() const { return handedOutEnemiesCards; }
    void SetHandedOutEnemiesCards(bool v) { handedOutEnemiesCards = v; }
    bool SetFriendsCards() const { return setFriendsCards; }
    void SetSetFriendsCards(bool v) { setFriendsCards = v; }
    bool HandedOutFriendsCards() const { return handedOutFriendsCards; }
    void SetHandedOutFriendsCards(bool v) { handedOutFriendsCards = v; }
    bool AttackEnemies() const { return attackEnemies; }
    void SetAttackEnemies(bool v) { attackEnemies = v; }
    bool AttackFriends() const { return attackFriends; }
    void SetAttackFriends(bool v) { attackFriends = v; }
    bool AttackAnimation() const { return attackAnimation; }
    void SetAttackAnimation(bool v) { attackAnimation = v; }
    bool SummonAnimation() const { return summonAnimation; }
    void SetSummonAnimation(bool v) { summonAnimation = v; }
    bool IsWaiting() const { return isWaiting; }
    void SetIsWaiting(bool v) { isWaiting = v; }

    // The global level number of the current episode and level.
    static int32_t Stage();
    // Sum of the deck power of friendsCards.
    int32_t DeckPower();

    void SetGame();
    // The player has chosen attacker and target. Ignored while a move or a spell runs.
    void StartMoves();
    // True from StartMoves until the player's input opens again (the computer's move included).
    bool MoveRunning() const { return moveRunning_; }
    void StartWaitEndGame();
    void StartGiveCards(GroupTypes group);
    bool CheckContinueTurn(GroupTypes group);
    bool CheckSkipTurn(GroupTypes group);
    bool CheckGameWin();
    bool CheckHeroIsAlive();
    void EndMove(GroupTypes group);
    void UpdateIcons(GroupTypes group);
    void KillFriend(float delay);
    void KillEnemy(float delay);
    void Revive();
    void OnGiveUp();
    void OnLeaveButtonClick();
    void Leave();
    static void CameraShake(CameraShakeMode mode);
    static void Show(platform::ui::Image* image);
    static void Hide(platform::ui::Image* image);
    Routine CheatWin();
    void StartCheatWin();

    // The sequences.
    Routine StartGame();
    Routine StartMoveFriends();
    Routine StartMoveEnemies();
    Routine EndMoveFriends();
    Routine EndMoveEnemies();
    Routine WaitEndGame();
    Routine WaitGiveCards(GroupTypes group);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<GameController>& f);

private:
    void EndMoves();
    Routine BackToMenu();
    void SetBanner(const char* banner);
    void SetAntiTap(bool on);
    bool AnyBusy(GroupTypes group) const;
    void OpenPopUp(const char* which);
    bool moveRunning_ = false;
    bool abandoned_ = false;  // set-up found no hero: the scene goes back to the menu
};

// Clears every static of the battle flow (turn loop, attack, opponent, their hooks, the trace).
void ResetBattleFlowStatics();

}  // namespace runemarch
