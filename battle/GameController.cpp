/*
 * Runs a battle from dealing the decks to its popup, as a chain of coroutines. SetGame deals both
 * sides and StartGame waits for that, then gives the player the turn; StartMoves begins the loop
 * StartMoveFriends, EndMoveFriends, StartMoveEnemies, EndMoveEnemies, and back to the player. The
 * phases talk through shared flags: isWaiting while cards are dealt, attackAnimation while an
 * attack plays, and isContinue for the end check's answer. That answer is 0 while open, 1 to go on
 * and 2 when the battle is over, and a phase that reads 2 starts no successor. Each flag has to be
 * set before the routine that watches it starts.
 */
#include "battle/GameController.h"

#include <string>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/ShellLinks.h"
#include "app/WarningPopUpController.h"
#include "battle/AbilitiesController.h"
#include "battle/AIController.h"
#include "battle/AttackController.h"
#include "battle/BattleTrace.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/DefeatedPopUpController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/ItemController.h"
#include "battle/RevivePopUpController.h"
#include "battle/VictoryPopUpController.h"
#include "data/AssetsManager.h"
#include "data/CampaignData.h"
#include "data/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::Routine;
using platform::engine::WaitForSeconds;
using platform::engine::WaitUntil;
using GT = GameSetting::GroupTypes;
using CT = GameSetting::CardTypes;
namespace tw = platform::tween;

std::function<void()> GameControllerHooks::stage30Finished;

void GameControllerHooks::Reset() {
    stage30Finished = nullptr;
}

int32_t GameController::isContinue = 0;

// These statics outlive a scene, so they are cleared together in one call; a battle class that
// gains static state needs its reset added here.
void ResetBattleFlowStatics() {
    GameController::ResetStatics();
    AttackController::ResetStatics();
    AIController::ResetStatics();
    GameControllerHooks::Reset();
    BattleTrace::ResetStatics();
    VictoryPopUpController::ResetStatics();
    DefeatedPopUpController::ResetStatics();
    RevivePopUpController::ResetStatics();
}

namespace {
Ref<GameController>& Live() {
    static Ref<GameController> live;
    return live;
}

FieldController* Field() { return FieldController::instance(); }

// The side's live field cards, copied: the walks below may remove cards from the field.
CardList FieldCards(GT group) {
    // The copied refs also keep the walk's list stable when a card's own call changes the field; a
    // missing field or list gives an empty result.
    CardList out;
    if (FieldController* f = Field())
        if (const CardList* list = f->GetCards(group))
            for (const Ref<CardBase>& r : *list)
                if (r) out.push_back(r);
    return out;
}

struct Shake {
    float duration;
    float strength;
};
// Default leaves the switch and shares the final return with values outside the enum, so an
// unknown mode still shakes, for 0.5 s at strength 0.25.
Shake ShakeOf(GameController::CameraShakeMode mode) {
    switch (mode) {
        case GameController::CameraShakeMode::Small: return {0.125f, 0.075f};
        case GameController::CameraShakeMode::Max: return {1.0f, 0.5f};
        case GameController::CameraShakeMode::Default: break;
    }
    return {0.5f, 0.25f};
}
}  // namespace

GameController* GameController::instance() { return Live().get(); }

void GameController::ResetStatics() {
    Live().reset();
    isContinue = 0;
}

// isContinue is static and would otherwise carry the last battle's 2 into this one. The handed-out
// flags must start false too, or StartGame could pass before anything is dealt.
void GameController::Awake() {
    Live() = this;
    givesCards = setEnemiesCards = handedOutEnemiesCards = setFriendsCards = handedOutFriendsCards = false;
    attackEnemies = attackFriends = attackAnimation = false;
    isWaiting = false;
    isContinue = 0;
}

void GameController::Start() {
    SetBanner("");
    SetGame();
    // SetGame has already started the way back to the menu here, so no loot is rolled for a battle
    // that never begins.
    if (abandoned_) return;
    GameSetting::GenerationGameLoot(Stage());
}

void GameController::OnDestroy() {
    if (startMoveFriends.IsRunning()) StopCoroutine(startMoveFriends);
    cameraShake.Kill();
    cameraMove.Kill();
    // The slot is emptied only if it still holds this controller, so one that woke later keeps its
    // place.
    if (Live().get() == this) Live().reset();
}

