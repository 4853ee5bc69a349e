/*
 * Checks the shared random generator for replay, bounds, even spread and seeding. Its state
 * carries over between tests, so each one seeds or resets it before drawing. After a reset the
 * sequence depends on the current DeviceClock, which is why the seeding test installs a fake one.
 * The spread checks run on fixed seeds, so they do not vary from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/system/DeviceClock.h"
#include "platform/system/SharedRandom.h"

using namespace runemarch::platform::system;

TEST(SharedRandomTest, SameSeedReplaysTheSameDraws) {
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 50; ++i) {
            // Mixing the overloads checks that they replay together from one state; int and float
            // results widen to double exactly.
            v.push_back(SharedRandom::Value());
            v.push_back(SharedRandom::Range(1000));
            v.push_back(SharedRandom::Range(-5, 5));
            v.push_back(SharedRandom::Range(0.5f, 2.5f));
        }
        return v;
    };
    SharedRandom::Seed(42);
    const auto a = draw();
    SharedRandom::Seed(42);
    EXPECT_EQ(draw(), a);
    SharedRandom::Seed(43);
    EXPECT_NE(draw(), a);
}

TEST(SharedRandomTest, RangesStayInsideTheirBounds) {
    SharedRandom::Seed(7);
    std::vector<int> hits(6, 0);
    for (int i = 0; i < 20000; ++i) {
        const double v = SharedRandom::Value();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        const int r = SharedRandom::Range(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        ++hits[r];
        const int s = SharedRandom::Range(-3, 2);
        ASSERT_GE(s, -3);
        ASSERT_LT(s, 2);
        const float f = SharedRandom::Range(2.0f, -1.0f);  // bounds in either order
        ASSERT_GE(f, -1.0f);
        // Unlike the integer ranges, the float range may return its upper bound.
        ASSERT_LE(f, 2.0f);
    }
    // Every face comes up about a sixth of the time.
    for (int h : hits) EXPECT_NEAR(h, 20000 / 6, 250);
}

TEST(SharedRandomTest, EmptyAndExtremeRanges) {
    SharedRandom::Seed(1);
    for (int n : {0, -1, -1000000}) EXPECT_EQ(SharedRandom::Range(n), 0) << n;
    EXPECT_EQ(SharedRandom::Range(1), 0);
    EXPECT_EQ(SharedRandom::Range(5, 5), 5);
    EXPECT_EQ(SharedRandom::Range(3.0f, 3.0f), 3.0f);
    // The widest int range does not overflow.
    for (int i = 0; i < 100; ++i) {
        // The span is 2^32 - 1, which does not fit in an int.
        const int v = SharedRandom::Range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX);
    }
}

TEST(SharedRandomTest, UnseededGeneratorSeedsFromTheDeviceClock) {
    DeviceClock::SetCurrent(std::make_unique<FakeDeviceClock>(1000.25));
    SharedRandom::Reset();
    const uint64_t first = SharedRandom::Next();
    SharedRandom::Reset();
    EXPECT_EQ(SharedRandom::Next(), first);  // same clock reading, same start
    // The two readings differ only in their fraction, so the seed must use more than whole
    // seconds.
    DeviceClock::SetCurrent(std::make_unique<FakeDeviceClock>(1000.5));
    SharedRandom::Reset();
    EXPECT_NE(SharedRandom::Next(), first);
    // The clock is restored first so that the generator's next start cannot come from the fake.
    DeviceClock::ResetCurrent();
    SharedRandom::Reset();
}

TEST(SharedRandomTest, StandardAlgorithmsShareTheGenerator) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    SharedRandom::Seed(99);
    auto a = v;
    std::shuffle(a.begin(), a.end(), SharedRandom::Engine());
    SharedRandom::Seed(99);
    auto b = v;
    std::shuffle(b.begin(), b.end(), SharedRandom::Engine());
    EXPECT_EQ(a, b);
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, v);
}

// The first bound is inclusive and the second exclusive in either order: a clock hand's start
// angle drawn with Range(0, -360) is a whole degree in -359..0.
TEST(SharedRandomTest, ReversedIntegerBoundsDrawBetweenThem) {
    SharedRandom::Seed(11);
    struct Case { int first, second, lo, hi; };
    for (const Case& c : {Case{0, -360, -359, 0}, Case{9, 3, 4, 9}, Case{1, 0, 1, 1}, Case{-2, -5, -4, -2},
                          Case{INT32_MAX, INT32_MIN, INT32_MIN + 1, INT32_MAX}}) {
        std::vector<int> seen;
        for (int i = 0; i < 4000; ++i) {
            const int v = SharedRandom::Range(c.first, c.second);
            ASSERT_GE(v, c.lo) << c.first << ".." << c.second;
            ASSERT_LE(v, c.hi) << c.first << ".." << c.second;
            seen.push_back(v);
        }
        // Widened because the last case's span overflows int. That case is skipped here, since
        // 4000 draws cannot be expected to hit both ends; with 360 values a missed end is very
        // unlikely.
        if (int64_t{c.hi} - c.lo < 400) {
            // Both ends come up, and nothing sticks to the first bound.
            EXPECT_NE(std::find(seen.begin(), seen.end(), c.lo), seen.end()) << c.first;
            EXPECT_NE(std::find(seen.begin(), seen.end(), c.hi), seen.end()) << c.first;
            // Range(1, 0) can only return 1, so its first bound takes every draw.
            if (c.hi > c.lo) {
                EXPECT_LT(std::count(seen.begin(), seen.end(), c.first), 4000 / 2) << c.first;
            }
        }
    }
    // Uniform: six faces of Range(6, 0) each about a sixth of the time.
    std::vector<int> hits(7, 0);
    // Faces run from 1 to 6, hence seven slots, with slot 0 staying empty because the second bound
    // is exclusive.
    for (int i = 0; i < 12000; ++i) ++hits[SharedRandom::Range(6, 0)];
    EXPECT_EQ(hits[0], 0);
    for (int f = 1; f <= 6; ++f) EXPECT_NEAR(hits[f], 2000, 200) << f;
}
