/*
 * Runs the gate reveal as a chain of coroutines over the result held by SummoningPopUpController.
 * Controller chooses the next step: a charge step spawns a card and hands over to the hold step,
 * which fades the card out and calls Controller again until the cards run out and the result list
 * opens. The stored routine handles double as the state: OnScreenClick reads them to learn which
 * step is running and swaps it for its fast version. Each step therefore has to clear its own
 * handle before it starts the next one.
 */
#include "campaign/summoning/SummoningGatesPopUpController.h"

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/ShellLinks.h"
#include "campaign/summoning/SummoningCardData.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "campaign/summoning/SummoningResultPopUpController.h"
#include "data/AssetsManager.h"
#include "data/DeckCard.h"
#include "data/EnumNames.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Effects.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::GameObject;
using platform::engine::WaitForSeconds;

void PlayParticles(GameObject* group) {
    if (!group) return;
    for (auto* e : group->GetComponentsInChildren<ui::ParticleEmitter>(true)) e->Play();
}
void StopParticles(GameObject* group) {
    if (!group) return;
    for (auto* e : group->GetComponentsInChildren<ui::ParticleEmitter>(true)) e->StopEmission();
}

// The order is copied once, not followed, so objects created later need their own call, as
// CardSpawn makes for each card.
void SortParticlesWithCanvas(GameObject* root) {
    if (!root) return;
    for (auto* e : root->GetComponentsInChildren<ui::ParticleEmitter>(true))
        if (auto* canvas = e->gameObject()->GetComponentInParent<ui::Canvas>()) e->sortingOrder = canvas->sortingOrder;
}

void SummoningGatesPopUpController::Awake() { AppManager::SetOrder(gameObject()); }