void GameController::DeclareFields(platform::ui::Fields<GameController>& f) {
    using G = GameController;
    f.Add("text", &G::text)
        .Add("bgF", &G::bgF)
        .Add("bgE", &G::bgE)
        .Method("OnLeaveButtonClick", &G::OnLeaveButtonClick)
        .Method("Leave", &G::Leave)
        .Method("Revive", &G::Revive)
        .Method("OnGiveUp", &G::OnGiveUp)
        .Method("StartCheatWin", &G::StartCheatWin);
}

int32_t GameController::Stage() {
    return PlayerData::EpisodeAndLevelToNum(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel());
}

int32_t GameController::DeckPower() {
    int32_t power = 0;
    for (DeckCard& c : friendsCards) power += c.GetCardDeckPower();
    return power;
}

// ---------------------------------------------------------------------------------------------
// Set-up and opening

void GameController::SetGame() {
    FieldController* field = Field();
    // Raised before StartGame is started, since that routine quits as soon as it sees the flag
    // down.
    isWaiting = true;
    startGame = StartCoroutine(StartGame());
    SetAntiTap(true);
    const int32_t stage = Stage();

    dungeonData = GameSetting::DungeonData(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel());
    enemiesCards = dungeonData ? dungeonData->DungeonCards() : std::vector<DeckCard>{};

    // The player's side: the deck's hero first (skipped when the collection no longer holds it
    // or its definition is gone), then its units.
    friendsCards.clear();
    const int32_t deck = PlayerData::SelectedDeck();
    if (CardRef hero = PlayerData::GetDeckHeroData(deck); hero && hero->GetCardData()) {
        friendsCards.push_back(*hero);
    } else {
        platform::system::LogWarning("GameController: deck " + std::to_string(deck) +
                                     " has no usable hero; it is left out");
    }
    for (const CardRef& c : PlayerData::GetDeckCardsData(deck))
        if (c) friendsCards.push_back(*c);
    // The whole list is searched, not just its first entry, so a hero found among the deck's unit
    // cards is enough for the battle to start.
    bool anyHero = false;
    for (DeckCard& c : friendsCards)
        if (c.GetCardData() && c.GetUnitType() == CT::Hero) anyHero = true;
    if (!anyHero || !field) {
        // Without a hero the battle could only end in a defeat at its first end check.
        platform::system::LogError(!field ? "GameController: the battle scene has no field; back to the menu"
                                          : "GameController: the selected deck has no hero; back to the menu");
        abandoned_ = true;
        // Lowering the flag and stopping the routine both keep StartGame from opening a turn. The
        // input blocker stays on until the menu loads.
        isWaiting = false;
        if (startGame.IsRunning()) StopCoroutine(startGame);
        StartCoroutine(BackToMenu());
        return;
    }

    // Each side's list is set before its dealing starts, and the running check comes straight
    // after the deal call, since that is when an empty side can be told from one still dealing.
    field->SetEnemiesCards(enemiesCards, dungeonData && dungeonData->RandomPosition());
    field->GiveEnemiesCards(0.5f);
    // A side with nothing to deal never reports its dealing finished: it counts as dealt.
    if (!field->giveEnemiesCard.IsRunning()) handedOutEnemiesCards = true;
    field->SetFriendsCards(friendsCards, true);
    field->GiveFriendsCards(0.15f);
    if (!field->giveFriendCard.IsRunning()) handedOutFriendsCards = true;

    AnalyticsManager::LogCardsParticipatedInBattle(stage, friendsCards, true);
    AnalyticsManager::LogStageStart(stage, DeckPower());
    AnalyticsManager::LogCardsParticipatedInBattle(stage, enemiesCards, false);
    PlayerData::OnLevelStarted(stage);
    if (stage == 4) TutorialHooks::StartSmall(1);
}

// One frame later, so the scene's own opening of the fade panel cannot cancel the way out.
Routine GameController::BackToMenu() {
    co_await platform::engine::NextFrame();
    AppManager::LoadScene(AppManager::kMenuScene);
}

