#pragma once
// Drives the canvas like a player's finger: finds an object by path, presses at the centre of its
// rectangle on screen and lets the real ray cast and pointer events decide who gets it.
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/input/PointerSource.h"
#include "platform/ui/RectTransform.h"

namespace runemarch::test {

class UiDriver {
public:
    UiDriver(platform::engine::Engine& engine, platform::input::ScriptedPointerSource& source, double dt = 1.0 / 60.0)
        : engine_(engine), source_(source), dt_(dt) {}

    platform::engine::GameObject* Find(std::string_view path) const;
    // The screen point at the centre of an object's rectangle (its position without one).
    platform::engine::Vec2 ScreenPointOf(const platform::engine::GameObject* object) const;
    // True when the topmost element under the object's centre is it or inside it.
    bool IsTopmostAt(std::string_view path) const;

    // Press and release at the object's centre, one frame apart. False when no object has that path.
    bool Tap(std::string_view path);
    void TapAt(platform::engine::Vec2 screen);
    // Holds for `seconds` of frames, then releases.
    bool PressAndHold(std::string_view path, double seconds);
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(platform::engine::Vec2 from, platform::engine::Vec2 to, int steps = 10, bool release = true);
    // The text a player reads on a label (tags dropped); empty when there is none.
    std::string LabelText(std::string_view path) const;
    // The label's text as set, tags included.
    std::string LabelRawText(std::string_view path) const;

    void Frames(int n);
    void Seconds(double s);

private:
    platform::engine::Engine& engine_;
    platform::input::ScriptedPointerSource& source_;
    double dt_;
};

}  // namespace runemarch::test
