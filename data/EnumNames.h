#pragma once
// Name tables of the game's enumerations. Member names are data: they build localization keys,
// sprite names and analytics event names, and the configuration files name enum values by them,
// so every enumeration carries its own hand-written table (EnumNames<E>::table).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace runemarch {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised next to each enumeration with `static constexpr std::array<EnumEntry<E>, N> table`.
template <class E>
struct EnumNames;

// The member's name, or, for a value that no member carries, the value in decimal (so a stray
// value still turns into a stable text rather than an empty key).
template <class E>
std::string EnumToString(E value) {
    for (const auto& e : EnumNames<E>::table)
        if (e.value == value) return std::string(e.name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member with exactly this name (case included).
template <class E>
std::optional<E> EnumFromString(std::string_view name) {
    for (const auto& e : EnumNames<E>::table)
        if (e.name == name) return e.value;
    return std::nullopt;
}

// The member with this value, if one carries it.
template <class E>
std::optional<E> EnumFromValue(int64_t value) {
    for (const auto& e : EnumNames<E>::table)
        if (static_cast<int64_t>(e.value) == value) return e.value;
    return std::nullopt;
}

template <class E>
constexpr int EnumValue(E value) {
    return static_cast<int>(value);
}

}  // namespace runemarch