// Serves both the opening and a revive. It polls every cycleTime until both sides are dealt and no
// card is busy; if something else lowers isWaiting meanwhile, it ends without opening a turn.
Routine GameController::StartGame() {
    while (isWaiting && !(handedOutEnemiesCards && handedOutFriendsCards && !AnyBusy(GT::All)))
        co_await WaitForSeconds(cycleTime);
    if (!isWaiting) co_return;
    isWaiting = false;
    co_await WaitForSeconds(0.1f);
    UpdateIcons(GT::All);
    if (AbilitiesController* abilities = AbilitiesController::instance()) abilities->BuffUpdate(GT::All);
    // A level whose enemies are all gone before the first move (none authored, none dealt).
    if (CheckGameWin()) {
        // The player never gets the turn here: the end check sees the same empty enemy side and
        // opens the victory popup.
        StartWaitEndGame();
        co_return;
    }
    EndMoves();
}

// Hands control to the player. The input blocker comes off and moveRunning_ drops, which lets
// StartMoves accept the next call.
void GameController::EndMoves() {
    Show(bgE.get());
    Hide(bgF.get());
    SetBanner(kYourTurn);
    SetAntiTap(false);
    moveRunning_ = false;
}

// ---------------------------------------------------------------------------------------------
// The four phases

void GameController::StartMoves() {
    // moveRunning_ stays up through the enemy's whole turn, as only EndMoves lowers it, so a
    // second call in that time cannot start a parallel chain of phases.
    if (moveRunning_ || ItemController::SpellActive() || isWaiting) {
        platform::system::LogDebug("GameController: StartMoves ignored while the game is acting");
        return;
    }
    moveRunning_ = true;
    SetAntiTap(true);
    startMoveFriends = StartCoroutine(StartMoveFriends());
}

Routine GameController::StartMoveFriends() {
    // Both flags go up before StartAttack, so an attack that finishes inside that call can lower
    // attackAnimation without it being raised again afterwards. With no attack controller nobody
    // would lower it, so it is dropped here.
    attackAnimation = true;
    attackFriends = true;
    if (AttackController* attack = AttackController::instance()) attack->StartAttack();
    else attackAnimation = false;
    // The loop ends when the attack animation is over and no card is busy. The wait follows the
    // test, so one more cycleTime passes after the field goes quiet before the attack is closed.
    while (attackFriends) {
        if (!attackAnimation && !AnyBusy(GT::All)) attackFriends = false;
        co_await WaitForSeconds(cycleTime);
    }
    if (AttackController* attack = AttackController::instance()) attack->FinishAttack();
    // StartWaitEndGame sets isContinue back to 0 first, so the wait below cannot pass on the
    // answer from an earlier check.
    StartWaitEndGame();
    co_await WaitUntil([] { return isContinue != 0; });
    if (isContinue == 1) endMoveFriends = StartCoroutine(EndMoveFriends());
}

Routine GameController::StartMoveEnemies() {
    AIController* ai = AIController::instance();
    // Raised before the attack starts, so an attack that could end at once is not waited for.
    attackAnimation = true;
    const bool attacked = ai && ai->Attack();
    // Attack may already have lowered the flag by finishing at once, so the two are combined
    // rather than overwritten. If the AI made no attack, both flags end up false and the loop is
    // skipped.
    attackAnimation = attackAnimation && attacked;
    attackEnemies = attacked;
    while (attackEnemies) {
        if (!attackAnimation && !AnyBusy(GT::All)) attackEnemies = false;
        co_await WaitForSeconds(cycleTime);
    }
    if (AttackController* attack = AttackController::instance()) attack->FinishAttack();
    StartWaitEndGame();
    co_await WaitUntil([] { return isContinue != 0; });
    if (isContinue == 1) endMoveEnemies = StartCoroutine(EndMoveEnemies());
}

