#pragma once
// Entry points of the application shell and its services that the game data calls. The shell
// fills them when it starts; until then they fall back to harmless behaviour.
#include <functional>
#include <string>

namespace runemarch {

struct DataHooks {
    // LocalizationManager::Localize: the text of a "Table.Key" key. Unset: the key itself.
    static std::function<std::string(const std::string& key)> localize;
    // AppManager::LoadAll: loads the player profile and tutorial progress and starts the clock.
    static std::function<void()> loadAll;
    // Opens the sprite bundle file (the streaming-assets folder + "/sprite_storage") and hands
    // the bundle, or nothing, to SpriteStorage::Setup.
    static std::function<void()> openSpriteBundle;

    static std::string Localize(const std::string& key) { return localize ? localize(key) : key; }
    static void Reset();
};

}  // namespace runemarch
