#pragma once
// The application shell's operations that the player profile, the loot grant and the game
// clock call (AppManager::UpdateCurrency, UpdateAlert and Save). The shell sets these when it
// wakes; until then the events go nowhere and Save runs the shell save below itself.
#include <functional>

namespace runemarch {

struct ShellHooks {
    // AppManager::UpdateCurrency: raised on every resource change.
    static std::function<void()> updateCurrency;
    // AppManager::UpdateAlert: raised on every resource change and new-card mark.
    static std::function<void()> updateAlert;
    // AppManager::Save: the shell save.
    static std::function<void()> save;

    static void UpdateCurrency() { if (updateCurrency) updateCurrency(); }
    static void UpdateAlert() { if (updateAlert) updateAlert(); }
    static void Save() { if (save) save(); else ShellSave(); }

    // The shell save itself: nothing while the player's experience is 0; otherwise the level
    // progress, the new-card marks and the clock's timers are written, then one flush. A save
    // in which nothing changed writes nothing.
    static void ShellSave();

    static void Reset();
};

}  // namespace runemarch
