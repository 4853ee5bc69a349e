/*
 * Translates SDL events into samples that wait in queues until the input side polls them. The pump
 * offers each event to the pointer source, then to the key source, and handles what neither claims
 * as a window or application event. Both sources remember what is down, so that repeated presses
 * and unmatched releases are dropped before they reach a queue. Pointer positions go through
 * ToScreen, which depends on the current ui::Screen size, and the pump updates that size when the
 * window is resized.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/ui/UiCommon.h"

namespace runemarch::platform::render {

using input::PointerKind;
using input::PointerSample;

namespace {
// Scales window coordinates to the screen and flips y, as SDL counts from the top and the screen
// from the bottom. In a 540x960 window on a 1080x1920 screen, (270, 0) becomes (540, 1920). Window
// sizes below 1 are raised to 1 to avoid dividing by zero.
engine::Vec2 ToScreen(float x, float y, float w, float h) {
    float sw = float(ui::Screen::width()), sh = float(ui::Screen::height());
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    return {x * sw / w, (h - y) * sh / h};
}
}  // namespace

// Maps SDL's finger ids to small slot numbers that stay fixed while the finger is down. With
// fingers in slots 0 and 1, lifting the first frees 0 and the next new finger takes it. On release
// the slot is still returned, so the Up sample can carry it. An unknown id is given a slot, so
// callers have to filter out stray moves and releases first.
int SdlPointerSource::FingerSlot(SDL_FingerID id, bool release) {
    auto it = fingers_.find(id);
    int slot;
    if (it != fingers_.end()) {
        slot = it->second;
    } else {
        // The lowest free slot, so the first finger down is 0 like the mouse.
        slot = 0;
        auto taken = [&](int k) {
            for (auto& [f, v] : fingers_)
                if (v == k) return true;
            return false;
        };
        while (taken(slot)) ++slot;
        fingers_[id] = slot;
    }
    if (release) fingers_.erase(id);
    return slot;
}

bool SdlPointerSource::Handle(const SDL_Event& e, int windowWidth, int windowHeight) {
    float w = float(windowWidth), h = float(windowHeight);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // False here lets the event fall through to the pump's other handlers, which ignore
            // it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) return true;  // a repeated press or a release of no press
            mouseDown_ = down;
            queue_.push_back({down ? PointerSample::Type::Down : PointerSample::Type::Up, 0,
                              ToScreen(float(e.button.x), float(e.button.y), w, h), PointerKind::Mouse});
            return true;
        }
        case SDL_MOUSEMOTION:
            // Moves are queued whether or not the button is held, unlike presses, which have to
            // alternate with releases.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            queue_.push_back({PointerSample::Type::Move, 0, ToScreen(float(e.motion.x), float(e.motion.y), w, h),
                              PointerKind::Mouse});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            PointerSample::Type type = e.type == SDL_FINGERDOWN ? PointerSample::Type::Down
                                       : e.type == SDL_FINGERUP ? PointerSample::Type::Up
                                                                : PointerSample::Type::Move;
            // Checked before FingerSlot, which would otherwise hand a slot to this finger.
            if (type != PointerSample::Type::Down && fingers_.find(e.tfinger.fingerId) == fingers_.end())
                return true;  // a finger we never saw go down
            int slot = FingerSlot(e.tfinger.fingerId, type == PointerSample::Type::Up);
            // Finger positions are fractions of the window.
            engine::Vec2 p = ToScreen(e.tfinger.x * w, e.tfinger.y * h, w, h);
            queue_.push_back({type, slot, p, PointerKind::Touch});
            return true;
        }
        default:
            return false;
    }
}

// Appends to out without clearing it, and empties the queue so that each sample is delivered once.
void SdlPointerSource::Poll(std::vector<PointerSample>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

input::Key SdlKeySource::KeyOf(SDL_Keycode code) {
    using input::Key;
    // Printable keys: SDL's code is the character typed without shift, as ours is.
    if (code > 0 && code < 128) return input::IsKnownKey(code) ? static_cast<Key>(code) : Key::None;
    // Counts from F1 on both sides, so it needs the function keys of Key to be consecutive as
    // SDL's are: F3 is Key::F1 + 2.
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int32_t>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_KP_ENTER: return Key::Return;
        default: return Key::None;
    }
}

// Claims every key event, even those it drops, so the pump looks no further. held_ keeps presses
// and releases in pairs: a sample is queued only when the key's state changes.
bool SdlKeySource::Handle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const input::Key key = KeyOf(e.key.keysym.sym);
    if (key == input::Key::None) return true;
    const bool down = e.type == SDL_KEYDOWN;
    const bool held = std::find(held_.begin(), held_.end(), key) != held_.end();
    if (down == held) return true;  // an auto-repeat, or the release of a press made elsewhere
    if (down) held_.push_back(key);
    else std::erase(held_, key);
    queue_.push_back({key, down});
    return true;
}

// Queues a release for each held key and forgets it, so a real release arriving later finds
// nothing held and is dropped.
void SdlKeySource::ReleaseAll() {
    for (input::Key k : held_) queue_.push_back({k, false});
    held_.clear();
}

void SdlKeySource::Poll(std::vector<input::KeySample>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

// The input system is given a plain pointer to keys_, a member of this pump, so it must not keep
// it once the pump is gone; keysTo_ remembers which system got it.
SdlEventPump::SdlEventPump(engine::Engine& engine, SdlPointerSource& pointer) : engine_(engine), pointer_(pointer) {
    if (input::InputSystem* in = input::InputSystem::Current(); in && !in->keySource()) {
        in->SetKeySource(&keys_);
        keysTo_ = in;
    }
}

SdlEventPump::~SdlEventPump() {
    // The input system may have gone first; only a live one that still reads our keys is told.
    if (keysTo_ && input::InputSystem::Current() == keysTo_ && keysTo_->keySource() == &keys_)
        keysTo_->SetKeySource(nullptr);
}

void SdlEventPump::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

// Losing focus and being minimised can both arrive for one switch away; the engine is told only
// when the state changes.
void SdlEventPump::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine_.SendApplicationPause(paused);
}

void SdlEventPump::Handle(const SDL_Event& e) {
    // Without a window id, or if its window is not found, the screen size stands in for the
    // window's; ToScreen then scales by 1 and only flips y.
    int w = ui::Screen::width(), h = ui::Screen::height();
    if (SDL_Window* win = windowId_ ? SDL_GetWindowFromID(windowId_) : nullptr) SDL_GetWindowSize(win, &w, &h);
    if (pointer_.Handle(e, w, h)) return;
    if (keys_.Handle(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            engine_.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (windowId_ && e.window.windowID != windowId_) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Keys are let go before the pause is sent, so their releases are already
                    // queued when the engine hears of it.
                    keys_.ReleaseAll();
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // A size of 0 is raised to 1, so code that divides by the screen size keeps
                    // working.
                    ui::Screen::Set(std::max(e.window.data1, 1), std::max(e.window.data2, 1));
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    engine_.RequestQuit();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace runemarch::platform::render
