/*
 * Works out and applies the sizes and positions of UI rectangles, one axis at a time, with axis 0
 * for widths and axis 1 for heights. Requests go up the tree: an element or group answers min,
 * preferred and flexible sizes through its ILayoutElement getters, and a group answers from totals
 * it worked out earlier. Rectangles go down: the SetLayout methods then place a group's children
 * or fit an object to its content. Because heights may depend on the widths just set, the
 * horizontal calculate and set steps must both be done before the vertical ones. Components here
 * also register as watched, so that a plain field write is noticed by the next pass.
 */
#pragma once
// Automatic layout: layout elements, horizontal / vertical / grid layout groups, content size
// fitters, and the layout pass that runs them once a frame after LateUpdate (widths first,
// then heights, so wrapped text knows its width before its height is asked).
#include "platform/ui/Graphic.h"

namespace runemarch::platform::ui {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    // The space padding takes from the width: left 10 and right 20 make 30, so a rectangle 200
    // wide leaves 170 for the children.
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};
template <>
struct Codec<RectOffset> {
    // Must take the numbers in the order Write puts them out: left, right, top, bottom. An offset
    // with left 1, right 2, top 3, bottom 4 is stored as [1, 2, 3, 4], which is not the clockwise
    // order some formats use.
    static bool Read(const Json& j, RectOffset& v, LoadContext& ctx);
    static Json Write(const RectOffset& v, SaveContext&) { return Json::array({v.left, v.right, v.top, v.bottom}); }
};

// The order runs row by row, three to a row, so value / 3 is the row and value % 3 the column:
// MiddleRight is 5, which is row 1, column 2. Keep that order when editing the list.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// What an object asks of its parent's layout: values below 0 are not set.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer, public LayoutWatched {
    RM_COMPONENT(LayoutElement, "LayoutElement")
