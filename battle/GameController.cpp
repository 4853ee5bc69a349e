#include "battle/GameController.h"

namespace runemarch {

using platform::engine::Routine;

std::function<bool()> GameControllerHooks::tutorialIsFinished;
std::function<void(int32_t)> GameControllerHooks::tutorialStartSmall;
std::function<void()> GameControllerHooks::stage30Finished;
std::function<void()> GameControllerHooks::openVictoryPopUp;
std::function<void()> GameControllerHooks::openDefeatPopUp;
void GameControllerHooks::Reset() {
    tutorialIsFinished = nullptr;
    tutorialStartSmall = nullptr;
    stage30Finished = nullptr;
    openVictoryPopUp = nullptr;
    openDefeatPopUp = nullptr;
}

int32_t GameController::isContinue = 0;

namespace {
platform::engine::Ref<GameController>& Live() {
    static platform::engine::Ref<GameController> live;
    return live;
}
}  // namespace

GameController* GameController::instance() { return Live().get(); }
void GameController::ResetStatics() {
    Live().reset();
    isContinue = 0;
}
void GameController::Awake() { Live() = this; }
void GameController::Start() {}
void GameController::OnDestroy() {
    if (Live().get() == this) Live().reset();
}
void GameController::DeclareFields(platform::ui::Fields<GameController>&) {}

int32_t GameController::Stage() { return 0; }
int32_t GameController::DeckPower() { return 0; }
void GameController::SetGame() {}
void GameController::StartMoves() {}
void GameController::StartWaitEndGame() {}
void GameController::StartGiveCards(GroupTypes) {}
bool GameController::CheckContinueTurn(GroupTypes) { return false; }
bool GameController::CheckSkipTurn(GroupTypes) { return false; }
bool GameController::CheckGameWin() { return false; }
bool GameController::CheckHeroIsAlive() { return true; }
void GameController::EndMove(GroupTypes) {}
void GameController::UpdateIcons(GroupTypes) {}
void GameController::KillFriend(float) {}
void GameController::KillEnemy(float) {}
void GameController::Revive() {}
void GameController::OnGiveUp() {}
void GameController::OnLeaveButtonClick() {}
void GameController::Leave() {}
void GameController::CameraShake(CameraShakeMode) {}
void GameController::Show(platform::ui::Image*) {}
void GameController::Hide(platform::ui::Image*) {}
Routine GameController::CheatWin() { co_return; }
void GameController::StartCheatWin() {}
Routine GameController::StartGame() { co_return; }
Routine GameController::StartMoveFriends() { co_return; }
Routine GameController::StartMoveEnemies() { co_return; }
Routine GameController::EndMoveFriends() { co_return; }
Routine GameController::EndMoveEnemies() { co_return; }
Routine GameController::WaitEndGame() { co_return; }
Routine GameController::WaitGiveCards(GroupTypes) { co_return; }
void GameController::EndMoves() {}
void GameController::SetBanner(const char*) {}
void GameController::SetAntiTap(bool) {}
bool GameController::AnyBusy(GroupTypes) const { return false; }
void GameController::OpenPopUp(const char*) {}

}  // namespace runemarch