// Closes the player's move: deals, lets the cards finish their end-of-move work, runs the end
// check and passes the turn to the enemy. EndMoveEnemies mirrors it with the sides swapped.
Routine GameController::EndMoveFriends() {
    co_await WaitForSeconds(cycleTime);
    // The player's cards are normally dealt after the enemy's move. If just one is left standing
    // and the deck still has some, they are dealt now, before the enemy attacks.
    if (CheckContinueTurn(GT::Enemy)) {
        isWaiting = true;
        if (FieldController* f = Field()) f->GiveFriendsCards(pauseTime);
        StartGiveCards(GT::Friend);
        co_await WaitUntil([this] { return !isWaiting; });
        co_await WaitForSeconds(pauseTime);
        co_await WaitForSeconds(cycleTime);
    }
    // isWaiting must be up before StartGiveCards: WaitGiveCards returns at once when it is down,
    // and the WaitUntil below would pass before the dealing is done.
    isWaiting = true;
    if (FieldController* f = Field()) f->GiveEnemiesCards(pauseTime);
    StartGiveCards(GT::Enemy);
    co_await WaitUntil([this] { return !isWaiting; });
    co_await WaitForSeconds(pauseTime);

    // End-of-move effects may kill cards, so the icons are refreshed, busy cards are waited for,
    // and a second end check follows the one made after the attack.
    EndMove(GT::Friend);
    UpdateIcons(GT::All);
    co_await WaitForSeconds(cycleTime);
    while (AnyBusy(GT::All)) co_await WaitForSeconds(cycleTime);
    co_await WaitForSeconds(pauseTime);

    StartWaitEndGame();
    co_await WaitUntil([] { return isContinue != 0; });
    // The chain stops here; WaitEndGame opens the popup by itself, and only a revive sets the
    // battle going again.
    if (isContinue == 2) co_return;

    Hide(bgE.get());
    Show(bgF.get());
    SetBanner(kEnemyTurn);
    // Healing comes before the buff update, with a cycleTime between them, and both are done
    // before the enemy's attack starts.
    if (AbilitiesController* abilities = AbilitiesController::instance()) abilities->HealTarget(GT::Friend);
    co_await WaitForSeconds(cycleTime);
    if (AbilitiesController* abilities = AbilitiesController::instance()) abilities->BuffUpdate(GT::All);
    co_await WaitForSeconds(pauseTime);
    startMoveEnemies = StartCoroutine(StartMoveEnemies());
}

Routine GameController::EndMoveEnemies() {
    co_await WaitForSeconds(cycleTime);
    // The enemy's extra deal happens when its field is empty but its deck is not: with 0 on the
    // field and 3 in the deck, new cards are dealt before the player's side gets its own.
    if (CheckContinueTurn(GT::Friend)) {
        isWaiting = true;
        if (FieldController* f = Field()) f->GiveEnemiesCards(pauseTime);
        StartGiveCards(GT::Enemy);
        co_await WaitUntil([this] { return !isWaiting; });
        co_await WaitForSeconds(pauseTime);
        co_await WaitForSeconds(cycleTime);
    }
    isWaiting = true;
    if (FieldController* f = Field()) f->GiveFriendsCards(pauseTime);
    StartGiveCards(GT::Friend);
    co_await WaitUntil([this] { return !isWaiting; });
    co_await WaitForSeconds(pauseTime);

    EndMove(GT::Enemy);
    UpdateIcons(GT::All);
    co_await WaitForSeconds(cycleTime);
    while (AnyBusy(GT::All)) co_await WaitForSeconds(cycleTime);
    co_await WaitForSeconds(pauseTime);

    StartWaitEndGame();
    co_await WaitUntil([] { return isContinue != 0; });
    if (isContinue == 2) co_return;

    if (AbilitiesController* abilities = AbilitiesController::instance()) abilities->HealTarget(GT::Enemy);
    co_await WaitForSeconds(cycleTime);
    if (AbilitiesController* abilities = AbilitiesController::instance()) abilities->BuffUpdate(GT::All);
    co_await WaitForSeconds(pauseTime);

    // EndMoves is left out on this path, so the input blocker stays on and moveRunning_ stays up
    // while the skipped turn runs through the same closing steps as a played one.
    if (CheckSkipTurn(GT::Friend)) {
        // Every living card of the player's is frozen: its move ends at once.
        endMoveFriends = StartCoroutine(EndMoveFriends());
    } else {
        EndMoves();
    }
}

void GameController::StartGiveCards(GroupTypes group) { waitGiveCards = StartCoroutine(WaitGiveCards(group)); }

// Lowers isWaiting once the group's cards are dealt and idle, which releases the phase waiting on
// it. The extra cycleTime before that gives the last card a moment to settle, and the routine
// gives up if the flag is lowered elsewhere.
Routine GameController::WaitGiveCards(GroupTypes group) {
    if (!isWaiting) co_return;
    co_await WaitForSeconds(cycleTime);
    while (true) {
        const bool handedOut = group == GT::Friend ? handedOutFriendsCards : handedOutEnemiesCards;
        if (handedOut && !AnyBusy(group)) {
            co_await WaitForSeconds(cycleTime);
            isWaiting = false;
            co_return;
        }
        if (!isWaiting) co_return;
        co_await WaitForSeconds(cycleTime);
    }
}

