#pragma once
// Memory for engine objects (objects and components) and their lists. Building a screen or dealing a battle makes
// thousands of them in one frame, and the general allocator's slow path was about a quarter of
// such a frame. Blocks come from slabs kept per size (16-byte steps up to 1 KB); a freed block is
// reused by the next object of its size and is never handed back to the system, so what is kept
// is the most objects ever alive at once. Larger objects use the general allocator.
//
// Main thread only, like the object table that every object joins. Under AddressSanitizer every
// block comes from the general allocator, so a use after free is still caught.
#include <cstddef>
#include <vector>

namespace runemarch::platform::engine {

struct ObjectBlocks {
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 1024;
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif

    static void* Allocate(size_t size);
    static void Free(void* block, size_t size) noexcept;
    // Blocks handed out and not freed yet (pooled sizes only).
    static size_t LiveBlocks();
};

// Lists that every object holds (its children, its components) take their blocks from the same
// slabs: a copied card makes some sixty of them.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(ObjectBlocks::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { ObjectBlocks::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};
template <class T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

}  // namespace runemarch::platform::engine
