#pragma once
// The offer popup's card carousel: a horizontal scroll of the gate's cards that snaps the nearest
// card to the centre, scales and greys the cards by their distance from it, highlights the centred
// one (overlay and pulsing glow) and reports it to the popup. Left alone it advances one card every
// 3 s (5 s after a drag; never while a card information popup opened from a card is open). With at
// least `minCount` cards it is an endless ring: the centred card always stands in the middle of the
// siblings. A carousel without cards does nothing.
//
// Layout contract: the content is anchored at the viewport's centre with its pivot on its left
// edge, each card anchored at the content's left edge; a card's children are 0 the glow image,
// 1 the picture, 2 an overlay canvas group, and it carries a SummoningCardData.
#include <vector>

#include "campaign/summoning/SummoningCardData.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class SummoningInfoPopUpController;

class SummoningSnapScrolling : public platform::ui::UIBehaviour {
    RM_COMPONENT(SummoningSnapScrolling, "SummoningSnapScrolling")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Image = platform::ui::Image;
    using CanvasGroup = platform::ui::CanvasGroup;
    using RectTransform = platform::ui::RectTransform;

    static constexpr float kAutoAdvanceAfter = 5.0f;
    static constexpr float kAutoAdvanceRestart = 2.0f;

    Ref<SummoningInfoPopUpController> summoningInfoPop;
    Ref<platform::ui::ScrollRect> scrollRect;
    Ref<GameObject> contentBox;
    Ref<RectTransform> contentBoxRect;
    std::vector<Ref<Image>> contentBoxChildsImage, contentBoxChildsLightImage;
    std::vector<Ref<CanvasGroup>> contentBoxChildsCanvas;
    std::vector<Ref<RectTransform>> contentBoxChildsRect;
    std::vector<Ref<SummoningCardData>> summoningCardData;
    Ref<Image> contentBoxChildsLightImageLast;
    Ref<CanvasGroup> contentBoxChildsCanvasLast;
    float snapSpeed = 8, scaleSpeed = 10, scaleOffset = 260, stopVelocity = 200, spacing = 30, minCount = 4;
    std::vector<platform::engine::Vec2> scalePan;
    int targetPan = -1;
    int firstID = -1, lastID = -1;
    float timer = 2;
    Ref<GameObject> cache;
    bool isAutoScrolling = false, isScrolling = false, isLoop = false, isSetup = false, isLoad = false;
    platform::engine::Vec2 contentVector;
    platform::engine::RoutineHandle waitLoad;
    platform::tween::Tween hideTween, effectTween;
    platform::tween::Sequence effectPulse;  // the glow's endless pulse once faded in
    int lastImageID = -1;

    SummoningSnapScrolling() = default;
    SummoningSnapScrolling(const SummoningSnapScrolling&) = default;

    GameObject* Cache() const { return cache.get(); }
    void SetCache(GameObject* popUp) { cache = popUp; }

    // After the cards exist under the content.
    void Setup();
    // Drag start (true) and end (false) of the scroll view.
    void Scrolling(bool scroll);
    void OnBeginDrag() { Scrolling(true); }
    void OnEndDrag() { Scrolling(false); }

    // The index of the card nearest the centre (the lowest index wins ties); -1 without cards.
    int NearestCard() const;
    // Cards in their on-screen order, left to right (sibling order), by set-up index.
    std::vector<int> SiblingOrder() const;

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(platform::ui::Fields<SummoningSnapScrolling>& f);

private:
    int Count() const { return static_cast<int>(contentBoxChildsRect.size()); }
    float ContentX() const;
    void SetContentX(float x);
    float CardX(int i) const;
    void UpdatePos();
    void UpdateSize();
    void LightAnim(int id);
    void Ring();
    platform::engine::Routine WaitLoad();
};

}  // namespace runemarch
