#pragma once
// The purchase-confirmation popup: a title, a product picture with an info text, extra lines
// (before-and-after amounts) and coloured buttons that may carry a currency icon. Filled, like
// the warning popup, through static builders acting on the newest popup.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ModalPopUp.h"
#include "platform/ui/Label.h"

namespace runemarch {

class ConfirmPurchasePopUpController : public ModalPopUp {
    RM_COMPONENT(ConfirmPurchasePopUpController, "ConfirmPurchasePopUpController")
public:
    enum class ButtonColor : int32_t { Green = 0, Blue = 2, Red = 4 };
    enum class Currency : int32_t { Gem = 0, Coin = 2, None = 4 };
    using Message = std::function<void()>;

    static constexpr float kWindowExtraHeight = 400.0f;

    static ConfirmPurchasePopUpController* Instance();
    // The currency's name as the inline icon names it ("Gem", "Coin", "None").
    static const char* CurrencyName(Currency currency);

    // Fields, in declared order (the modal parts come from ModalPopUp).
    std::vector<platform::ui::SpriteRef> buttonSprites;
    Ref<platform::ui::Label> labelText;
    Ref<platform::ui::RectTransform> mainRect;
    Ref<platform::engine::GameObject> rightBox;
    Ref<platform::ui::Image> productImage;
    Ref<platform::ui::Label> productTextData;
    Ref<platform::ui::Label> productTextInfo;
    Ref<platform::engine::GameObject> productBlockLeft;
    Ref<platform::engine::GameObject> productBlockRight;
    Ref<platform::engine::GameObject> buttons;
    Ref<platform::engine::GameObject> button;
    int32_t buttonCount = 0;
    float saveInfoSize = 0;
    int32_t textCount = 0;
    std::vector<Message> messages;

    ConfirmPurchasePopUpController() { closeEverywhere = true; }
    ConfirmPurchasePopUpController(const ConfirmPurchasePopUpController&) = default;

    // Builders on the newest popup; without one they log and do nothing.
    // Without an info text the right-hand box is hidden.
    static void SetText(const std::string& label, std::optional<std::string> info, bool localize);
    static void SetButton(ButtonColor buttonColor, Currency currency, const std::string& text, Message message);
    static void SetAddText(const std::string& text);
    static void SetImage(platform::ui::SpriteRef sprite, float size);
    static void SetCloseEverywhere(bool close);
    static void ResetField();

    void OnButtonClick(platform::engine::GameObject* btn);

    void Awake() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<ConfirmPurchasePopUpController>& f);

protected:
    void Resize() override;
    void RegisterInstance() override;
    void ClearInstance() override;

private:
    void Bind(platform::engine::GameObject* btn);
};

}  // namespace runemarch
