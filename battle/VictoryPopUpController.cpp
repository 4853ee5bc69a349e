/*
 * Plays the victory popup's entrance and handles its continue button. Start fills in the texts and
 * the loot cells, then enters a chain of seven stages in which the end of one tween starts the
 * next; the last stage sets complete and opens the panel to input. The stage callbacks hold a Ref
 * to the popup and test it before going on. One tween list is shared by Keep and the EndPopUpBeats
 * steps, and OnDestroy kills what is still active in it.
 */
#include "battle/VictoryPopUpController.h"

#include <string>

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/ShellLinks.h"
#include "app/SoundManager.h"
#include "battle/EndPopUpBeats.h"
#include "battle/LootRow.h"
#include "data/AssetsManager.h"
#include "data/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::tween::Ease;
using platform::tween::Tween;
namespace tw = platform::tween;
namespace ui = platform::ui;

platform::engine::Ref<VictoryPopUpController> VictoryPopUpController::instance;

namespace {
constexpr float kElasticAmplitude = 0.07f;
constexpr float kElasticPeriod = 0.5f;

// "Province 3": the localized word, a space and the number. The word is an argument, never the
// format, so a stray brace in a translation shows as written.
std::string Numbered(std::string_view key, int32_t number) {
    const std::string args[] = {LocalizationManager::Localize(key), std::to_string(number)};
    return LocalizationManager::Format("{0} {1}", args);
}
}  // namespace

// The returned reference points into the vector, so it must be used before another tween is added.
Tween& VictoryPopUpController::Keep(Tween t) {
    tweens.push_back(t);
    return tweens.back();
}

void VictoryPopUpController::Awake() { instance = this; }

void VictoryPopUpController::OnDestroy() {
    for (Tween& t : tweens)
        if (t.IsActive()) t.Kill();
    tweens.clear();
    if (instance.get() == this) instance.reset();
}

void VictoryPopUpController::Start() {
    SoundManager::PlaySounds("Level_complete", 1.0f, 1.0f);
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    if (ui::Label* l = vicroryText.get()) l->SetText(LocalizationManager::Localize("PopUps.VicroryText"));
    // Episode and level count from 0 and the texts from 1, so episode 2 reads as province 3.
    if (ui::Label* l = provinceText.get()) l->SetText(Numbered("PopUps.ProvinceText", PlayerData::CurrentEpisode() + 1));
    if (ui::Label* l = stageText.get()) l->SetText(Numbered("PopUps.StageText", PlayerData::CurrentLevel() + 1));
    if (ui::Label* l = lootText.get()) l->SetText(LocalizationManager::Localize("PopUps.LootText"));
    // The cells must exist before the chain starts: a stage with a missing target calls the next
    // directly, so Stage_6, which walks them, could run inside this call.
    SetLoot();
    Stage_1();
}

void VictoryPopUpController::SetLoot() {
    // Tiles without the win controller stay in the row but are left out of winLootItems, so they
    // get no pop-in and take no place in its timing.
    for (ResourceItemUIController* tile : LootRow::Fill(scrollRect.get(), lootParentTransform.get(), lootItemPrefab, false))
        if (auto* cell = dynamic_cast<ResourceItemWinUIController*>(tile)) winLootItems.emplace_back(cell);
}

void VictoryPopUpController::Stage_1() {
    if (ui::Image* f = fade.get()) Keep(ui::Fade(*f, 0.85f, 0.3f));
    // This sword lands at 0.5 + 0.3 = 0.8 s, which is 0.1 s after the 0.7 s line fade below has
    // started Stage_2.
    if (GameObject* sword = swordRight.get())
        Keep(tw::LocalMove(sword->transform(), swordRightPos, 0.3f).SetDelay(0.5f).SetEase(bounceCurve));
    if (ui::Image* shadow = ribbonShadow.get()) Keep(ui::Fade(*shadow, 1.0f, 0.7f));
    Ref<VictoryPopUpController> self(this);
    if (ui::Image* line = ribbonLine.get()) {
        Keep(ui::Fade(*line, 1.0f, 0.7f)).OnComplete([self] {
            if (self) self->Stage_2();
        });
    } else {
        Stage_2();
    }
}

void VictoryPopUpController::Stage_2() {
    if (GameObject* fx = particlesFX.get()) fx->SetActive(true);
    Ref<VictoryPopUpController> self(this);
    if (GameObject* sword = swordLeft.get()) {
        // Stage_3 waits for this landing, 0.3 + 0.3 = 0.6 s after the stage begins.
        Keep(tw::LocalMove(sword->transform(), swordLeftPos, 0.3f).SetDelay(0.3f).SetEase(bounceCurve))
            .OnComplete([self] {
                if (self) self->Stage_3();
            });
    } else {
        Stage_3();
    }
}

