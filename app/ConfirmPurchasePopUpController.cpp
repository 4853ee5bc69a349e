/*
 * Fills and runs the purchase confirmation popup. The builder calls act on the popup registered
 * last, and without one they only log a warning. Each added button stores its callback at the
 * matching index, so a click can be traced from button to callback; the popup starts closing
 * before that callback runs. Resize keeps the window as tall as its content plus a fixed margin.
 */
#include "app/ConfirmPurchasePopUpController.h"

#include "app/LocalizationManager.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

namespace runemarch {

using platform::engine::GameObject;
namespace ui = platform::ui;

namespace {
platform::engine::Ref<ConfirmPurchasePopUpController>& Newest() {
    static platform::engine::Ref<ConfirmPurchasePopUpController> instance;
    return instance;
}
// Builders pass their own name for the warning and must return at once on nullptr.
ConfirmPurchasePopUpController* Target(const char* builder) {
    ConfirmPurchasePopUpController* p = Newest().get();
    if (!p)
        platform::system::LogWarning(std::string("ConfirmPurchasePopUpController.") + builder + ": no popup is open");
    return p;
}
}  // namespace

ConfirmPurchasePopUpController* ConfirmPurchasePopUpController::Instance() { return Newest().get(); }
void ConfirmPurchasePopUpController::ResetStatics() { Newest().reset(); }

// SetButton puts these names into its sprite tag, so a changed name asks for a different sprite.
const char* ConfirmPurchasePopUpController::CurrencyName(Currency currency) {
    switch (currency) {
        case Currency::Gem: return "Gem";
        case Currency::Coin: return "Coin";
        case Currency::None: return "None";
    }
    return "None";
}

void ConfirmPurchasePopUpController::RegisterInstance() { Newest() = this; }
void ConfirmPurchasePopUpController::ClearInstance() {
    // An older popup that goes away after a newer one has registered must not clear the newer
    // one's handle.
    if (Newest().get() == this) Newest().reset();
}

void ConfirmPurchasePopUpController::Awake() {
    ModalPopUp::Awake();
    // The first button is bound here once, which is why SetButton binds only the later ones.
    Bind(button.get());
}

void ConfirmPurchasePopUpController::Bind(GameObject* btn) {
    if (!btn) return;
    auto* b = btn->GetComponent<ui::Button>();
    if (!b) return;
    Ref<ConfirmPurchasePopUpController> self(this);
    Ref<GameObject> pressed(btn);
    // The listener holds handles instead of raw pointers, so a click after the popup or the button
    // is gone does nothing. Calling Bind again for the same button would add a second listener.
    b->onClick.AddListener([self, pressed] {
        if (self && pressed) self->OnButtonClick(pressed.get());
    });
}

void ConfirmPurchasePopUpController::SetText(const std::string& label, std::optional<std::string> info,
                                             bool localize) {
    ConfirmPurchasePopUpController* p = Target("SetText");
    if (!p) return;
    if (ui::Label* l = p->labelText.get()) l->SetText(localize ? LocalizationManager::Localize(label) : label);
    if (info) {
        // An empty string still counts as info and leaves the right box as it is; only a missing
        // value hides the box.
        if (ui::Label* t = p->productTextInfo.get()) t->SetText(localize ? LocalizationManager::Localize(*info) : *info);
    } else if (GameObject* box = p->rightBox.get()) {
        box->SetActive(false);
    }
}

void ConfirmPurchasePopUpController::SetButton(ButtonColor buttonColor, Currency currency, const std::string& text,
                                               Message message) {
    ConfirmPurchasePopUpController* p = Target("SetButton");
    if (!p) return;
    // The count before the increment is the new button's index. If no button comes back, neither
    // the count nor the callback list changes, so the two stay in step.
    GameObject* btn = PopUpButtons::Next(p->button.get(), p->buttons.get(), p->buttonCount);
    if (!btn) return;
    if (p->buttonCount > 0) p->Bind(btn);
    ++p->buttonCount;
    std::string shown = text;
    // The currency sprite appears only on a button that has a callback: Gem with "50" shows
    // "<sprite name=Gem> 50", while the same call without a callback shows "50".
    if (message && currency != Currency::None) shown = std::string("<sprite name=") + CurrencyName(currency) + "> " + text;
    PopUpButtons::Paint(btn, p->buttonSprites, static_cast<int>(buttonColor), shown);
    // An empty callback is stored too, since skipping it would shift the index of every later
    // button. The move comes last because the test above still needs the message.
    p->messages.push_back(std::move(message));
}

void ConfirmPurchasePopUpController::SetAddText(const std::string& text) {
    ConfirmPurchasePopUpController* p = Target("SetAddText");
    if (!p) return;
    ui::Label* line = p->productTextData.get();
    if (!line) return;
    // The first line uses the existing label and later ones are clones beside it, so three calls
    // give the original and two copies.
    if (p->textCount == 0) {
        line->gameObject()->SetActive(true);
        line->SetText(text);
    } else {
        GameObject* copy = platform::engine::Instantiate(line->gameObject(), line->gameObject()->parent());
        copy->SetActive(true);
        if (auto* l = copy->GetComponent<ui::Label>()) l->SetText(text);
    }
    ++p->textCount;
}

void ConfirmPurchasePopUpController::SetImage(ui::SpriteRef sprite, float size) {
    ConfirmPurchasePopUpController* p = Target("SetImage");
    if (!p) return;
    ui::Image* img = p->productImage.get();
    if (!img) return;
    img->sprite = std::move(sprite);
    // The image is made square: a size of 120 gives 120 by 120, whatever the sprite's proportions.
    if (ui::RectTransform* r = img->rectTransform()) r->SetSize({size, size});
}

void ConfirmPurchasePopUpController::SetCloseEverywhere(bool close) {
    if (ConfirmPurchasePopUpController* p = Target("SetCloseEverywhere")) p->closeEverywhere = close;
}

void ConfirmPurchasePopUpController::ResetField() {
    ConfirmPurchasePopUpController* p = Target("ResetField");
    if (!p) return;
    // The button count and the callbacks have to be cleared together, or new buttons would run old
    // callbacks. The next button is index 0 again and still has its listener from Awake.
    p->buttonCount = 0;
    p->textCount = 0;
    p->messages.clear();
}

void ConfirmPurchasePopUpController::OnButtonClick(GameObject* btn) {
    // A further click while the popup is closing is ignored, so it cannot run a second callback.
    if (IsClosing()) return;
    const int index = PopUpButtons::IndexOf(btn);
    Message m;
    // The callback is copied out before Close, so running it no longer depends on this popup's
    // list. A button with no matching entry just closes the popup.
    if (index >= 0 && static_cast<size_t>(index) < messages.size()) m = messages[static_cast<size_t>(index)];
    Close();
    if (m) m();
}

void ConfirmPurchasePopUpController::Resize() {
    ui::RectTransform* content = mainRect.get();
    if (!content) return;
    // Unlike the warning's text area, the content height is taken as it is, fractions included.
    const float height = content->rect().height;
    // The last applied height is remembered, so repeated calls with unchanged content leave the
    // window alone.
    if (height == saveInfoSize) return;
    saveInfoSize = height;
    if (ui::RectTransform* window = backgroundRect.get())
        window->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, saveInfoSize + kWindowExtraHeight);
}

