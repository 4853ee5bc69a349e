#pragma once
// The result list after a gate reveal (template SummoningResultPopUp): one row per summoned card,
// in result order, and the claim button ("SummoningClaimBTN") that refreshes the offer popup's
// buttons and closes the reveal and the list. SummoningCardAnim is the glow and particles of a
// shown card (reveal card and result rows).
#include "data/CardData.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace runemarch {

class SummoningResultPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningResultPopUpController, "SummoningResultPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static Ref<SummoningResultPopUpController> instance;

    const platform::engine::Template* cardPrefab = nullptr;
    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::CanvasGroup> canvasGroup;
    Ref<platform::ui::RectTransform> content;
    Ref<GameObject> gate;

    SummoningResultPopUpController() = default;
    SummoningResultPopUpController(const SummoningResultPopUpController&) = default;

    static SummoningResultPopUpController* Instance() { return instance.get(); }
    GameObject* Gate() const { return gate.get(); }
    void SetGate(GameObject* value) { gate = value; }

    void Setup();
    void OnClaimButtonClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStatics();
    static void DeclareFields(platform::ui::Fields<SummoningResultPopUpController>& f);

private:
    bool claimed_ = false;
};

class SummoningCardAnim : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningCardAnim, "SummoningCardAnim")
public:
    platform::engine::Ref<platform::engine::GameObject> particleFX;
    platform::engine::Ref<platform::ui::Image> lightImage;
    platform::tween::Tween effectTween;
    platform::tween::Sequence effectPulse;

    SummoningCardAnim() = default;
    SummoningCardAnim(const SummoningCardAnim&) = default;

    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<SummoningCardAnim>& f);
};

}  // namespace runemarch
