#pragma once
// The revive popup: made hidden during the defeat popup's exit and played by it. It grows in
// with its glow, folds its wings down, dissolves the cards and the wings, then clears the dimming
// and asks the battle to revive the hero and deal again (GameController::Revive).
//
// Timeline after Play, with the time scale at 1:
//   0.00  stage 1: "Hero_ressurection", the popup scales to 1 in 0.65 s, popup and glow fade in
//   0.25  stage 2: both wings rotate to rest in 0.35 s (back in-out)
//   0.60  stage 3: after 0.5 s the glow fades out and the three dissolves run in 0.75 s
//   1.85  stage 4: the popup body goes 0.35 s later; the dimming fades out in 0.25 s
//   2.10  the battle revives (when a battle is left), and the whole popup is removed, so the
//         transparent dimming never covers the field afterwards.
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class RevivePopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(RevivePopUpController, "RevivePopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static constexpr float kStartScale = 0.2f;
    static constexpr const char* kDissolve = "_Dissolve";

    // The live popup: set when it wakes, cleared when it is destroyed.
    static Ref<RevivePopUpController> instance;

    // Fields, in declared order.
    Ref<platform::ui::Image> fade;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::CanvasGroup> canvasGroupFX;
    Ref<platform::ui::RectTransform> transformPopUp;
    Ref<platform::ui::RectTransform> wingLeft;
    Ref<platform::ui::RectTransform> wingRight;
    // Images whose own material carries "_Dissolve": 0 shown, 1 gone.
    Ref<platform::ui::Image> cardsDissolve;
    Ref<platform::ui::Image> wingLeftDissolve;
    Ref<platform::ui::Image> wingRightDissolve;
    std::vector<platform::tween::Tween> tweens;
    bool isPlay = false;

    // Starts the live popup's animation once; later calls, or no live popup, do nothing.
    static void Play();
    void ShowStage_1();
    void ShowStage_2();
    void ShowStage_3();
    void ShowStage_4();
    platform::engine::Routine StartRoutine();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<RevivePopUpController>& f);

private:
    platform::tween::Tween& Keep(platform::tween::Tween t);
};

}  // namespace runemarch
