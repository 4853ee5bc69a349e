#pragma once
// The rank-up popup the victory popup opens when a battle raised the player's rank: an animated
// reveal of the new rank, what the rank raised (stamina maximum, hero and unit roster slots, old
// and new) and the rewards that came with it. Its button loads the menu; an input blocker covers
// it until the information block has faded in.
#include <cstdint>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace runemarch {

class LevelUpPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(LevelUpPopUpController, "LevelUpPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    // Where the emblem drops to, and the reveal's times from its start.
    static constexpr float kEffectRootY = 626.0f;
    static constexpr float kRevealSeconds = 0.5f;
    static constexpr float kDropStart = 1.45f;
    static constexpr float kDropSeconds = 0.8f;
    static constexpr float kInfoStart = 2.25f;
    static constexpr float kInfoSeconds = 0.5f;
    static constexpr float kWingOvershoot = 10.0f;

    Ref<platform::ui::Label> rankText;
    // 0 stamina maximum, 1 hero slots, 2 unit slots.
    std::vector<Ref<platform::ui::Label>> upgradesTextsOld;
    std::vector<Ref<platform::ui::Label>> upgradesTextsNew;
    // 0 gems, 1 summon chips, 2 epic hero summon chips, 3 epic unit summon chips.
    std::vector<Ref<platform::ui::Label>> rewardsTexts;
    Ref<GameObject> staminaUpgradeArrow;
    Ref<platform::ui::RectTransform> effectRoot;
    Ref<GameObject> leftWingTr;
    Ref<GameObject> rightWingtr;
    Ref<GameObject> circleRoot;
    Ref<platform::ui::CanvasGroup> infoRoot;
    Ref<platform::ui::CanvasGroup> effectCanvas;
    Ref<GameObject> fx;
    Ref<GameObject> antiTapPanel;
    platform::tween::Sequence startAnimation;

    void SetRank(int32_t rank);
    void PlayAppearAnimation();
    void OnNextClicked();

    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<LevelUpPopUpController>& f);

private:
    void SetLabel(const std::vector<Ref<platform::ui::Label>>& labels, size_t index, int32_t value);
};

}  // namespace runemarch
