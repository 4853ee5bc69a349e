#pragma once
// Which parts of the canvas tree the next layout pass lays out again. A frame where nothing
// changed lays out nothing; a change lays out the smallest subtree that depends on it.
//
// What marks an object ("its layout is dirty"):
//   - a RectTransform setter that changes anchors, pivot or size (moving a rect does not: no
//     size depends on a position);
//   - a RectTransform enabled (object made, activated) or disabled (deactivated, destroyed):
//     the object, or its parent when it leaves;
//   - a change of parent or of sibling order: the old parent and the object;
//   - a layout component (Label, Image, LayoutElement, layout groups, ContentSizeFitter)
//     enabled, disabled, or with a field changed since the last pass: the components register
//     here and are compared at the start of every pass, because game code writes their fields
//     directly (label.text = ..., group.spacing = ...);
//   - new font metrics, or the first pass of a new engine: everything.
// The pass lays out, for every marked object, the subtree of its layout root: the object, or
// the highest ancestor reached through parents that hold a layout group (a group sizes its
// children from their preferred sizes, so a change deep inside it can move its siblings).
// Writes made by the pass itself mark nothing.
//
// A template's original on the engine's shelf is laid out once, in its own right, when it is
// kept (LayoutPass::LayOutOriginal). Its root does not stretch with its parent, so that layout
// holds wherever it is copied to, and a copy comes out laid out: until the next pass its
// objects entering the tree mark nothing, except the root inside a parent's layout group (the
// group places it). What the game changes in the copy marks as above; its watched components
// start from the original's digests, so a field changed before the pass still marks. A rebuild
// of a subtree around such a copy (in a parent that holds no group) only places the copy's
// rectangle; what changed inside it is laid out as a subtree of its own.
#include <cstddef>
#include <cstdint>

namespace runemarch::platform::engine { class GameObject; }

namespace runemarch::platform::ui {

struct LayoutPass;

// A component whose layout inputs are plain fields: it tells a digest of them, and the pass
// relays its object out when the digest changed.
class LayoutWatched {
public:
    LayoutWatched() = default;
    // A copy is watched once it is enabled. A copy of a laid-out original keeps the digest its
    // layout was made with, until the next pass: enabled in that time, it marks only when its
    // inputs changed since.
    LayoutWatched(const LayoutWatched& o);
    LayoutWatched& operator=(const LayoutWatched&) { return *this; }
    virtual ~LayoutWatched();
    virtual uint64_t LayoutInputsDigest() const = 0;
    virtual engine::GameObject* LayoutObject() const = 0;

protected:
    // Called from the component's OnEnable / OnDisable.
    void StartWatching();
    void StopWatching();

private:
    friend struct LayoutPass;
    void Unlist();
    int watchIndex_ = -1;
    uint64_t lastDigest_ = 0;
    bool laidOutOriginal_ = false;  // active and enabled when its original was laid out
    uint64_t cleanEpoch_ = 0;       // a copy of such an original, made in this layout epoch
};

// A digest of field values (FNV-1a over their bytes).
struct LayoutDigest {
    uint64_t value = 1469598103934665603ull;
    template <class T>
    LayoutDigest& Add(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i) value = (value ^ p[i]) * 1099511628211ull;
        return *this;
    }
    LayoutDigest& AddBytes(const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) value = (value ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
        return *this;
    }
};

struct LayoutRebuilder {
    // Marks the layout that depends on this object for the next pass (null is ignored).
    static void MarkLayoutForRebuild(engine::GameObject* object);
    // The next pass lays out every root.
    static void MarkAllForRebuild();
    // Subtrees the last pass laid out (0 for a frame where nothing changed).
    static size_t rebuiltLastPass();
    // Marks the object only if, at the next pass, its parent holds a layout group: a laid-out
    // copy entering the tree needs no layout of its own, only its place in a group.
    static void MarkPlaceInGroup(engine::GameObject* object);
    // Whether the layout pass is running (its own writes mark nothing).
    static bool inPass();
    // Counts the passes run (from 1): a copy of a laid-out original made in an epoch is laid out
    // until the end of the epoch's pass.
    static uint64_t epoch();
    // A laid-out copy was made in this epoch, with this root: until the pass, the hooks for it
    // listen, and the pass lays it out only where it changed.
    static void NoteLaidOutCopy(engine::GameObject* root);

    // Used by the pass.
    static void BeginPass();
    static void EndPass(size_t rebuilt);
};

}  // namespace runemarch::platform::ui
