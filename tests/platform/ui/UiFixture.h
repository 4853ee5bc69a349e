#pragma once
// A bare engine with the canvas toolkit and a scripted finger, on a 1080 x 1920 screen (one
// pixel per canvas unit with the reference scaler).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/PointerSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutFile.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/UiDriver.h"

namespace runemarch::test {

namespace ui = platform::ui;
namespace input = platform::input;
using platform::engine::GameObject;
using platform::engine::Vec2;
using platform::engine::Vec3;

// Writes what it receives into a shared log, e.g. "A:down".
class EventRecorder : public platform::engine::Component,
                      public input::IPointerDownHandler,
                      public input::IPointerUpHandler,
                      public input::IPointerClickHandler,
                      public input::IPointerExitHandler,
                      public input::IPointerEnterHandler {
    RM_COMPONENT(EventRecorder, "EventRecorder")
public:
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void OnPointerDown(input::PointerEventData&) override { log->push_back(tag + ":down"); }
    void OnPointerUp(input::PointerEventData&) override { log->push_back(tag + ":up"); }
    void OnPointerClick(input::PointerEventData&) override { log->push_back(tag + ":click"); }
    void OnPointerExit(input::PointerEventData&) override { log->push_back(tag + ":exit"); }
    void OnPointerEnter(input::PointerEventData&) override { log->push_back(tag + ":enter"); }
};

// A component with a method layout files can bind to.
class TapCounter : public platform::engine::Component {
    RM_COMPONENT(TapCounter, "TapCounter")
public:
    int count = 0;
    int lastPage = -1;
    void Count() { ++count; }
    void Page(int p) { lastPage = p; }
    static void DeclareFields(ui::Fields<TapCounter>& f) {
        f.Add("count", &TapCounter::count).Method("Count", &TapCounter::Count).Method("Page", &TapCounter::Page);
    }
};

class UiTest : public ::testing::Test {
protected:
    UiTest() : uiSystem(engine, &finger), driver(engine, finger) {
        ui::Screen::Set(1080, 1920);
        ui::RegisterUiType<TapCounter>();
    }
    ~UiTest() override {
        ui::Screen::Reset();
        ui::AssetLinks::Reset();
    }

    // A screen-space canvas with the reference scaler, at the given order.
    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* c = engine.CreateObject(name);
        ui::EnsureRect(c);
        auto* canvas = c->AddComponent<ui::Canvas>();
        canvas->sortingOrder = order;
        c->AddComponent<ui::CanvasScaler>();
        return c;
    }
    // A child rectangle: size and anchored position in canvas units (centre anchors).
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos = {}) {
        GameObject* o = engine.CreateObject(name, parent);
        auto* rt = ui::EnsureRect(o);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return o;
    }
    GameObject* MakeImage(const std::string& name, GameObject* parent, Vec2 size, Vec2 pos = {}) {
        GameObject* o = MakeRect(name, parent, size, pos);
        o->AddComponent<ui::Image>();
        return o;
    }
    ui::LayoutBuildResult BuildText(const std::string& json, const std::string& file = "test.json") {
        std::vector<std::string> errors;
        auto t = ui::ParseLayout(json, file, "Test", errors);
        if (!t) return {{}, errors};
        return t->BuildWithErrors(nullptr);
    }
    void Frame(int n = 1) { driver.Frames(n); }

    platform::engine::Engine engine;
    input::ScriptedPointerSource finger;
    ui::UiSystem uiSystem;
    UiDriver driver;
};

}  // namespace runemarch::test