void VictoryPopUpController::Stage_3() {
    SoundManager::PlaySounds("2_star", 1.0f, 1.0f);
    Ref<VictoryPopUpController> self(this);
    EndPopUpBeats::TitleIn(vicroryText.get(), tweens, [self] {
        if (self) self->Stage_4();
    });
}

void VictoryPopUpController::Stage_4() {
    Ref<VictoryPopUpController> self(this);
    EndPopUpBeats::BackdropIn(fade.get(), background.get(), tweens, [self] {
        if (self) self->Stage_5();
    });
}

void VictoryPopUpController::Stage_5() {
    SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    Ref<VictoryPopUpController> self(this);
    EndPopUpBeats::RibbonDown(ribbon.get(), kRibbonY, tweens, [self] {
        if (self) self->Stage_6();
    });
}

void VictoryPopUpController::Stage_6() {
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(false);
    // Cell 0 waits 0.45 s, cell 1 0.65 s and cell 2 0.85 s. From cell 2 on the pop-in starts after
    // the 0.75 s panel fade, so complete can already be true while cells are still appearing. An
    // emptied reference keeps its index and leaves a gap in the rhythm.
    for (size_t i = 0; i < winLootItems.size(); ++i)
        if (ResourceItemWinUIController* cell = winLootItems[i].get())
            cell->StartAnimation(kFirstCellDelay + kCellStep * static_cast<float>(i));
    Ref<VictoryPopUpController> self(this);
    if (ui::CanvasGroup* p = panel.get()) {
        Keep(ui::Fade(*p, 1.0f, 0.75f)).OnComplete([self] {
            if (self) self->Stage_7();
        });
    } else {
        Stage_7();
    }
}

void VictoryPopUpController::Stage_7() {
    // Set outside the panel check, so code that waits on Complete() is released even without a
    // panel.
    complete = true;
    if (ui::CanvasGroup* p = panel.get()) {
        p->interactable = true;
        p->blocksRaycasts = true;
    }
}

void VictoryPopUpController::OnContinueButtonClick() {
    // A stage above 0 leads to the menu or the rank-up popup; otherwise the switch below picks the
    // next battle.
    if (TutorialHooks::GetStage(2) > 0) {
        if (TutorialHooks::IsFinished()) AppManager::SetAutoOpenMap(true);
        if (!PlayerData::NewRankAchieved()) {
            AppManager::LoadScene(AppManager::kMenuScene);
            return;
        }
        // The rank-up popup leads on to the menu; the victory popup stays underneath it.
        const platform::engine::Template* t = AssetsManager::instance ? AssetsManager::RankUpPopUp() : nullptr;
        // Cleared before either way on, popup or menu, so a further click finds the flag down and
        // loads the menu instead of making a second rank-up popup.
        PlayerData::SetNewRankAchieved(false);
        if (t) platform::engine::Engine::Current().Instantiate(*t);
        else AppManager::LoadScene(AppManager::kMenuScene);  // no popup to lead on: straight to the menu
        return;
    }
    // A scripted tutorial battle comes next: the same layout's battle scene again.
    switch (AppManager::mode) {
        // Modes 1, 2 and 3 load scenes 2, 4 and 5; with another mode the click does nothing.
        case 1: AppManager::LoadScene(2); break;
        case 2: AppManager::LoadScene(4); break;
        case 3: AppManager::LoadScene(5); break;
        default: break;
    }
}

// bounceCurve is not declared here, so the curve written in the class stands.
void VictoryPopUpController::DeclareFields(ui::Fields<VictoryPopUpController>& f) {
    f.Add("antiTapPanel", &VictoryPopUpController::antiTapPanel)
        .Add("ribbon", &VictoryPopUpController::ribbon)
        .Add("fade", &VictoryPopUpController::fade)
        .Add("background", &VictoryPopUpController::background)
        .Add("panel", &VictoryPopUpController::panel)
        .Add("ribbonShadow", &VictoryPopUpController::ribbonShadow)
        .Add("ribbonLine", &VictoryPopUpController::ribbonLine)
        .Add("swordRight", &VictoryPopUpController::swordRight)
        .Add("swordLeft", &VictoryPopUpController::swordLeft)
        .Add("swordRightPos", &VictoryPopUpController::swordRightPos)
        .Add("swordLeftPos", &VictoryPopUpController::swordLeftPos)
        .Add("vicroryText", &VictoryPopUpController::vicroryText)
        .Add("provinceText", &VictoryPopUpController::provinceText)
        .Add("stageText", &VictoryPopUpController::stageText)
        .Add("lootText", &VictoryPopUpController::lootText)
        .Add("particlesFX", &VictoryPopUpController::particlesFX)
        .Add("scrollRect", &VictoryPopUpController::scrollRect)
        .Add("lootItemPrefab", &VictoryPopUpController::lootItemPrefab)
        .Add("lootParentTransform", &VictoryPopUpController::lootParentTransform)
        .Method("OnContinueButtonClick", &VictoryPopUpController::OnContinueButtonClick);
}

}  // namespace runemarch