void ConfirmPurchasePopUpController::DeclareFields(ui::Fields<ConfirmPurchasePopUpController>& f) {
    // The modal base's fields are declared first, then this popup's own. The counters, the
    // callbacks and the remembered height are left out, as they are filled while the popup runs.
    DeclareModalFields(f);
    f.Add("buttonSprites", &ConfirmPurchasePopUpController::buttonSprites)
        .Add("labelText", &ConfirmPurchasePopUpController::labelText)
        .Add("mainRect", &ConfirmPurchasePopUpController::mainRect)
        .Add("rightBox", &ConfirmPurchasePopUpController::rightBox)
        .Add("productImage", &ConfirmPurchasePopUpController::productImage)
        .Add("productTextData", &ConfirmPurchasePopUpController::productTextData)
        .Add("productTextInfo", &ConfirmPurchasePopUpController::productTextInfo)
        .Add("productBlockLeft", &ConfirmPurchasePopUpController::productBlockLeft)
        .Add("productBlockRight", &ConfirmPurchasePopUpController::productBlockRight)
        .Add("buttons", &ConfirmPurchasePopUpController::buttons)
        .Add("button", &ConfirmPurchasePopUpController::button)
        .Method("OnButtonClick", &ConfirmPurchasePopUpController::OnButtonClick);
}

}  // namespace runemarch
