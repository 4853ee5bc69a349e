/*
 * Puts the current episode's battle background on the scene's image, then uncovers the scene and
 * starts its music. Awake does the sprite lookup, and Start launches OpenScene as a coroutine.
 */
#include "battle/GameSceneController.h"

#include "app/AppManager.h"
#include "app/SoundManager.h"
#include "data/CampaignData.h"
#include "data/GameSetting.h"
#include "data/PlayerData.h"

namespace runemarch {

namespace engine = platform::engine;
namespace ui = platform::ui;

void GameSceneController::Awake() {
    ui::Image* image = background.get();
    if (!image || !ui::AssetLinks::sprites) return;
    const CampaignEpisode* episode = GameSetting::GetEpisode(PlayerData::CurrentEpisode());
    if (!episode || episode->Background().empty()) return;
    if (ui::SpriteRef sprite = ui::AssetLinks::sprites->FindSprite(episode->Background())) image->sprite = sprite;
}

void GameSceneController::Start() { StartCoroutine(OpenScene()); }

engine::Routine GameSceneController::OpenScene() {
    // One frame is finished before the shell's panel opens. The music line does not depend on the
    // shell, so it runs even when there is no AppManager.
    co_await engine::WaitForEndOfFrame{};
    if (AppManager* app = AppManager::Instance()) app->LoadPanelUnfade();
    SoundManager::PlayMusic("RM_Game", true);
}

void GameSceneController::DeclareFields(ui::Fields<GameSceneController>& f) {
    f.Add("background", &GameSceneController::background);
}

}  // namespace runemarch
