/*
 * Looks up and stores typed values in an ordered map, handing back the caller's default when a
 * read finds no value of the requested kind.
 */
#pragma once
// The in-memory view both store backends keep: one value, integer or text, per key.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace runemarch::platform::prefs {

using PrefValue = std::variant<int32_t, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

inline int32_t ReadInt(const PrefMap& m, std::string_view key, int32_t def) {
    auto it = m.find(key);
    if (it == m.end()) return def;
    // No conversion is tried: a key holding the text "7" yields def here.
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}

inline std::string ReadString(const PrefMap& m, std::string_view key, std::string_view def) {
    auto it = m.find(key);
    if (it == m.end()) return std::string(def);
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

// Overwriting may change the kind, after which reads of the old kind get their default. The key
// string is built only for a new entry.
inline void Write(PrefMap& m, std::string_view key, PrefValue value) {
    auto it = m.find(key);
    if (it == m.end()) m.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

}  // namespace runemarch::platform::prefs
