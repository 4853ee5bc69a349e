/*
 * Turns a time span into a short two-unit text, trying minutes and seconds first, then hours and
 * minutes, then days and hours.
 */
#include "data/Timer.h"

#include <cstdlib>

namespace runemarch {

namespace {

// Works on the magnitude, so a minus sign is dropped: 7 and -7 both give "07", while 123 keeps its
// three digits.
std::string TwoDigits(int64_t v) {
    const int64_t a = v < 0 ? -v : v;
    std::string digits = std::to_string(a);
    if (a <= 9) digits.insert(digits.begin(), '0');
    return digits;
}
std::string Plain(int64_t v) { return std::to_string(v < 0 ? -v : v); }

}  // namespace

std::string Timer::GetTimerString(TimeSpan span) {
    if (span.TotalHours() < 1.0) {
        if (span.Minutes() <= 0) return "00m:" + TwoDigits(span.Seconds()) + "s";
        return TwoDigits(span.Minutes()) + "m:" + TwoDigits(span.Seconds()) + "s";
    }
    if (span.TotalHours() <= 24.0) return TwoDigits(span.Hours()) + "h:" + TwoDigits(span.Minutes()) + "m";
    if (span.TotalDays() < 999.0) return Plain(span.Days()) + "d:" + TwoDigits(span.Hours()) + "h";
    return "Error";
}

}  // namespace runemarch
