#pragma once
// The game's test switches and cheats for the debug console, each acting at once when its button
// is pressed. Compiled in only with RUNEMARCH_DEBUG_CONSOLE (Debug builds and tests): the cheats
// give away what the shop sells, so players' Release builds have none of them.
#ifdef RUNEMARCH_DEBUG_CONSOLE
#include <vector>

#include "platform/notify/Notifications.h"

namespace runemarch {

class DebugOptions {
public:
    // Registers every option with the console, in the order the console lists them, and puts
    // the console's overlay into the running engine (the console key opens it). When the
    // current store is the desktop's local store, its failure switches are offered too.
    static void Register();

    // Wipes the profile: latches every save off first (so nothing still on its way writes old
    // progress back over the wiped store), deletes every key, flushes, quits.
    static void Reset();
    static void ResetCoin();
    static void AddCoin100();
    static void ResetGem();
    static void AddGem1000();
    static void AddExperience1000();
    static void AddExperience10000();
    static void LevelUp();
    static void Stamina_0();
    static void RefillStamina();
    static void AnimSpeedLow();
    static void AnimSpeedDefault();
    static void AnimSpeedHigh();
    static void DisableTutorial();
    static void LevelWin();
    // With the campaign map open: every open level of the map's current episode is won in turn
    // (its loot rolled and granted, which opens the next), then the map closes.
    static void CompleteEpisode();
    // With the map and the level popup open: the popup's level is won, then the popup and the
    // map close through their own back and close buttons.
    static void CompleteLevel();
    static void GiftCards();
    // Only in the menu: 100 of every crafting material (Herbs to UnicornHorn), so crafting can be
    // tried by hand; then the currency event.
    static void AddMaterials100();
    // Only in the menu: 10 Soulstones and 10 Great Soulstones, the stones evolving asks for (a
    // fresh profile has none), so evolving can be tried by hand; then the currency event.
    static void AddSoulstones10();
    static void CrashAppFatalError();
    static void CrashAppAbort();
    static void CrashAppAccessViolation();
    static void CrashAppPureVirtualFunction();
    static void ModeDefault();
    static void ModeV1();
    static void ModeV2();
};

}  // namespace runemarch
#endif
