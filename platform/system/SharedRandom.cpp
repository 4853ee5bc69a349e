#include "platform/system/SharedRandom.h"

#include <cmath>
#include <utility>

#include "platform/system/DeviceClock.h"

namespace runemarch::platform::system {
namespace {
struct State {
    SharedRandom::Generator gen;
    bool seeded = false;
};
State& TheState() {
    static State s;
    return s;
}
SharedRandom::Generator& Seeded() {
    State& s = TheState();
    if (!s.seeded) {
        // Microseconds of the device clock: a different run every start, a fixed one under a fake clock.
        const double now = DeviceClock::Current().NowUtcSeconds();
        const double us = std::isfinite(now) ? std::fmod(now * 1e6, 1.8e19) : 0.0;
        s.gen.seed(static_cast<uint64_t>(us < 0 ? -us : us));
        s.seeded = true;
    }
    return s.gen;
}
// Uniform in [0, bound) without modulo bias (bound > 0).
uint64_t Below(uint64_t bound) {
    auto& g = Seeded();
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t x;
    do x = g(); while (x >= limit);
    return x % bound;
}
}  // namespace

void SharedRandom::Seed(uint64_t seed) {
    TheState().gen.seed(seed);
    TheState().seeded = true;
}

void SharedRandom::Reset() { TheState().seeded = false; }

uint64_t SharedRandom::Next() { return Seeded()(); }

double SharedRandom::Value() { return static_cast<double>(Seeded()() >> 11) * 0x1.0p-53; }

int SharedRandom::Range(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(Below(static_cast<uint64_t>(n)));
}

int SharedRandom::Range(int inclusive, int exclusive) {
    if (inclusive == exclusive) return inclusive;
    const int64_t from = inclusive, to = exclusive;
    // Counted from the inclusive bound towards the exclusive one, in whichever direction that is.
    if (to > from) return static_cast<int>(from + static_cast<int64_t>(Below(static_cast<uint64_t>(to - from))));
    return static_cast<int>(from - static_cast<int64_t>(Below(static_cast<uint64_t>(from - to))));
}

float SharedRandom::Range(float a, float b) {
    if (!(a <= b)) std::swap(a, b);
    // 24 random bits over [0, 1] inclusive, so both bounds can come up.
    const float t = static_cast<float>(Seeded()() >> 40) / static_cast<float>((1u << 24) - 1);
    const float v = a + (b - a) * t;
    return v < a ? a : (v > b ? b : v);
}

SharedRandom::Generator& SharedRandom::Engine() { return Seeded(); }

}  // namespace runemarch::platform::system
