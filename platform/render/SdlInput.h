#pragma once
// Real input from SDL: the mouse and touch screens feed the pointer source the canvas input reads;
// the window's close button ends the game and losing focus (or being minimised) pauses it, so the
// game saves when it goes to the background. Resizing the window resizes the screen. Key presses
// of the window go to the input system's keys.
#include <SDL_events.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerSource.h"

namespace runemarch::platform::render {

// Pointer samples from SDL mouse and finger events, in screen pixels with the origin at the lower
// left. Mouse events SDL makes up from touches are left out (the touch itself is reported).
class SdlPointerSource final : public input::PointerSource {
public:
    // Takes one event; `windowWidth` x `windowHeight` is the window's size in event coordinates.
    // Returns whether it was a pointer event.
    bool Handle(const SDL_Event& event, int windowWidth, int windowHeight);
    void Poll(std::vector<input::PointerSample>& out) override;
    size_t pending() const { return queue_.size(); }

private:
    int FingerSlot(SDL_FingerID id, bool release);
    std::vector<input::PointerSample> queue_;
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
};

// Key samples from SDL key events: auto-repeats and keys the game has no name for are dropped;
// losing focus lets go of the held keys (their releases go to another window).
class SdlKeySource final : public input::KeySource {
public:
    // The game's name for an SDL key code (Key::None when it has none).
    static input::Key KeyOf(SDL_Keycode code);
    // Returns whether it was a key event.
    bool Handle(const SDL_Event& event);
    void ReleaseAll();
    void Poll(std::vector<input::KeySample>& out) override;

private:
    std::vector<input::KeySample> queue_;
    std::vector<input::Key> held_;
};

// Drains SDL's event queue once a frame.
class SdlEventPump {
public:
    // Feeds the window's keys to the input system live when it is made, unless that one
    // already has a key source; lets go of it again when destroyed.
    SdlEventPump(engine::Engine& engine, SdlPointerSource& pointer);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // `windowId` 0 takes window events of any window.
    void SetWindowId(uint32_t id) { windowId_ = id; }
    SdlKeySource& keys() { return keys_; }

    void Pump();
    // One event as Pump would take it (tests push events through here).
    void Handle(const SDL_Event& event);
    bool paused() const { return paused_; }

private:
    void SetPaused(bool paused);
    engine::Engine& engine_;
    SdlPointerSource& pointer_;
    SdlKeySource keys_;
    input::InputSystem* keysTo_ = nullptr;
    uint32_t windowId_ = 0;
    bool paused_ = false;
};

}  // namespace runemarch::platform::render
