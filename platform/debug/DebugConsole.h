#pragma once
// The debug console: parameterless options registered under a category, listed in registration
// order, shown as buttons in an overlay that a key opens and closes, and callable by name (tests,
// the overlay's own buttons). It exists only in builds made with RUNEMARCH_DEBUG_CONSOLE (Debug
// and tests); players' Release builds have none of it. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace runemarch::platform::debug {

struct DebugOption {
    std::string category;
    std::string name;
    std::function<void()> action;
};

class DebugConsole {
public:
    // Adding a name again replaces its action and keeps its place.
    static void Register(const std::string& category, const std::string& name, std::function<void()> action);
    static const std::vector<DebugOption>& Options();
    // Runs the option of that name; false when there is none.
    static bool Call(const std::string& name);
    // The categories in the order their first option was added.
    static std::vector<std::string> Categories();

    // The overlay (DebugOverlay): opened and closed by the console key or by this.
    static void Toggle();
    static bool IsOpen();
    // What the overlay shows below the buttons, under a title (the game lists its scheduled
    // reminders there). Asked again each time the overlay opens and after each option runs.
    static void SetInfoProvider(std::string title, std::function<std::vector<std::string>()> provider);
    static const std::string& InfoTitle();
    static std::vector<std::string> InfoLines();

    static void Reset();
};

}  // namespace runemarch::platform::debug
