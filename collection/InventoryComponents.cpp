/*
 * Enters the inventory and crafting screens' component types in the UI type registry and clears
 * the static state those screens keep between uses.
 */
#include "collection/InventoryComponents.h"

#include "collection/BattleItemUIController.h"
#include "collection/CraftInfoPopUpController.h"
#include "collection/CraftQueueInfoPopUpController.h"
#include "collection/InventoryCraftController.h"
#include "collection/InventoryPopUpController.h"
#include "collection/InventorySpellController.h"
#include "collection/ItemInfoPopUpController.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

// A further component type for these screens needs its own line here before a layout file can name
// it.
void RegisterInventoryComponents() {
    namespace ui = platform::ui;
    ui::RegisterUiType<InventoryPopUpController>();
    ui::RegisterUiType<InventorySpellController>();
    ui::RegisterUiType<BattleItemUIController>();
    ui::RegisterUiType<BattleItemChoiceController>();
    ui::RegisterUiType<ItemInfoPopUpController>();
    ui::RegisterUiType<InventoryCraftController>();
    ui::RegisterUiType<CraftItemUIController>();
    ui::RegisterUiType<CraftInfoPopUpController>();
    ui::RegisterUiType<CraftQueueInfoPopUpController>();
}

// Clears references only: InventoryCraftController's part, for one, resets `instance` without
// destroying a row, so a row still alive stays but its cells' taps no longer reach it.
void ResetInventoryStatics() {
    InventoryPopUpController::ResetStatics();
    InventorySpellController::ResetStatics();
    ItemInfoPopUpController::ResetStatics();
    InventoryCraftController::ResetStatics();
    CraftInfoPopUpController::ResetStatics();
    CraftQueueInfoPopUpController::ResetStatics();
}

}  // namespace runemarch
