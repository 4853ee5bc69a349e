/*
 * Makes the campaign screens available to layouts and clears the static state they keep.
 * Registration covers controllers, buttons and tiles alike, while the reset calls only the map,
 * level popup and loot popup controllers; a new component with static state needs an entry in both
 * functions.
 */
#include "campaign/CampaignComponents.h"

#include "campaign/DungeonCardUI.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/LootPopUpController.h"
#include "campaign/MapController.h"
#include "campaign/MapEpisodeController.h"
#include "campaign/MapLevelButton.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

void RegisterCampaignComponents() {
    namespace ui = platform::ui;
    ui::RegisterUiType<MapController>();
    ui::RegisterUiType<MapEpisodeController>();
    ui::RegisterUiType<MapLevelButton>();
    ui::RegisterUiType<DungeonInfoPopUpController>();
    ui::RegisterUiType<DungeonCardUI>();
    ui::RegisterUiType<LootPopUpController>();
    ui::RegisterUiType<LootPopUpItem>();
}

void ResetCampaignStatics() {
    MapController::ResetStatics();
    DungeonInfoPopUpController::ResetStatics();
    LootPopUpController::ResetStatics();
}

}  // namespace runemarch
