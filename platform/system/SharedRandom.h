#pragma once
// The one random generator the whole game shares (deck shuffles, the opponent's choices, summoning
// rolls). It is seeded from the device clock the first time it is used; tests seed it to replay
// a run exactly. Main thread only.
#include <cstdint>
#include <random>

namespace runemarch::platform::system {

class SharedRandom {
public:
    using Generator = std::mt19937_64;

    // Restarts the sequence from a seed; the same seed gives the same draws on every machine.
    static void Seed(uint64_t seed);
    // Forgets the seed: the next draw seeds again from the device clock.
    static void Reset();

    // Uniform in [0, 1).
    static double Value();
    // Uniform whole number in [0, n); 0 when n <= 0.
    static int Range(int n);
    // Uniform whole number from `inclusive` up to but not including `exclusive`, in either order:
    // [inclusive, exclusive) when inclusive < exclusive, (exclusive, inclusive] when the bounds come
    // reversed (Range(0, -360) draws -359..0), and `inclusive` when they are equal.
    static int Range(int inclusive, int exclusive);
    // Uniform in [minInclusive, maxInclusive] in single precision (the bounds may come in either order).
    static float Range(float minInclusive, float maxInclusive);
    // 64 raw bits.
    static uint64_t Next();

    // The generator itself, for standard algorithms that take one.
    static Generator& Engine();
};

}  // namespace runemarch::platform::system
