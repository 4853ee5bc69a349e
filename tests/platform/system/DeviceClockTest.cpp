#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/system/DeviceClock.h"

using namespace runemarch::platform::system;

TEST(CalendarTest, KnownInstantsInUniversalAndLocalTime) {
    struct Case { double utc; int32_t offset; CalendarTime expect; };
    const Case cases[] = {
        {0.0, 0, {1970, 1, 1, 0, 0, 0, 0, 4, 1, 0}},
        // 2024-02-29 23:30:15.250 UTC (a leap day, Thursday).
        {1709249415.25, 0, {2024, 2, 29, 23, 30, 15, 250, 4, 60, 0}},
        // The same instant two hours east is already the 1st of March, a Friday.
        {1709249415.25, 7200, {2024, 3, 1, 1, 30, 15, 250, 5, 61, 7200}},
        // Five hours west of 2026-01-01 00:00 UTC is still New Year's Eve.
        {1767225600.0, -18000, {2025, 12, 31, 19, 0, 0, 0, 3, 365, -18000}},
        // Before 1970: 1969-12-31 23:59:59.500.
        {-0.5, 0, {1969, 12, 31, 23, 59, 59, 500, 3, 365, 0}},
        // Year 1, 1 January: the minimum date of stored timers (Monday).
        {-62135596800.0, 0, {1, 1, 1, 0, 0, 0, 0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CalendarFromUtcSeconds(c.utc, c.offset), c.expect) << c.utc << " " << c.offset;
        CalendarTime asUtc = c.expect;
        EXPECT_DOUBLE_EQ(UtcSecondsFromCalendar(asUtc), c.utc + c.offset);
    }
}

TEST(CalendarTest, DayCountRoundTripsAcrossCenturies) {
    for (int64_t d = -800000; d <= 800000; d += 997) {
        int y, m, day;
        CivilFromDays(d, y, m, day);
        ASSERT_EQ(DaysFromCivil(y, m, day), d);
    }
    EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);  // 2000 is a leap year
    EXPECT_EQ(DaysFromCivil(1900, 3, 1) - DaysFromCivil(1900, 2, 28), 1);  // 1900 is not
    // Month 13 carries into the next year.
    EXPECT_DOUBLE_EQ(UtcSecondsFromCalendar({2025, 13, 1}), UtcSecondsFromCalendar({2026, 1, 1}));
}

TEST(FakeDeviceClockTest, SetAndAdvanceWithItsOwnZone) {
    FakeDeviceClock clock(1767225600.0, 3600, "CET");
    EXPECT_DOUBLE_EQ(clock.NowUtcSeconds(), 1767225600.0);
    EXPECT_EQ(clock.UtcOffsetSeconds(), 3600);
    EXPECT_EQ(clock.TimeZoneName(), "CET");
    EXPECT_EQ(clock.LocalNow().hour, 1);
    clock.Advance(0.75);
    EXPECT_DOUBLE_EQ(clock.NowUtcSeconds(), 1767225600.75);
    EXPECT_EQ(clock.LocalNow().millisecond, 750);
    clock.Advance(86400 * 2);
    EXPECT_EQ(clock.LocalNow().day, 3);
    clock.SetUtcOffsetSeconds(-3600);
    clock.SetLocal({2026, 6, 15, 12, 0, 0});
    EXPECT_DOUBLE_EQ(clock.NowUtcSeconds(), UtcSecondsFromCalendar({2026, 6, 15, 13, 0, 0}));
    EXPECT_DOUBLE_EQ(clock.NowLocalSeconds(), UtcSecondsFromCalendar({2026, 6, 15, 12, 0, 0}));
}

TEST(DeviceClockCurrentTest, DefaultsToSystemClockAndCanBeReplaced) {
    DeviceClock::ResetCurrent();
    const double before = static_cast<double>(std::time(nullptr));
    const double now = DeviceClock::Current().NowUtcSeconds();
    EXPECT_NEAR(now, before, 2.0);

    auto fake = std::make_unique<FakeDeviceClock>(100.0);
    FakeDeviceClock* raw = fake.get();
    DeviceClock::SetCurrent(std::move(fake));
    raw->Advance(5);
    EXPECT_DOUBLE_EQ(DeviceClock::Current().NowUtcSeconds(), 105.0);
    DeviceClock::ResetCurrent();
    EXPECT_NEAR(DeviceClock::Current().NowUtcSeconds(), before, 2.0);
}

TEST(SystemDeviceClockTest, FollowsTheConfiguredZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    SystemDeviceClock clock;
    // POSIX zone strings need no zone database: "XYZ-3" is three hours east of UTC.
    setenv("TZ", "XYZ-3", 1);
    EXPECT_EQ(clock.UtcOffsetSeconds(), 3 * 3600);
    EXPECT_EQ(clock.TimeZoneName(), "XYZ");
    // A zone with summer time: offsets differ between January and July.
    setenv("TZ", "STD+5DST,M3.2.0,M11.1.0", 1);
    EXPECT_EQ(clock.UtcOffsetSecondsAt(UtcSecondsFromCalendar({2026, 1, 15, 12})), -5 * 3600);
    EXPECT_EQ(clock.UtcOffsetSecondsAt(UtcSecondsFromCalendar({2026, 7, 15, 12})), -4 * 3600);
    EXPECT_EQ(clock.LocalCalendar(UtcSecondsFromCalendar({2026, 7, 15, 12})).hour, 8);
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
