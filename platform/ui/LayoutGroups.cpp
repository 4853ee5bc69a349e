/*
 * Sizes and places the UI rectangles of an object tree, redoing only the parts that changed.
 * Changes reach LayoutRebuilder as marks, from tree hooks, from watched components starting or
 * stopping, or from a digest that differs at the next pass. LayoutPass::RunAll turns the marks
 * into subtree roots and rebuilds each of them: inputs are collected from children up to parents,
 * then controllers set sizes from parents down, first for widths and then for heights. Groups and
 * fitters rely on that order, since they read totals computed in the round before. Marks, watched
 * components and the epoch live in one shared RebuildState.
 */
#include "platform/ui/LayoutGroups.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/ui/Label.h"

namespace runemarch::platform::ui {

bool Codec<RectOffset>::Read(const Json& j, RectOffset& v, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 4) {
        ctx.Error("expected [left, right, top, bottom]");
        return false;
    }
    // The order of these pointers is the order of the numbers in the array, so [10, 20, 5, 0]
    // gives left 10, right 20, top 5 and bottom 0. Elements are passed straight to the fields as
    // they are read, so a bad third element fails after left and right were already handled.
    int* parts[4] = {&v.left, &v.right, &v.top, &v.bottom};
    for (size_t i = 0; i < 4; ++i)
        if (!Codec<int>::Read(j[i], *parts[i], ctx)) return false;
    return true;
}

// ------------------------------------------------------------------ utility

