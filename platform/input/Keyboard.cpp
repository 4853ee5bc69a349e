/*
 * Turns key codes into names and, through the same lookup, decides which codes count as known, so
 * a key that has no name here is also rejected by IsKnownKey. Letters, digits and function keys
 * form unbroken runs and index a table by their offset from the first of the run; the remaining
 * keys are searched for one by one.
 */
#include "platform/input/Keyboard.h"

#include <array>

namespace runemarch::platform::input {

namespace {
struct Named {
    Key key;
    std::string_view name;
};
// A key added to the enum outside the letter, digit and F1 to F12 runs needs an entry here;
// without one KeyName answers "None" and IsKnownKey is false for it.
constexpr std::array kNamed = {
    Named{Key::Backspace, "Backspace"}, Named{Key::Tab, "Tab"},         Named{Key::Return, "Return"},
    Named{Key::Escape, "Escape"},       Named{Key::Space, "Space"},     Named{Key::Backquote, "Backquote"},
    Named{Key::Minus, "Minus"},         Named{Key::Equals, "Equals"},   Named{Key::Up, "Up"},
    Named{Key::Down, "Down"},           Named{Key::Left, "Left"},       Named{Key::Right, "Right"},
    Named{Key::PageUp, "PageUp"},       Named{Key::PageDown, "PageDown"}, Named{Key::Home, "Home"},
    Named{Key::End, "End"},
};
constexpr std::array<std::string_view, 26> kLetters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                       "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                       "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 12> kFunction = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                        "F7", "F8", "F9", "F10", "F11", "F12"};

template <class T>
bool InRange(T code, Key first, Key last) {
    return code >= static_cast<T>(first) && code <= static_cast<T>(last);
}
}  // namespace

std::string_view KeyName(Key key) {
    const int32_t code = static_cast<int32_t>(key);
    // The range test keeps the index within the table: Key::C is 99, and 99 - 97 gives index 2,
    // "C".
    if (InRange(code, Key::A, Key::Z)) return kLetters[static_cast<size_t>(code - 'a')];
    if (InRange(code, Key::Digit0, Key::Digit9)) return kDigits[static_cast<size_t>(code - '0')];
    if (InRange(code, Key::F1, Key::F12)) return kFunction[static_cast<size_t>(code - static_cast<int32_t>(Key::F1))];
    for (const Named& n : kNamed)
        if (n.key == key) return n.name;
    return "None";
}

bool IsKnownKey(int32_t code) { return code != 0 && KeyName(static_cast<Key>(code)) != "None"; }

}  // namespace runemarch::platform::input
