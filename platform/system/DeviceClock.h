#pragma once
// The device's wall clock and time zone. The game clock reads the device time through this
// interface (its start time when the network time is unreachable, and every fixed step), so
// tests replace it with a FakeDeviceClock they set and advance.
#include <cstdint>
#include <memory>
#include <string>

namespace runemarch::platform::system {

// Calendar fields of one instant, either in universal time or in the device's local time.
struct CalendarTime {
    int year = 1970;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    int second = 0;       // 0..59
    int millisecond = 0;  // 0..999
    int dayOfWeek = 4;    // 0 = Sunday .. 6 = Saturday
    int dayOfYear = 1;    // 1..366
    int32_t utcOffsetSeconds = 0;  // local minus universal time for the instant; 0 for universal fields
    bool operator==(const CalendarTime&) const = default;
};

// Days since 1970-01-01 of a proleptic Gregorian date (negative before it), and back.
int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);
// Calendar fields of an instant given as universal seconds since 1970, shifted by an offset.
CalendarTime CalendarFromUtcSeconds(double utcSeconds, int32_t offsetSeconds = 0);
// Universal seconds since 1970 of calendar fields read as universal time (offset ignored);
// fields out of range are carried over (month 13 is January of the next year).
double UtcSecondsFromCalendar(const CalendarTime& fields);

class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    // Universal time now, in seconds since 1970-01-01 00:00 UTC, with sub-second precision.
    virtual double NowUtcSeconds() const = 0;
    // Local minus universal time, in seconds, at the given instant (the device's time-zone rules,
    // summer time included).
    virtual int32_t UtcOffsetSecondsAt(double utcSeconds) const = 0;
    // The device's time zone, as the system names it ("CET", "UTC", "Europe/Berlin" ...).
    virtual std::string TimeZoneName() const = 0;

    int32_t UtcOffsetSeconds() const { return UtcOffsetSecondsAt(NowUtcSeconds()); }
    double NowLocalSeconds() const { return ToLocalSeconds(NowUtcSeconds()); }
    double ToLocalSeconds(double utcSeconds) const { return utcSeconds + UtcOffsetSecondsAt(utcSeconds); }
    CalendarTime LocalNow() const { return LocalCalendar(NowUtcSeconds()); }
    CalendarTime UtcNow() const { return CalendarFromUtcSeconds(NowUtcSeconds()); }
    CalendarTime LocalCalendar(double utcSeconds) const {
        return CalendarFromUtcSeconds(utcSeconds, UtcOffsetSecondsAt(utcSeconds));
    }

    // The clock the game reads. A SystemDeviceClock unless one was set.
    static DeviceClock& Current();
    // Replaces the current clock (nullptr restores the system clock).
    static void SetCurrent(std::unique_ptr<DeviceClock> clock);
    static void ResetCurrent() { SetCurrent(nullptr); }
};

// The real device clock: the system's wall clock and its configured time zone (TZ honoured).
class SystemDeviceClock final : public DeviceClock {
public:
    double NowUtcSeconds() const override;
    int32_t UtcOffsetSecondsAt(double utcSeconds) const override;
    std::string TimeZoneName() const override;
};

// A clock that stands still until a test sets or advances it; one fixed offset and zone name.
class FakeDeviceClock final : public DeviceClock {
public:
    explicit FakeDeviceClock(double utcSeconds = 1767225600.0 /* 2026-01-01 00:00 UTC */,
                             int32_t offsetSeconds = 0, std::string zone = "UTC")
        : now_(utcSeconds), offset_(offsetSeconds), zone_(std::move(zone)) {}

    double NowUtcSeconds() const override { return now_; }
    int32_t UtcOffsetSecondsAt(double) const override { return offset_; }
    std::string TimeZoneName() const override { return zone_; }

    void SetUtcSeconds(double utcSeconds) { now_ = utcSeconds; }
    // Sets the time from local calendar fields read in the current offset.
    void SetLocal(const CalendarTime& local) { now_ = UtcSecondsFromCalendar(local) - offset_; }
    void Advance(double seconds) { now_ += seconds; }
    void SetUtcOffsetSeconds(int32_t offset) { offset_ = offset; }
    void SetTimeZoneName(std::string zone) { zone_ = std::move(zone); }

private:
    double now_;
    int32_t offset_;
    std::string zone_;
};

}  // namespace runemarch::platform::system
