#include "platform/prefs/Preferences.h"

#include "platform/prefs/MemoryPreferences.h"

namespace runemarch::platform::prefs {
namespace {
std::unique_ptr<PreferencesStore>& Slot() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}
}  // namespace

PreferencesStore& Preferences::Current() {
    auto& s = Slot();
    if (!s) s = std::make_unique<MemoryPreferences>();
    return *s;
}

void Preferences::SetCurrent(std::unique_ptr<PreferencesStore> store) {
    Slot() = store ? std::move(store) : std::make_unique<MemoryPreferences>();
}

}  // namespace runemarch::platform::prefs
