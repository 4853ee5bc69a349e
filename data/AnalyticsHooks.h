#pragma once
// The one seam between the player profile and the app events, both ways.
// - AnalyticsHooks: the events the profile, the loot grant and the rank-up report
//   (AnalyticsManager's Log... operations, which build every name and parameter). The shell
//   fills them when it wakes (AppManager::InstallHooks calls AnalyticsManager::InstallHooks);
//   until then an event goes nowhere: nothing is queued, nothing is sent.
// - AnalyticsProfileHooks: what those events read back from the profile. The profile fills them
//   when it loads (PlayerData::Load); until then each reads 0. Tests put fixed numbers here.
#include <cstdint>
#include <functional>
#include <string>

#include "data/GameSetting.h"

namespace runemarch {

class DeckCard;

struct AnalyticsHooks {
    using ResourceType = GameSetting::ResourceType;
    // AnalyticsManager::TryLogResourceFarmed / TryLogResourceSpent (only the tracked resources pass on).
    static std::function<void(ResourceType resource, int32_t amount)> resourceFarmed;
    static std::function<void(ResourceType resource, int32_t amount)> resourceSpent;
    // AnalyticsManager::LogStaminaFinished: the stamina counter reached 0.
    static std::function<void()> staminaFinished;
    // AnalyticsManager::LogRankAchieved.
    static std::function<void(int32_t rank)> rankAchieved;
    // AnalyticsManager::LogCardUpgraded / LogCardEvolved.
    static std::function<void(const std::string& card, int32_t level, int32_t rarity, bool isUnit)> cardUpgraded;
    static std::function<void(const std::string& card, int32_t level, int32_t rarity, bool isUnit)> cardEvolved;
    // AnalyticsManager::LogCardDrop / LogCardDropMissed (stage: the zero-based level number).
    static std::function<void(DeckCard& card, int32_t stage)> cardDrop;
    static std::function<void(const std::string& cardId, int32_t stage)> cardDropMissed;

    static void ResourceFarmed(ResourceType r, int32_t amount) { if (resourceFarmed) resourceFarmed(r, amount); }
    static void ResourceSpent(ResourceType r, int32_t amount) { if (resourceSpent) resourceSpent(r, amount); }
    static void StaminaFinished() { if (staminaFinished) staminaFinished(); }
    static void RankAchieved(int32_t rank) { if (rankAchieved) rankAchieved(rank); }
    static void CardUpgraded(const std::string& card, int32_t level, int32_t rarity, bool isUnit) {
        if (cardUpgraded) cardUpgraded(card, level, rarity, isUnit);
    }
    static void CardEvolved(const std::string& card, int32_t level, int32_t rarity, bool isUnit) {
        if (cardEvolved) cardEvolved(card, level, rarity, isUnit);
    }
    static void CardDrop(DeckCard& card, int32_t stage) { if (cardDrop) cardDrop(card, stage); }
    static void CardDropMissed(const std::string& cardId, int32_t stage) { if (cardDropMissed) cardDropMissed(cardId, stage); }

    static void Reset();
};

struct AnalyticsProfileHooks {
    // PlayerData::MaxReachedLevelZeroBased: the global number of the first open level, 0 if none.
    static std::function<int32_t()> maxReachedLevelZeroBased;
    // PlayerData::GetLevelStarts / GetLevelWins of a global level number.
    static std::function<int32_t(int32_t level)> getLevelStarts;
    static std::function<int32_t(int32_t level)> getLevelWins;
    // The size of PlayerData::GetAllCardsOfType of a card type.
    static std::function<int32_t(GameSetting::CardTypes type)> countCardsOfType;
    // PlayerData::UnitsPoolCount and HeroPoolCount: roster capacity by card type.
    static std::function<int32_t()> unitsPoolCount;
    static std::function<int32_t()> heroPoolCount;
    // PlayerData::GetTotalUnitsExpSum and GetTotalHeroesExpSum.
    static std::function<int32_t()> totalUnitsExpSum;
    static std::function<int32_t()> totalHeroesExpSum;

    static void Reset();
};

}  // namespace runemarch
