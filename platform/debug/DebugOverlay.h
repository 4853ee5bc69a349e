#pragma once
// The debug console on screen: a full-screen panel above every scene and every fade (its own
// root canvas at kSortingOrder, kept across scene loads), listing the console's options as
// buttons under their category headings, two to a row, in a vertical scroll view, then the
// console's info lines under their title. A header shows what the last button did and a close
// button. Compiled only with RUNEMARCH_DEBUG_CONSOLE, like the console.
//
// - The console key (kToggleKey) or DebugConsole::Toggle opens and closes it; the panel follows
//   the console's open flag at the next Update, so a test may toggle either way.
// - Each opening builds the list anew from the console, so options registered later show.
// - While open the panel takes every tap: nothing of the game under it is pressed by mistake.
// - The list scrolls by dragging, and with Up/Down and PageUp/PageDown; Home and End jump.
// - A button runs its option at once and the panel stays open (for repeated presses); an option
//   may change scenes, destroy screens or quit, and the panel outlives all of it.
//
// Objects a test can tap, under "DebugConsole/Panel": "Header/Close", and
// "Scroll/Content/<option name>" for each option.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch::platform::debug {

class DebugOverlay final : public ui::UIBehaviour {
    RM_COMPONENT(DebugOverlay, "DebugOverlay")
public:
    static constexpr input::Key kToggleKey = input::Key::Backquote;
    static constexpr int kSortingOrder = 32700;
    static constexpr const char* kObjectName = "DebugConsole";
    // Canvas units (the reference canvas is 1080 wide).
    static constexpr float kHeaderHeight = 170;
    static constexpr float kButtonHeight = 104;
    static constexpr float kHeadingHeight = 72;
    static constexpr float kGap = 14;
    static constexpr float kMargin = 28;

    // The overlay of this engine, made once (a second call finds the one there).
    static DebugOverlay* Install(engine::Engine& engine);

    bool shown() const { return shown_; }
    const std::string& status() const { return status_; }
    ui::ScrollRect* scroll() const { return scroll_.get(); }

    void Update() override;
    static void DeclareFields(ui::Fields<DebugOverlay>&) {}

private:
    void Build();
    void Show();
    void Hide();
    void Rebuild();
    void RefreshInfo();
    void Run(const std::string& option);
    void ScrollBy(float canvasUnits);
    void SetStatus(std::string text);

    bool shown_ = false;
    std::string status_;
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<ui::ScrollRect> scroll_;
    engine::Ref<ui::RectTransform> content_;
    engine::Ref<ui::Label> statusLabel_;
    engine::Ref<ui::Label> infoLabel_;
    engine::Ref<ui::RectTransform> infoRect_;
    float optionsHeight_ = 0;  // content above the info lines
};

}  // namespace runemarch::platform::debug
