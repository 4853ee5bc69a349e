/*
 * Turns an object path into a screen point and plays scripted pointer events there, ticking the
 * engine after each one so that it is handled before the next arrives. Taps go to the point and
 * not to the object, so a covering element receives them; IsTopmostAt tells beforehand whether
 * that would happen.
 */
#include "tests/support/UiDriver.h"

#include <cmath>

#include "platform/prefs/Preferences.h"
#include "platform/ui/Label.h"
#include "platform/ui/Raycaster.h"

namespace runemarch::test {

using platform::engine::GameObject;
using platform::engine::Vec2;
using platform::engine::Vec3;
namespace ui = platform::ui;

GameObject* UiDriver::Find(std::string_view path) const { return engine_.Find(path); }

Vec2 UiDriver::ScreenPointOf(const GameObject* object) const {
    if (!object) return {};
    // Comes before the view and the rectangle are read, so the point reflects the canvases as they
    // are now.
    ui::UpdateScreenCanvases();
    auto* canvas = object->GetComponentInParent<ui::Canvas>();
    ui::CameraView view = ui::ViewOf(canvas);
    Vec3 world;
    if (auto* rt = ui::RectOf(object)) {
        Vec2 c = rt->rect().center();
        world = const_cast<GameObject*>(object)->transform().TransformPoint({c.x, c.y, 0});
    } else {
        world = const_cast<GameObject*>(object)->transform().position();
    }
    return view.WorldToScreenPoint(world).xy();
}

bool UiDriver::IsTopmostAt(std::string_view path) const {
    GameObject* o = Find(path);
    if (!o) return false;
    auto hits = ui::RaycastAll(ScreenPointOf(o));
    if (hits.empty()) return false;
    GameObject* top = hits.front().gameObject.get();
    // A hit on a child counts, such as the label inside a button; a hit whose object is gone does
    // not.
    return top == o || (top && top->IsChildOf(o));
}

void UiDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        platform::prefs::Preferences::Transaction frameWrites;  // as in the game's loop
        // Only the engine is ticked here; unlike TestGame::Step, this loop does not advance the
        // fake device clock.
        engine_.Tick(dt_);
    }
}

// Rounds up to whole frames: 0.51 s at 1/60 is 30.6, so 31 frames. The small subtraction keeps a
// quotient a hair above 30 from becoming 31.
void UiDriver::Seconds(double s) { Frames(static_cast<int>(std::ceil(s / dt_ - 1e-9))); }

void UiDriver::TapAt(Vec2 p) {
    source_.Press(p);
    Frames(1);
    source_.Release(p);
    Frames(1);
}

bool UiDriver::Tap(std::string_view path) {
    GameObject* o = Find(path);
    if (!o) return false;
    TapAt(ScreenPointOf(o));
    return true;
}

bool UiDriver::PressAndHold(std::string_view path, double seconds) {
    GameObject* o = Find(path);
    if (!o) return false;
    Vec2 p = ScreenPointOf(o);
    source_.Press(p);
    Frames(1);
    Seconds(seconds);
    source_.Release(p);
    Frames(1);
    return true;
}

void UiDriver::Drag(Vec2 from, Vec2 to, int steps, bool release) {
    source_.Press(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 makes the last t exactly 1: four steps give 0.25, 0.5, 0.75 and 1. With
        // no steps the pointer goes straight from the press to the release.
        float t = float(i) / float(steps);
        source_.MoveTo(from + (to - from) * t);
        Frames(1);
    }
    // Without the release the pointer stays down, so a test can look at the state in mid-drag.
    if (release) {
        source_.Release(to);
        Frames(1);
    }
}

std::string UiDriver::LabelText(std::string_view path) const {
    GameObject* o = Find(path);
    auto* l = o ? o->GetComponentInChildren<ui::Label>(true) : nullptr;
    return l ? l->plainText() : std::string();
}

std::string UiDriver::LabelRawText(std::string_view path) const {
    GameObject* o = Find(path);
    auto* l = o ? o->GetComponentInChildren<ui::Label>(true) : nullptr;
    return l ? l->text : std::string();
}

}  // namespace runemarch::test