// ---------------------------------------------------------------------------------------------
// Tests of the field

bool GameController::AnyBusy(GroupTypes group) const {
    FieldController* f = Field();
    // Without a field nothing counts as busy, so the polling loops end instead of waiting for
    // ever.
    if (!f) return false;
    for (const Ref<CardBase>& r : f->GetCardsByCompleteMove(group, true))
        if (r) return true;
    return false;
}

// The argument names the side about to move, or to be skipped past, and the test looks at its
// opponent. For Enemy, 1 friend on the field and 2 in the deck gives true; 2 on the field, or an
// empty deck, gives false.
bool GameController::CheckContinueTurn(GroupTypes group) {
    FieldController* f = Field();
    if (!f) return false;
    if (group == GT::Friend) return f->EnemiesCardsOnDeskCount() == 0 && f->EnemiesCardsInDeckCount() >= 1;
    return f->FriendsCardsOnDeskCount() == 1 && f->FriendsCardsInDeckCount() >= 1;
}

// True when no living card of the side is free of frost. Three cards with two frozen give false; a
// side with no living cards gives true, since nothing in the loop can object.
bool GameController::CheckSkipTurn(GroupTypes group) {
    FieldController* f = Field();
    if (!f || group == GT::All) return false;
    for (const Ref<CardBase>& r : f->GetCardsIsAlive(true, group))
        if (r && r->Cntrl() && !r->Cntrl()->frost) return false;
    return true;
}

// Field and deck both have to be empty: 0 enemies standing with 2 still in the deck is not a win,
// and those 2 are dealt by the phases instead.
bool GameController::CheckGameWin() {
    FieldController* f = Field();
    if (!f) return false;
    return f->EnemiesCardsOnDeskCount() == 0 && f->EnemiesCardsInDeckCount() == 0;
}

// More than a test: when no living hero is found it logs the dead one, moves the player's deck
// into the cache and kills the remaining units. Call it only where a defeat may really be settled;
// Revive undoes the move to the cache.
bool GameController::CheckHeroIsAlive() {
    FieldController* f = Field();
    if (!f) return false;
    const int32_t stage = Stage();
    for (const Ref<CardBase>& r : f->GetCards(GT::Friend, CT::Hero)) {
        CardBase* hero = r.get();
        if (!hero || !hero->Cntrl()) continue;
        if (!hero->Cntrl()->dead) return true;
        const bool othersLeft = f->EnemiesCardsInDeckCount() + f->FriendsCardsOnDeskCount() >= 1;
        AnalyticsManager::LogHeroWasKilled(stage, hero->CardName(), hero->Level(), hero->RarityType(), othersLeft);
    }
    f->DeckToCache(GT::Friend);
    KillFriend(0.65f);
    return false;
}

// ---------------------------------------------------------------------------------------------
// End of move, end check

void GameController::EndMove(GroupTypes group) {
    if (group == GT::Friend || group == GT::All)
        for (const Ref<CardBase>& r : FieldCards(GT::Friend))
            if (r && r->Cntrl()) r->Cntrl()->EndMove();
    if (group == GT::Enemy || group == GT::All)
        for (const Ref<CardBase>& r : FieldCards(GT::Enemy))
            if (r && r->Cntrl()) r->Cntrl()->EndMove();
    // The second pass covers both sides whichever group ended its move, and starts only after the
    // first has finished. It fetches the field again, so cards removed by the first pass are not
    // visited.
    for (GT side : {GT::Friend, GT::Enemy})
        for (const Ref<CardBase>& r : FieldCards(side))
            if (r && r->Cntrl()) r->Cntrl()->EndMoveUpdate();
}

void GameController::UpdateIcons(GroupTypes group) {
    if (group == GT::Friend || group == GT::All)
        for (const Ref<CardBase>& r : FieldCards(GT::Friend))
            if (r && r->Cntrl()) r->Cntrl()->UpdateIcons();
    if (group == GT::Enemy || group == GT::All)
        for (const Ref<CardBase>& r : FieldCards(GT::Enemy))
            if (r && r->Cntrl()) r->Cntrl()->UpdateIcons();
}

// Heroes are spared because Revive looks for a dead card on the field to bring back, and the
// hero's own death has already been dealt with.
void GameController::KillFriend(float delay) {
    for (const Ref<CardBase>& r : FieldCards(GT::Friend))
        if (r && r->Cntrl() && r->CardType() != CT::Hero) r->Cntrl()->Kill(delay);
}

