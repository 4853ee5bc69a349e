// SDL events into pointer samples and the engine's quit and pause signals.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/SdlInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;
using platform::input::PointerKind;
using platform::input::PointerSample;
using platform::render::SdlEventPump;
using platform::render::SdlPointerSource;

// Builds SDL events by hand and passes them to SdlEventPump::Handle, so the translation is tested
// without a window or real input. Mouse and finger events come out as samples that wait in the
// pointer source until it is polled, by the tests directly or by a UiSystem during a tick. Window
// and quit events change the engine and ui::Screen inside Handle itself. Key events go to a key
// source that the pump holds and has registered with the UI's input system; presses show in Input
// after the next Engine::Tick.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// Touch positions are fractions of the window from the upper left, not pixels: 0.5, 0.25 on the
// 200 x 400 screen becomes 100 across and 300 up.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Screen is global state, so the size set here is taken back in the destructor. The expected
    // positions below follow from it: y is flipped as 400 minus SDL's y.
    SdlInputTest() : pump(engine, pointer) { ui::Screen::Set(200, 400); }
    ~SdlInputTest() override { ui::Screen::Reset(); }
    std::vector<PointerSample> Take() {
        std::vector<PointerSample> out;
        pointer.Poll(out);
        return out;
    }
    platform::engine::Engine engine;
    SdlPointerSource pointer;
    // Declared last because it is built from the other two; it is also destroyed before them.
    SdlEventPump pump;
};

TEST_F(SdlInputTest, MouseBecomesSamplesFromTheLowerLeft) {
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 20, 100));
    pump.Handle(Mouse(SDL_MOUSEMOTION, 30, 110));
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 110));
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 30, 110));                     // no press to end
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));     // not the pointer
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // made up from a touch
    auto s = Take();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].type, PointerSample::Type::Down);
    EXPECT_EQ(s[0].kind, PointerKind::Mouse);
    EXPECT_EQ(s[0].position, (platform::engine::Vec2{20, 300}));
    EXPECT_EQ(s[1].type, PointerSample::Type::Move);
    EXPECT_EQ(s[2].type, PointerSample::Type::Up);
    EXPECT_EQ(s[2].position, (platform::engine::Vec2{30, 290}));
    // The first Take emptied the queue, so a poll delivers each sample once.
    EXPECT_TRUE(Take().empty());
}

TEST_F(SdlInputTest, FingersTakeTheLowestFreeSlot) {
    pump.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    pump.Handle(Finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f));
    pump.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    // Finger 12 still holds slot 1, but the lift of 77 freed slot 0, so finger 5 gets 0 and not 2.
    pump.Handle(Finger(SDL_FINGERDOWN, 5, 0.9f, 0.9f));
    pump.Handle(Finger(SDL_FINGERMOTION, 999, 0.2f, 0.2f));  // never went down
    auto s = Take();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].fingerId, 0);
    EXPECT_EQ(s[0].kind, PointerKind::Touch);
    EXPECT_EQ(s[0].position, (platform::engine::Vec2{100, 300}));
    EXPECT_EQ(s[1].fingerId, 1);
    EXPECT_EQ(s[2].fingerId, 0);
    EXPECT_EQ(s[2].type, PointerSample::Type::Up);
    EXPECT_EQ(s[3].fingerId, 0);  // the freed slot again
}