void SummoningGatesPopUpController::Start() {
    SortParticlesWithCanvas(gameObject());
    // Relative, incremental loops add a full turn each time, and the linear ease hides the seam
    // between them. The ring turns 15 degrees a second (360 / 24) and the runes 9 the other way.
    // The link ties these endless tweens to the popup's lifetime.
    auto turn = [this](ui::RectTransform* r, float degrees, float seconds) {
        if (!r) return;
        tw::LocalRotate(r->transform(), {0, 0, degrees}, seconds, tw::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(tw::Ease::Linear)
            .SetLoops(-1, tw::LoopType::Incremental)
            .SetLink(gameObject());
    };
    turn(gateRing.get(), -360.0f, 24.0f);
    turn(gateRunes.get(), 360.0f, 40.0f);
    if (ui::RectTransform* core = gateCore.get()) core->SetLocalScale({0.35f, 0.35f, 1});
    SetAntiTap(false);
    // The index of the last card, as the reveal runs backwards. An empty result gives -1, which
    // Controller catches before the index is used.
    count = static_cast<int>(SummoningPopUpController::GetRandomCard().size()) - 1;
    Controller();
}

void SummoningGatesPopUpController::OnDestroy() {
    AppManager::SetOrder();
    // Every step is stopped, whichever is running, so none resumes on a destroyed popup.
    for (RoutineHandle* h : {&animationGate, &animationGateFast, &animationGateFull, &animationGateFinish,
                             &animationGateFinishFast, &animationGateClose})
        StopStep(*h);
}

void SummoningGatesPopUpController::SetAntiTap(bool on) {
    if (GameObject* a = antiTapPanel.get()) a->SetActive(on);
}

// The handle is emptied as well as stopped, since OnScreenClick takes a set handle for a running
// step.
void SummoningGatesPopUpController::StopStep(RoutineHandle& step) {
    if (step) StopCoroutine(step);
    step = {};
}

// Called by Start and again after each card has gone. With three cards, count starts at 2: the
// first pass shows card 2 without counting down, the next two passes lower count to 1 and 0 and
// show those cards, and the fourth finds 0 and closes.
void SummoningGatesPopUpController::Controller() {
    // Nothing was summoned: straight to an empty result list.
    if (SummoningPopUpController::GetRandomCard().empty()) {
        AnimationClose();
        return;
    }
    if (!start) {
        start = true;
        PlayParticles(staticFX.get());
        animationGateFull = StartCoroutine(AnimationGateFull());
        return;
    }
    if (count <= 0) {
        AnimationClose();
        return;
    }
    // Lowered before the step starts, because CardSpawn reads count as the index of the card to
    // show.
    --count;
    animationGate = StartCoroutine(AnimationGate());
}

// The tap cover goes up and stays up, as closing has no fast version.
void SummoningGatesPopUpController::AnimationClose() {
    StopParticles(staticFX.get());
    SetAntiTap(true);
    animationGateClose = StartCoroutine(AnimationGateClose());
}

void SummoningGatesPopUpController::Charge(float seconds) {
    if (ui::RectTransform* core = gateCore.get())
        tw::Scale(core->transform(), 1.15f, seconds).SetEase(tw::Ease::InQuad).SetLink(core->gameObject());
}

void SummoningGatesPopUpController::Burst() {
    PlayParticles(explosionFX.get());
    if (ui::Image* flash = burstFlash.get()) {
        // The flash jumps to 0.85 and only its fading is animated, so the burst hits at full
        // strength.
        flash->SetAlpha(0.85f);
        ui::Fade(*flash, 0.0f, 0.45f).SetEase(tw::Ease::OutQuad).SetLink(flash->gameObject());
    }
    if (ui::RectTransform* core = gateCore.get())
        tw::Scale(core->transform(), 0.6f, 0.5f).SetEase(tw::Ease::OutBack, 2.0f).SetLink(core->gameObject());
}

void SummoningGatesPopUpController::AnimationFinish() { animationGateFinish = StartCoroutine(AnimationGateFinish()); }

platform::engine::Routine SummoningGatesPopUpController::AnimationGateFull() {
    co_await WaitForSeconds(2.0f);
    audioSourceStart = SoundManager::PlaySounds("Summon_gates_start", 0.25f, 1.0f);
    PlayParticles(spawnFX.get());
    Charge(2.0f);
    co_await WaitForSeconds(2.0f);
    Burst();
    co_await WaitForSeconds(kBurstToCard);
    CardSpawn();
    // Cleared before the hold starts; otherwise a tap during the hold would match the charge
    // branch of OnScreenClick and spawn a second card.
    animationGateFull = {};
    AnimationFinish();
}

platform::engine::Routine SummoningGatesPopUpController::AnimationGate() {
    audioSourceStart = SoundManager::PlaySounds("Summon_gates_start", 0.25f, 1.0f);
    PlayParticles(spawnFX.get());
    Charge(2.0f);
    co_await WaitForSeconds(0.25f);
    // A tap that hurried the previous card away left the cover up. Lifting it a quarter of a
    // second into the charge keeps a quick double tap from skipping this one too.
    SetAntiTap(false);
    co_await WaitForSeconds(1.75f);
    Burst();
    co_await WaitForSeconds(kBurstToCard);
    CardSpawn();
    animationGate = {};
    AnimationFinish();
    audioSourceStart.reset();
}

platform::engine::Routine SummoningGatesPopUpController::AnimationGateFast() {
    // The charge-up sound belongs to the step that was cut short, so it is silenced before the
    // burst.
    SoundManager::HideSound(audioSourceStart);
    Burst();
    co_await WaitForSeconds(kBurstToCard);
    CardSpawn();
    animationGateFast = {};
    AnimationFinish();
}

platform::engine::Routine SummoningGatesPopUpController::FadeCardOut() {
    if (ui::CanvasGroup* g = canvasGroup.get()) ui::Fade(*g, 0.0f, kFadeSeconds).SetLink(g->gameObject());
    if (ui::CanvasGroup* info = cardInfo.get()) ui::Fade(*info, 0.0f, kFadeSeconds).SetLink(gameObject());
    co_await WaitForSeconds(1.0f);
    if (GameObject* c = card.get()) platform::engine::Destroy(c);
    card.reset();
}

platform::engine::Routine SummoningGatesPopUpController::AnimationGateFinish() {
    audioSourceReady = SoundManager::PlaySounds("Summon_gates_ready", 0.5f, 1.0f);
    co_await WaitForSeconds(0.25f);
    SetAntiTap(false);
    // The quarter second already waited is subtracted, so the hold lasts 5 seconds in total (0.25
    // + 4.75).
    co_await WaitForSeconds(kHoldSeconds - 0.25f);
    co_await FadeCardOut();
    animationGateFinish = {};
    Controller();
}

platform::engine::Routine SummoningGatesPopUpController::AnimationGateFinishFast() {
    SoundManager::HideSound(audioSourceReady);
    co_await FadeCardOut();
    animationGateFinishFast = {};
    Controller();
}

platform::engine::Routine SummoningGatesPopUpController::AnimationGateClose() {
    co_await WaitForSeconds(kCloseToResult);
    GameObject* result = MenuLinks::Open(AssetsManager::SummoningResultPopUp());
    // The result list is handed this popup, which is still open beneath it.
    if (auto* list = result ? result->GetComponent<SummoningResultPopUpController>() : nullptr) list->SetGate(gameObject());
    animationGateClose = {};
}

void SummoningGatesPopUpController::OnScreenClick() {
    // The cover goes up before anything else, so one tap hurries one step; the following charge or
    // hold step lowers it again.
    SetAntiTap(true);
    if (animationGateFull || animationGate) {
        StopParticles(spawnFX.get());
        StopStep(animationGateFull);
        StopStep(animationGate);
        animationGateFast = StartCoroutine(AnimationGateFast());
    } else if (animationGateFinish) {
        StopStep(animationGateFinish);
        animationGateFinishFast = StartCoroutine(AnimationGateFinishFast());
    }
}

// Without a parent or prefab no card appears, but the calling step still goes on to the hold, so
// the reveal can't get stuck here.
void SummoningGatesPopUpController::CardSpawn() {
    GameObject* parent = cards.get();
    if (!parent || !cardPrefab) return;
    GameObject* c = platform::engine::Instantiate(*cardPrefab, parent);
    if (!c) return;
    card = c;
    // Done after the card is placed under its parent, since the canvas is looked up through the
    // tree.
    SortParticlesWithCanvas(c);
    c->transform().localScale = {0, 0, 0};
    canvasGroup = c->GetComponent<ui::CanvasGroup>();
    if (ui::CanvasGroup* g = canvasGroup.get()) {
        g->alpha = 0;
        ui::Fade(*g, 1.0f, 0.25f).SetLink(c);
    }
    tw::Scale(c->transform(), 1.0f, 0.35f).SetEase(tw::Ease::OutBack, 4.0f).SetLink(c);
    if (ui::CanvasGroup* info = cardInfo.get()) {
        info->alpha = 0;
        // The delay equals the card's 0.35 second pop-in, so the name and stars appear once the
        // card has reached full size.
        ui::Fade(*info, 1.0f, 0.25f).SetDelay(0.35f).SetLink(gameObject());
    }
    const auto& result = SummoningPopUpController::GetRandomCard();
    const CardData* data = count >= 0 && count < static_cast<int>(result.size()) ? result[static_cast<size_t>(count)] : nullptr;
    // The picture is found by position, as the prefab's third child. Reordering the prefab's
    // children would put the image on the wrong object or on none.
    GameObject* picture = c->childCount() > 2 ? c->GetChild(2) : nullptr;
    cardImage = picture ? picture->GetComponent<ui::Image>() : nullptr;
    if (ui::Image* img = cardImage.get(); img && data) MenuLinks::GetCardImage(img, data->CardImage());
    SetCardInfo(data);
}

void SummoningGatesPopUpController::SetCardInfo(const CardData* data) {
    if (!data) return;
    if (ui::Image* i = cardClassIcon.get()) i->sprite = ShellTemplates::FindSprite("GameIcons", ClassIconName(*data));
    if (ui::Label* l = cardName.get())
        l->SetText(LocalizationManager::Localize(EnumToString(data->CardType()) + ".Name." + data->CardName()));
    // Stars are switched off as well as on, because the row is reused: after a rarity 5 card, a
    // rarity 3 card keeps the first three and hides the rest.
    if (GameObject* s = stars.get())
        for (int i = 0; i < s->childCount(); ++i) s->GetChild(i)->SetActive(i < static_cast<int>(data->RarityType()));
}

void SummoningGatesPopUpController::DeclareFields(ui::Fields<SummoningGatesPopUpController>& f) {
    using C = SummoningGatesPopUpController;
    // These names tie layout data to the members, so renaming one means changing the layouts that
    // use it. Run-time state such as count, start and the routine handles is left out.
    f.Add("cardPrefab", &C::cardPrefab)
        .Add("antiTapPanel", &C::antiTapPanel)
        .Add("cards", &C::cards)
        .Add("cardInfo", &C::cardInfo)
        .Add("cardName", &C::cardName)
        .Add("cardClassIcon", &C::cardClassIcon)
        .Add("stars", &C::stars)
        .Add("gateRing", &C::gateRing)
        .Add("gateRunes", &C::gateRunes)
        .Add("gateCore", &C::gateCore)
        .Add("burstFlash", &C::burstFlash)
        .Add("staticFX", &C::staticFX)
        .Add("spawnFX", &C::spawnFX)
        .Add("explosionFX", &C::explosionFX)
        .Method("OnScreenClick", &C::OnScreenClick);
}

}  // namespace runemarch