void GameController::KillEnemy(float delay) {
    for (const Ref<CardBase>& r : FieldCards(GT::Enemy))
        if (r && r->Cntrl()) r->Cntrl()->Kill(delay);
}

void GameController::StartWaitEndGame() {
    // The reset comes before the routine starts; the other way round it could erase an answer
    // already given, and the waiting phase would hang.
    isContinue = 0;
    waitEndGame = StartCoroutine(WaitEndGame());
}

Routine GameController::WaitEndGame() {
    const int32_t stage = Stage();
    // Victory is tested first, so when the last enemy and the hero fall in the same move the
    // player wins, and CheckHeroIsAlive with its side effects is not run.
    if (CheckGameWin()) {
        // Set before the delay, so the waiting phase learns at once that the battle is over while
        // the final animations still have 0.75 s to play.
        isContinue = 2;
        BattleTrace::Record(BattleTrace::EndCheck, "victory");
        GameSetting::GetGameLoot();
        // Read after GetGameLoot: a win count of exactly 1 is logged as the stage being finished,
        // any other count as a repeat.
        if (PlayerData::GetLevelWins(stage) == 1) AnalyticsManager::LogStageFinished(stage, revivesUsed, DeckPower());
        else AnalyticsManager::LogStageGrindFinished(stage);
        if (stage == 30 && GameControllerHooks::stage30Finished) GameControllerHooks::stage30Finished();
        for (DeckCard& c : friendsCards) AnalyticsManager::LogCardBattleWon(stage, c, true, revivesUsed);
        for (DeckCard& c : enemiesCards) AnalyticsManager::LogCardBattleLost(stage, c, false, revivesUsed);
        co_await WaitForSeconds(0.75f);
        OpenPopUp("victory");
        co_return;
    }
    if (!CheckHeroIsAlive()) {
        isContinue = 2;
        BattleTrace::Record(BattleTrace::EndCheck, "defeat");
        co_await WaitForSeconds(1.75f);
        OpenPopUp("defeat");
        co_return;
    }
    BattleTrace::Record(BattleTrace::EndCheck, "continue");
    isContinue = 1;
}

// The victory and defeat popups come from the scene's template registry; a scene without the
// template leaves the battle standing, with a log line.
void GameController::OpenPopUp(const char* which) {
    // A string_view compares the characters, not the pointers. Any word other than "victory"
    // selects the defeat popup.
    const bool victory = std::string_view(which) == "victory";
    const platform::engine::Template* t = nullptr;
    if (AssetsManager::instance) t = victory ? AssetsManager::VictoryPopUp() : AssetsManager::DefeatedPopUp();
    if (!t) {
        platform::system::LogWarning(std::string("GameController: no ") + which + " popup template; nothing opens");
        return;
    }
    platform::engine::Engine::Current().Instantiate(*t);
}

// ---------------------------------------------------------------------------------------------
// Revive, give up, leave

void GameController::Revive() {
    FieldController* f = Field();
    if (!f) return;
    // Only the first dead card on the field is brought back here, and the loop then stops. The
    // cards the defeat had put in the cache return to the deck and are resurrected there before
    // dealing starts.
    for (const Ref<CardBase>& r : FieldCards(GT::Friend)) {
        if (r->Cntrl() && r->Cntrl()->dead) {
            r->Cntrl()->Resurrect(true);
            break;
        }
    }
    f->CacheToDeck(GT::Friend);
    for (const Ref<CardBase>& r : f->FriendsCardsInDeck())
        if (r && r->Cntrl()) r->Cntrl()->Resurrect(false);
    f->GiveEnemiesCards(0.5f);
    // With no enemies left to deal, the player's cards use the 0.5 delay that the enemy's would
    // have had; otherwise they use 0.15, as in the opening.
    f->GiveFriendsCards(f->EnemiesCardsInDeckCount() == 0 ? 0.5f : 0.15f);
    isWaiting = true;
    // The battle is on again: the end check's "over" from the defeat no longer holds.
    isContinue = 1;
    startGame = StartCoroutine(StartGame());
    ++revivesUsed;
    AnalyticsManager::LogRevivePurchased(Stage());
}

