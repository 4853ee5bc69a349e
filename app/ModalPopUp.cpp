/*
 * Drives a popup from hidden to shown to destroyed. Awake hides it, Start waits out the frame and
 * calls Show, and Close or CloseImmediately ends it. The closing_ flag is shared by all of these:
 * once set, a pending first Show is skipped and further closes do nothing. PopUpButtons is
 * separate and stateless, and makes and paints the popup's buttons.
 */
#include "app/ModalPopUp.h"

#include "app/AppManager.h"
#include "app/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Label.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::tween::Ease;
using platform::tween::Tween;
namespace ui = platform::ui;

namespace {
Tween FadeImage(const platform::engine::Ref<ui::Image>& image, float to, float duration) {
    ui::Image* img = image.get();
    if (!img) return {};
    // The lambdas hold their own Ref and test it at each step, because the image may be destroyed
    // while the tween still runs. With no image the function returns an inactive tween, which
    // Close relies on.
    return Tween::To<float>([image] { return image ? image->color.a : 0.0f; },
                            [image](float a) {
                                if (image) image->color.a = a;
                            },
                            to, duration)
        .SetEase(Ease::Linear)
        .SetLink(img->gameObject());
}
}  // namespace

void ModalPopUp::Awake() {
    RegisterInstance();
    AppManager::SetOrder(gameObject());
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 0.0f;
}

void ModalPopUp::Start() { StartCoroutine(ShowAtEndOfFrame()); }

platform::engine::Routine ModalPopUp::ShowAtEndOfFrame() {
    co_await platform::engine::WaitForEndOfFrame();
    // A popup closed in the frame it was made must not be shown and start its tweens again.
    if (!closing_) Show();
}

void ModalPopUp::Show() {
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(false);
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    // Runs while the canvas group is still transparent, so the size change is not seen, and after
    // the frame's filling, so the content is there to measure.
    Resize();
    if (ui::Image* back = backPanel.get()) back->color.a = 0.0f;
    ui::RectTransform* window = backgroundRect.get();
    if (window) window->SetLocalScale({kWindowStartScale, kWindowStartScale, kWindowStartScale});
    if (ui::CanvasGroup* g = canvasGroup.get()) g->alpha = 1.0f;
    backFade_ = FadeImage(backPanel, kBackAlpha, kBackFadeSeconds);
    if (window)
        windowScale_ = platform::tween::Scale(window->transform(), 1.0f, kWindowScaleSeconds).SetEase(Ease::OutElastic);
    shown_ = true;
}

void ModalPopUp::Close() {
    if (closing_) return;  // a second tap while fading out changes nothing
    closing_ = true;
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    if (windowScale_.IsActive()) windowScale_.Kill();
    // The opening fade would otherwise keep pulling the same alpha towards 0.85 while the closing
    // one takes it to 0.
    if (backFade_.IsActive()) backFade_.Kill();
    if (ui::RectTransform* window = backgroundRect.get()) window->gameObject()->SetActive(false);
    // The callback runs after the fade, when something else may already have destroyed the popup,
    // so it holds a Ref and not a bare pointer.
    platform::engine::Ref<GameObject> self(gameObject());
    Tween fade = FadeImage(backPanel, 0.0f, kBackFadeSeconds);
    auto destroy = [self] {
        if (self) platform::engine::Destroy(self.get());
    };
    // With no back panel there is no fade to wait for and OnComplete would not come, so the object
    // is destroyed at once.
    if (fade.IsActive()) fade.OnComplete(destroy);
    else destroy();
}

void ModalPopUp::CloseImmediately() {
    if (closing_) return;
    closing_ = true;
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    if (windowScale_.IsActive()) windowScale_.Kill();
    if (backFade_.IsActive()) backFade_.Kill();
    platform::engine::Destroy(gameObject());
}

void ModalPopUp::OnCloseButtonClick() {
    if (closeEverywhere) Close();
}

void ModalPopUp::OnDestroy() {
    AppManager::SetOrder();
    ClearInstance();
}

GameObject* PopUpButtons::Next(GameObject* templateButton, GameObject* container, int buttonCount) {
    if (!templateButton) return nullptr;
    if (buttonCount == 0) return templateButton;
    GameObject* parent = container ? container : templateButton->parent();
    GameObject* copy = platform::engine::Instantiate(templateButton, parent);
    // A template kept inactive gives an inactive copy, so the copy is switched on here; the
    // template itself is returned for the first button as it stands.
    copy->SetActive(true);
    return copy;
}

void PopUpButtons::Paint(GameObject* button, const std::vector<ui::SpriteRef>& sprites, int colorIndex,
                         const std::string& text) {
    if (!button) return;
    GameObject* frame = button->childCount() > 0 ? button->GetChild(0) : button;
    std::vector<ui::Image*> images;
    ui::Label* label = nullptr;
    // Looks only at direct children of the frame, in child order: the first two images and the
    // first label are used.
    for (int i = 0; i < frame->childCount(); ++i) {
        GameObject* part = frame->GetChild(i);
        if (auto* img = part->GetComponent<ui::Image>(); img && images.size() < 2) images.push_back(img);
        else if (auto* l = part->GetComponent<ui::Label>(); l && !label) label = l;
    }
    for (size_t k = 0; k < images.size(); ++k) {
        // A colorIndex of 2 gives the first image sprites[2] and the second sprites[3]. An index
        // past the list or an empty sprite leaves the image as it was.
        const size_t s = static_cast<size_t>(colorIndex) + k;
        if (s < sprites.size() && sprites[s]) images[k]->sprite = sprites[s];
    }
    if (label) label->SetText(text);
}

int PopUpButtons::IndexOf(GameObject* button) { return button ? button->GetSiblingIndex() : -1; }

}  // namespace runemarch
