/*
 * Turns instants into the stored 64-bit number and back, with arithmetic that stops at the 64-bit
 * limits instead of wrapping. Stored text goes through ParseInt64Strict, then FromBinary, which
 * reads the kind bits before it interprets the ticks; ToBinary is the reverse path. Local and
 * universal dates store their universal ticks directly. Plain dates are shifted by the device's
 * UTC offset in both directions, so their stored number depends on the zone the device is in.
 */
#include "data/GameDate.h"

#include <cmath>
#include <limits>

#include "platform/system/DeviceClock.h"

namespace runemarch {

namespace {

constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr uint64_t kLocalMask = 0x8000'0000'0000'0000ULL;
constexpr uint64_t kUtcMask = 0x4000'0000'0000'0000ULL;
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;  // 2^62

// A sum overflows only when both operands have the same sign, so the sign of b alone tells which
// limit was passed.
int64_t SatAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kI64Max : kI64Min;
    return r;
}
// A difference overflows only when the signs differ: taking away a negative b runs past the top, a
// positive b past the bottom.
int64_t SatSub(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kI64Max : kI64Min;
    return r;
}
int64_t SatMul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) return ((a < 0) != (b < 0)) ? kI64Min : kI64Max;
    return r;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(int64_t seconds) { return {SatMul(seconds, kTicksPerSecond)}; }
TimeSpan TimeSpan::FromMilliseconds(int64_t milliseconds) { return {SatMul(milliseconds, kTicksPerMillisecond)}; }
TimeSpan TimeSpan::operator+(TimeSpan o) const { return {SatAdd(ticks, o.ticks)}; }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return {SatSub(ticks, o.ticks)}; }

// Division truncates toward zero, so the remainder decides whether to step away from zero.
// 25,000,000 ticks give q = 2 with exactly half left, and stay at 2; 35,000,000 give an odd 3 and
// go to 4; -15,000,000 go from -1 to -2.
int64_t RoundToWholeSeconds(TimeSpan span) {
    const int64_t t = span.ticks;
    int64_t q = t / TimeSpan::kTicksPerSecond;
    int64_t r = t % TimeSpan::kTicksPerSecond;  // same sign as t
    const int64_t half = TimeSpan::kTicksPerSecond / 2;
    if (r > half || (r == half && (q % 2 != 0))) ++q;
    else if (r < -half || (r == -half && (q % 2 != 0))) --q;
    return q;
}

GameDate GameDate::FromUtcTicks(int64_t utcTicks, Kind kind) { return GameDate(utcTicks, kind); }

GameDate GameDate::FromUtcSeconds(double utcSeconds, Kind kind) {
    const double ticks = std::round(utcSeconds * static_cast<double>(TimeSpan::kTicksPerSecond)) +
                         static_cast<double>(kUnixEpochTicks);
    // Only NaN differs from itself. It and out-of-range values must be caught before the cast
    // below, which is undefined for them; 9.2e18 lies just under 2^63.
    if (!(ticks == ticks)) return GameDate(0, kind);
    if (ticks >= 9.2e18) return GameDate(kI64Max, kind);
    if (ticks <= -9.2e18) return GameDate(kI64Min, kind);
    return GameDate(static_cast<int64_t>(ticks), kind);
}

GameDate GameDate::DeviceNow() {
    return FromUtcSeconds(platform::system::DeviceClock::Current().NowUtcSeconds(), Kind::Local);
}

double GameDate::UtcSeconds() const {
    return static_cast<double>(utcTicks_ - kUnixEpochTicks) / static_cast<double>(TimeSpan::kTicksPerSecond);
}

int64_t GameDate::ToBinary() const {
    switch (kind_) {
        case Kind::Local: {
            int64_t ticks = utcTicks_;
            // A count of -1 becomes 2^62 - 1, which keeps the kind bits free; FromBinary subtracts
            // 2^62 again.
            if (ticks < 0) ticks = kTicksCeiling + ticks;
            return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | kLocalMask);
        }
        case Kind::Utc:
            return static_cast<int64_t>((static_cast<uint64_t>(utcTicks_) & kTicksMask) | kUtcMask);
        case Kind::Plain:
        default: {
            // A plain tick count is a wall-clock reading: give back the device's local ticks.
            if (utcTicks_ == 0) return 0;
            const double utc = UtcSeconds();
            const int64_t offset = platform::system::DeviceClock::Current().UtcOffsetSecondsAt(utc);
            // The mask clears both kind bits, so the number reads back as a plain count.
            return SatAdd(utcTicks_, SatMul(offset, TimeSpan::kTicksPerSecond)) & static_cast<int64_t>(kTicksMask);
        }
    }
}

std::optional<GameDate> GameDate::FromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // The top bit is tested first, so a number with both kind bits set is read as local.
    if (bits & kLocalMask) {
        // Universal ticks of a local instant; counts just under 2^62 are negative ones near year 1.
        if (ticks > kTicksCeiling - TimeSpan::kTicksPerDay) ticks -= kTicksCeiling;
        if (ticks > kMaxTicks || ticks < -TimeSpan::kTicksPerDay) return std::nullopt;
        return GameDate(ticks, Kind::Local);
    }
    if (ticks > kMaxTicks) return std::nullopt;
    if (bits & kUtcMask) return GameDate(ticks, Kind::Utc);
    // Must come before the offset is applied, or the minimum date would move and IsMin would no
    // longer hold.
    if (ticks == 0) return Min();
    // A plain count has no zone: read it as a wall-clock time of the device.
    const double wall = static_cast<double>(ticks - kUnixEpochTicks) / static_cast<double>(TimeSpan::kTicksPerSecond);
    const int64_t offset = platform::system::DeviceClock::Current().UtcOffsetSecondsAt(wall);
    return GameDate(SatSub(ticks, SatMul(offset, TimeSpan::kTicksPerSecond)), Kind::Plain);
}

std::optional<GameDate> GameDate::FromStoredText(std::string_view text) {
    auto n = ParseInt64Strict(text);
    if (!n) return std::nullopt;
    return FromBinary(*n);
}

GameDate GameDate::operator+(TimeSpan span) const {
    // A plain date moved by a non-zero span becomes local, so ToBinary then stores its universal
    // ticks without a zone shift.
    const Kind k = (kind_ == Kind::Plain && span.ticks != 0) ? Kind::Local : kind_;
    return GameDate(SatAdd(utcTicks_, span.ticks), k);
}

TimeSpan GameDate::operator-(const GameDate& o) const { return {SatSub(utcTicks_, o.utcTicks_)}; }

std::optional<int64_t> ParseInt64Strict(std::string_view text) {
    // The longest valid number, the 64-bit minimum, has 20 characters including its minus.
    if (text.empty() || text.size() > 20) return std::nullopt;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) {
        i = 1;
        if (text.size() == 1) return std::nullopt;
    }
    uint64_t value = 0;
    const uint64_t limit = negative ? (static_cast<uint64_t>(kI64Max) + 1) : static_cast<uint64_t>(kI64Max);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so value cannot wrap. With the positive limit ending in 807, a
        // value of 922337203685477580 accepts a next digit of 7 and rejects 8.
        if (value > (limit - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    // The minimum's magnitude does not fit a positive int64_t, so it is returned directly instead
    // of being negated.
    if (negative) return value == static_cast<uint64_t>(kI64Max) + 1 ? kI64Min : -static_cast<int64_t>(value);
    return static_cast<int64_t>(value);
}

}  // namespace runemarch