namespace {

// How the pass reaches a component's layout interfaces. A cast from a component across to an
// interface walks the class hierarchy, and the pass asks it of every component of every object
// it lays out, several times over; so the way to each interface is kept per dynamic type: the
// toolkit's own layout types convert statically, a type that implements none of them answers
// null at once, and any other type casts as before.
struct LayoutFacets {
    ILayoutElement* (*element)(Component*);
    ILayoutController* (*controller)(Component*);
    ILayoutIgnorer* (*ignorer)(Component*);
    LayoutGroup* (*group)(Component*);
};

// The downcast to T is unchecked, so this may only run on a component whose real type is T.
// KnownFacets guarantees that by comparing typeid before it hands out the table. The branch is
// chosen at compile time, and a T without the interface gets a function that returns null.
template <class I, class T>
I* StaticFacet(Component* c) {
    if constexpr (std::is_base_of_v<I, T>) return static_cast<T*>(c);
    else return nullptr;
}
template <class T>
constexpr LayoutFacets kStaticFacets{&StaticFacet<ILayoutElement, T>, &StaticFacet<ILayoutController, T>,
                                     &StaticFacet<ILayoutIgnorer, T>, &StaticFacet<LayoutGroup, T>};
template <class I>
I* NoFacet(Component*) { return nullptr; }
constexpr LayoutFacets kNoFacets{&NoFacet<ILayoutElement>, &NoFacet<ILayoutController>, &NoFacet<ILayoutIgnorer>,
                                 &NoFacet<LayoutGroup>};
template <class I>
I* CastFacet(Component* c) { return dynamic_cast<I*>(c); }
constexpr LayoutFacets kCastFacets{&CastFacet<ILayoutElement>, &CastFacet<ILayoutController>,
                                   &CastFacet<ILayoutIgnorer>, &CastFacet<LayoutGroup>};

// Tries each listed type in turn and keeps the first match, or returns null. typeid compares the
// exact type, so a class derived from Image does not match here and goes on to the casts in
// LookUpFacets.
template <class... T>
const LayoutFacets* KnownFacets(const std::type_info& type) {
    const LayoutFacets* found = nullptr;
    ((found = !found && type == typeid(T) ? &kStaticFacets<T> : found), ...);
    return found;
}

struct FacetSlot {
    // Null until the slot is first filled, which no real type's address can equal, so an empty
    // slot reads as a miss.
    const std::type_info* type = nullptr;
    const LayoutFacets* facets = nullptr;
};
// Direct-mapped by the type's address: a collision only costs a new look.
FacetSlot g_facetCache[256];
// Keeps the top 8 bits of the 64-bit product, so the result is 0 to 255 and fits the 256 slots.
// Changing the size of the cache means changing this shift as well.
size_t FacetSlotOf(const std::type_info& type) {
    return size_t((reinterpret_cast<uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> 56);
}

// The slow path, kept out of line so that the inlined FacetsOf stays small. The answer depends on
// the type alone, never on the state of this component, which is why it can be stored for every
// later object of that type.
[[gnu::noinline]] const LayoutFacets& LookUpFacets(Component* c, FacetSlot& slot) {
    const std::type_info& type = typeid(*c);
    const LayoutFacets* f = KnownFacets<Image, Label, LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup,
                                        GridLayoutGroup, ContentSizeFitter>(type);
    if (!f) {
        // All four interfaces are tried because one table answers for all of them. A type that
        // implements just one still needs the casting table, and only a type with none may get the
        // table of nulls.
        const bool any = dynamic_cast<ILayoutElement*>(c) || dynamic_cast<ILayoutController*>(c) ||
                         dynamic_cast<ILayoutIgnorer*>(c) || dynamic_cast<LayoutGroup*>(c);
        f = any ? &kCastFacets : &kNoFacets;
    }
    slot = {&type, f};
    return *f;
}

// The component must not be null, as typeid looks through the pointer to find the dynamic type. A
// slot held by another type is overwritten by the lookup, so two types that share a slot take
// turns but still get right answers.
inline const LayoutFacets& FacetsOf(Component* c) {
    const std::type_info& type = typeid(*c);
    FacetSlot& slot = g_facetCache[FacetSlotOf(type)];
    return slot.type == &type ? *slot.facets : LookUpFacets(c, slot);
}

// Calls f(component) for each component of an object, by index (a call may add one).
template <class F>
void ForEachComponent(const GameObject* o, F&& f) {
    const auto& list = o->components();
    for (size_t i = 0; i < list.size(); ++i) f(list[i].get());
}

// Picks one value from the object's enabled layout elements: the highest priority wins, and among
// equals the largest value. A negative value means the element has no say. With priority 0 giving
// 100, priority 1 giving -1 and priority 0 giving 120, the result is 120.
template <class F>
float LayoutProperty(const RectTransform* rect, F get, float fallback) {
    if (!rect || !rect->gameObject()) return fallback;
    float result = fallback;
    int maxPriority = INT_MIN;
    const auto& list = rect->gameObject()->components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        auto* e = FacetsOf(c).element(c);
        if (!e || !c->isActiveAndEnabled()) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float prop = get(*e);
        // This test comes before maxPriority is raised, so an element of high priority that leaves
        // a property unset does not hide the values of those below it.
        if (prop < 0) continue;
        if (priority > maxPriority) {
            result = prop;
            maxPriority = priority;
        } else if (prop > result) {
            result = prop;
        }
    }
    return result;
}

// Rounded-up division of a count by a positive number of cells, safe for the largest ones (a
// zero cell size or a huge constraint leaves one endless line).
int CeilDiv(int count, int perLine) { return count / perLine + (count % perLine > 0 ? 1 : 0); }

// Cells of `cell` (plus spacing) that fit in `space`, at least 1; endless when a cell takes no room.
int CellsThatFit(float space, float cell) {
    // Besides avoiding a division by zero, this gives one endless line, which CeilDiv then turns
    // into a single row or column for any positive count.
    if (cell <= 0) return INT_MAX;
    // The small addition keeps rounding errors from losing a cell: a space of 299.9995 with cells
    // of 100 still gives 3. The work is done in double so that the comparison with INT_MAX comes
    // before the conversion to int.
    double n = std::floor((double(space) + 0.001) / double(cell));
    return n >= double(INT_MAX) ? INT_MAX : std::max(1, int(n));
}

// One component that asks to be ignored is enough, whatever the others say. Its enabled state is
// not looked at.
bool IgnoresLayout(const GameObject* o) {
    bool ignores = false;
    ForEachComponent(o, [&](Component* c) {
        if (auto* i = FacetsOf(c).ignorer(c); i && i->ignoreLayout()) ignores = true;
    });
    return ignores;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* r, int axis) {
    return axis == 0 ? LayoutProperty(r, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : LayoutProperty(r, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}
float LayoutUtility::GetPreferredSize(const RectTransform* r, int axis) {
    // An element may report a preferred size below its minimum, so the larger of the two is
    // returned: a minimum of 80 and a preferred size of 50 give 80. Callers that interpolate from
    // minimum to preferred count on that order.
    float pref = axis == 0 ? LayoutProperty(r, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : LayoutProperty(r, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    return std::max(GetMinSize(r, axis), pref);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* r, int axis) {
    return axis == 0 ? LayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : LayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

// Covers the fields that other layout code reads from this element. RunAll finds a changed field
// only through this value, so a new field that affects layout must be added here or its changes go
// unnoticed until something else marks the object.
uint64_t LayoutElement::LayoutInputsDigest() const {
    LayoutDigest d;
    d.Add(ignoreLayout_).Add(minWidth_).Add(minHeight_).Add(preferredWidth_).Add(preferredHeight_);
    d.Add(flexibleWidth_).Add(flexibleHeight_).Add(layoutPriority_);
    return d.value;
}

void LayoutElement::DeclareFields(Fields<LayoutElement>& f) {
    // These names are the keys used in layout files, so renaming one breaks the files that use it.
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Add("minWidth", &LayoutElement::minWidth_)
        .Add("minHeight", &LayoutElement::minHeight_)
        .Add("preferredWidth", &LayoutElement::preferredWidth_)
        .Add("preferredHeight", &LayoutElement::preferredHeight_)
        .Add("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Add("flexibleHeight", &LayoutElement::flexibleHeight_)
        .Add("layoutPriority", &LayoutElement::layoutPriority_);
}

// ------------------------------------------------------------------ groups

uint64_t LayoutGroup::LayoutInputsDigest() const {
    // The settings common to all groups go in first, then the derived class adds its own through
    // DigestGroupFields. A group type with further layout settings has to add them there for
    // RunAll to see them change.
    LayoutDigest d;
    d.Add(padding).Add(childAlignment);
    DigestGroupFields(d);
    return d.value;
}

void HorizontalOrVerticalLayoutGroup::DigestGroupFields(LayoutDigest& d) const {
    d.Add(spacing).Add(childForceExpandWidth).Add(childForceExpandHeight).Add(childControlWidth).Add(childControlHeight);
}

void GridLayoutGroup::DigestGroupFields(LayoutDigest& d) const {
    d.Add(cellSize).Add(spacing).Add(startCorner).Add(startAxis).Add(constraint).Add(constraintCount);
}

// The children a group arranges: active ones with a rectangle that do not ask to be ignored, in
// tree order. The list is made afresh on each call, and measuring and placing both use it, so they
// agree as long as the tree stays the same between them.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    GameObject* o = gameObject();
    if (!o) return out;
    for (const auto& ch : o->children()) {
        if (!ch->activeInHierarchy()) continue;
        auto* r = RectOf(ch.get());
        if (r && !IgnoresLayout(ch.get())) out.push_back(r);
    }
    return out;
}

// The alignment is a cell of a 3 by 3 grid counted row by row, and each axis maps to 0, 0.5 or 1.
// Value 5 gives 5 % 3 = 2, so 1 across, and 5 / 3 = 1, so 0.5 down. Reordering the enum would
// break this.
float LayoutGroup::alignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// Gives the distance from the left or top edge to the content, sharing out the free space by
// alignment. For a width of 500, left padding 10, right padding 30 and content of 300, the surplus
// is 160: centred content starts at 90, right-aligned content at 170. Content that is too large
// makes the surplus negative and moves the start back by the same share.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + float(axis == 0 ? padding.horizontal() : padding.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    float surplus = available - required;
    return float(axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

// Index 0 is horizontal and 1 vertical. SetChildrenAlongAxis reads these totals back, so they must
// be stored for an axis before its children are placed.
void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Here pos runs from the parent's left edge, or downwards from its top edge, to the near edge of
// the child. Pinning both anchors to the top left corner makes sizeDelta the child's real size and
// frees its position from the parent's size. A negative size keeps the size the child has.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    if (child->anchorMin() != Vec2{0, 1} || child->anchorMax() != Vec2{0, 1}) child->SetAnchors({0, 1}, {0, 1});
    Vec2 sd = child->sizeDelta();
    if (size < 0) size = axis == 0 ? sd.x : sd.y;
    if (axis == 0) sd.x = size;
    else sd.y = size;
    if (child->sizeDelta() != sd) child->SetSizeDelta(sd);
    Vec2 ap = child->anchoredPosition();
    Vec2 pv = child->pivot();
    // The anchored position refers to the pivot, so the pivot's share of the size is added.
    // Vertically the sign flips because y grows upwards: pos 20, size 100 and a pivot of 0.5 give
    // -20 - 50 = -70.
    if (axis == 0) ap.x = pos + size * pv.x;
    else ap.y = -pos - size * (1 - pv.y);
    child->SetAnchoredPosition(ap);
}

static void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) {
    // A child the group does not control is rigid: its present size is both minimum and preferred.
    // Its slot can still grow through forceExpand below, and the callers then align the child
    // inside the slot.
    if (!controlSize) {
        Vec2 sd = child->sizeDelta();
        min = axis == 0 ? sd.x : sd.y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the weight to at least 1 without lowering a larger one, so a child with a flexible
    // size of 3 still takes three shares next to its neighbours' one.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = float(axis == 0 ? padding.horizontal() : padding.vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group's direction, such as the width of a vertical group.
    // Sizes across are combined by the largest child, sizes along by the sum.
    bool alongOtherAxis = isVertical != (axis == 1);
    auto children = rectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // With padding 20, spacing 10 and minimums of 100 and 50, the sum along the axis is 20
            // + 110 + 60 = 190, and 180 once the last gap is taken off below. Across the axis the
            // same children give 120.
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a gap after itself, so one is too many. An empty group added none and keeps
    // its padding as its size.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals that CalcAlongAxis stored for this axis, and the group's own final size, which
// its parent or a fitter set earlier in the same round. Each child is given a slot, and the slot
// decides both position and size.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = axis == 0 ? rt->rect().width : rt->rect().height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = alignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    float pad = float(axis == 0 ? padding.horizontal() : padding.vertical());
    auto children = rectChildren();
    if (alongOtherAxis) {
        float innerSize = size - pad;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(child, axis, control, expand, min, preferred, flexible);
            float required = std::clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned within the slot: a child of 60 in a
                // slot of 200 with centre alignment is moved in by 70.
                float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
                SetChildAlongAxis(child, axis, start + (required - own) * align);
            }
        }
        return;
    }
    float pos = float(axis == 0 ? padding.left : padding.top);
    float multiplier = 0;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0) {
        // With no flexible child the whole row is aligned as one block, and pad is taken off
        // because GetStartOffset adds it again. Otherwise the surplus is divided by weight: 200
        // left over and a total weight of 2 make 100 for each unit.
        if (totalFlexible_[axis] == 0) pos = GetStartOffset(axis, totalPreferred_[axis] - pad);
        else if (totalFlexible_[axis] > 0) multiplier = surplus / totalFlexible_[axis];
    }
    float lerp = 0;
    // When space is short, all children shrink by the same fraction between minimum and preferred.
    // With totals of 150 and 250 and a size of 200 the fraction is 0.5, so a child with 50 and 90
    // gets 70. Equal totals are skipped to avoid dividing by zero; minimum and preferred are then
    // the same for each child.
    if (totalMin_[axis] != totalPreferred_[axis])
        lerp = engine::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        float childSize = engine::Lerp(min, preferred, lerp) + flexible * multiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * align);
        }
        // Moves on by the slot and not by the child's own size, so uncontrolled children stay
        // within the slots that the totals were computed from.
        pos += childSize + spacing;
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int count = int(rectChildren().size());
    int minColumns, preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Seven children in 3 fixed rows need 3 columns. The check keeps a row count of zero or
        // less out of the division.
        minColumns = preferredColumns = constraintCount > 0 ? CeilDiv(count, constraintCount) : 0;
    } else {
        // Without a constraint the grid can shrink to one column and prefers a roughly square
        // shape: 7 children give a square root of about 2.65, so 3 columns.
        minColumns = 1;
        preferredColumns = int(std::ceil(std::sqrt(float(count))));
    }
    // One gap is taken off because n columns have n - 1 gaps: 3 columns of 100 with spacing 10
    // take 110 * 3 - 10 = 320 plus padding. The flexible value of -1 means unset, which
    // LayoutProperty skips.
    SetLayoutInputForAxis(float(padding.horizontal()) + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
                          float(padding.horizontal()) + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = int(rectChildren().size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = constraintCount > 0 ? CeilDiv(count, constraintCount) : 0;
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        RectTransform* rt = rectTransform();
        // The number of rows depends on the width, so this relies on the horizontal round having
        // finished before vertical inputs are collected. Rebuild runs the axes in that order.
        float width = rt ? rt->rect().width : 0;
        // Adding one spacing to the width makes up for the last cell having no gap after it. A
        // width of 350 without padding, cells of 100 and spacing 10 give 360 / 110, so 3 columns,
        // and 7 children then need 3 rows.
        int cellCountX = CellsThatFit(width - float(padding.horizontal()) + spacing.x, cellSize.x + spacing.x);
        minRows = CeilDiv(count, cellCountX);
    }
    float space = float(padding.vertical()) + (cellSize.y + spacing.y) * float(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    auto children = rectChildren();
    // Both coordinates are set in the vertical step; the horizontal one only sizes the cells.
    if (axis == 0) {
        for (RectTransform* c : children) {
            if (c->anchorMin() != Vec2{0, 1} || c->anchorMax() != Vec2{0, 1}) c->SetAnchors({0, 1}, {0, 1});
            if (c->sizeDelta() != cellSize) c->SetSizeDelta(cellSize);
        }
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Read only in the vertical step, when width and height are both settled. A flexible grid
    // needs both to know how many cells fit each way.
    Rect r = rt->rect();
    int count = int(children.size());
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        // At least 1, since these counts become divisors below, whatever the layout file says.
        cellCountX = std::max(1, constraintCount);
        cellCountY = count > 0 ? CeilDiv(count, cellCountX) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        cellCountX = count > 0 ? CeilDiv(count, cellCountY) : 1;
    } else {
        cellCountX = CellsThatFit(r.width - float(padding.horizontal()) + spacing.x, cellSize.x + spacing.x);
        cellCountY = CellsThatFit(r.height - float(padding.vertical()) + spacing.y, cellSize.y + spacing.y);
    }
    // An odd corner value mirrors the columns and a value of 2 or 3 mirrors the rows, so the order
    // of the enum matters here.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == StartAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the cells in use, so alignment centres what is there: 2 children in a grid
        // with room for 5 columns are placed as a block of 2. The inner maximum of 1 keeps the
        // range valid when there are no children.
        actualX = std::clamp(cellCountX, 1, std::max(1, count));
        actualY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, std::max(1, count));
        actualX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(count, cellsPerMainAxis)));
    }
    Vec2 required{float(actualX) * cellSize.x + float(actualX - 1) * spacing.x,
                  float(actualY) * cellSize.y + float(actualY - 1) * spacing.y};
    Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == StartAxis::Horizontal) {
            // With 3 cells in a row, child 3 lands in column 0 of row 1. When the columns are
            // mirrored it moves to column 2, counted from the used columns and not from those that
            // would fit.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * float(px), cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * float(py), cellSize.y);
    }
}

