#pragma once
// The guide's help bubble: a framed text placed above or below a target (a control or the
// pointer that shows it), kept 10 units off the canvas's side edges. Beside a control the screen
// half decides the side (`reverse` swaps it); beside a pointer the bubble takes the pointer's far
// side from what it points at, so it never covers that. Like the pointer it places
// itself once, one frame after it is made (the label has laid its text out by then), and fades
// in real time; closing it fades it out and destroys it.
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class TutorialInfo : public platform::ui::UIBehaviour {
    RM_COMPONENT(TutorialInfo, "TutorialInfo")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kPadWidth = 90.0f;
    static constexpr float kPadHeight = 64.0f;
    static constexpr float kGapBelow = 12.0f;
    static constexpr float kSideMargin = 10.0f;

    // Fields, in declared order.
    Ref<platform::ui::Label> text;
    Ref<platform::ui::Canvas> canvas;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::RectTransform> infoRect;
    Ref<platform::ui::RectTransform> textRect;
    Ref<platform::ui::RectTransform> rectTransform;  // the guide canvas's rectangle
    Ref<platform::ui::RectTransform> saveRect;       // the target's rectangle
    platform::tween::Tween tween;
    bool reverse = false;

    void Set(GameObject* target, platform::ui::Canvas* mainCanvas, std::string_view text, bool reverse = false);
    void Show();
    void Hide(bool fast);
    void SetSortingOrder(int order);
    void SetPosition();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<TutorialInfo>& f);

private:
    platform::engine::Routine Begin();
    float maxTextWidth_ = 760.0f;  // the label's width in the template: where the text wraps
    bool closing_ = false;
};

}  // namespace runemarch
