// Keys through the input system: pressed, held and released as a frame reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"

namespace runemarch::test {
namespace {

using platform::input::Input;
using platform::input::InputSystem;
using platform::input::Key;
using platform::input::KeyName;
using platform::input::ScriptedKeySource;

class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() : input(engine) { input.SetKeySource(&keys); }
    void Frame() { engine.Tick(1.0 / 60); }
    // What a component reads of the key this frame: "down", "held", "up", joined.
    static std::string Read(Key k) {
        std::string out;
        if (Input::GetKeyDown(k)) out += "down ";
        if (Input::GetKey(k)) out += "held ";
        if (Input::GetKeyUp(k)) out += "up ";
        return out;
    }
    platform::engine::Engine engine;
    ScriptedKeySource keys;
    InputSystem input;
};

TEST_F(KeyboardTest, APressIsReadDownThenHeldThenUp) {
    std::vector<Key> raised;
    input.keyPressed.Add([&](Key k) { raised.push_back(k); });
    keys.Press(Key::Backquote);
    Frame();
    EXPECT_EQ(Read(Key::Backquote), "down held ");
    Frame();
    EXPECT_EQ(Read(Key::Backquote), "held ");
    keys.Press(Key::Backquote);  // a second down without an up is the same press
    Frame();
    EXPECT_EQ(Read(Key::Backquote), "held ");
    keys.Release(Key::Backquote);
    Frame();
    EXPECT_EQ(Read(Key::Backquote), "up ");
    Frame();
    EXPECT_EQ(Read(Key::Backquote), "");
    EXPECT_EQ(raised, std::vector<Key>{Key::Backquote});
    EXPECT_EQ(Read(Key::Escape), "");
}

TEST_F(KeyboardTest, ATapWithinOneFrameIsPressedAndReleasedButNotHeld) {
    keys.Tap(Key::F1);
    keys.Release(Key::A);  // the release of a press made before anyone listened
    Frame();
    EXPECT_EQ(Read(Key::F1), "down up ");
    EXPECT_EQ(Read(Key::A), "");
    Frame();
    EXPECT_EQ(Read(Key::F1), "");
}

TEST_F(KeyboardTest, PausingLetsGoOfHeldKeys) {
    keys.Press(Key::Down);
    keys.Press(Key::Space);
    Frame();
    engine.SendApplicationPause(true);  // the window lost focus: their releases go elsewhere
    EXPECT_FALSE(Input::GetKey(Key::Down));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    Frame();
    keys.Press(Key::Down);  // pressed again after coming back: a new press
    Frame();
    EXPECT_EQ(Read(Key::Down), "down held ");
}

TEST_F(KeyboardTest, WithoutASourceNoKeyIsEverPressed) {
    input.SetKeySource(nullptr);
    keys.Press(Key::B);
    Frame();
    EXPECT_EQ(Read(Key::B), "");
    EXPECT_FALSE(keys.Empty());  // nobody took them
}

TEST(KeyNames, NameWhatTheyType) {
    struct Case {
        Key key;
        const char* name;
    };
    for (const Case& c : {Case{Key::A, "A"}, Case{Key::Z, "Z"}, Case{Key::Digit7, "7"}, Case{Key::F12, "F12"},
                          Case{Key::Backquote, "Backquote"}, Case{Key::PageDown, "PageDown"},
                          Case{static_cast<Key>('A'), "None"}, Case{static_cast<Key>(0x140), "None"}})
        EXPECT_EQ(KeyName(c.key), c.name) << static_cast<int>(c.key);
    EXPECT_TRUE(platform::input::IsKnownKey('q'));
    EXPECT_FALSE(platform::input::IsKnownKey('Q'));  // upper case is a shifted key, not a key
    EXPECT_FALSE(platform::input::IsKnownKey(0));
}

}  // namespace
}  // namespace runemarch::test
