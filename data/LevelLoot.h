#pragma once
// The loot of a campaign level: rolled once when its battle starts and held in GameSetting's
// loot lists (the victory and defeat popups show them), granted only on a victory. First-clear
// resources come only while the level is not completed, a summon chip drops by chance, and
// cards drop from the level's drop tables up to the level's cap.
#include <cstdint>
#include <functional>

namespace runemarch {

class LevelLoot {
public:
    // Rolls the loot of a global level number (from 0). A roll of the same level that was not
    // granted yet stands: a lost battle and a new attempt keep the same loot.
    static void GenerationGameLoot(int32_t level);
    // Grants the held loot: resources, dropped cards (a full roster misses them), the level
    // marked finished, then the shell save. With nothing rolled it grants nothing.
    static void GetGameLoot();
    static void ClearLoot();

    // Each roll makes its own generator seeded from this (the device clock by default).
    static std::function<uint64_t()> seedSource;
    static void Reset() { seedSource = nullptr; }
};

}  // namespace runemarch
