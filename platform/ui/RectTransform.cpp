/*
 * Works out a rectangle from its anchors, pivot, size delta and parent rectangle, and keeps the
 * Transform's local position in step with them. The rule throughout is that local x and y equal
 * anchorRef_ plus the anchored position; when the parent changes, Reanchor moves the local
 * position by the change in that reference. Setters read the anchored position, change a value,
 * write the position back, refresh the children and mark the layout. Copies of laid-out originals
 * carry epoch stamps that let them skip this work while the layout epoch lasts.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/LayoutRebuilder.h"

namespace runemarch::platform::ui {

RectTransform* RectOf(const engine::GameObject* object) {
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

RectTransform* EnsureRect(engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* r = RectOf(object)) return r;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    engine::GameObject* o = gameObject();
    return o && o->parent() ? RectOf(o->parent()) : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

// The point between the two anchors, at the pivot's fraction, in the parent's local units. For a
// parent running from -100 to 100, anchors 0 and 1 and a pivot of 0.25, the reference is -50.
Vec2 RectTransform::ComputeAnchorRef() const {
    Rect pr = parentRect();
    Vec2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vec2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return {amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
}

void RectTransform::Reanchor() const {
    if (!gameObject()) return;
    Vec2 ref = ComputeAnchorRef();
    if (!initialized_) {
        // A rect that was never placed sits at its anchors: whatever local position it had so far
        // is its anchored position (a fresh object's is zero).
        initialized_ = true;
        engine::Transform& t = tf();
        t.localPosition.x += ref.x;
        t.localPosition.y += ref.y;
        anchorRef_ = ref;
        return;
    }
    // From here the cached reference is the one the local position was built on, so only the
    // difference is added. If it goes from -50 to -100, a local x of -40 becomes -90 and the
    // anchored x stays 10.
    if (ref == anchorRef_) return;
    engine::Transform& t = tf();
    t.localPosition.x += ref.x - anchorRef_.x;
    t.localPosition.y += ref.y - anchorRef_.y;
    anchorRef_ = ref;
}

void RectTransform::Refresh() const {
    Reanchor();
    Vec2 s = rect().size();
    // An unchanged size ends the descent here, which keeps repeated calls cheap.
    if (s == lastSize_) return;
    lastSize_ = s;
    if (!gameObject()) return;
    for (const auto& ch : gameObject()->children())
        if (auto* r = RectOf(ch.get())) r->Refresh();
}

void RectTransform::AfterSizeChange() { Refresh(); }

// The arguments are the values from before the change, so a setter given the current value marks
// nothing.
void RectTransform::MarkIfReshaped(Vec2 amin, Vec2 amax, Vec2 pv, Vec2 sd) {
    if (amin != anchorMin_ || amax != anchorMax_ || pv != pivot_ || sd != sizeDelta_)
        LayoutRebuilder::MarkLayoutForRebuild(gameObject());
}

// The two original flags are not copied, only turned into the copy's own state, so a copy never
// passes for an original itself. A cleanEpoch_ of 0 means that no layout came with the copy.
RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      anchorRef_(o.anchorRef_),
      lastSize_(o.lastSize_),
      initialized_(o.initialized_),
      placedCopy_(o.placedOriginal_),
      cleanEpoch_(o.laidOutOriginal_ ? LayoutRebuilder::epoch() : 0) {}

bool RectTransform::laidOutCopy() const { return cleanEpoch_ != 0 && cleanEpoch_ == LayoutRebuilder::epoch(); }
bool RectTransform::laidOutCopyRoot() const {
    return copyRootEpoch_ != 0 && copyRootEpoch_ == LayoutRebuilder::epoch();
}

void RectTransform::OnCloned(const CloneMap& map) {
    copyRoot_ = gameObject() == map.copyRoot();
    // The flag is read once and cleared, so it speaks only for this cloning.
    const bool placed = placedCopy_;
    placedCopy_ = false;
    if (placed && !copyRoot_) return;
    if (laidOutCopy() && copyRoot_) {
        // Kept apart from cleanEpoch_, which OnEnable clears, so the root can still be recognised
        // after it has entered the tree.
        copyRootEpoch_ = cleanEpoch_;
        LayoutRebuilder::NoteLaidOutCopy(gameObject());
    }
    // The copied reference belongs to the original's parent; this shifts the position to the new
    // parent and keeps the anchored position.
    Reanchor();
}

void RectTransform::OnEnable() {
    if (laidOutCopy()) {
        // Used up on the first enable, so switching the object off and on again marks the layout
        // as usual.
        cleanEpoch_ = 0;
        // Its layout came with the copy; only a group it was placed in still has to place it.
        if (copyRoot_) LayoutRebuilder::MarkPlaceInGroup(gameObject());
        return;
    }
    cleanEpoch_ = 0;
    LayoutRebuilder::MarkLayoutForRebuild(gameObject());
}

void RectTransform::OnDisable() {
    engine::GameObject* o = gameObject();
    // The parent is marked because what remains there may have to close up; an object without a
    // parent is marked itself.
    LayoutRebuilder::MarkLayoutForRebuild(o && o->parent() ? o->parent() : o);
}

Rect RectTransform::rect() const {
    // A rect whose anchors meet on both axes takes none of its size from its parent: its size is
    // its size delta, and the walk up the parents (every call, every level) is not needed.
    Vec2 span{};
    if (anchorMin_ != anchorMax_) {
        Rect pr = parentRect();
        span = {(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height};
    }
    // Anchors 0 and 1 in a parent 400 wide with a size delta of -20 give a width of 380, and a
    // pivot of 0.5 puts the left edge at -190.
    Vec2 size = span + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetAnchorMin(Vec2 v) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    // Must be read before the anchor changes, since it is measured from the old reference;
    // SetAnchoredPosition then measures from the new one.
    Vec2 ap = anchoredPosition();
    anchorMin_ = v;
    SetAnchoredPosition(ap);
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    Vec2 ap = anchoredPosition();
    anchorMax_ = v;
    SetAnchoredPosition(ap);
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(ap);
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}
// Because the anchored position is kept, the rectangle itself moves: with a width of 100, going
// from pivot 0.5 to 0 takes the left edge from 50 left of the pivot point to the point itself.
void RectTransform::SetPivot(Vec2 v) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    Vec2 ap = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(ap);
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}
void RectTransform::SetSizeDelta(Vec2 v) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    Reanchor();
    sizeDelta_ = v;
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}

Vec2 RectTransform::anchoredPosition() const {
    Reanchor();
    Vec3 lp = tf().localPosition;
    return {lp.x - anchorRef_.x, lp.y - anchorRef_.y};
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Set before anything else reads the position, or the next Reanchor would take the rect as
    // never placed and add the reference a second time.
    initialized_ = true;
    anchorRef_ = ComputeAnchorRef();
    engine::Transform& t = tf();
    t.localPosition.x = anchorRef_.x + v.x;
    t.localPosition.y = anchorRef_.y + v.y;
}

Vec3 RectTransform::anchoredPosition3D() const {
    Vec2 a = anchoredPosition();
    return {a.x, a.y, tf().localPosition.z};
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    SetAnchoredPosition(v.xy());
    tf().localPosition.z = v.z;
}

// The lower-left corner measured from the lower-left anchor. An anchored x of 10, a size delta of
// 100 and a pivot of 0.5 give -40, and offsetMax gives 60.
Vec2 RectTransform::offsetMin() const {
    Vec2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}
Vec2 RectTransform::offsetMax() const {
    Vec2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}
// Moves the lower-left corner and leaves the upper-right one in place. From -40 to -20 the size
// delta drops from 100 to 80 and the anchored x goes from 10 to 20, so offsetMax is still 60.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    Vec2 offset = v - offsetMin();
    Vec2 ap = anchoredPosition();
    sizeDelta_ = sizeDelta_ - offset;
    SetAnchoredPosition({ap.x + offset.x * (1 - pivot_.x), ap.y + offset.y * (1 - pivot_.y)});
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}
void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    Vec2 offset = v - offsetMax();
    Vec2 ap = anchoredPosition();
    sizeDelta_ = sizeDelta_ + offset;
    SetAnchoredPosition({ap.x + offset.x * pivot_.x, ap.y + offset.y * pivot_.y});
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}

// Solves rect() for the size delta: a width of 380 between anchors 0 and 1 in a parent 400 wide
// needs -20. Where the anchors meet, the size delta is the size.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 was[4] = {anchorMin_, anchorMax_, pivot_, sizeDelta_};
    Rect pr = parentRect();
    Reanchor();
    if (axis == Axis::Horizontal) sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    AfterSizeChange();
    MarkIfReshaped(was[0], was[1], was[2], was[3]);
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    engine::Mat4 m = tf().LocalToWorldMatrix();
    out[0] = m.TransformPoint({r.x, r.y, 0});
    out[1] = m.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = m.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = m.TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace runemarch::platform::ui
