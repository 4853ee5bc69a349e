/*
 * Gives the static hooks of both structs their storage and empties them again. A hook starts as an
 * empty std::function, which is the state the inline senders of AnalyticsHooks test before they
 * call.
 */
#include "data/AnalyticsHooks.h"

namespace runemarch {

std::function<void(GameSetting::ResourceType, int32_t)> AnalyticsHooks::resourceFarmed;
std::function<void(GameSetting::ResourceType, int32_t)> AnalyticsHooks::resourceSpent;
std::function<void()> AnalyticsHooks::staminaFinished;
std::function<void(int32_t)> AnalyticsHooks::rankAchieved;
std::function<void(const std::string&, int32_t, int32_t, bool)> AnalyticsHooks::cardUpgraded;
std::function<void(const std::string&, int32_t, int32_t, bool)> AnalyticsHooks::cardEvolved;
std::function<void(DeckCard&, int32_t)> AnalyticsHooks::cardDrop;
std::function<void(const std::string&, int32_t)> AnalyticsHooks::cardDropMissed;

// Puts the senders back to doing nothing. A hook added to the struct needs a line here too, or its
// old target would survive a reset.
void AnalyticsHooks::Reset() {
    resourceFarmed = nullptr;
    resourceSpent = nullptr;
    staminaFinished = nullptr;
    rankAchieved = nullptr;
    cardUpgraded = nullptr;
    cardEvolved = nullptr;
    cardDrop = nullptr;
    cardDropMissed = nullptr;
}

// These have no guarded sender beside them, and calling an empty std::function throws
// std::bad_function_call, so a reader has to test the hook first.
std::function<int32_t()> AnalyticsProfileHooks::maxReachedLevelZeroBased;
std::function<int32_t(int32_t)> AnalyticsProfileHooks::getLevelStarts;
std::function<int32_t(int32_t)> AnalyticsProfileHooks::getLevelWins;
std::function<int32_t(GameSetting::CardTypes)> AnalyticsProfileHooks::countCardsOfType;
std::function<int32_t()> AnalyticsProfileHooks::unitsPoolCount;
std::function<int32_t()> AnalyticsProfileHooks::heroPoolCount;
std::function<int32_t()> AnalyticsProfileHooks::totalUnitsExpSum;
std::function<int32_t()> AnalyticsProfileHooks::totalHeroesExpSum;

// Independent of AnalyticsHooks::Reset: clearing one struct leaves the other installed.
void AnalyticsProfileHooks::Reset() {
    maxReachedLevelZeroBased = nullptr;
    getLevelStarts = nullptr;
    getLevelWins = nullptr;
    countCardsOfType = nullptr;
    unitsPoolCount = nullptr;
    heroPoolCount = nullptr;
    totalUnitsExpSum = nullptr;
    totalHeroesExpSum = nullptr;
}

}  // namespace runemarch
