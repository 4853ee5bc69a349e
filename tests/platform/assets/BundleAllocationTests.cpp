// A bundle's sizes are checked against the file before anything is allocated for them: a short
// damaged file costs a few bytes, never the megabytes its header claims.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AssetTestUtil.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"

namespace {
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
}  // namespace

// The largest single allocation while watching (this test program only).
void* operator new(std::size_t size) {
    if (g_watching.load(std::memory_order_relaxed)) {
        size_t seen = g_largest.load(std::memory_order_relaxed);
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace runemarch::platform::assets;

TEST(AssetBundle, AHeaderClaimingAMillionEntriesInAOneByteIndexAllocatesNothingLarge) {
    // 40 header bytes and one index byte: a valid checksum, a file size that matches, and the
    // largest entry count the format allows.
    std::vector<uint8_t> bytes(bundle::kMagic, bundle::kMagic + 8);
    auto put = [&](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const uint8_t index[1] = {0};
    put(bundle::kVersion, 4);
    put(bundle::kMaxEntries, 4);
    put(1, 8);   // index size
    put(41, 8);  // file size
    put(Crc32(index, 1), 4);
    put(0, 4);
    bytes.push_back(index[0]);
    ASSERT_EQ(bytes.size(), 41u);

    std::string error;
    g_largest = 0;
    g_watching = true;
    auto b = AssetBundle::LoadFromMemory(bytes, &error, "tiny");
    g_watching = false;
    EXPECT_FALSE(b);
    EXPECT_NE(error.find("entries"), std::string::npos) << error;
    EXPECT_LT(g_largest.load(), size_t{64} * 1024) << "allocated " << g_largest.load() << " bytes for a 41-byte file";
}

}  // namespace
