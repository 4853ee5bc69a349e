/*
 * Holds the shell's callbacks and the fallback save, which gathers profile and clock values before
 * a single flush.
 */
#include "data/ShellHooks.h"

#include "data/PlayerData.h"
#include "data/TimersController.h"
#include "platform/prefs/Preferences.h"

namespace runemarch {

std::function<void()> ShellHooks::updateCurrency;
std::function<void()> ShellHooks::updateAlert;
std::function<void()> ShellHooks::save;

void ShellHooks::ShellSave() {
    if (PlayerData::GetResource(GameSetting::ResourceType::Experience) == 0) return;
    PlayerData::SaveLevelProgress();
    PlayerData::SaveDeckNewCardCount();
    // Without a clock the profile's part is still flushed.
    if (TimersController* clock = TimersController::Instance()) clock->Save();
    platform::prefs::Preferences::Flush();
}

// With `save` empty, Save falls back to ShellSave.
void ShellHooks::Reset() {
    updateCurrency = nullptr;
    updateAlert = nullptr;
    save = nullptr;
}

}  // namespace runemarch
