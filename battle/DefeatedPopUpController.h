#pragma once
// The defeat popup, made by the turn loop 1.75 s after the player's hero falls. It shows the
// level's rolled loot (what the player stands to lose) and two ways out: give up (back to the
// menu) or fight on for the "Revive" price in gems - free while the tutorial's eighth stage is
// not done - which hands over to the revive popup. Gems are spent through the profile; the
// revive's analytics come from the battle.
//
// Entrance, with the time scale at 1 (times from the popup's first run):
//   0.00  stage 1: dimming to 0.85, the penalty emblem pops in after 0.5 s, ribbon decorations
//   0.70  stage 2: particles, "2_star", the title fades and springs in after 0.1 s
//   1.05  stage 3: after 2 s the dimming clears and the background fades in
//   3.80  stage 4: "Pop_down", the ribbon rises to 480
//   4.50  stage 5: input blocker off, content panel fades in
//   5.25  stage 6: the panel takes taps
// Exit (fight): blocker on and the revive popup made hidden; panel out in 0.35 s; ribbon up to
// 1500 and background out; then the revive popup plays and this popup destroys itself.
//
// Besides the rules as given:
// - giving up locks the popup until the scene changes: no fight (and no paid revive) after it,
//   and the battle's give-up analytics are logged once; a fight under way ignores both buttons;
// - `instance` is the live popup and reads empty once it is destroyed;
// - the gem count leaves the currency-changed event whenever the popup goes away.
#include <optional>
#include <vector>

#include "data/EconomyConfig.h"
#include "platform/engine/Event.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class DefeatedPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(DefeatedPopUpController, "DefeatedPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static constexpr float kRibbonY = 480.0f;
    static constexpr float kRibbonGoneY = 1500.0f;
    static constexpr const char* kPriceId = "Revive";
    static constexpr const char* kFreeColor = "#FF80FF";

    static Ref<DefeatedPopUpController> instance;

    // Fields, in declared order (references set on the template).
    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::RectTransform> ribbon;
    Ref<platform::ui::Image> fade;
    Ref<platform::ui::CanvasGroup> background;
    Ref<platform::ui::CanvasGroup> panel;
    Ref<platform::ui::Image> ribbonShadow;
    Ref<platform::ui::Image> ribbonLine;
    Ref<GameObject> Penalty;
    Ref<GameObject> GiveUpBTN;
    Ref<platform::ui::Label> gemText;
    Ref<platform::ui::Label> defeatedText;
    Ref<platform::ui::Label> heroDownText;
    Ref<platform::ui::Label> leaveNowText;
    Ref<platform::ui::Label> continueFightText;
    Ref<platform::ui::Label> giveUpBTNText;
    Ref<platform::ui::Label> fightBTNText;
    Ref<GameObject> particlesFX;
    // The emblem overshoots and settles.
    platform::tween::AnimationCurve bounceCurve{{0.0f, 0.0f, 0.0f, 2.6f}, {0.7f, 1.12f, 0.0f, 0.0f},
                                                {1.0f, 1.0f, 0.0f, 0.0f}};
    Ref<platform::ui::ScrollRect> scrollRect;
    const platform::engine::Template* lootItemPrefab = nullptr;
    Ref<platform::ui::RectTransform> lootParentTransform;
    std::vector<platform::tween::Tween> tweens;
    // The "Revive" entry of the price table; empty when the table has none.
    std::optional<PriceInfo> price;

    // Free while the tutorial's eighth stage is not done.
    static bool ReviveIsFree();
    void OnFightButtonClick();
    void OnGiveUpButtonClick();
    void UpdateGem();
    void SetLoot();
    void ShowStage_1();
    void ShowStage_2();
    void ShowStage_3();
    void ShowStage_4();
    void ShowStage_5();
    void ShowStage_6();
    void HideStage_1();
    void HideStage_2();
    void HideStage_3();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<DefeatedPopUpController>& f);

private:
    platform::tween::Tween& Keep(platform::tween::Tween t);
    void LeaveCurrencyEvent();
    bool locked_ = false;  // given up or fighting on: the buttons do nothing more
    bool listening_ = false;
    platform::engine::Event<>::Token currencyToken_{};
};

}  // namespace runemarch
