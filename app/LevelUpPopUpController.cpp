/*
 * Shows a new rank on the popup and plays its reveal. Start first lets SetRank fill the labels
 * from the rank table, asking for rank r - 1 for the old values and rank r for the new ones, then
 * PlayAppearAnimation builds one timed sequence and keeps it in startAnimation. The input blocker
 * that Start turns on is turned off by the last callback of that sequence, so the two must stay
 * paired. Widget references are checked before use, so a layout that lacks one loses only that
 * part of the display.
 */
#include "app/LevelUpPopUpController.h"

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/SoundManager.h"
#include "data/EconomyConfig.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::tween::Ease;
using platform::tween::Sequence;
namespace tw = platform::tween;
namespace ui = platform::ui;
using RT = GameSetting::ResourceType;

void LevelUpPopUpController::Start() {
    SetRank(PlayerData::PlayerRank());
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    PlayAppearAnimation();
}

// Stops the reveal if the popup goes away before it has ended, so its pending sounds and callbacks
// do not run for a closed popup.
void LevelUpPopUpController::OnDestroy() {
    if (startAnimation.IsActive()) startAnimation.Kill();
}

// An index past the end of the list or an empty reference is skipped, so layouts may supply fewer
// labels than SetRank writes.
void LevelUpPopUpController::SetLabel(const std::vector<Ref<ui::Label>>& labels, size_t index, int32_t value) {
    if (index < labels.size())
        if (ui::Label* l = labels[index].get()) l->SetText(std::to_string(value));
}

void LevelUpPopUpController::SetRank(int32_t r) {
    // The rank becomes argument 0 of the text. The key must match its table row letter for letter,
    // odd spelling included, or the player sees the key itself.
    if (ui::Label* l = rankText.get()) l->SetText(LocalizationManager::Localize("PopUps.Rank.RachedRank", r));

    // A rank without a row in the table reads 0 everywhere (the table's own rule).
    const RanksConfig* table = GlobalSetting::Ranks();
    // These helpers turn a missing table into 0, the same value that a missing row gives.
    auto stamina = [table](int32_t rank) { return table ? table->GetStaminaMaxValue(rank) : 0; };
    auto heroes = [table](int32_t rank) { return table ? table->GetHeroSlotsMaxValue(rank) : 0; };
    auto units = [table](int32_t rank) { return table ? table->GetUnitSlotsMaxValue(rank) : 0; };
    // Takes the amounts listed for rank r alone; unlike the limits, they are not compared with the
    // previous rank.
    auto reward = [table, r](RT resource) { return table ? table->GetResourceRewardForRank(r, resource) : 0; };

    const int32_t staminaNew = stamina(r);
    const int32_t staminaOld = stamina(r - 1);
    SetLabel(upgradesTextsOld, 0, staminaOld);
    // Only stamina can hide its new value. With 20 before and 20 now, raised is false: the old
    // label reads 20, and the new label and the arrow are hidden. With 20 and 22, both numbers and
    // the arrow show.
    const bool raised = staminaNew != staminaOld;
    if (raised) SetLabel(upgradesTextsNew, 0, staminaNew);
    if (!upgradesTextsNew.empty())
        if (ui::Label* l = upgradesTextsNew[0].get()) l->gameObject()->SetActive(raised);
    if (GameObject* arrow = staminaUpgradeArrow.get()) arrow->SetActive(raised);

    // Hero and unit slots show both columns even when the numbers are equal.
    SetLabel(upgradesTextsOld, 1, heroes(r - 1));
    SetLabel(upgradesTextsNew, 1, heroes(r));
    SetLabel(upgradesTextsOld, 2, units(r - 1));
    SetLabel(upgradesTextsNew, 2, units(r));

    // The order here must match the order of rewardsTexts, and the loop bound must match the
    // length of this array.
    const RT rewards[] = {RT::Gem, RT::SummonChip, RT::EpicHeroSummonChip, RT::EpicUnitSummonChip};
    for (size_t i = 0; i < 4; ++i) {
        const int32_t amount = reward(rewards[i]);
        ui::Label* l = i < rewardsTexts.size() ? rewardsTexts[i].get() : nullptr;
        if (!l) continue;
        // Switching the parent hides whatever shares the line with the number; a label without a
        // parent is switched itself.
        GameObject* line = l->gameObject()->parent() ? l->gameObject()->parent() : l->gameObject();
        if (amount == 0) {
            line->SetActive(false);
        } else {
            line->SetActive(true);
            l->SetText(std::to_string(amount));
        }
    }
}

