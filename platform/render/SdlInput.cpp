#include "platform/render/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/ui/UiCommon.h"

namespace runemarch::platform::render {

using input::PointerKind;
using input::PointerSample;

namespace {
engine::Vec2 ToScreen(float x, float y, float w, float h) {
    float sw = float(ui::Screen::width()), sh = float(ui::Screen::height());
    w = std::max(w, 1.0f);
    h = std::max(h, 1.0f);
    return {x * sw / w, (h - y) * sh / h};
}
}  // namespace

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
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) return true;  // a repeated press or a release of no press
            mouseDown_ = down;
            queue_.push_back({down ? PointerSample::Type::Down : PointerSample::Type::Up, 0,
                              ToScreen(float(e.button.x), float(e.button.y), w, h), PointerKind::Mouse});
            return true;
        }
        case SDL_MOUSEMOTION:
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

void SdlPointerSource::Poll(std::vector<PointerSample>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

SdlEventPump::SdlEventPump(engine::Engine& engine, SdlPointerSource& pointer) : engine_(engine), pointer_(pointer) {}

void SdlEventPump::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlEventPump::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    engine_.SendApplicationPause(paused);
}

void SdlEventPump::Handle(const SDL_Event& e) {
    int w = ui::Screen::width(), h = ui::Screen::height();
    if (SDL_Window* win = windowId_ ? SDL_GetWindowFromID(windowId_) : nullptr) SDL_GetWindowSize(win, &w, &h);
    if (pointer_.Handle(e, w, h)) return;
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
        case SDL_KEYDOWN:
            if (!e.key.repeat && onKey) onKey(e.key.keysym.sym);
            break;
        case SDL_WINDOWEVENT:
            if (windowId_ && e.window.windowID != windowId_) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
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
