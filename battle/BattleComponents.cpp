#include "battle/BattleComponents.h"

#include "battle/AIController.h"
#include "battle/AbilitiesController.h"
#include "battle/ArrowFX.h"
#include "battle/AttackController.h"
#include "battle/CameraChange.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardFXController.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/DefeatedPopUpController.h"
#include "battle/FieldController.h"
#include "battle/GameAssetsManager.h"
#include "battle/GameController.h"
#include "battle/GameSceneController.h"
#include "battle/ItemAbilityController.h"
#include "battle/ItemBase.h"
#include "battle/ItemController.h"
#include "battle/ItemTapController.h"
#include "battle/ParticlePlay.h"
#include "battle/ResourceItemWinUIController.h"
#include "battle/RevivePopUpController.h"
#include "battle/VictoryPopUpController.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

void RegisterBattleComponents() {
    namespace ui = platform::ui;
    // The card's views and input, effects and the scene's own small components.
    ui::RegisterUiType<CardUIController>();
    ui::RegisterUiType<CardFXController>();
    ui::RegisterUiType<CardTapController>();
    ui::RegisterUiType<ArrowFX>();
    ui::RegisterUiType<ParticlePlay>();
    ui::RegisterUiType<GameSceneController>();
    ui::RegisterUiType<CameraChange>();
    // The item bar, its item views and touch targets, and the spells cast from it.
    ui::RegisterUiType<ItemController>();
    ui::RegisterUiType<ItemBase>();
    ui::RegisterUiType<ItemTapController>();
    ui::RegisterUiType<ItemAbilityController>();
    // The field, the card entity and state, the abilities, the flow (one line per type).
    ui::RegisterUiType<GameAssetsManager>();
    ui::RegisterUiType<FieldController>();
    ui::RegisterUiType<AbilitiesController>();
    ui::RegisterUiType<CardBase>();
    ui::RegisterUiType<CardController>();
    ui::RegisterUiType<AttackController>();
    ui::RegisterUiType<AIController>();
    ui::RegisterUiType<GameController>();
    // The end of a battle: victory, defeat and revive popups and the victory's loot cell.
    ui::RegisterUiType<ResourceItemWinUIController>();
    ui::RegisterUiType<VictoryPopUpController>();
    ui::RegisterUiType<DefeatedPopUpController>();
    ui::RegisterUiType<RevivePopUpController>();
}


}  // namespace runemarch
