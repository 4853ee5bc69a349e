#pragma once
// The profile's class-level fields, shared by the PlayerData sources (not part of its interface).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/PlayerData.h"

namespace runemarch::detail {

struct PlayerState {
    int32_t unitsPoolCount = 0;
    int32_t heroesPoolCount = 0;
    int32_t selectedDeck = 0;
    int32_t rank = 1;
    std::vector<PlayerDeckData> playerDecks;
    CardCollection playerCardsDictionary;
    std::array<std::string, PlayerData::kBattleItemSlots> battleItemsDeck;
    int32_t currentLevel = 0;
    int32_t currentEpisode = 0;
    bool newEpisodeUnlocked = false;
    int32_t maxReachedEpisode = 0;
    std::vector<PlayerData::LevelProgress> levelsProgress;
    std::array<int32_t, GameSetting::kResourceCount> playerResources{};
    bool newRankAchieved = false;
    std::vector<PlayerItems> playerItems;
    std::vector<std::string> newCardsIds;
};

PlayerState& Player();

// Writes that leave the store alone when it already holds exactly this value, so a save in
// which nothing changed has nothing to flush.
void StoreString(std::string_view key, std::string_view value);
void StoreInt(std::string_view key, int32_t value);

}  // namespace runemarch::detail