void GridLayoutGroup::DeclareFields(Fields<GridLayoutGroup>& f) {
    DeclareGroupFields(f);
    // The quoted words are the values that layout files may hold for these enums, separate from
    // the C++ names, so either side can only be renamed with the other in mind.
    f.Add("cellSize", &GridLayoutGroup::cellSize)
        .Add("spacing", &GridLayoutGroup::spacing)
        .Enum("startCorner", &GridLayoutGroup::startCorner,
              {{"UpperLeft", Corner::UpperLeft}, {"UpperRight", Corner::UpperRight},
               {"LowerLeft", Corner::LowerLeft}, {"LowerRight", Corner::LowerRight}})
        .Enum("startAxis", &GridLayoutGroup::startAxis,
              {{"Horizontal", StartAxis::Horizontal}, {"Vertical", StartAxis::Vertical}})
        .Enum("constraint", &GridLayoutGroup::constraint,
              {{"Flexible", Constraint::Flexible}, {"FixedColumnCount", Constraint::FixedColumnCount},
               {"FixedRowCount", Constraint::FixedRowCount}})
        .Add("constraintCount", &GridLayoutGroup::constraintCount);
}

// Sizes the object's own rectangle from the layout elements on that same object, such as a group
// or a label beside it. Their inputs for this axis must have been calculated first, and the fitter
// must run before a group on the object places children in the new size.
void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    float current = axis == 0 ? rt->rect().width : rt->rect().height;
    if (current != size)
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::DeclareFields(Fields<ContentSizeFitter>& f) {
    std::vector<std::pair<std::string, FitMode>> modes{
        {"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize}, {"PreferredSize", FitMode::PreferredSize}};
    f.Enum("horizontalFit", &ContentSizeFitter::horizontalFit, modes).Enum("verticalFit", &ContentSizeFitter::verticalFit, modes);
}

// ------------------------------------------------------------------ pass

namespace {

// A set of objects for one pass: open addressing in one block (the first pass of a new screen
// marks every object it made).
class ObjectSet {
public:
    // The size is a power of two, so that a mask can wrap the index, and at least twice the
    // expected count: 20 objects give 64 slots. The table never grows, and a search ends only at a
    // match or an empty slot, so callers must not insert more objects than they announced.
    explicit ObjectSet(size_t expected) {
        size_t n = 16;
        while (n < expected * 2) n *= 2;
        slots_.assign(n, nullptr);
    }
    // True when the object was not in the set yet.
    bool Insert(const GameObject* o) {
        for (size_t i = Start(o);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == o) return false;
            if (!slots_[i]) {
                slots_[i] = o;
                return true;
            }
        }
    }
    bool Contains(const GameObject* o) const {
        for (size_t i = Start(o);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == o) return true;
            if (!slots_[i]) return false;
        }
    }

private:
    size_t Start(const GameObject* o) const {
        return size_t((reinterpret_cast<uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    std::vector<const GameObject*> slots_;
};

// Goes through inactive objects too, parents before children, because a child's rectangle is
// worked out from its parent's.
void RefreshRects(GameObject* o) {
    if (auto* r = RectOf(o)) r->Refresh();
    for (const auto& ch : o->children()) RefreshRects(ch.get());
}

// Laid-out copies that a rebuild of a subtree around them leaves alone (LayoutRebuilder.h): their
// layout depends on nothing outside them, so the rebuild only places their rectangles.
struct Fences {
    // Null means that there are no fences, and the walks then enter every active child.
    const ObjectSet* set = nullptr;
    bool Around(const GameObject* o) const { return set && set->Contains(o); }
};

void CalcInputs(GameObject* o, int axis, Fences fences) {
    if (!o->activeInHierarchy()) return;
    // Children come first because a group adds up what its children report, and a nested group
    // reports totals that it has just calculated itself.
    for (const auto& ch : o->children())
        if (!fences.Around(ch.get())) CalcInputs(ch.get(), axis, fences);
    ForEachComponent(o, [&](Component* c) {
        auto* e = FacetsOf(c).element(c);
        if (!e || !c->isActiveAndEnabled()) return;
        if (axis == 0) e->CalculateLayoutInputHorizontal();
        else e->CalculateLayoutInputVertical();
    });
}

void Control(GameObject* o, int axis, Fences fences) {
    if (!o->activeInHierarchy()) return;
    if (RectOf(o)) {
        // Fitters size their own rect first, then groups place the children (the second round
        // is left out when the object holds no group).
        bool groups = false;
        auto run = [&](bool self) {
            ForEachComponent(o, [&](Component* c) {
                auto* lc = FacetsOf(c).controller(c);
                if (!lc) return;
                if (lc->selfController() != self) {
                    groups = true;
                    return;
                }
                if (!c->isActiveAndEnabled()) return;
                if (axis == 0) lc->SetLayoutHorizontal();
                else lc->SetLayoutVertical();
            });
        };
        run(true);
        if (groups) run(false);
    }
    // Parents run before children, since a child group can only divide its space once its own size
    // is set. The count is read again on each turn because a controller may have changed the list
    // of children.
    for (size_t i = 0; i < o->children().size(); ++i)
        if (GameObject* ch = o->children()[i].get(); !fences.Around(ch)) Control(ch, axis, fences);
}

// A rebuild's view of its subtree, gathered by the walk that refreshes the rects: the active
// objects in tree order with their layout parts, so that the four rounds after it (inputs and
// control, on each axis) run down one list instead of walking the tree and looking up every
// component's layout interfaces again. The rounds run the same calls in the same order as the
// walks; when the tree changed shape during a round (a layout part of the game's own that makes,
// moves or switches objects), the rounds after it walk the tree as it now is.
struct GatheredLayout {
    struct Node {
        GameObject* object;
        uint32_t end;  // one past the last node of its subtree
        // Half-open ranges into the shared elements and controllers arrays, so an object without
        // such parts has two equal numbers.
        uint32_t firstElement, lastElement;
        uint32_t firstController, lastController;
        bool rect;
        bool groups;  // holds a controller that is not a self controller
    };
    struct Element {
        Component* component;
        ILayoutElement* part;
    };
    struct Controller {
        Component* component;
        ILayoutController* part;
        bool self;
    };
    std::vector<Node> nodes;
    std::vector<Element> elements;
    std::vector<Controller> controllers;
    Fences fences;

    void Gather(GameObject* o) {
        if (auto* r = RectOf(o)) r->Refresh();
        const bool active = o->activeInHierarchy();
        // Kept as an index and not a reference: the recursion appends to nodes, which may move the
        // array.
        const size_t at = nodes.size();
        if (active) {
            Node n{o, 0, uint32_t(elements.size()), 0, uint32_t(controllers.size()), 0, RectOf(o) != nullptr, false};
            ForEachComponent(o, [&](Component* c) {
                const LayoutFacets& f = FacetsOf(c);
                // Parts are listed whether enabled or not, and the rounds check that just before
                // each call, so a component switched on or off by an earlier call is still treated
                // correctly.
                if (auto* e = f.element(c)) elements.push_back({c, e});
                if (auto* lc = f.controller(c)) {
                    controllers.push_back({c, lc, lc->selfController()});
                    if (!lc->selfController()) n.groups = true;
                }
            });
            n.lastElement = uint32_t(elements.size());
            n.lastController = uint32_t(controllers.size());
            nodes.push_back(n);
        }
        for (const auto& ch : o->children()) {
            // Nothing below an inactive object can be active, so no layout runs there and only the
            // rectangles are brought up to date.
            if (!active) {
                RefreshRects(ch.get());
                continue;
            }
            if (fences.Around(ch.get())) {
                // Placed in this rectangle; its own size and inside are its own.
                if (auto* r = RectOf(ch.get())) r->Refresh();
                continue;
            }
            Gather(ch.get());
        }
        // Known only once the children are in. A root with children A and B, where A has one
        // child, is stored as root, A, A's child, B, with ends 4, 3, 3 and 4.
        if (active) nodes[at].end = uint32_t(nodes.size());
    }

    // Children first, as CalcInputs walks.
    void Inputs(uint32_t i, int axis) const {
        const Node& n = nodes[i];
        if (!n.object->activeInHierarchy()) return;
        // Jumping to the end of each child's subtree leads to its next sibling, so this visits
        // direct children only and the recursion handles the rest.
        for (uint32_t ch = i + 1; ch < n.end; ch = nodes[ch].end) Inputs(ch, axis);
        for (uint32_t k = n.firstElement; k < n.lastElement; ++k) {
            if (!elements[k].component->isActiveAndEnabled()) continue;
            ILayoutElement* e = elements[k].part;
            if (axis == 0) e->CalculateLayoutInputHorizontal();
            else e->CalculateLayoutInputVertical();
        }
    }

    // Parents first, as Control walks.
    void Controls(int axis) const {
        for (uint32_t i = 0; i < nodes.size();) {
            const Node& n = nodes[i];
            if (!n.object->activeInHierarchy()) {
                // Skips the whole subtree of an object that went inactive after it was gathered,
                // as the tree walk would.
                i = n.end;
                continue;
            }
            if (n.rect) {
                auto run = [&](bool self) {
                    for (uint32_t k = n.firstController; k < n.lastController; ++k) {
                        const Controller& c = controllers[k];
                        if (c.self != self || !c.component->isActiveAndEnabled()) continue;
                        ILayoutController* lc = c.part;
                        if (axis == 0) lc->SetLayoutHorizontal();
                        else lc->SetLayoutVertical();
                    }
                };
                run(true);
                if (n.groups) run(false);
            }
            ++i;
        }
    }
};

void Rebuild(GameObject* root, Fences fences = {}) {
    // Taken before anything runs. Once the tree's edit count differs from it, the gathered list
    // may name objects that moved or went, so the rounds that follow stop using it.
    const uint64_t shape = GameObject::treeEdits;
    GatheredLayout g;
    g.fences = fences;
    g.Gather(root);
    // The horizontal axis is finished completely before the vertical one starts, because heights
    // can depend on widths, as the rows of a flexible grid do.
    for (int axis = 0; axis < 2; ++axis) {
        if (GameObject::treeEdits != shape) {
            CalcInputs(root, axis, fences);
            Control(root, axis, fences);
            continue;
        }
        // The list is empty when the root itself is inactive, and there is then nothing to
        // calculate.
        if (!g.nodes.empty()) g.Inputs(0, axis);
        // Checked again here because calculating the inputs may itself have edited the tree.
        if (GameObject::treeEdits != shape) Control(root, axis, fences);
        else g.Controls(axis);
    }
}

}  // namespace

namespace {

struct RebuildState {
    struct Mark {
        // The reference reads as null once the object is gone, so a mark may outlive its object
        // and RunAll simply drops it.
        engine::Ref<GameObject> object;
        bool placeOnly;  // only when its parent holds a layout group (a laid-out copy's root)
    };
    std::vector<Mark> dirty;
    std::vector<LayoutWatched*> watched;
    const engine::Engine* engine = nullptr;  // the engine the marks belong to
    // Starts true so that the first pass lays out everything. While it is set, single marks are
    // not recorded, as the full pass covers them.
    bool all = true;
    bool inPass = false;
    size_t rebuilt = 0;
    // Starts at 1 so that a cleanEpoch_ of 0 can mean that the component is not a laid-out copy.
    uint64_t epoch = 1;        // passes run, from 1
    uint64_t copiesEpoch = 0;  // the last epoch a laid-out copy was made in
    std::vector<engine::Ref<GameObject>> copies;  // roots of the laid-out copies of this epoch
};
RebuildState& State() {
    static RebuildState s;
    return s;
}

void OnHierarchyChanged(GameObject* object, GameObject* oldParent) {
    // The old parent has to close the gap the object left. Marking the object itself is enough for
    // the new place, since LayoutRootOf climbs from it through its new parent's groups.
    LayoutRebuilder::MarkLayoutForRebuild(oldParent);
    LayoutRebuilder::MarkLayoutForRebuild(object);
}

bool HoldsLayoutGroup(const GameObject* o);

// A laid-out copy's object or component switched before it entered the tree: it hears no
// OnEnable or OnDisable, so what its layout no longer holds is marked here.
void OnActiveChanged(GameObject* object) { LayoutPass::ActiveChangedInCopy(object); }
void OnEnabledChanged(Component* component) { LayoutPass::EnabledChangedInCopy(component); }

void ListenToTheTree() {
    // Each hook is a single function pointer, so setting them again on every pass changes nothing.
    GameObject::hierarchyChanged = &OnHierarchyChanged;
    GameObject::activeChanged = &OnActiveChanged;
    Component::enabledChanged = &OnEnabledChanged;
}

bool HoldsLayoutGroup(const GameObject* o) {
    bool holds = false;
    ForEachComponent(o, [&](Component* c) {
        if (auto* g = FacetsOf(c).group(c); g && g->isActiveAndEnabled()) holds = true;
    });
    return holds;
}

// The subtree a change at `o` lays out: up through the parents whose groups size their children.
GameObject* LayoutRootOf(GameObject* o) {
    // A label in a row, inside a column, inside a plain panel leads to the column. The climb ends
    // at the first parent without an enabled group, even if there is a group further up, because
    // that parent's size does not follow from its children here.
    GameObject* root = o;
    while (GameObject* p = root->parent()) {
        if (!HoldsLayoutGroup(p)) break;
        root = p;
    }
    return root;
}

}  // namespace

// Leaves the list without marking anything: the component is going (its object's RectTransform
// marks the parent when the object goes; a component alone is disabled before it is destroyed).
LayoutWatched::~LayoutWatched() { Unlist(); }

LayoutWatched::LayoutWatched(const LayoutWatched& o)
    : lastDigest_(o.lastDigest_), cleanEpoch_(o.laidOutOriginal_ ? State().epoch : 0) {
    // Tells the two change hooks that copies exist in this epoch. The copy takes over the digest
    // but is not yet in the watch list; StartWatching adds it.
    if (o.laidOutOriginal_) State().copiesEpoch = State().epoch;
}

void LayoutWatched::Unlist() {
    if (watchIndex_ < 0) return;
    auto& list = State().watched;
    const size_t i = size_t(watchIndex_);
    if (i < list.size() && list[i] == this) {
        // The last entry fills the gap, so removal takes constant time and the list keeps no
        // order. When this is the last entry it is assigned to itself, which is why watchIndex_ is
        // set to -1 only afterwards.
        list[i] = list.back();
        list[i]->watchIndex_ = int(i);
        list.pop_back();
    }
    watchIndex_ = -1;
}

void LayoutWatched::StartWatching() {
    auto& s = State();
    if (watchIndex_ < 0) {
        watchIndex_ = int(s.watched.size());
        s.watched.push_back(this);
    }
    // True only for a copy made since the last pass whose layout still holds. The epoch is cleared
    // right after, so a later start, after the component was stopped, marks the object as usual.
    const bool laidOut = cleanEpoch_ != 0 && cleanEpoch_ == s.epoch;
    cleanEpoch_ = 0;
    // A laid-out copy keeps the digest its layout was made with: a field the game changed since
    // the copy marks at the pass.
    if (laidOut) return;
    // Taken now so that the next pass does not see a difference and mark the object a second time.
    lastDigest_ = LayoutInputsDigest();
    LayoutRebuilder::MarkLayoutForRebuild(LayoutObject());
}

void LayoutWatched::StopWatching() {
    // Stopping a component that is not listed does nothing, so a second stop leaves no extra mark.
    if (watchIndex_ < 0) return;
    Unlist();
    LayoutRebuilder::MarkLayoutForRebuild(LayoutObject());
}

void LayoutRebuilder::MarkLayoutForRebuild(GameObject* object) {
    auto& s = State();
    // A template's original on the shelf is laid out when it is kept, never by the pass.
    if (!object || s.inPass || s.all || object->shelved()) return;
    // Only the latest mark is compared, a cheap way to fold repeated changes to one object. Other
    // duplicates are removed in RunAll. A full mark also overrides an earlier one that was for
    // placing only.
    if (!s.dirty.empty() && s.dirty.back().object.get() == object) {
        s.dirty.back().placeOnly = false;
        return;
    }
    s.dirty.push_back({engine::Ref<GameObject>(object), false});
}

void LayoutRebuilder::MarkPlaceInGroup(GameObject* object) {
    auto& s = State();
    if (!object || s.inPass || s.all || object->shelved()) return;
    // An existing mark is left as it is, so a full mark is never weakened to one for placing only.
    if (!s.dirty.empty() && s.dirty.back().object.get() == object) return;
    s.dirty.push_back({engine::Ref<GameObject>(object), true});
}

uint64_t LayoutRebuilder::epoch() { return State().epoch; }
void LayoutRebuilder::NoteLaidOutCopy(GameObject* root) {
    auto& s = State();
    s.copiesEpoch = s.epoch;
    // Only copies outside the shelf and made between passes are listed, since RunAll builds its
    // fences from this list before it rebuilds anything.
    if (root && !root->shelved() && !s.inPass) s.copies.emplace_back(root);
}

void LayoutRebuilder::MarkAllForRebuild() {
    auto& s = State();
    s.all = true;
    // The full pass covers every object, so the single marks are no longer needed.
    s.dirty.clear();
}

size_t LayoutRebuilder::rebuiltLastPass() { return State().rebuilt; }
bool LayoutRebuilder::inPass() { return State().inPass; }
void LayoutRebuilder::BeginPass() { State().inPass = true; }
void LayoutRebuilder::EndPass(size_t rebuilt) {
    auto& s = State();
    s.inPass = false;
    s.rebuilt = rebuilt;
}

void LayoutPass::RunAll() {
    auto* e = engine::Engine::CurrentOrNull();
    if (!e) return;
    auto& s = State();
    ListenToTheTree();
    if (s.engine != e) {
        // Marks made before this engine's first pass (or for another engine) say nothing.
        s.engine = e;
        LayoutRebuilder::MarkAllForRebuild();
    }
    // Done before marks are blocked by BeginPass, so that marks resulting from it still count in
    // this pass.
    UpdateScreenCanvases();
    // Finds fields that were written directly, without a setter that could mark. The new digest is
    // stored at once, so one change marks its object once.
    for (size_t i = 0; i < s.watched.size(); ++i) {
        LayoutWatched* w = s.watched[i];
        uint64_t digest = w->LayoutInputsDigest();
        if (digest == w->lastDigest_) continue;
        w->lastDigest_ = digest;
        LayoutRebuilder::MarkLayoutForRebuild(w->LayoutObject());
    }

    LayoutRebuilder::BeginPass();
    size_t rebuilt = 0;
    if (s.all) {
        s.all = false;
        for (GameObject* r : e->RootObjects()) Rebuild(r);
        rebuilt = e->RootObjects().size();
    } else if (!s.dirty.empty()) {
        // The laid-out copies of this epoch still as they came, each in a parent that holds no
        // group (a group sizes it): a rebuild around one leaves it alone.
        ObjectSet fenced(s.copies.size());
        for (const auto& ref : s.copies) {
            GameObject* c = ref.get();
            RectTransform* r = c ? RectOf(c) : nullptr;
            // Equal anchors mean the copy does not stretch with its parent, so a new parent size
            // can move it but not resize it. A copy that was moved under a group is left out,
            // because the group may give it another size.
            if (r && r->laidOutCopyRoot() && !c->shelved() && c->parent() && !HoldsLayoutGroup(c->parent()) &&
                r->anchorMin() == r->anchorMax())
                fenced.Insert(c);
        }
        const Fences fences{s.copies.empty() ? nullptr : &fenced};
        std::vector<GameObject*> roots;
        // Each mark adds at most one root, so the number of marks is a large enough size for this
        // set.
        ObjectSet marked(s.dirty.size());
        for (const auto& mark : s.dirty) {
            GameObject* o = mark.object.get();
            // A mark for placing only counts just when the parent holds an enabled group;
            // elsewhere the copy's place does not depend on its siblings.
            if (!o || (mark.placeOnly && !(o->parent() && HoldsLayoutGroup(o->parent())))) continue;
            // Several marks often lead to the same root, such as two labels changed in one list,
            // and it is then rebuilt once.
            if (GameObject* root = LayoutRootOf(o); marked.Insert(root)) roots.push_back(root);
        }
        for (GameObject* root : roots) {
            // An ancestor is laid out anyway, up to the laid-out copy it is in (left alone by
            // the ancestor's rebuild).
            bool inside = false;
            // A root that is itself fenced is skipped by any rebuild around it, so it has to be
            // rebuilt on its own even when an ancestor is marked.
            if (!fences.Around(root))
                for (GameObject* p = root->parent(); p && !inside; p = p->parent()) {
                    // Looked at before the fence test, because a fenced object that is marked is
                    // rebuilt itself and covers everything inside it. Only marks above the fence
                    // fail to reach in.
                    inside = marked.Contains(p);
                    if (fences.Around(p)) break;
                }
            if (inside) continue;
            Rebuild(root, fences);
            ++rebuilt;
        }
    }
    // Once the epoch moves on, a copy that was not started in time no longer matches it and marks
    // itself when it starts, like any other object.
    s.dirty.clear();
    s.copies.clear();
    // Copies made from here on come out laid out for the next pass.
    ++s.epoch;
    LayoutRebuilder::EndPass(rebuilt);
}

void LayoutPass::LayOutOriginal(GameObject* root) {
    auto* e = engine::Engine::CurrentOrNull();
    if (!e || !root) return;
    ListenToTheTree();
    // An original may be kept while a pass is running. The flag must then stay set for the outer
    // pass, so only the outermost call clears it.
    const bool nested = LayoutRebuilder::inPass();
    if (!nested) LayoutRebuilder::BeginPass();
    // Rebuild leaves inactive objects out, so the shelved tree has to count as active while it is
    // laid out and while the flags below are set.
    e->WithShelvedTreeActive(root, [root] {
        Rebuild(root);
        // What took part in that layout: its copies start from it. Every rect, shown or not, was
        // placed in its parent's rectangle.
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Children are pushed before the active test, so rectangles below an inactive object
            // are flagged as placed too.
            for (const auto& ch : o->children()) stack.push_back(ch.get());
            if (!o->activeInHierarchy()) {
                if (RectTransform* r = RectOf(o)) r->placedOriginal_ = true;
                continue;
            }
            for (const auto& c : o->components()) {
                if (!c->isActiveAndEnabled()) continue;
                // The exact type is compared, which makes the static casts below valid.
                if (typeid(*c) == typeid(RectTransform)) {
                    static_cast<RectTransform*>(c.get())->laidOutOriginal_ = true;
                    static_cast<RectTransform*>(c.get())->placedOriginal_ = true;
                } else if (auto* w = dynamic_cast<LayoutWatched*>(c.get())) {
                    // Copies inherit this digest, and RunAll compares it with their fields, so it
                    // must match the values this layout was made with.
                    w->lastDigest_ = w->LayoutInputsDigest();
                    w->laidOutOriginal_ = true;
                }
            }
        }
    });
    // The flag is cleared directly and not through EndPass, which would replace the count of the
    // last full pass.
    if (!nested) State().inPass = false;
}

void LayoutPass::ActiveChangedInCopy(GameObject* object) {
    const auto& s = State();
    // A quick way out for ordinary switches: without a copy made since the last pass there is
    // nothing to check.
    if (s.copiesEpoch != s.epoch) return;
    RectTransform* r = RectOf(object);
    if (!r || !r->laidOutCopy()) return;
    // Cleared first, so the copy no longer counts as laid out and marks itself in full if it
    // starts later.
    r->cleanEpoch_ = 0;
    // The root of a copy matters outside only when a group places it. An object further in was
    // part of its parent's layout, so the parent is laid out again.
    if (r->copyRoot_) LayoutRebuilder::MarkPlaceInGroup(object);
    else LayoutRebuilder::MarkLayoutForRebuild(object->parent());
}

void LayoutPass::EnabledChangedInCopy(Component* component) {
    const auto& s = State();
    if (s.copiesEpoch != s.epoch) return;
    auto* w = dynamic_cast<LayoutWatched*>(component);
    // Only a component whose copied layout still holds needs this; the others mark through
    // StartWatching and StopWatching.
    if (!w || w->cleanEpoch_ != s.epoch) return;
    w->cleanEpoch_ = 0;
    LayoutRebuilder::MarkLayoutForRebuild(w->LayoutObject());
}

void LayoutPass::ForceRebuildLayoutImmediate(RectTransform* root) {
    UpdateScreenCanvases();
    if (!root || !root->gameObject()) return;
    const bool nested = LayoutRebuilder::inPass();
    if (!nested) LayoutRebuilder::BeginPass();
    // Lays out this subtree at once, without climbing to groups above it and without fences. Marks
    // already recorded stay for the next pass, and the epoch does not move.
    Rebuild(root->gameObject());
    if (!nested) State().inPass = false;
}

}  // namespace runemarch::platform::ui
