/*
 * Keeps the options, the open flag and the info provider in one State, which S() builds on first
 * use and the static methods share. Register fills the list, Call runs an entry by name, and Reset
 * puts everything back to empty and closed. Nothing is drawn here: Toggle only flips a flag that
 * IsOpen reports.
 */
#include "platform/debug/DebugConsole.h"

// Players' builds carry none of the console.
#ifdef RUNEMARCH_DEBUG_CONSOLE

#include <algorithm>

namespace runemarch::platform::debug {

namespace {
struct State {
    std::vector<DebugOption> options;
    bool open = false;
    std::string infoTitle;
    std::function<std::vector<std::string>()> info;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void DebugConsole::Register(const std::string& category, const std::string& name, std::function<void()> action) {
    auto& options = S().options;
    // Only the name is compared, so registering it under another category moves the option there.
    auto it = std::find_if(options.begin(), options.end(), [&](const DebugOption& o) { return o.name == name; });
    if (it != options.end()) {
        it->category = category;
        it->action = std::move(action);
        return;
    }
    options.push_back({category, name, std::move(action)});
}

// This is the live list, so Register or Reset can invalidate iterators into it.
const std::vector<DebugOption>& DebugConsole::Options() { return S().options; }

bool DebugConsole::Call(const std::string& name) {
    for (const DebugOption& o : S().options)
        if (o.name == name) {
            // A copy: the option may register or reset options while it runs.
            std::function<void()> action = o.action;
            if (action) action();
            // Returns at once, as the action may have changed the list this loop walks; an option
            // with an empty action still counts as found.
            return true;
        }
    return false;
}

std::vector<std::string> DebugConsole::Categories() {
    std::vector<std::string> out;
    for (const DebugOption& o : S().options)
        if (std::find(out.begin(), out.end(), o.category) == out.end()) out.push_back(o.category);
    return out;
}

void DebugConsole::Toggle() { S().open = !S().open; }
bool DebugConsole::IsOpen() { return S().open; }
void DebugConsole::SetInfoProvider(std::string title, std::function<std::vector<std::string>()> provider) {
    S().infoTitle = std::move(title);
    S().info = std::move(provider);
}
const std::string& DebugConsole::InfoTitle() { return S().infoTitle; }
std::vector<std::string> DebugConsole::InfoLines() { return S().info ? S().info() : std::vector<std::string>{}; }

void DebugConsole::Reset() { S() = State{}; }

}  // namespace runemarch::platform::debug
#endif
