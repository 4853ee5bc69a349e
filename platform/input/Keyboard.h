#pragma once
// Keys: what a keyboard reports, and where it comes from. Phones have none; on the desktop the
// window's key events arrive through a KeySource, and tests queue them with ScriptedKeySource.
//
// A key is named by what it types, not by where it sits: printable keys carry their character
// code (letters in lower case, so Key::A is 'a'), the others a code of their own above 255. Keys
// the window cannot name are left out. Auto-repeat is not a press: holding a key presses it once.
#include <cstdint>
#include <string_view>
#include <vector>

namespace runemarch::platform::input {

enum class Key : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Backquote = '`',
    Minus = '-',
    Equals = '=',
    Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1 = 0x101, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up = 0x121, Down, Left, Right, PageUp, PageDown, Home, End,
};

// "Backquote", "A", "F1", "PageDown"...; "None" for a code that names no key.
std::string_view KeyName(Key key);
// Whether a code is one of the keys above (a source drops the others).
bool IsKnownKey(int32_t code);

struct KeySample {
    Key key = Key::None;
    bool down = true;  // false: released
};

class KeySource {
public:
    virtual ~KeySource() = default;
    // Appends what happened since the last frame, in order.
    virtual void Poll(std::vector<KeySample>& out) = 0;
};

// Test and tool input: each call queues a sample; the next frame takes all queued samples.
class ScriptedKeySource final : public KeySource {
public:
    void Press(Key key) { queue_.push_back({key, true}); }
    void Release(Key key) { queue_.push_back({key, false}); }
    // Down and up within one frame: that frame reads it pressed and released, and not held after.
    void Tap(Key key) {
        Press(key);
        Release(key);
    }
    bool Empty() const { return queue_.empty(); }
    void Poll(std::vector<KeySample>& out) override {
        out.insert(out.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }

private:
    std::vector<KeySample> queue_;
};

}  // namespace runemarch::platform::input
