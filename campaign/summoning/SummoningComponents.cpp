/*
 * Connects the summoning screens to the UI type registry and gathers their static resets in one
 * call.
 */
#include "campaign/summoning/SummoningComponents.h"

#include "campaign/summoning/SummoningCardData.h"
#include "campaign/summoning/SummoningGatesPopUpController.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningPanel.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "campaign/summoning/SummoningResultPopUpController.h"
#include "campaign/summoning/SummoningSnapScrolling.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

void RegisterSummoningComponents() {
    namespace ui = platform::ui;
    ui::RegisterUiType<SummoningPopUpController>();
    ui::RegisterUiType<SummoningPanel>();
    ui::RegisterUiType<SummoningInfoPopUpController>();
    ui::RegisterUiType<SummoningSnapScrolling>();
    ui::RegisterUiType<SummoningCardData>();
    ui::RegisterUiType<SummoningGatesPopUpController>();
    ui::RegisterUiType<SummoningResultPopUpController>();
    ui::RegisterUiType<SummoningCardAnim>();
}

// Only the popups with a ResetStatics call here are cleared. A summoning component that gains
// static state needs its own line, or that state carries over from one test fixture to the next.
void ResetSummoningStatics() {
    SummoningPopUpController::ResetStatics();
    SummoningInfoPopUpController::ResetStatics();
    SummoningResultPopUpController::ResetStatics();
}

}  // namespace runemarch
