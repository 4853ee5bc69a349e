#pragma once
// The victory popup, made by the turn loop 0.75 s after the last enemy falls. It reads the loot
// the roll left in GameSetting and the profile's episode and level, plays a staged entrance and
// pops the loot cells in, then offers one continue button: the menu (through the rank-up popup
// when a new rank was reached), or the battle scene again while the tutorial's scripted battles
// are not done. It saves nothing and logs nothing itself.
//
// Entrance, with the time scale at 1 (each stage starts when the named tween of the one before
// ends; times from the popup's first run):
//   0.00  stage 1: dimming to 0.85, right sword flies in after 0.5 s, ribbon decorations fade in
//   0.70  stage 2: particles, left sword flies in after 0.3 s
//   1.30  stage 3: "2_star", the title fades and springs in after 0.1 s
//   1.65  stage 4: after 2 s the dimming clears and the background fades in
//   4.40  stage 5: "Pop_down", the ribbon rises to 300
//   5.10  stage 6: input blocker off, content panel fades in, cell i pops 0.45 + 0.2 i s later
//   5.85  stage 7: Complete; the panel takes taps
//
// `instance` is the live popup: it reads empty once the popup is destroyed (a scene reload), so
// the tutorial's scripts never wait on a popup that is gone.
#include <vector>

#include "battle/ResourceItemWinUIController.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class VictoryPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(VictoryPopUpController, "VictoryPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Vec3 = platform::engine::Vec3;

    static constexpr float kRibbonY = 300.0f;
    static constexpr float kFirstCellDelay = 0.45f;
    static constexpr float kCellStep = 0.2f;

    static Ref<VictoryPopUpController> instance;

    // Fields, in declared order (object references set on the template).
    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::RectTransform> ribbon;
    Ref<platform::ui::Image> fade;
    Ref<platform::ui::CanvasGroup> background;
    Ref<platform::ui::CanvasGroup> panel;
    Ref<platform::ui::Image> ribbonShadow;
    Ref<platform::ui::Image> ribbonLine;
    Ref<GameObject> swordRight;
    Ref<GameObject> swordLeft;
    Vec3 swordRightPos{};
    Vec3 swordLeftPos{};
    Ref<platform::ui::Label> vicroryText;
    Ref<platform::ui::Label> provinceText;
    Ref<platform::ui::Label> stageText;
    Ref<platform::ui::Label> lootText;
    Ref<GameObject> particlesFX;
    // A quick rise past the end and a settle back: the swords land with a little bounce.
    platform::tween::AnimationCurve bounceCurve{{0.0f, 0.0f, 0.0f, 2.6f}, {0.7f, 1.08f, 0.0f, 0.0f},
                                                {1.0f, 1.0f, 0.0f, 0.0f}};
    Ref<platform::ui::ScrollRect> scrollRect;
    const platform::engine::Template* lootItemPrefab = nullptr;
    Ref<platform::ui::RectTransform> lootParentTransform;
    std::vector<platform::tween::Tween> tweens;
    bool complete = false;
    std::vector<Ref<ResourceItemWinUIController>> winLootItems;

    bool Complete() const { return complete; }
    void OnContinueButtonClick();
    void SetLoot();
    void Stage_1();
    void Stage_2();
    void Stage_3();
    void Stage_4();
    void Stage_5();
    void Stage_6();
    void Stage_7();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<VictoryPopUpController>& f);

private:
    // Keeps the tween for the kill on destroy, linked to the popup.
    platform::tween::Tween& Keep(platform::tween::Tween t);
};

}  // namespace runemarch
