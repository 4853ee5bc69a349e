/*
 * Adds the menu's component types to the UI registry and puts back the static state those screens
 * keep between scenes. The two lists differ: some registered types have no reset here, while the
 * links and the summoning screens are reset but not registered.
 */
#include "app/MenuComponents.h"

#include "campaign/summoning/SummoningComponents.h"

#include "app/FlyController.h"
#include "app/LevelUpPopUpController.h"
#include "app/MainSceneController.h"
#include "app/MenuLinks.h"
#include "app/RankPopUpController.h"
#include "app/ResourceItemUIController.h"
#include "app/SettingsPopUpController.h"
#include "app/TopBarController.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

void RegisterMenuComponents() {
    namespace ui = platform::ui;
    ui::RegisterUiType<MainSceneController>();
    ui::RegisterUiType<TopBarController>();
    ui::RegisterUiType<FlyController>();
    ui::RegisterUiType<SettingsPopUpController>();
    ui::RegisterUiType<RankPopUpController>();
    ui::RegisterUiType<LevelUpPopUpController>();
    ui::RegisterUiType<ResourceItemUIController>();
}

void ResetMenuStatics() {
    MainSceneController::ResetStatics();
    TopBarController::ResetStatics();
    FlyController::ResetStatics();
    SettingsPopUpController::ResetStatics();
    RankPopUpController::ResetStatics();
    // Drops a replaced card picture hook too, so one test's hook is not still called in the next.
    MenuLinks::Reset();
    ResetSummoningStatics();
}

}  // namespace runemarch