// Reveal from 0 to 0.5 s, drop from 1.45 s to 2.25 s, information fade from 2.25 s to 2.75 s, then
// the blocker goes. kInfoStart equals kDropStart + kDropSeconds, so a change to the drop's times
// needs the same change there. The tweens name only end values; the starting scale, angles,
// position and information alpha are not set here.
void LevelUpPopUpController::PlayAppearAnimation() {
    if (startAnimation.IsActive()) startAnimation.Kill();
    if (ui::CanvasGroup* effect = effectCanvas.get()) {
        effect->gameObject()->SetActive(true);
        effect->alpha = 1.0f;
    }
    Sequence s = Sequence::Create();
    if (GameObject* circle = circleRoot.get())
        s.Insert(0.0f, tw::Scale(circle->transform(), 1.0f, kRevealSeconds).SetEase(Ease::OutBack));
    s.InsertCallback(kRevealSeconds, [] { SoundManager::PlaySounds("3_star", 1.0f, 1.0f); });
    for (GameObject* wing : {leftWingTr.get(), rightWingtr.get()})
        if (wing)
            s.Insert(0.0f, tw::LocalRotate(wing->transform(), {0, 0, 0}, kRevealSeconds)
                               .SetEase(Ease::InOutBack, kWingOvershoot));
    // The callbacks hold their own reference to the object rather than this controller, and test
    // it when they run.
    Ref<GameObject> effectFx = fx;
    s.InsertCallback(kDropStart, [effectFx] {
        SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
        if (effectFx) effectFx->SetActive(true);
    });
    if (ui::RectTransform* root = effectRoot.get())
        s.Insert(kDropStart, ui::AnchorPosY(*root, kEffectRootY, kDropSeconds).SetEase(Ease::InOutBack));
    Ref<GameObject> blocker = antiTapPanel;
    if (ui::CanvasGroup* info = infoRoot.get()) s.Insert(kInfoStart, ui::Fade(*info, 1.0f, kInfoSeconds));
    // Placed outside the infoRoot check, so the popup is unblocked at 2.75 s even when there is no
    // information block to fade.
    s.InsertCallback(kInfoStart + kInfoSeconds, [blocker] {
        if (blocker) blocker->SetActive(false);
    });
    s.SetLink(gameObject());
    startAnimation = s;
}

void LevelUpPopUpController::OnNextClicked() { AppManager::LoadScene(AppManager::kMenuScene); }

// The strings are the names the members are registered under. They are independent of the C++
// identifiers, so renaming a member does not rename its entry.
void LevelUpPopUpController::DeclareFields(ui::Fields<LevelUpPopUpController>& f) {
    f.Add("rankText", &LevelUpPopUpController::rankText)
        .Add("upgradesTextsOld", &LevelUpPopUpController::upgradesTextsOld)
        .Add("upgradesTextsNew", &LevelUpPopUpController::upgradesTextsNew)
        .Add("rewardsTexts", &LevelUpPopUpController::rewardsTexts)
        .Add("staminaUpgradeArrow", &LevelUpPopUpController::staminaUpgradeArrow)
        .Add("effectRoot", &LevelUpPopUpController::effectRoot)
        .Add("leftWingTr", &LevelUpPopUpController::leftWingTr)
        .Add("rightWingtr", &LevelUpPopUpController::rightWingtr)
        .Add("circleRoot", &LevelUpPopUpController::circleRoot)
        .Add("infoRoot", &LevelUpPopUpController::infoRoot)
        .Add("effectCanvas", &LevelUpPopUpController::effectCanvas)
        .Add("fx", &LevelUpPopUpController::fx)
        .Add("antiTapPanel", &LevelUpPopUpController::antiTapPanel)
        .Method("OnNextClicked", &LevelUpPopUpController::OnNextClicked);
}

}  // namespace runemarch
