#pragma once
// Dates of the game clock. A GameDate is an instant held as universal ticks (100 ns since
// 1 January of year 1, 00:00 UTC) with a kind that says how it was made: the minimum date (the
// idle craft queue, "0" in the store), a plain tick count without a zone, universal, or local.
// Elapsed times are always taken between universal instants, so a summer-time change or a move
// to another time zone neither grants nor withholds an hour of regeneration or crafting.
//
// The stored 64-bit date number: bits 0-61 hold ticks, bits 62-63 the kind. A local date sets
// the top bit and stores the universal ticks of its instant (a negative count near year 1 is
// stored as 2^62 plus it); a universal date sets bit 62 only; both bits clear is a plain tick
// count read in the device's time zone; the minimum date is 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runemarch {

// A signed length of time in ticks of 100 ns.
struct TimeSpan {
    int64_t ticks = 0;

    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    static TimeSpan FromSeconds(int64_t seconds);
    static TimeSpan FromMilliseconds(int64_t milliseconds);
    static TimeSpan Zero() { return {}; }

    // Components (each carries the span's sign): days, then hours 0-23, minutes and seconds 0-59.
    int64_t Days() const { return ticks / kTicksPerDay; }
    int64_t Hours() const { return (ticks / kTicksPerHour) % 24; }
    int64_t Minutes() const { return (ticks / kTicksPerMinute) % 60; }
    int64_t Seconds() const { return (ticks / kTicksPerSecond) % 60; }
    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }

    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    auto operator<=>(const TimeSpan&) const = default;
};

// The span in whole seconds, rounded to the nearest second with halves going to the even
// neighbour; saturates instead of overflowing.
int64_t RoundToWholeSeconds(TimeSpan span);

class GameDate {
public:
    enum class Kind : uint8_t { Plain = 0, Utc = 1, Local = 2 };

    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;       // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;  // 1970-01-01 00:00

    GameDate() = default;
    // The minimum date: 1 January of year 1, no zone; the idle mark of the craft queue.
    static GameDate Min() { return {}; }
    // A local date (what the clock produces) at an instant given in universal seconds since 1970.
    static GameDate FromUtcSeconds(double utcSeconds, Kind kind = Kind::Local);
    static GameDate FromUtcTicks(int64_t utcTicks, Kind kind = Kind::Local);
    // The device's current time as a local date.
    static GameDate DeviceNow();

    int64_t UtcTicks() const { return utcTicks_; }
    Kind kind() const { return kind_; }
    double UtcSeconds() const;
    bool IsMin() const { return kind_ == Kind::Plain && utcTicks_ == 0; }

    // The stored 64-bit date number (see the top of this file).
    int64_t ToBinary() const;
    // Nothing for a number that holds no date (ticks beyond year 9999).
    static std::optional<GameDate> FromBinary(int64_t data);
    // The stored form: the date number in decimal; nothing for any other text.
    std::string ToStoredText() const { return std::to_string(ToBinary()); }
    static std::optional<GameDate> FromStoredText(std::string_view text);

    // Saturating arithmetic on the instant; the kind stays (a minimum date that moves becomes local).
    GameDate operator+(TimeSpan span) const;
    GameDate operator-(TimeSpan span) const { return *this + TimeSpan{-span.ticks}; }
    // The universal time from `o` to this date.
    TimeSpan operator-(const GameDate& o) const;

    bool operator==(const GameDate& o) const { return utcTicks_ == o.utcTicks_; }
    auto operator<=>(const GameDate& o) const { return utcTicks_ <=> o.utcTicks_; }

private:
    GameDate(int64_t ticks, Kind kind) : utcTicks_(ticks), kind_(kind) {}
    int64_t utcTicks_ = 0;
    Kind kind_ = Kind::Plain;
};

// A signed 64-bit decimal number, strictly: an optional minus, digits only, no overflow.
std::optional<int64_t> ParseInt64Strict(std::string_view text);

}  // namespace runemarch
