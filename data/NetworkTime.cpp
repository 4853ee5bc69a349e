/*
 * Reads the current time from a web server's answer. Fetch makes the request, insists on one
 * consistent date header and hands its text to ParseHttpDate, which checks the layout, then the
 * field ranges, then the weekday, before computing seconds. No state is kept between calls. Each
 * refusal is an empty optional, and Fetch also logs the reason.
 */
#include "data/NetworkTime.h"

#include <array>

#include "platform/net/HttpClient.h"
#include "platform/system/DeviceClock.h"
#include "platform/system/Log.h"

namespace runemarch {

namespace {

// The order matters: the index is compared with a weekday number where Sunday is 0.
constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Accepts digits only, so a sign or a space fails. The caller must make sure the range lies inside
// the text; on failure out keeps its old value.
bool Digits(std::string_view s, size_t at, size_t count, int& out) {
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// The month must be 1 to 12, as it indexes the table. Century years are leap only when divisible
// by 400: 2000 is, 2100 is not.
int DaysInMonth(int year, int month) {
    static constexpr int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return (month == 2 && leap) ? 29 : kDaysIn[month - 1];
}

}  // namespace

std::optional<double> NetworkTime::ParseHttpDate(std::string_view v) {
    // "Sun, 06 Nov 1994 08:49:37 GMT": exactly 29 characters.
    if (v.size() != 29) return std::nullopt;
    // The length check above makes these fixed positions valid to read.
    if (v[3] != ',' || v[4] != ' ' || v[7] != ' ' || v[11] != ' ' || v[16] != ' ' || v[19] != ':' ||
        v[22] != ':' || v[25] != ' ' || v.substr(26) != "GMT")
        return std::nullopt;
    // -1 here and 0 for the month mean no name matched; the comparison is case-sensitive.
    int dayName = -1;
    for (size_t i = 0; i < kDays.size(); ++i)
        if (v.substr(0, 3) == kDays[i]) dayName = static_cast<int>(i);
    int month = 0;
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (v.substr(8, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (dayName < 0 || month == 0 || !Digits(v, 5, 2, day) || !Digits(v, 12, 4, year) || !Digits(v, 17, 2, hour) ||
        !Digits(v, 20, 2, minute) || !Digits(v, 23, 2, second))
        return std::nullopt;
    // A clock before this game existed is no clock to trust.
    if (year < 2000 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const int64_t days = platform::system::DaysFromCivil(year, month, day);
    // Thursday has index 4, hence the offset: day 1 gives (1 + 7 + 4) % 7 = 5, a Friday.
    const int64_t weekday = ((days % 7) + 7 + 4) % 7;  // 1970-01-01 was a Thursday
    if (weekday != dayName) return std::nullopt;
    // 08:49:37 adds 28800 + 2940 + 37 = 31777 seconds to the day's midnight.
    return static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

std::optional<GameDate> NetworkTime::Fetch(const std::string& address) {
    namespace net = platform::net;
    net::HttpRequestOptions options;
    options.timeoutSeconds = kTimeoutSeconds;
    options.followSameHostRedirects = false;
    // Only the headers are used, so the body is limited to 1 MiB.
    options.maxBodyBytes = 1u << 20;
    const net::HttpResponse response = net::HttpClient::Current().Get(address, options);
    if (!response.ok()) {
        platform::system::LogWarning("Network time unavailable (" + std::string(net::HttpErrorName(response.error)) +
                                     "): " + response.errorText);
        return std::nullopt;
    }
    const auto dates = response.headers.GetAll("date");
    if (dates.empty()) {
        platform::system::LogWarning("Network time: the answer carries no date header");
        return std::nullopt;
    }
    // Repeated headers are accepted as long as their texts are identical.
    for (const auto& d : dates)
        if (d != dates.front()) {
            platform::system::LogWarning("Network time: the answer carries conflicting date headers");
            return std::nullopt;
        }
    const auto seconds = ParseHttpDate(dates.front());
    if (!seconds) {
        // Keeps a long outside value from flooding the log.
        const std::string shown = dates.front().substr(0, 64);
        platform::system::LogWarning("Network time: malformed date header \"" + shown + "\"");
        return std::nullopt;
    }
    return GameDate::FromUtcSeconds(*seconds, GameDate::Kind::Local);
}

}  // namespace runemarch