TEST_F(SdlInputTest, FocusPausesOnceAndCloseQuits) {
    std::vector<bool> pauses;
    engine.applicationPause.Add([&](bool p) { pauses.push_back(p); });
    pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Three events, two signals: minimising a window that has already lost focus must not pause a
    // second time.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    pump.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 500));
    EXPECT_EQ(ui::Screen::width(), 300);
    EXPECT_EQ(ui::Screen::height(), 500);
    EXPECT_FALSE(engine.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.Handle(quit);
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SdlInputTest, AClickReachesAButton) {
    ui::UiSystem uiSystem(engine, &pointer);
    auto* canvas = engine.CreateObject("Canvas");
    ui::EnsureRect(canvas);
    canvas->AddComponent<ui::Canvas>();
    auto* b = engine.CreateObject("Button", canvas);
    // The rect spans 50 to 150 across and 175 to 225 up. SDL's y of 200 flips to 200 again, so the
    // press at 100, 200 hits its centre.
    ui::EnsureRect(b)->SetSizeDelta({100, 50});  // the middle of the 200 x 400 screen
    b->AddComponent<ui::Image>();
    int clicks = 0;
    b->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    engine.Tick(1.0 / 60);
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    engine.Tick(1.0 / 60);
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 200));
    engine.Tick(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    // A press that ends outside is no click.
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    engine.Tick(1.0 / 60);
    // Flipped, this is 5, 395: near the upper left corner, well off the button.
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 5, 5));
    engine.Tick(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlKeys, WindowKeysReachTheInputSystemOncePerPress) {
    using platform::input::Input;
    using platform::input::Key;
    platform::engine::Engine engine;
    SdlPointerSource pointer;
    ui::UiSystem uiSystem(engine, &pointer);
    {
        // The inner scope ends the pump while the UiSystem lives on, which the last check needs.
        // Building the pump is enough to make its keys the input system's source; nothing here
        // sets it.
        SdlEventPump pump(engine, pointer);
        ASSERT_EQ(uiSystem.input().keySource(), &pump.keys());
        pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_BACKQUOTE));
        pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_BACKQUOTE, true));  // auto-repeat
        pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F3));
        pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK));  // a key the game has no name for
        engine.Tick(1.0 / 60);
        EXPECT_TRUE(Input::GetKeyDown(Key::Backquote));
        EXPECT_TRUE(Input::GetKeyDown(Key::F3));
        pump.Handle(KeyEvent(SDL_KEYUP, SDLK_BACKQUOTE));
        pump.Handle(KeyEvent(SDL_KEYDOWN, SDLK_a));
        engine.Tick(1.0 / 60);
        EXPECT_TRUE(Input::GetKeyUp(Key::Backquote));
        EXPECT_FALSE(Input::GetKeyDown(Key::Backquote));
        EXPECT_TRUE(Input::GetKeyDown(Key::A));
        // Focus goes: the held keys are let go, and their later releases change nothing.
        pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
        // No tick runs between the focus loss and this check: the release takes effect inside
        // Handle.
        EXPECT_FALSE(Input::GetKey(Key::F3));
        pump.Handle(KeyEvent(SDL_KEYUP, SDLK_F3));
        engine.Tick(1.0 / 60);
        EXPECT_FALSE(Input::GetKey(Key::A));
        std::vector<platform::input::KeySample> left;
        pump.keys().Poll(left);
        EXPECT_TRUE(left.empty());
    }
    EXPECT_EQ(uiSystem.input().keySource(), nullptr);  // the pump is gone: no dangling source
}

TEST(SdlKeys, KeyCodesMapToTheKeysTheyType) {
    using platform::input::Key;
    using platform::render::SdlKeySource;
    // The lookup goes by key code, the symbol a key types, not by its place on the keyboard, so it
    // follows the player's layout.
    EXPECT_EQ(SdlKeySource::KeyOf(SDLK_q), Key::Q);
    EXPECT_EQ(SdlKeySource::KeyOf(SDLK_5), Key::Digit5);
    EXPECT_EQ(SdlKeySource::KeyOf(SDLK_ESCAPE), Key::Escape);
    EXPECT_EQ(SdlKeySource::KeyOf(SDLK_F12), Key::F12);
    EXPECT_EQ(SdlKeySource::KeyOf(SDLK_PAGEUP), Key::PageUp);
    EXPECT_EQ(SdlKeySource::KeyOf(SDLK_KP_ENTER), Key::Return);
    EXPECT_EQ(SdlKeySource::KeyOf(SDLK_LSHIFT), Key::None);
    // A printable key's code in SDL is its character; one without a Key comes back as None rather
    // than as some neighbour.
    EXPECT_EQ(SdlKeySource::KeyOf('#'), Key::None);
}

}  // namespace
}  // namespace runemarch::test
