/*
 * Builds and runs a modal warning window through one shared reference to the newest popup. The
 * static builders fetch that popup through Target, while the listener wired by Bind returns to the
 * instance whose button was pressed. Button n and entry n of messages belong together, so
 * SetButton adds both in the same call and OnButtonClick looks the callback up by the button's
 * index. Resize fits the window around the text and caps the text's height.
 */
#include "app/WarningPopUpController.h"

#include <cmath>

#include "app/LocalizationManager.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"

namespace runemarch {

using platform::engine::GameObject;
namespace ui = platform::ui;

namespace {
platform::engine::Ref<WarningPopUpController>& Newest() {
    static platform::engine::Ref<WarningPopUpController> instance;
    return instance;
}
WarningPopUpController* Target(const char* builder) {
    WarningPopUpController* p = Newest().get();
    if (!p) platform::system::LogWarning(std::string("WarningPopUpController.") + builder + ": no popup is open");
    return p;
}
}  // namespace

WarningPopUpController* WarningPopUpController::Instance() { return Newest().get(); }
void WarningPopUpController::ResetStatics() { Newest().reset(); }

void WarningPopUpController::RegisterInstance() { Newest() = this; }
void WarningPopUpController::ClearInstance() {
    // The reference is dropped only if it still points here, so an older popup that goes away does
    // not unregister a newer one.
    if (Newest().get() == this) Newest().reset();
}

void WarningPopUpController::Awake() {
    ModalPopUp::Awake();
    // The button from the layout gets its listener here; SetButton binds only the later ones.
    Bind(button.get());
}

void WarningPopUpController::Bind(GameObject* btn) {
    if (!btn) return;
    auto* b = btn->GetComponent<ui::Button>();
    if (!b) return;
    Ref<WarningPopUpController> self(this);
    Ref<GameObject> pressed(btn);
    // The listener holds Refs instead of raw pointers and tests both before the call, so a click
    // does nothing once either is gone.
    b->onClick.AddListener([self, pressed] {
        if (self && pressed) self->OnButtonClick(pressed.get());
    });
}

void WarningPopUpController::SetText(const std::string& label, const std::string& info, bool localize) {
    WarningPopUpController* p = Target("SetText");
    if (!p) return;
    if (ui::Label* l = p->labelText.get()) l->SetText(localize ? LocalizationManager::Localize(label) : label);
    if (ui::Label* t = p->infoText.get()) t->SetText(localize ? LocalizationManager::Localize(info) : info);
}

void WarningPopUpController::SetButton(ButtonColor buttonColor, const std::string& text, bool localize,
                                       Message message) {
    WarningPopUpController* p = Target("SetButton");
    if (!p) return;
    GameObject* btn = PopUpButtons::Next(p->button.get(), p->buttons.get(), p->buttonCount);
    if (!btn) return;
    // The first button was already bound in Awake, and binding it again would add a second
    // listener.
    if (p->buttonCount > 0) p->Bind(btn);
    ++p->buttonCount;
    PopUpButtons::Paint(btn, p->buttonSprites, static_cast<int>(buttonColor),
                        localize ? LocalizationManager::Localize(text) : text);
    // An empty callback is stored too; skipping it would shift the later callbacks onto the wrong
    // buttons.
    p->messages.push_back(std::move(message));
}

void WarningPopUpController::SetCloseEverywhere(bool close) {
    if (WarningPopUpController* p = Target("SetCloseEverywhere")) p->closeEverywhere = close;
}

void WarningPopUpController::OnButtonClick(GameObject* btn) {
    if (IsClosing()) return;
    const int index = PopUpButtons::IndexOf(btn);
    // A button without a usable callback still closes the popup, because Close runs in either
    // case.
    if (index >= 0 && static_cast<size_t>(index) < messages.size() && messages[static_cast<size_t>(index)]) {
        Message m = messages[static_cast<size_t>(index)];  // the callback may fill another popup
        m();
    }
    Close();
}

void WarningPopUpController::Resize() {
    ui::RectTransform* info = infoRect.get();
    if (!info) return;
    // Whole units are compared, so a change from 320.2 to 320.7 causes no new layout.
    const float height = std::trunc(info->rect().height);
    if (height == saveInfoSize) return;
    saveInfoSize = height;
    if (height > kMaxInfoHeight) {
        // The fitter is switched off first, as it would otherwise set the height from the content
        // again. A text of 900 becomes 700 and the window 1200; the next call reads 700 and
        // returns early.
        if (ui::ContentSizeFitter* fitter = infoSizeFitter.get()) fitter->SetEnabled(false);
        info->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, kMaxInfoHeight);
        saveInfoSize = kMaxInfoHeight;
    }
    if (ui::RectTransform* window = backgroundRect.get())
        window->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, saveInfoSize + kWindowExtraHeight);
}

void WarningPopUpController::DeclareFields(ui::Fields<WarningPopUpController>& f) {
    DeclareModalFields(f);
    f.Add("buttonSprites", &WarningPopUpController::buttonSprites)
        .Add("labelText", &WarningPopUpController::labelText)
        .Add("infoText", &WarningPopUpController::infoText)
        .Add("infoRect", &WarningPopUpController::infoRect)
        .Add("infoSizeFitter", &WarningPopUpController::infoSizeFitter)
        .Add("buttons", &WarningPopUpController::buttons)
        .Add("button", &WarningPopUpController::button)
        .Method("OnButtonClick", &WarningPopUpController::OnButtonClick);
}

}  // namespace runemarch
