#pragma once
// Conversions the game's formulas share: float to whole numbers that saturate instead of
// overflowing, and decimal parses that fail to "no value" instead of throwing.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace runemarch {

// A double to a 32-bit integer, truncated toward zero; out-of-range values stick to the nearest
// bound and NaN gives 0.
inline int32_t SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
inline int32_t SaturateToInt(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
// The largest whole number not above a single-precision value.
inline int32_t FloorToInt(float value) { return SaturateToInt(std::floor(static_cast<double>(value))); }
// The smallest whole number not below a single-precision value.
inline int32_t CeilToInt(float value) { return SaturateToInt(std::ceil(static_cast<double>(value))); }
// Truncation toward zero of a single-precision value.
inline int32_t TruncToInt(float value) { return SaturateToInt(static_cast<double>(value)); }
// The nearest whole number to a single-precision value, a half going to the even neighbour
// (2.5 gives 2, 3.5 gives 4).
inline int32_t RoundToInt(float value) { return SaturateToInt(std::nearbyint(static_cast<double>(value))); }

// A decimal whole number with an optional sign and surrounding spaces; nothing for an empty text,
// stray characters or a value beyond 32 bits.
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace runemarch
