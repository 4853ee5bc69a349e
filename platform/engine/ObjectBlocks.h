#pragma once
// Memory for engine objects (objects and components). Building a screen or dealing a battle makes
// thousands of them in one frame, and the general allocator's slow path was about a quarter of
// such a frame. Blocks come from slabs kept per size (16-byte steps up to 1 KB); a freed block is
// reused by the next object of its size and is never handed back to the system, so what is kept
// is the most objects ever alive at once. Larger objects use the general allocator.
//
// Main thread only, like the object table that every object joins. Under AddressSanitizer every
// block comes from the general allocator, so a use after free is still caught.
#include <cstddef>

namespace runemarch::platform::engine {

struct ObjectBlocks {
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 1024;

    static void* Allocate(size_t size);
    static void Free(void* block, size_t size) noexcept;
    // Blocks handed out and not freed yet (pooled sizes only).
    static size_t LiveBlocks();
};

}  // namespace runemarch::platform::engine
