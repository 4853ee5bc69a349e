#pragma once
// Network time: the "date" header of a web server's answer, read strictly. The header is
// outside input, so anything that is not exactly "ddd, dd MMM yyyy HH:mm:ss GMT" with a real
// calendar date, a day name that matches it and fields in range is refused.
#include <optional>
#include <string>
#include <string_view>

#include "data/GameDate.h"

namespace runemarch {

class NetworkTime {
public:
    // The blocking request's total time-out, in seconds.
    static constexpr double kTimeoutSeconds = 2.5;

    // Universal seconds since 1970 of a header value; nothing for anything malformed.
    static std::optional<double> ParseHttpDate(std::string_view value);
    // One blocking GET of the address through the current HTTP client (no redirects followed);
    // the answer's date as a local date, or nothing on any failure (with a log line).
    static std::optional<GameDate> Fetch(const std::string& address);
};

}  // namespace runemarch
