#pragma once
// RectTransform: the rectangle of a canvas element. It drives its object's Transform: the local
// position follows from the anchors, the pivot, the anchored position and the parent's rectangle,
// and writes to Transform::localPosition read back as a new anchored position.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiCommon.h"

namespace runemarch::platform::ui {

// Final: the layout pass looks it up on every object it visits, and GetComponent of a final type
// tests the exact type instead of walking the class hierarchy.
class RectTransform final : public engine::Component {
    RM_COMPONENT(RectTransform, "RectTransform")
public:
    RectTransform() = default;
    // A copy of a laid-out template original (LayoutPass::LayOutOriginal) comes out laid out:
    // LayoutRebuilder.h says how long that holds.
    RectTransform(const RectTransform& o);

    // Entering or leaving the tree (made, activated, deactivated, destroyed) lays out what
    // depends on it again at the next layout pass; a laid-out copy entering it does not.
    void OnEnable() override;
    void OnDisable() override;
    // A copy sits at its anchors in its new parent at once, as if it had been built there. Inside
    // a laid-out copy only the root moves: every other rect keeps its place in its parent, whose
    // rectangle is the original's.
    void OnCloned(const CloneMap& map) override;

    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Changing anchors or pivot keeps the anchored position, as the toolkit's authors expect.
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 v);

    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);  // both axes with the current anchors

    // Shortcuts to the Transform.
    Vec3 localPosition() const { return tf().localPosition; }
    void SetLocalPosition(Vec3 p) { tf().localPosition = p; }
    Vec3 position() const { return tf().position(); }
    void SetPosition(Vec3 p) { tf().SetPosition(p); }
    Vec3 localScale() const { return tf().localScale; }
    void SetLocalScale(Vec3 s) { tf().localScale = s; }
    Vec3 localEulerAngles() const { return tf().localEulerAngles; }
    void SetLocalEulerAngles(Vec3 e) { tf().localEulerAngles = e; }

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // The parent's rectangle (zero at the origin when the parent has none).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Re-reads the parent's rectangle, keeping the anchored position (called by the layout pass
    // and by every accessor; children follow when this rectangle's size changes).
    void Refresh() const;

    // A copy of a laid-out original whose layout still holds (made since the last pass, not yet
    // entered the tree): its object entering the tree needs no layout.
    bool laidOutCopy() const;
    // The root of a laid-out copy made in this epoch (LayoutRebuilder.h).
    bool laidOutCopyRoot() const;

private:
    friend struct LayoutPass;
    engine::Transform& tf() const { return const_cast<RectTransform*>(this)->transform(); }
    Vec2 ComputeAnchorRef() const;
    void Reanchor() const;
    void AfterSizeChange();
    // Marks the layout when anchors, pivot or size differ from what they were.
    void MarkIfReshaped(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchorRef_{};
    mutable Vec2 lastSize_{};
    mutable bool initialized_ = false;
    bool laidOutOriginal_ = false;  // active when its template's original was laid out
    bool placedOriginal_ = false;   // in a template's original when it was laid out (active or not)
    bool placedCopy_ = false;       // a copy of such a rect: its place in its parent holds
    bool copyRoot_ = false;         // the root of a laid-out copy
    uint64_t cleanEpoch_ = 0;       // a copy of such an original, made in this layout epoch
    uint64_t copyRootEpoch_ = 0;    // the root of such a copy, made in this layout epoch
};

// The RectTransform of an object, or nullptr.
RectTransform* RectOf(const engine::GameObject* object);
// Adds one when missing.
RectTransform* EnsureRect(engine::GameObject* object);

}  // namespace runemarch::platform::ui
