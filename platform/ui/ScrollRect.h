#pragma once
// Scroll views. ScrollRect moves its content inside a viewport by drags, with inertia and an
// elastic or clamped edge; it raises drag start and end events and reports a normalized
// position (0 left / bottom, 1 right / top). Game scroll views may derive from it.
//
// Scroll views inside scroll views (the deck pages inside the deck editor's scroll): a drag that
// begins on the inner one is decided by the pointer's movement of that first event (dx, dy):
// when the inner one does not scroll horizontally and |dx| > |dy|, or does not scroll vertically
// and |dx| < |dy|, the whole drag (its begin, moves and end) is handed to the parent scroll view
// (`parentScroll`, or when that is empty the nearest scroll view above it); otherwise, equal
// |dx| and |dy| included, the inner one keeps it.
//
// Disabled, a scroll view stops moving (no drag, no inertia) but still reports the start and
// end of a drag over it (onBeginDrag, onEndDrag) and still hands drags to its parent by the rule
// above, so a screen can leave a mode when the player drags. A drag whose start was reported
// reports its end even if the view was disabled in between.
// HorizontalPageScroll snaps a horizontal ScrollRect on the same object to whole pages (the
// children of the content), with a current page, ChangePage and page events.
#include "platform/input/PointerEvents.h"
#include "platform/ui/Graphic.h"

namespace runemarch::platform::ui {

class ScrollRect : public UIBehaviour,
                   public input::IInitializePotentialDragHandler,
                   public input::IBeginDragHandler,
                   public input::IDragHandler,
                   public input::IEndDragHandler,
                   public input::IDragsWhileDisabled {
    RM_COMPONENT(ScrollRect, "ScrollRect")
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o)
        : UIBehaviour(o), content(o.content), viewport(o.viewport), horizontal(o.horizontal), vertical(o.vertical),
          movementType(o.movementType), elasticity(o.elasticity), inertia(o.inertia),
          decelerationRate(o.decelerationRate), parentScroll(o.parentScroll), onValueChanged(o.onValueChanged),
          onBeginDrag(o.onBeginDrag), onEndDrag(o.onEndDrag) {}

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Ref<ScrollRect> parentScroll;  // empty: the nearest scroll view above this one
    UiEvent<Vec2> onValueChanged;
    UiEvent<> onBeginDrag;
    UiEvent<> onEndDrag;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    // The scroll view drags across this one go to (see above), or nullptr.
    ScrollRect* ParentScrollView() const;
    // Whether a drag beginning with this event goes to the parent scroll view.
    bool HandsToParent(const input::PointerEventData& e) const;
    void StopMovement() { velocity_ = {}; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 v) {
        SetHorizontalNormalizedPosition(v.x);
        SetVerticalNormalizedPosition(v.y);
    }
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnInitializePotentialDrag(input::PointerEventData& e) override;
    void OnBeginDrag(input::PointerEventData& e) override;
    void OnDrag(input::PointerEventData& e) override;
    void OnEndDrag(input::PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

    RectTransform* viewRect() const;
    static void DeclareFields(Fields<ScrollRect>& f);

protected:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void UpdateBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedAxis(float value, int axis);
    bool LocalCursor(const input::PointerEventData& e, Vec2& out) const;

    mutable Bounds viewBounds_{}, contentBounds_{};
    Bounds prevViewBounds_{}, prevContentBounds_{};
    Vec2 velocity_{};
    Vec2 prevPosition_{};
    Vec2 pointerStartLocal_{};
    Vec2 contentStartPosition_{};
    bool dragging_ = false;
    bool dragReported_ = false;  // onBeginDrag went out for the drag under way
};

class HorizontalPageScroll : public UIBehaviour,
                             public input::IBeginDragHandler,
                             public input::IEndDragHandler {
    RM_COMPONENT(HorizontalPageScroll, "HorizontalPageScroll")
public:
    HorizontalPageScroll() = default;
    HorizontalPageScroll(const HorizontalPageScroll& o)
        : UIBehaviour(o), startingPage(o.startingPage), transitionSpeed(o.transitionSpeed),
          fastSwipeThreshold(o.fastSwipeThreshold), onSelectionChangeStart(o.onSelectionChangeStart),
          onSelectionPageChanged(o.onSelectionPageChanged), onSelectionChangeEnd(o.onSelectionChangeEnd) {}

    int startingPage = 0;
    float transitionSpeed = 7.5f;      // fraction of the remaining way per second (x frame time)
    float fastSwipeThreshold = 100;    // a drag this long (canvas units) turns a page even if short of half
    UiEvent<> onSelectionChangeStart;
    UiEvent<int> onSelectionPageChanged;  // the page in view changed
    UiEvent<int> onSelectionChangeEnd;    // the content came to rest on a page

    int CurrentPage() const { return currentPage_; }
    int pageCount() const;
    // Moves to a page (clamped to the pages there are), by a snap.
    void ChangePage(int page);
    // Jumps at once.
    void GoToPage(int page);
    void NextScreen() { ChangePage(currentPage_ + 1); }
    void PreviousScreen() { ChangePage(currentPage_ - 1); }

    void Start() override;
    void Update() override;
    void OnBeginDrag(input::PointerEventData& e) override;
    void OnEndDrag(input::PointerEventData& e) override;

    static void DeclareFields(Fields<HorizontalPageScroll>& f);

private:
    ScrollRect* scroll() const;
    float PageX(int page) const;  // the content's anchored x that shows that page
    int NearestPage() const;
    void SetPage(int page);
    bool lerping_ = false;
    float target_ = 0;
    int currentPage_ = 0;
    float dragStartX_ = 0;
    int dragStartPage_ = 0;
    bool started_ = false;
};

}  // namespace runemarch::platform::ui