public:
    void OnEnable() override { StartWatching(); }
    void OnDisable() override { StopWatching(); }
    // Must cover the fields that affect layout. They are public and written directly, with no
    // setter to mark the object, so a field left out of the digest could change without the next
    // pass noticing.
    uint64_t LayoutInputsDigest() const override;
    engine::GameObject* LayoutObject() const override { return gameObject(); }

    bool ignoreLayout_ = false;
    // The default is -1 rather than 0 because 0 is a real request, for instance a minimum width of
    // nothing.
    float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;

    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;
    // Only a live component can take its object out of the layout: once disabled, or on an
    // inactive object, it answers false even with the field set. The size getters below make no
    // such check and return their fields as they are.
    bool ignoreLayout() const override { return ignoreLayout_ && isActiveAndEnabled(); }
    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    static void DeclareFields(Fields<LayoutElement>& f);
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController, public LayoutWatched {
public:
    // A subclass that overrides OnEnable or OnDisable has to call these as well, or its field
    // changes go unwatched, or it stays listed after it is disabled.
    void OnEnable() override { StartWatching(); }
    void OnDisable() override { StopWatching(); }
    uint64_t LayoutInputsDigest() const override;
    engine::GameObject* LayoutObject() const override { return gameObject(); }

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // These getters calculate nothing; they return what the last calculate step stored. A nested
    // group therefore has to be calculated before the parent group that reads it.
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    template <class C>
    static void DeclareGroupFields(Fields<C>& f) {
        // Templated on the concrete component, so that each group declares these inherited members
        // in its own field list. A new TextAnchor value needs its name added here too.
        f.Add("padding", &LayoutGroup::padding)
            .Enum("childAlignment", &LayoutGroup::childAlignment,
                  {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                   {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                   {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                   {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                   {"LowerRight", TextAnchor::LowerRight}});
    }

protected:
    LayoutGroup() = default;
    // Written by hand, so a new field of this class must be added here or copies fall back to its
    // default. The defaulted copy constructors of the derived groups go through this one.
    LayoutGroup(const LayoutGroup& o)
        : UIBehaviour(o), ILayoutElement(), ILayoutController(), LayoutWatched(o), padding(o.padding), childAlignment(o.childAlignment) {
        // The sizes it tells its parent, as its original's last layout found them.
        for (int axis = 0; axis < 2; ++axis) {
            // A copy of a laid-out original marks nothing when it enters the tree, so its own
            // calculate step may not run. Left at zero, the totals would tell a parent group that
            // the copy needs no space.
            totalMin_[axis] = o.totalMin_[axis];
            totalPreferred_[axis] = o.totalPreferred_[axis];
            totalFlexible_[axis] = o.totalFlexible_[axis];
        }
    }
    // The fields of the kind of group, for the digest.
    virtual void DigestGroupFields(LayoutDigest& d) const = 0;
    std::vector<RectTransform*> rectChildren() const;
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float alignmentOnAxis(int axis) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
    // Indexed by axis: 0 is width, 1 is height. These are results of the layout, not settings, so
    // they are not among the declared fields.
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool childControlWidth = true, childControlHeight = true;

    template <class C>
    static void DeclareHVFields(Fields<C>& f) {
        DeclareGroupFields(f);
        f.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
            .Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
            .Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
            .Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
            .Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    }

protected:
    // The horizontal and vertical groups add no fields of their own, so this one override serves
    // both. A layout field added to this class belongs in it.
    void DigestGroupFields(LayoutDigest& d) const override;
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
    // The axis says which dimension is worked out, isVertical which way the children are lined up.
    // They run along the axis when axis is 1 and isVertical true, or axis 0 and isVertical false;
    // in the other two cases the axis lies across the line.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RM_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup")
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    // Passes false on both axes, since the direction of the row does not change with the axis
    // being measured; VerticalLayoutGroup differs only in passing true.
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
    static void DeclareFields(Fields<HorizontalLayoutGroup>& f) { DeclareHVFields(f); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    RM_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup")
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
    static void DeclareFields(Fields<VerticalLayoutGroup>& f) { DeclareHVFields(f); }
};

class GridLayoutGroup : public LayoutGroup {
    RM_COMPONENT(GridLayoutGroup, "GridLayoutGroup")
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    static void DeclareFields(Fields<GridLayoutGroup>& f);

private:
    void DigestGroupFields(LayoutDigest& d) const override;
    void SetCellsAlongAxis(int axis);
};

// A controller but not an ILayoutElement: it asks nothing of a parent itself and only acts on
// sizes that other components report.
class ContentSizeFitter : public UIBehaviour, public ILayoutController, public LayoutWatched {
    RM_COMPONENT(ContentSizeFitter, "ContentSizeFitter")
public:
    void OnEnable() override { StartWatching(); }
    void OnDisable() override { StopWatching(); }
    // The two modes are fed in one after the other, so their order counts and swapping them
    // between the axes is seen as a change.
    uint64_t LayoutInputsDigest() const override { return LayoutDigest{}.Add(horizontalFit).Add(verticalFit).value; }
    engine::GameObject* LayoutObject() const override { return gameObject(); }

    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter&) = default;
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    // Tells this controller, which sizes its own object, apart from the groups, which place their
    // children.
    bool selfController() const override { return true; }
    static void DeclareFields(Fields<ContentSizeFitter>& f);

private:
    void Fit(int axis);
};

// What the layout components of an object ask for, combined as the layout pass does.
struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, int axis);
    // With a minimum of 80 and a preferred size of 50 the answer is 80.
    static float GetPreferredSize(const RectTransform* rect, int axis);  // never below the minimum
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
};

// The layout pass: every frame, the subtrees whose layout changed (LayoutRebuilder.h says what
// marks them); a forced rebuild lays one subtree out at once.
struct LayoutPass {
    static void RunAll();
    // For code that needs the new sizes in the same frame, such as after changing a label's text;
    // otherwise they stay old until the pass that follows LateUpdate.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Lays out a template's original on the engine's shelf in its own right, as a root in an
    // active scene would be, so that its copies come out laid out (LayoutRebuilder.h).
    static void LayOutOriginal(engine::GameObject* root);

    // Told by the tree when an object or component of a laid-out copy switched before it woke.
    static void ActiveChangedInCopy(engine::GameObject* object);
    static void EnabledChangedInCopy(engine::Component* component);
};

}  // namespace runemarch::platform::ui
