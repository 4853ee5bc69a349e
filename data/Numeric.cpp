/*
 * Parses decimal text by trimming blanks, taking one optional sign and accumulating digits in 64
 * bits.
 */
#include "data/Numeric.h"

namespace runemarch {

std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
        if (b == e) return std::nullopt;
    }
    int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // 2147483648 must pass here because its negative is valid; the check after the sign
        // refuses it when positive. Stopping early also keeps the 64-bit value from overflowing.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace runemarch
