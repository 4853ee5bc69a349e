#pragma once
// Text helpers: splitting stored texts, colour tags, "{0}" formatting, Base64 and MD5.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GlobalSetting.h"

namespace runemarch {

class StringModifier {
public:
    // The pieces between occurrences of the delimiter, in order; empty pieces stay.
    static std::vector<std::string> SplitString(std::string_view value, char delimiter);
    // "<color=#RRGGBB>" + input + "</color>" with the configured text colour.
    static std::string TextColor(std::string_view input, GlobalSetting::TextColor color);
    // Six upper-case hexadecimal digits of a colour's red, green and blue (each 0 to 1, rounded to 0..255).
    static std::string ColorToHex(platform::engine::Color color);
    // Fills "{0}", "{1}", ... with the values; a placeholder without a value, or anything that is
    // not a well-formed placeholder, is left as written. Never fails.
    static std::string Format(std::string_view format, const std::vector<std::string>& values);
    static std::string Format(std::string_view format, const std::vector<int32_t>& values);
    static std::string StringToBase64(std::string_view text);
    // Nothing when the text is not valid Base64.
    static std::optional<std::string> Base64ToString(std::string_view base64);
    // MD5 of the text's ASCII bytes (each other character becomes one '?') as 32 upper-case
    // hexadecimal digits.
    static std::string CreateMD5(std::string_view text);
};

}  // namespace runemarch
