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
    LayoutWatched(const LayoutWatched&) {}  // a copy is watched once it is enabled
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
    // Whether the layout pass is running (its own writes mark nothing).
    static bool inPass();

    // Used by the pass.
    static void BeginPass();
    static void EndPass(size_t rebuilt);
};

}  // namespace runemarch::platform::ui
