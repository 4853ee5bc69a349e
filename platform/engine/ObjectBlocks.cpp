/*
 * Serves requests of 1 to 1024 bytes from per-size classes and passes other sizes to the global
 * operator new. Allocate takes a freed block of the class first and otherwise carves one from the
 * class's newest slab. Free works out the class again from the size it is given, so that size must
 * fall in the class the block was allocated from.
 */
#include "platform/engine/ObjectBlocks.h"

#include <new>

namespace runemarch::platform::engine {

namespace {

constexpr bool kPooled = ObjectBlocks::kPooled;
constexpr size_t kClasses = ObjectBlocks::kLargest / ObjectBlocks::kGrain;
constexpr size_t kSlabBytes = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* carve = nullptr;  // the newest slab's blocks not handed out yet
    size_t carveLeft = 0;
};

struct Pools {
    SizeClass classes[kClasses];
    size_t live = 0;
};

// Never destroyed: objects may still be freed while the process's statics go.
Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

// Sizes 1 to 16 give class 0, 17 gives 1 and 1024 gives 63. Size 0 would wrap around, so callers
// rule it out first.
size_t ClassOf(size_t size) { return (size + ObjectBlocks::kGrain - 1) / ObjectBlocks::kGrain - 1; }

}  // namespace

void* ObjectBlocks::Allocate(size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Pools& p = pools();
    SizeClass& c = p.classes[ClassOf(size)];
    ++p.live;
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    const size_t blockBytes = (ClassOf(size) + 1) * kGrain;
    if (c.carveLeft == 0) {
        const size_t count = kSlabBytes / blockBytes > 8 ? kSlabBytes / blockBytes : 8;
        c.carve = static_cast<char*>(::operator new(count * blockBytes));
        c.carveLeft = count;
    }
    void* b = c.carve;
    c.carve += blockBytes;
    --c.carveLeft;
    return b;
}

void ObjectBlocks::Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);  // the unsized form: not every compiler declares the sized one
        return;
    }
    Pools& p = pools();
    SizeClass& c = p.classes[ClassOf(size)];
    auto* b = static_cast<FreeBlock*>(block);
    // The list link overwrites the freed block's first bytes, so the list needs no memory of its
    // own.
    b->next = c.free;
    c.free = b;
    --p.live;
}

size_t ObjectBlocks::LiveBlocks() { return kPooled ? pools().live : 0; }

}  // namespace runemarch::platform::engine
