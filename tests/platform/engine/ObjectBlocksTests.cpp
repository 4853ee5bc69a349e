/*
 * Checks the block allocator behind engine objects, first directly and then through a whole object
 * tree. The direct test takes and frees blocks on both sides of the pooled size limit and watches
 * the live count and the reuse of a freed block. The tree test builds, copies and destroys many
 * objects, then expects the live count to return to where it began.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/Engine.h"

using namespace runemarch::platform::engine;

namespace {

// A component far larger than the pooled sizes, beside small ones.
struct Bulky : Component {
    RM_COMPONENT(Bulky, "Bulky")
public:
    char payload[4096] = {};
};
struct Small : Component {
    RM_COMPONENT(Small, "Small")
public:
    int value = 7;
};

TEST(ObjectBlocksTest, BlocksOfEachSizeAreReusedAndTheRestGoToTheGeneralAllocator) {
    if (!ObjectBlocks::kPooled) GTEST_SKIP() << "sanitized builds take every block from the general allocator";
    const size_t live = ObjectBlocks::LiveBlocks();
    struct Case {
        size_t size;
        bool pooled;
    };
    // 1024 is the largest size expected to come from the pool and 1025 the first that is not.
    for (const Case& c : {Case{1, true}, Case{16, true}, Case{17, true}, Case{1024, true}, Case{1025, false},
                          Case{8192, false}}) {
        SCOPED_TRACE(c.size);
        void* a = ObjectBlocks::Allocate(c.size);
        void* b = ObjectBlocks::Allocate(c.size);
        ASSERT_NE(a, b);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % alignof(std::max_align_t), 0u);
        std::memset(a, 0xAB, c.size);  // the whole block is the caller's
        std::memset(b, 0xCD, c.size);
        // Only pooled blocks are counted, so two blocks of 1025 bytes leave the number unchanged.
        EXPECT_EQ(ObjectBlocks::LiveBlocks(), live + (c.pooled ? 2 : 0));
        // Free is told the size again, and a block here goes back with the size it was taken with.
        ObjectBlocks::Free(a, c.size);
        if (c.pooled) {
            // The freed block is the next one of its size; a block of another size is not it.
            void* other = ObjectBlocks::Allocate(c.size + ObjectBlocks::kGrain);
            void* again = ObjectBlocks::Allocate(c.size);
            EXPECT_EQ(again, a);
            EXPECT_NE(other, a);
            ObjectBlocks::Free(other, c.size + ObjectBlocks::kGrain);
            ObjectBlocks::Free(again, c.size);
        }
        ObjectBlocks::Free(b, c.size);
        EXPECT_EQ(ObjectBlocks::LiveBlocks(), live);
    }
}

TEST(ObjectBlocksTest, ATreeGivesBackEveryBlockItTookWhenItIsDestroyed) {
    Engine engine;
    // Read after the engine exists, so blocks it may hold for itself do not count as part of the
    // tree.
    const size_t live = ObjectBlocks::LiveBlocks();
    GameObject* root = engine.CreateObject("Root");
    for (int i = 0; i < 300; ++i) {  // the root's child list outgrows the pooled sizes
        GameObject* child = engine.CreateObject("Child " + std::to_string(i), root);
        child->AddComponent<Small>()->value = i;
        // Six children get a Bulky, at 0, 50 and so on up to 250. Marking the last byte lets the
        // check on the copy show that the payload was copied to its end.
        if (i % 50 == 0) child->AddComponent<Bulky>()->payload[4095] = 1;
    }
    GameObject* copy = engine.Instantiate(root);
    ASSERT_EQ(copy->childCount(), 300);
    EXPECT_EQ(copy->GetChild(299)->GetComponent<Small>()->value, 299);
    EXPECT_EQ(copy->GetChild(250)->GetComponent<Bulky>()->payload[4095], 1);
    if (ObjectBlocks::kPooled) {
        EXPECT_GT(ObjectBlocks::LiveBlocks(), live);
    }
    engine.Destroy(root);
    engine.Destroy(copy);
    engine.Tick(0.02);
    EXPECT_EQ(ObjectBlocks::LiveBlocks(), live);
}

}  // namespace
