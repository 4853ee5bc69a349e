/*
 * Fills the rank window from the player profile and keeps one static reference to the newest such
 * popup. Resize reads experience and rank, hands finished text to the two setters and a fraction
 * to the slider. Showing and closing come from ModalPopUp; this class joins in through its Resize,
 * RegisterInstance and ClearInstance overrides.
 */
#include "app/RankPopUpController.h"

#include "data/GlobalSetting.h"
#include "data/PlayerData.h"

namespace runemarch {

namespace ui = platform::ui;

namespace {
platform::engine::Ref<RankPopUpController>& Newest() {
    static platform::engine::Ref<RankPopUpController> instance;
    return instance;
}
}  // namespace

RankPopUpController* RankPopUpController::Instance() { return Newest().get(); }
void RankPopUpController::ResetStatics() { Newest().reset(); }
void RankPopUpController::RegisterInstance() { Newest() = this; }
void RankPopUpController::ClearInstance() {
    // A newer popup may already hold the slot, so an older one clears it only while it is still
    // the registered one.
    if (Newest().get() == this) Newest().reset();
}

float RankPopUpController::Progress(int32_t experience, int32_t total) {
    // This also keeps a zero total out of the division. The result has no upper cap: 50 of 200
    // gives 0.25, 250 of 200 gives 1.25.
    if (total <= 0) return 1.0f;
    return static_cast<float>(experience) / static_cast<float>(total);
}

// Filled as the popup shows (Show sizes the window first), so it reads the profile of that frame.
void RankPopUpController::Resize() {
    const int32_t e = PlayerData::GetResource(GameSetting::ResourceType::Experience);
    // The total belongs to the rank after the current one, so a player at rank 4 is measured
    // against rank 5.
    const int32_t t = GlobalSetting::GetAllExpToRank(PlayerData::PlayerRank() + 1);
    SetExperience(std::to_string(e) + " / " + std::to_string(t));
    SetRank(std::to_string(PlayerData::PlayerRank()));
    if (ui::Slider* bar = expSlider.get()) bar->SetValue(Progress(e, t));
}

void RankPopUpController::SetExperience(const std::string& text) {
    if (ui::Label* l = experienceValue.get()) l->SetText(text);
}

void RankPopUpController::SetRank(const std::string& text) {
    if (ui::Label* l = rankValue.get()) l->SetText(text);
}

void RankPopUpController::DeclareFields(ui::Fields<RankPopUpController>& f) {
    f.Add("antiTapPanel", &ModalPopUp::antiTapPanel)
        .Add("canvasGroup", &ModalPopUp::canvasGroup)
        .Add("backPanel", &ModalPopUp::backPanel)
        .Add("backgroundRect", &ModalPopUp::backgroundRect)
        .Add("rankValue", &RankPopUpController::rankValue)
        .Add("experienceValue", &RankPopUpController::experienceValue)
        .Add("expSlider", &RankPopUpController::expSlider)
        .Method("Show", &ModalPopUp::Show)
        .Method("Close", &ModalPopUp::Close)
        .Method("OnCloseButtonClick", &RankPopUpController::OnCloseButtonClick);
}

}  // namespace runemarch
