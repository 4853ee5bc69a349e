/*
 * Text helpers that keep no state between calls and build each result afresh. Colour tagging goes
 * through the hexadecimal conversion, and the integer form of the placeholder filler turns its
 * numbers into text for the string form. The Base64 pair shares one alphabet table, so encoder and
 * decoder change together. The digest first reduces its input to ASCII, then pads and hashes it in
 * 64-byte blocks.
 */
#include "data/StringModifier.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace runemarch {

// The rest after the last delimiter is added even when empty, so n delimiters give n + 1 pieces:
// "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> StringModifier::SplitString(std::string_view value, char delimiter) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = value.find(delimiter, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(value.substr(start));
            return pieces;
        }
        pieces.emplace_back(value.substr(start, at - start));
        start = at + 1;
    }
}

std::string StringModifier::ColorToHex(platform::engine::Color color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (float c : {color.r, color.g, color.b}) {
        // NaN fails both comparisons, so it is caught first, before it can reach the rounding. The
        // clamp keeps the result within two digits: 0.5 becomes 127.5, rounds to 128 and prints as
        // 80.
        const float clamped = std::isnan(c) ? 0.0f : (c < 0 ? 0.0f : (c > 1 ? 1.0f : c));
        const int v = static_cast<int>(std::lround(clamped * 255.0f));
        out += kHex[(v >> 4) & 15];
        out += kHex[v & 15];
    }
    return out;
}

std::string StringModifier::TextColor(std::string_view input, GlobalSetting::TextColor color) {
    return "<color=#" + ColorToHex(GlobalSetting::GetColor(color)) + ">" + std::string(input) + "</color>";
}

std::string StringModifier::Format(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false, tooLong = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                // The seventh digit sets the flag, so an accepted index has at most six digits and
                // a value that wrapped in a long run is not used.
                if (j - i > 6) tooLong = true;
                index = index * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            if (digits && !tooLong && j < format.size() && format[j] == '}' && index < values.size()) {
                // The value goes straight to the output and is not scanned again, so a "{1}"
                // inside it stays as text.
                out += values[index];
                i = j + 1;
                continue;
            }
        }
        // Only one character is copied, so scanning resumes right after a rejected brace: "{{0}"
        // with the value x gives "{x".
        out += format[i++];
    }
    return out;
}

std::string StringModifier::Format(std::string_view format, const std::vector<int32_t>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (int32_t v : values) texts.push_back(std::to_string(v));
    return Format(format, texts);
}

namespace {
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string StringModifier::StringToBase64(std::string_view text) {
    std::string out;
    size_t i = 0;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the upper
    // bits where char is signed.
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[k])); };
    for (; i + 2 < text.size(); i += 3) {
        const uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += kB64[v >> 18 & 63]; out += kB64[v >> 12 & 63]; out += kB64[v >> 6 & 63]; out += kB64[v & 63];
    }
    // One byte left over fills two digits: "A" is 0x41, v is 0x410000, both six-bit groups are 16,
    // and the result is "QQ==".
    if (text.size() - i == 1) {
        const uint32_t v = byte(i) << 16;
        out += kB64[v >> 18 & 63]; out += kB64[v >> 12 & 63]; out += "==";
    } else if (text.size() - i == 2) {
        const uint32_t v = byte(i) << 16 | byte(i + 1) << 8;
        out += kB64[v >> 18 & 63]; out += kB64[v >> 12 & 63]; out += kB64[v >> 6 & 63]; out += '=';
    }
    return out;
}

std::optional<std::string> StringModifier::Base64ToString(std::string_view in) {
    // Whole groups of four are required, so left-out padding is rejected; an empty text passes and
    // decodes to an empty string.
    if (in.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < in.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = in[i + k];
            uint32_t d = 0;
            if (c == '=') {
                // Padding only at the very end, at most two.
                if (i + 4 != in.size() || k < 2) return std::nullopt;
                ++pad;
            } else {
                if (pad) return std::nullopt;
                // strchr also matches the terminating zero, so a zero character must be ruled out
                // first or it would pass as digit 64.
                const char* p = c ? std::strchr(kB64, c) : nullptr;
                if (!p) return std::nullopt;
                d = static_cast<uint32_t>(p - kB64);
            }
            v = v << 6 | d;
        }
        out += static_cast<char>(v >> 16 & 255);
        // Each '=' shifted in six zero bits and takes away one output byte: "QQ==" gives v =
        // 0x410000 and only "A" is written.
        if (pad < 2) out += static_cast<char>(v >> 8 & 255);
        if (pad < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

std::string StringModifier::CreateMD5(std::string_view text) {
    static constexpr std::array<uint32_t, 64> K = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static constexpr std::array<uint32_t, 64> R = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // The text's ASCII bytes: each character beyond ASCII (one UTF-8 sequence, whatever its
    // length) becomes a single '?', as does a byte that starts no valid sequence.
    std::string msg;
    msg.reserve(text.size() + 72);
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            msg += static_cast<char>(lead);
            ++i;
            continue;
        }
        msg += '?';
        size_t length = 1;  // a continuation byte or one that never leads
        if (lead >= 0xC0 && lead < 0xE0) length = 2;
        else if (lead >= 0xE0 && lead < 0xF0) length = 3;
        else if (lead >= 0xF0 && lead < 0xF8) length = 4;
        // Only continuation bytes that are present are skipped, so a sequence cut short does not
        // swallow the next character: the bytes C3 41 give "?A".
        size_t end = i + 1;
        while (end < i + length && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        i = end;
    }
    // The length must be taken before padding and counts the reduced text in bits. Padding to 56
    // modulo 64 leaves eight bytes for it: a text of 55 bytes fits one block, one of 56 needs two.
    const uint64_t bits = static_cast<uint64_t>(msg.size()) * 8;
    msg += static_cast<char>(0x80);
    while (msg.size() % 64 != 56) msg += '\0';
    for (int k = 0; k < 8; ++k) msg += static_cast<char>(bits >> (8 * k) & 255);

    uint32_t h0 = 0x67452301, h1 = 0xefcdab89, h2 = 0x98badcfe, h3 = 0x10325476;
    for (size_t off = 0; off < msg.size(); off += 64) {
        uint32_t w[16];
        for (int k = 0; k < 16; ++k) {
            w[k] = 0;
            // MD5 words are little-endian, so the highest byte is read first and shifted up,
            // whatever the machine's own byte order.
            for (int b = 3; b >= 0; --b) w[k] = w[k] << 8 | static_cast<unsigned char>(msg[off + 4 * k + b]);
        }
        uint32_t a = h0, b = h1, c = h2, d = h3;
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t f, g;
            if (i < 16) { f = (b & c) | (~b & d); g = i; }
            else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
            else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
            else { f = c ^ (b | ~d); g = (7 * i) % 16; }
            const uint32_t t = d;
            d = c;
            c = b;
            const uint32_t x = a + f + K[i] + w[g];
            // A left rotation. R holds 4 to 23, so neither shift reaches 32, which would be
            // undefined; the unsigned sums wrap modulo 2^32 as MD5 needs.
            b = b + (x << R[i] | x >> (32 - R[i]));
            a = t;
        }
        h0 += a; h1 += b; h2 += c; h3 += d;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each word is written low byte first, so 0x67452301 would print as 01234567.
    for (uint32_t h : {h0, h1, h2, h3})
        for (int k = 0; k < 4; ++k) {
            const unsigned v = h >> (8 * k) & 255;
            out += kHex[v >> 4];
            out += kHex[v & 15];
        }
    return out;
}

}  // namespace runemarch
