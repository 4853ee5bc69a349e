/*
 * Registers the shop's four component types with the UI layer and resets the statics of its two
 * popup controllers; a new shop component needs its own line in the first function.
 */
#include "campaign/ShopComponents.h"

#include "app/MenuLinks.h"
#include "campaign/ShopItem.h"
#include "campaign/ShopItemInfoPopUpController.h"
#include "campaign/ShopPopUpController.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

void RegisterShopComponents() {
    platform::ui::RegisterUiType<ShopPopUpController>();
    platform::ui::RegisterUiType<ShopItem>();
    platform::ui::RegisterUiType<ShopBattleItem>();
    platform::ui::RegisterUiType<ShopItemInfoPopUpController>();
}

void ResetShopStatics() {
    ShopPopUpController::ResetStatics();
    ShopItemInfoPopUpController::ResetStatics();
}

}  // namespace runemarch
