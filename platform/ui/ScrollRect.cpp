/*
 * Scrolls a content rectangle inside a view by dragging, inertia and elastic return, and adds a
 * pager that settles on whole pages. A drag records its start in OnBeginDrag and places the
 * content in OnDrag, while LateUpdate measures the speed, carries on the motion after release and
 * reports changes. Positions are compared in the view's local space: UpdateBounds fills the cached
 * view and content bounds, and CalculateOffset reads them, so the first has to run before the
 * second. HorizontalPageScroll uses the ScrollRect on its own object, writes the content position
 * itself and then stops that view's own movement.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/LayoutGroups.h"
#include "platform/ui/Raycaster.h"

namespace runemarch::platform::ui {

namespace {

// A critically damped spring step towards the target. The velocity is read and written back, so
// the caller must keep it between frames, and dt must be above zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; it then stops there with
    // zero velocity instead of swinging back.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

// How far the content may show past its edge for a given pull. A pull of 100 in a view of 500
// gives about 49.5, and the result stays below the view size however long the pull. The sign
// follows the pull.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * s;
}

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float x) { (axis == 0 ? v.x : v.y) = x; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return rectTransform();
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // All four corners are taken through world space into the view's, so scale and rotation of the
    // content count; the bounds are the upright box around them.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    engine::Mat4 toView = view->transform().WorldToLocalMatrix();
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 mx{-mn.x, -mn.y};
    for (const Vec3& w : corners) {
        Vec3 p = toView.TransformPoint(w);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // Content smaller than the view stands at its pivot's side as if it filled the view.
    Vec2 size = mx - mn, center = (mn + mx) * 0.5f;
    // In a view from -150 to 150, content from 50 to 150 with its pivot at 1 has an excess of 200,
    // so its centre moves from 100 to 0 and its size becomes 300. The bounds then cover the view
    // and no correction pulls the content about.
    Vec2 excess = viewBounds_.size() - size;
    Vec2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a)
        if (Get(excess, a) > 0) {
            Set(center, a, Get(center, a) - Get(excess, a) * (Get(pivot, a) - 0.5f));
            Set(size, a, Get(viewBounds_.size(), a));
        }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// The correction that would bring the content back over the view after a move by delta, zero where
// no gap opens or the axis is locked. With a view from 0 to 300 and content from 0 to 1000, a
// delta of 50 opens a gap on the left and gives -50.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min, mx = contentBounds_.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = viewBounds_.max.x - mx.x, minOffset = viewBounds_.min.x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = viewBounds_.max.y - mx.y, minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    // A locked axis keeps its present value, whatever the caller worked out for it.
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

bool ScrollRect::LocalCursor(const input::PointerEventData& e, Vec2& out) const {
    RectTransform* view = viewRect();
    if (!view) return false;
    return ScreenToLocalPoint(*view, e.position, ViewOf(GetComponentInParent<Canvas>()), out);
}

ScrollRect* ScrollRect::ParentScrollView() const {
    // An explicit parent goes before the search up the tree; naming the view itself switches the
    // handing over off.
    if (ScrollRect* p = parentScroll.get()) return p != this ? p : nullptr;
    for (GameObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
        if (auto* s = o->GetComponent<ScrollRect>()) return s;
    return nullptr;
}

bool ScrollRect::HandsToParent(const input::PointerEventData& e) const {
    if (!ParentScrollView()) return false;
    Vec2 d = e.delta;
    if (d == Vec2{}) d = e.position - e.pressPosition;  // a begin sent without a move of its own
    const float dx = std::fabs(d.x), dy = std::fabs(d.y);
    // A view that scrolls only vertically passes on a move of (10, 3) and keeps (3, 10). Equal
    // distances stay here.
    return (!horizontal && dx > dy) || (!vertical && dx < dy);
}

void ScrollRect::OnInitializePotentialDrag(input::PointerEventData& e) {
    // The parent may take the drag over, so it stops as well.
    if (ScrollRect* p = ParentScrollView(); p && p->gameObject())
        input::Execute<input::IInitializePotentialDragHandler>(
            p->gameObject(), [&](input::IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(input::PointerEventData& e) {
    if (HandsToParent(e)) {
        GameObject* parentObject = ParentScrollView()->gameObject();
        // The event now names the parent as the dragged object, and the parent gets the begin at
        // once. This view sets neither of its drag flags, so it moves and reports nothing for this
        // drag.
        e.pointerDrag = parentObject;
        input::Execute<input::IBeginDragHandler>(parentObject, [&](input::IBeginDragHandler& h) { h.OnBeginDrag(e); });
        return;
    }
    // Separate from dragging_ so that a begin reported without movement is still matched by an
    // end.
    dragReported_ = true;
    if (!IsActive()) {
        onBeginDrag.Invoke();  // switched off: reported, not moved
        return;
    }
    UpdateBounds();
    if (!LocalCursor(e, pointerStartLocal_)) {
        onBeginDrag.Invoke();
        return;
    }
    // the press began a little way back: the drag follows from where the finger went down
    Vec2 pressLocal;
    // viewRect() is not null here, since LocalCursor has just succeeded with it.
    if (ScreenToLocalPoint(*viewRect(), e.pressPosition, ViewOf(GetComponentInParent<Canvas>()), pressLocal))
        pointerStartLocal_ = pressLocal;
    contentStartPosition_ = content ? content->anchoredPosition() : Vec2{};
    dragging_ = true;
    onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(input::PointerEventData& e) {
    if (!dragging_ || !IsActive() || !content) return;
    Vec2 local;
    if (!LocalCursor(e, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than added up move by move, so clamping or
    // stretching leaves no error behind when the finger comes back.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The cached bounds belong to the content's present position, so the delta is counted from
    // there.
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // Adding the offset put the content at its edge; this lets part of the pull show again. Pulled
    // 100 too far right in a view of 500, the offset is -100 and the content ends about 49.5 past
    // the edge. A clamped view stays at the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(input::PointerEventData&) {
    dragging_ = false;
    if (!dragReported_) return;
    dragReported_ = false;
    onEndDrag.Invoke();
}

// dragReported_ is left alone, so a drag cut short here still reports its end when OnEndDrag
// arrives.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = engine::Time::unscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float v = Get(velocity_, a);
            // Outside the edge the spring replaces inertia, for this axis only; the other axis may
            // still coast.
            if (movementType == MovementType::Elastic && Get(offset, a) != 0) {
                float cur = Get(position, a);
                Set(position, a, SmoothDamp(cur, cur + Get(offset, a), v, elasticity, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135 a speed of 1000 falls to 135. Below 1 it is cut to zero, since the
                // decay alone would never end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Set(position, a, Get(position, a) + v * dt);
            } else {
                v = 0;
            }
            Set(velocity_, a, v);
        }
        if (movementType == MovementType::Clamped) {
            // Checked after the step, as coasting may have carried the content past its edge
            // within this frame.
            Vec2 o = CalculateOffset(position - c->anchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Needs prevPosition_ from the last frame, so it has to come before the update at the end.
        // Blending evens out jerky input: at a dt of 0.02 the new speed counts for a fifth, from
        // 0.1 upwards it replaces the old one. Inertia starts from this value on release.
        Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = engine::Lerp(velocity_, newVelocity, std::min(1.0f, dt * 10));
    }
    Vec2 pos = c->anchoredPosition();
    // A resized view or content is reported too, as it changes the normalized position even when
    // the content stands still.
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || pos != prevPosition_) {
        onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = pos;
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // Content that fits has nothing to scroll, so the answer is one end or the other, and the
    // division by zero is avoided.
    if (cs <= vs) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    // 0 is the left end and 1 the right. Content 1000 wide whose left edge is 350 left of a
    // 300-wide view gives 350 / 700 = 0.5.
    return (viewBounds_.min.x - contentBounds_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / (cs - vs);
}

// The reverse of the two getters: finds where the content's lower edge must be and shifts the
// content by the difference. For 0.5 with 1000 in 300, that edge goes 350 below the view's own.
// The value is not clamped, so one outside 0 to 1 places the content past its end.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float hidden = Get(contentBounds_.size(), axis) - Get(viewBounds_.size(), axis);
    float contentMin = Get(viewBounds_.min, axis) - value * hidden;
    Vec3 lp = c->localPosition();
    float cur = axis == 0 ? lp.x : lp.y;
    float next = cur + contentMin - Get(contentBounds_.min, axis);
    if (std::fabs(cur - next) > 0.01f) {
        (axis == 0 ? lp.x : lp.y) = next;
        c->SetLocalPosition(lp);
        // Without this, leftover speed would carry the content away from the place just set.
        Set(velocity_, axis, 0);
        UpdateBounds();
    }
}

void ScrollRect::DeclareFields(Fields<ScrollRect>& f) {
    f.Add("content", &ScrollRect::content)
        .Add("viewport", &ScrollRect::viewport)
        .Add("horizontal", &ScrollRect::horizontal)
        .Add("vertical", &ScrollRect::vertical)
        .Enum("movementType", &ScrollRect::movementType,
              {{"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic},
               {"Clamped", MovementType::Clamped}})
        .Add("elasticity", &ScrollRect::elasticity)
        .Add("inertia", &ScrollRect::inertia)
        .Add("decelerationRate", &ScrollRect::decelerationRate)
        .Add("onValueChanged", &ScrollRect::onValueChanged)
        .Add("parentScroll", &ScrollRect::parentScroll)
        .Add("onBeginDrag", &ScrollRect::onBeginDrag)
        .Add("onEndDrag", &ScrollRect::onEndDrag);
}

// ------------------------------------------------------------------ pages

ScrollRect* HorizontalPageScroll::scroll() const { return GetComponent<ScrollRect>(); }

// Only active children are pages, so hiding one renumbers those after it.
int HorizontalPageScroll::pageCount() const {
    ScrollRect* s = scroll();
    RectTransform* c = s ? s->content.get() : nullptr;
    if (!c) return 0;
    int n = 0;
    for (const auto& ch : c->gameObject()->children())
        if (ch->activeInHierarchy()) ++n;
    return n;
}

// The content's anchored x at which the page is centred. With the content at -100, a scale of 1
// and the page's centre 300 right of the view's, it is -400.
float HorizontalPageScroll::PageX(int page) const {
    ScrollRect* s = scroll();
    RectTransform* c = s ? s->content.get() : nullptr;
    if (!c) return 0;
    int i = 0;
    for (const auto& ch : c->gameObject()->children()) {
        if (!ch->activeInHierarchy()) continue;
        if (i++ != page) continue;
        // the content moves so that the page's centre stands at the viewport's centre
        RectTransform* view = s->viewRect();
        RectTransform* pr = RectOf(ch.get());
        if (!view || !pr) return 0;
        Vec3 pageCenterWorld = pr->transform().TransformPoint({pr->rect().center().x, pr->rect().center().y, 0});
        Vec3 inView = view->transform().InverseTransformPoint(pageCenterWorld);
        return c->anchoredPosition().x - (inView.x - view->rect().center().x) / std::max(1e-6f, c->localScale().x);
    }
    // No such page: the content's present x, so a move to it goes nowhere.
    return c->anchoredPosition().x;
}

int HorizontalPageScroll::NearestPage() const {
    int n = pageCount(), best = 0;
    ScrollRect* s = scroll();
    if (!s || !s->content || n == 0) return 0;
    float x = s->content->anchoredPosition().x, bestD = std::numeric_limits<float>::max();
    for (int p = 0; p < n; ++p) {
        float d = std::fabs(PageX(p) - x);
        // The strict comparison gives a tie to the lower page.
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

void HorizontalPageScroll::SetPage(int page) {
    if (page == currentPage_) return;
    // Stored before the event, so a listener that asks for the same page again finds nothing to
    // change.
    currentPage_ = page;
    onSelectionPageChanged.Invoke(page);
}

void HorizontalPageScroll::ChangePage(int page) {
    int n = pageCount();
    if (n == 0) return;
    page = std::clamp(page, 0, n - 1);
    if (!started_) {
        GoToPage(page);
        return;
    }
    // Raised even when the page is already the current one. The page change is reported as the
    // slide starts, and onSelectionChangeEnd follows on arrival.
    onSelectionChangeStart.Invoke();
    target_ = PageX(page);
    lerping_ = true;
    SetPage(page);
}

void HorizontalPageScroll::GoToPage(int page) {
    int n = pageCount();
    if (n == 0) return;
    page = std::clamp(page, 0, n - 1);
    ScrollRect* s = scroll();
    if (s && s->content) {
        // PageX reads the children's places, so the layout has to be up to date first.
        LayoutPass::ForceRebuildLayoutImmediate(s->rectTransform());
        Vec2 ap = s->content->anchoredPosition();
        ap.x = PageX(page);
        s->content->SetAnchoredPosition(ap);
        s->StopMovement();
    }
    // Drops a slide under way without raising its end event.
    lerping_ = false;
    SetPage(page);
}

void HorizontalPageScroll::Start() {
    started_ = true;
    // Stored directly so that GoToPage finds no change and the first page raises no event. The
    // inner max keeps the clamp range valid when there are no pages.
    currentPage_ = std::clamp(startingPage, 0, std::max(0, pageCount() - 1));
    GoToPage(currentPage_);
}

void HorizontalPageScroll::Update() {
    ScrollRect* s = scroll();
    if (!s || !s->content) return;
    if (lerping_) {
        float dt = engine::Time::unscaledDeltaTime();
        Vec2 ap = s->content->anchoredPosition();
        // Covers a share of the remaining way each frame: a speed of 8 at a dt of 0.02 takes 100
        // down to 84. The cap at 1 prevents overshooting after a long frame.
        float t = std::min(1.0f, transitionSpeed * dt);
        ap.x = ap.x + (target_ - ap.x) * t;
        // The steps shrink with the distance, so the last quarter unit is jumped to let the slide
        // end.
        if (std::fabs(target_ - ap.x) < 0.25f) {
            ap.x = target_;
            lerping_ = false;
        }
        s->content->SetAnchoredPosition(ap);
        s->StopMovement();
        if (!lerping_) onSelectionChangeEnd.Invoke(currentPage_);
    } else if (s->dragging()) {
        // The selection follows the finger, which is why OnBeginDrag keeps the starting page
        // separately.
        SetPage(NearestPage());
    }
}

void HorizontalPageScroll::OnBeginDrag(input::PointerEventData& e) {
    if (!IsActive()) return;
    ScrollRect* s = scroll();
    if (s && s->HandsToParent(e)) return;  // a drag across the pages belongs to the view around them
    lerping_ = false;
    dragStartX_ = s && s->content ? s->content->anchoredPosition().x : 0;
    dragStartPage_ = currentPage_;
    onSelectionChangeStart.Invoke();
}

void HorizontalPageScroll::OnEndDrag(input::PointerEventData&) {
    if (!IsActive()) return;
    ScrollRect* s = scroll();
    if (!s || !s->content) return;
    float moved = s->content->anchoredPosition().x - dragStartX_;
    int page = NearestPage();
    // a quick flick turns one page even when it stopped short of half a page
    if (page == dragStartPage_ && std::fabs(moved) >= fastSwipeThreshold)
        page = dragStartPage_ + (moved < 0 ? 1 : -1);
    int n = pageCount();
    // A flick beyond the first or last page settles back on it.
    page = std::clamp(page, 0, std::max(0, n - 1));
    target_ = PageX(page);
    lerping_ = true;
    SetPage(page);
}

void HorizontalPageScroll::DeclareFields(Fields<HorizontalPageScroll>& f) {
    f.Add("startingPage", &HorizontalPageScroll::startingPage)
        .Add("transitionSpeed", &HorizontalPageScroll::transitionSpeed)
        .Add("fastSwipeThreshold", &HorizontalPageScroll::fastSwipeThreshold)
        .Add("onSelectionChangeStart", &HorizontalPageScroll::onSelectionChangeStart)
        .Add("onSelectionPageChanged", &HorizontalPageScroll::onSelectionPageChanged)
        .Add("onSelectionChangeEnd", &HorizontalPageScroll::onSelectionChangeEnd)
        .Method("ChangePage", &HorizontalPageScroll::ChangePage)
        .Method("NextScreen", &HorizontalPageScroll::NextScreen)
        .Method("PreviousScreen", &HorizontalPageScroll::PreviousScreen);
}

}  // namespace runemarch::platform::ui
