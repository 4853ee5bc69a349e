#pragma once
// The pattern every stacked modal popup shares: registered with the shell's popup register when
// it wakes (which gives it its sorting order), transparent until the end of its first frame so
// the screen that made it can fill it in the same frame, then shown with the back panel dimming
// in and the window springing up; closed with the input blocker on, the window hidden and the
// back panel fading out before the object goes.
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class ModalPopUp : public platform::ui::UIBehaviour {
public:
    template <class T> using Ref = platform::engine::Ref<T>;

    static constexpr float kBackAlpha = 0.85f;
    static constexpr float kBackFadeSeconds = 0.25f;
    static constexpr float kWindowScaleSeconds = 0.5f;
    static constexpr float kWindowStartScale = 0.95f;

    Ref<platform::engine::GameObject> antiTapPanel;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::Image> backPanel;
    Ref<platform::ui::RectTransform> backgroundRect;
    bool closeEverywhere = false;

    void Show();
    void Close();
    // Closing without the fade: the input blocker on, the sound, and the object destroyed at the
    // end of this frame. Does nothing once closing has begun.
    void CloseImmediately();
    // The full-screen area under the window: closes only with close-everywhere set.
    void OnCloseButtonClick();
    bool IsClosing() const { return closing_; }
    bool IsShown() const { return shown_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class C>
    static void DeclareModalFields(platform::ui::Fields<C>& f) {
        f.Add("antiTapPanel", &ModalPopUp::antiTapPanel)
            .Add("canvasGroup", &ModalPopUp::canvasGroup)
            .Add("backPanel", &ModalPopUp::backPanel)
            .Add("backgroundRect", &ModalPopUp::backgroundRect)
            .Add("closeEverywhere", &ModalPopUp::closeEverywhere)
            .Method("Show", &ModalPopUp::Show)
            .Method("Close", &ModalPopUp::Close)
            .Method("OnCloseButtonClick", &ModalPopUp::OnCloseButtonClick);
    }

protected:
    ModalPopUp() = default;
    ModalPopUp(const ModalPopUp&) = default;
    // Sizes the window to its content (each popup its own rule).
    virtual void Resize() {}
    // The class's newest instance: set when woken, cleared when destroyed if still this one.
    virtual void RegisterInstance() = 0;
    virtual void ClearInstance() = 0;

private:
    platform::engine::Routine ShowAtEndOfFrame();
    platform::tween::Tween backFade_;
    platform::tween::Tween windowScale_;
    bool closing_ = false;
    bool shown_ = false;
};

// The button copies of a popup: the template is the container's first child and each further
// button a copy after it, so a button's child index is the index of its callback.
struct PopUpButtons {
    // The button to fill for the next SetButton: the template for the first, else a new copy.
    static platform::engine::GameObject* Next(platform::engine::GameObject* templateButton,
                                              platform::engine::GameObject* container, int buttonCount);
    // Paints the inner frame's two images with sprites c and c + 1 and sets its text.
    static void Paint(platform::engine::GameObject* button, const std::vector<platform::ui::SpriteRef>& sprites,
                      int colorIndex, const std::string& text);
    // The child index of the button that was pressed.
    static int IndexOf(platform::engine::GameObject* button);
};

}  // namespace runemarch
