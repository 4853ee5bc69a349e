#pragma once
// The info popup: a tooltip with a title and a text next to the control that asked for it,
// above or below it and kept inside the screen, optionally ending in a live countdown, closed by
// the next press anywhere. It does not join the popup register; its order is its template's.
#include <functional>
#include <string>

#include "data/GameDate.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroups.h"

namespace runemarch {

class InfoPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(InfoPopUpController, "InfoPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using TimeSpanMessage = std::function<TimeSpan()>;

    static constexpr float kMaxInfoHeight = 700.0f;
    static constexpr float kWindowExtraHeight = 146.0f;
    static constexpr float kOverlap = 10.0f;
    static constexpr float kEdgeAllowance = 4.0f;

    static InfoPopUpController* Instance();

    // Fields, in declared order.
    TimeSpanMessage timeSpanMessage;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::RectTransform> backgroundRect;
    Ref<platform::ui::RectTransform> infoRect;
    Ref<platform::ui::ContentSizeFitter> infoSizeFitter;
    Ref<platform::ui::Label> labelText;
    Ref<platform::ui::Label> infoText;
    float saveInfoSize = 0;
    Ref<platform::ui::RectTransform> saveRect;
    Ref<platform::ui::RectTransform> rectTransform;
    platform::tween::Tween anim;
    std::string label, info, add;
    TimeSpan time;

    // Builders on the newest popup (texts are shown as given); without one they log.
    static void SetText(const std::string& label, const std::string& info);
    static void SetText(const std::string& label, const std::string& info, const std::string& add,
                        TimeSpanMessage timeSpanMessage);
    static void SetPosition(platform::ui::RectTransform* target);

    void Show();
    void Close();
    bool IsShown() const { return shown_; }

    // Where the window's centre goes for a control at canvas offset `controlY` (from the canvas
    // centre) of height `controlHeight`: below a control in the upper half, else above it.
    static float PlaceY(float controlY, float windowHeight, float controlHeight);
    // The window's centre x kept within the canvas.
    static float PlaceX(float controlX, float canvasWidth, float windowWidth);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<InfoPopUpController>& f);

private:
    platform::engine::Routine ShowAtEndOfFrame();
    platform::engine::Routine RefitAtEndOfFrame();
    void WriteTexts();
    void Resize();
    void Place();
    void Vanish();
    bool shown_ = false;
    bool closed_ = false;
    // The frame it woke in: the press of that frame is the one that opened it, not a close.
    uint64_t openedFrame_ = 0;
};

}  // namespace runemarch
