#pragma once
// The warning popup: a title, a text and coloured buttons, each with an optional callback.
// Screens make it from its template and fill it in the same frame through the static builders,
// which act on the newest popup.
#include <functional>
#include <string>
#include <vector>

#include "app/ModalPopUp.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroups.h"

namespace runemarch {

class WarningPopUpController : public ModalPopUp {
    RM_COMPONENT(WarningPopUpController, "WarningPopUpController")
public:
    enum class ButtonColor : int32_t { Red = 0, Blue = 2, Green = 4 };
    using Message = std::function<void()>;

    static constexpr float kMaxInfoHeight = 700.0f;
    static constexpr float kWindowExtraHeight = 500.0f;

    static WarningPopUpController* Instance();

    // Fields, in declared order (the modal parts come from ModalPopUp).
    std::vector<platform::ui::SpriteRef> buttonSprites;
    Ref<platform::ui::Label> labelText;
    Ref<platform::ui::Label> infoText;
    Ref<platform::ui::RectTransform> infoRect;
    Ref<platform::ui::ContentSizeFitter> infoSizeFitter;
    Ref<platform::engine::GameObject> buttons;
    Ref<platform::engine::GameObject> button;
    int32_t buttonCount = 0;
    float saveInfoSize = 0;
    std::vector<Message> messages;

    // Builders on the newest popup; without one they log and do nothing.
    static void SetText(const std::string& label, const std::string& info, bool localize);
    static void SetButton(ButtonColor buttonColor, const std::string& text, bool localize, Message message);
    static void SetCloseEverywhere(bool close);

    void OnButtonClick(platform::engine::GameObject* btn);

    void Awake() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<WarningPopUpController>& f);

protected:
    void Resize() override;
    void RegisterInstance() override;
    void ClearInstance() override;

private:
    void Bind(platform::engine::GameObject* btn);
};

}  // namespace runemarch