// Only reports the loss; leaving the scene is left to Leave. The own cards are logged as lost and
// the enemy's as won, the reverse of the victory branch.
void GameController::OnGiveUp() {
    const int32_t stage = Stage();
    AnalyticsManager::LogStageFailed(stage, revivesUsed, DeckPower());
    for (DeckCard& c : friendsCards) AnalyticsManager::LogCardBattleLost(stage, c, true, revivesUsed);
    for (DeckCard& c : enemiesCards) AnalyticsManager::LogCardBattleWon(stage, c, false, revivesUsed);
}

void GameController::OnLeaveButtonClick() {
    // The scene's template registry when it has one, else the shell's own layout folder.
    const platform::engine::Template* t = AssetsManager::instance ? AssetsManager::WarningPopUp() : nullptr;
    // The popup has to exist before its texts and buttons are set below, and if neither source
    // yields one the click does nothing.
    GameObject* popUp = t ? platform::engine::Engine::Current().Instantiate(*t) : ShellTemplates::Instantiate("WarningPopUp");
    if (!popUp) return;
    using W = WarningPopUpController;
    W::SetText("PopUps.Warning.LeaveGame.Name", "PopUps.Warning.LeaveGame.Text", true);
    // The button may be pressed after this controller is gone, so the action holds a Ref and
    // checks it rather than using a bare this.
    Ref<GameController> self(this);
    W::SetButton(W::ButtonColor::Red, "PopUps.Warning.LeaveGame.BTN1", true, [self] {
        if (self) self->Leave();
    });
    W::SetButton(W::ButtonColor::Blue, "PopUps.Warning.LeaveGame.BTN2", true, nullptr);
}

void GameController::Leave() {
    AnalyticsManager::LogStageExit(Stage(), DeckPower(), revivesUsed);
    // The map opens by itself in the menu only once the tutorial is finished, and the setting must
    // be made before the scene load is asked for.
    if (TutorialHooks::IsFinished()) AppManager::SetAutoOpenMap(true);
    AppManager::LoadScene(AppManager::kMenuScene);
}

// ---------------------------------------------------------------------------------------------
// Looks

void GameController::CameraShake(CameraShakeMode mode) {
    GameController* self = instance();
    platform::ui::Camera* camera = platform::ui::Camera::main();
    if (!self || !camera) return;
    // Both the shake and the move back are stopped first, as a leftover move would pull against
    // the new shake.
    self->cameraShake.Kill();
    self->cameraMove.Kill();
    const Shake shake = ShakeOf(mode);
    // The jitter comes from the tween system's own generator, never the rules' shared one.
    Ref<platform::ui::Camera> cam(camera);
    Ref<GameController> owner(self);
    self->cameraShake = tw::ShakePosition(camera->transform(), shake.duration, shake.strength, 20, 90.0f, true)
                            .OnComplete([cam, owner] {
                                // Either object may be destroyed while the shake runs. The camera
                                // then glides to the local origin, not to where it started, so
                                // shakes that cut each other short do not add up to a drift; Max
                                // takes 1.0 s plus 0.25 s.
                                if (!cam || !owner) return;
                                owner->cameraMove =
                                    tw::Move(cam->transform(), platform::engine::Vec3{0, 0, 0}, 0.25f);
                            });
}

void GameController::Show(platform::ui::Image* image) {
    // The target is 0.35, so a shown background stays a faint tint and never turns solid.
    if (image) platform::ui::Fade(*image, 0.35f, 0.25f);
}

void GameController::Hide(platform::ui::Image* image) {
    if (image) platform::ui::Fade(*image, 0.0f, 0.25f);
}

void GameController::SetBanner(const char* banner) {
    if (platform::ui::Label* l = text.get()) l->SetText(banner);
}

void GameController::SetAntiTap(bool on) {
    if (GameObject* panel = GameAssetsManager::AntiTapPanel()) panel->SetActive(on);
}

// Kills the enemies on the field and leaves the result to the ordinary end check, so loot, logging
// and popup go the usual way. The wait lets the deaths finish before the field is counted.
Routine GameController::CheatWin() {
    KillEnemy(0.65f);
    co_await WaitForSeconds(cycleTime);
    while (AnyBusy(GT::All)) co_await WaitForSeconds(cycleTime);
    co_await WaitForSeconds(pauseTime);
    StartWaitEndGame();
}

void GameController::StartCheatWin() { StartCoroutine(CheatWin()); }

}  // namespace runemarch
