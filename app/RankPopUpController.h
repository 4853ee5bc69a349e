#pragma once
// The rank information popup, opened from the top bar's rank counter: the player's rank, the
// experience gathered towards the next rank as a number pair and a progress bar. A stacked modal
// popup (registered for its sorting order, dimming in and springing up, fading out on close).
#include <string>

#include "app/ModalPopUp.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace runemarch {

class RankPopUpController : public ModalPopUp {
    RM_COMPONENT(RankPopUpController, "RankPopUpController")
public:
    Ref<platform::ui::Label> rankValue;
    Ref<platform::ui::Label> experienceValue;
    Ref<platform::ui::Slider> expSlider;

    static RankPopUpController* Instance();

    void SetExperience(const std::string& text);
    void SetRank(const std::string& text);
    // The bar's fraction for experience e of a total t: a total of zero or less counts as reached.
    static float Progress(int32_t experience, int32_t total);
    void OnCloseButtonClick() { Close(); }

    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<RankPopUpController>& f);

protected:
    void Resize() override;
    void RegisterInstance() override;
    void ClearInstance() override;
};

}  // namespace runemarch
