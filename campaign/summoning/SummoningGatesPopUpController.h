#pragma once
// The gate reveal (template SummoningGatesPopUp), made by the offer popup after a summon was paid
// and rolled. The gate glows, charges with particles and a sound, bursts and shows one summoned
// card at a time (the last of the result first) with its name, class icon and stars, holding it
// for a few seconds; then the result list opens above it. A tap hurries the current step.
//
// Timelines, in scaled seconds from the start of each step:
//   first card (AnimationGateFull):  2 start sound + charge-up, 4 burst, 4.075 card
//   later cards (AnimationGate):     0 start sound + charge-up, 0.25 taps allowed, 2 burst, 2.075 card
//   hold (AnimationGateFinish):      0 ready sound, 0.25 taps allowed, 5 fade out (0.75 s), 6 card gone
//   close (AnimationGateClose):      1.25 the result list opens
// A tap before the burst bursts at once (AnimationGateFast); a tap during a hold fades the card at
// once (AnimationGateFinishFast). An empty result closes straight away.
#include <vector>

#include "app/SoundManager.h"
#include "data/CardData.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"

namespace runemarch {

// Plays or stops every particle emitter in a group's tree. TODO(battle effects): the battle's particle
// player takes this over once it exists.
void PlayParticles(platform::engine::GameObject* group);
void StopParticles(platform::engine::GameObject* group);
// Particles draw by their own sorting order: this puts every emitter in the tree at the order of
// the canvas above it, so a popup's effects draw with the popup (after what comes before them).
void SortParticlesWithCanvas(platform::engine::GameObject* root);

class SummoningGatesPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningGatesPopUpController, "SummoningGatesPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using RoutineHandle = platform::engine::RoutineHandle;
    using Routine = platform::engine::Routine;
    using AudioSource = platform::audio::AudioSource;

    static constexpr float kBurstToCard = 0.075f;
    static constexpr float kHoldSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.75f;
    static constexpr float kCloseToResult = 1.25f;

    const platform::engine::Template* cardPrefab = nullptr;
    Ref<GameObject> antiTapPanel;
    Ref<GameObject> cards;
    Ref<platform::ui::CanvasGroup> cardInfo;
    Ref<platform::ui::Label> cardName;
    Ref<platform::ui::Image> cardClassIcon;
    Ref<GameObject> stars;
    Ref<GameObject> staticFX, spawnFX, explosionFX;
    // The gate's art (optional): the ring and its rune circle turn the whole time, the core swells
    // while the gate charges, and the screen flashes at the burst.
    Ref<platform::ui::RectTransform> gateRing, gateRunes, gateCore;
    Ref<platform::ui::Image> burstFlash;
    int count = 0;
    bool start = false;
    RoutineHandle animationGate, animationGateFast, animationGateFull, animationGateFinish, animationGateFinishFast,
        animationGateClose;
    Ref<GameObject> card;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::Image> cardImage;
    Ref<AudioSource> audioSourceStart, audioSourceReady;

    SummoningGatesPopUpController() = default;
    SummoningGatesPopUpController(const SummoningGatesPopUpController&) = default;

    void OnScreenClick();
    void Controller();
    void AnimationClose();
    void AnimationFinish();
    void CardSpawn();
    void SetCardInfo(const CardData* cardData);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(platform::ui::Fields<SummoningGatesPopUpController>& f);

private:
    Routine AnimationGateFull();
    Routine AnimationGate();
    Routine AnimationGateFast();
    Routine AnimationGateFinish();
    Routine AnimationGateFinishFast();
    Routine AnimationGateClose();
    Routine FadeCardOut();
    void SetAntiTap(bool on);
    void Charge(float seconds);
    void Burst();
    void StopStep(RoutineHandle& step);
};

}  // namespace runemarch
