/*
 * Converts between seconds since 1970 and calendar fields, and supplies the clock the game reads.
 * The conversions are pure integer arithmetic on days, with floor division keeping instants before
 * 1970 on the right day. The system clock adds the device's zone rules, which callers pass to the
 * conversions as an offset. One replaceable clock is held for the whole process and created when
 * first asked for.
 */
#include "platform/system/DeviceClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace runemarch::platform::system {

// Proleptic Gregorian conversions by eras of 400 years (146097 days), exact over the whole int range.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so the leap day falls last and needs no special case. For
    // 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468
    // gives 0.
    int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;  // March = 0
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The corrections take out the leap days before dividing by 365. Day 0 has doe 135080, so this
    // is 134991 / 365 = 369, leaving doy 306 and mp 10, which is January 1970.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

namespace {
// Rounds towards negative infinity where plain division rounds towards zero: FloorDiv(-1, 1000) is
// -1. At -0.5 seconds this gives second -1 plus 500 ms, so 1969-12-31 23:59:59.500. The divisor
// must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

CalendarTime CalendarFromUtcSeconds(double utcSeconds, int32_t offsetSeconds) {
    CalendarTime t;
    double local = utcSeconds + offsetSeconds;
    // Casting NaN or infinity to an integer is undefined, so such input shows the epoch instead.
    if (!std::isfinite(local)) local = 0;
    // Clamp to roughly +-290 million years so the millisecond count fits in 64 bits.
    if (local > 9.0e15) local = 9.0e15;
    if (local < -9.0e15) local = -9.0e15;
    const int64_t ms = static_cast<int64_t>(std::floor(local * 1000.0));
    const int64_t secs = FloorDiv(ms, 1000);
    const int64_t days = FloorDiv(secs, 86400);
    const int64_t sod = secs - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(sod / 3600);
    t.minute = static_cast<int>(sod / 60 % 60);
    t.second = static_cast<int>(sod % 60);
    t.millisecond = static_cast<int>(ms - secs * 1000);
    const int64_t wd = (days + 4) % 7;  // 1970-01-01 was a Thursday
    // The remainder is negative for days before -4: day -5 gives -1, which becomes 6, a Saturday.
    t.dayOfWeek = static_cast<int>(wd < 0 ? wd + 7 : wd);
    t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1) + 1);
    t.utcOffsetSeconds = offsetSeconds;
    return t;
}

double UtcSecondsFromCalendar(const CalendarTime& f) {
    // Carry months over years first so month 0 or 13 land in the neighbouring year.
    int64_t m0 = static_cast<int64_t>(f.month) - 1;
    const int64_t y = static_cast<int64_t>(f.year) + FloorDiv(m0, 12);
    m0 -= FloorDiv(m0, 12) * 12;
    // Counting from the first of the month lets any day carry over: day 0 is the last day of the
    // month before.
    const int64_t days = DaysFromCivil(static_cast<int>(y), static_cast<int>(m0 + 1), 1) + (f.day - 1);
    const int64_t secs = days * 86400 + static_cast<int64_t>(f.hour) * 3600 + static_cast<int64_t>(f.minute) * 60 + f.second;
    return static_cast<double>(secs) + f.millisecond / 1000.0;
}

double SystemDeviceClock::NowUtcSeconds() const {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(ns) / 1e9;
}

int32_t SystemDeviceClock::UtcOffsetSecondsAt(double utcSeconds) const {
    // tzset each time: the player may change the device's zone while the game runs.
    tzset();
    // Floor, not a bare cast, so -0.5 belongs to second -1 rather than 0.
    const time_t t = static_cast<time_t>(std::floor(utcSeconds));
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

std::string SystemDeviceClock::TimeZoneName() const {
    tzset();
    // Asks for the zone at this moment, so the name can change between winter and summer time.
    const time_t t = std::time(nullptr);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr || local.tm_zone == nullptr) return "UTC";
    return local.tm_zone;
}

namespace {
std::unique_ptr<DeviceClock>& CurrentClock() {
    static std::unique_ptr<DeviceClock> clock;
    return clock;
}
}  // namespace

DeviceClock& DeviceClock::Current() {
    auto& c = CurrentClock();
    // Also covers the time after SetCurrent(nullptr). The returned reference is valid only until
    // the clock is next replaced, since that destroys the old one.
    if (!c) c = std::make_unique<SystemDeviceClock>();
    return *c;
}

void DeviceClock::SetCurrent(std::unique_ptr<DeviceClock> clock) { CurrentClock() = std::move(clock); }

}  // namespace runemarch::platform::system
