/*
 * Rolls a battle's reward and later pays it out. GenerationGameLoot turns one row of the dungeon
 * loot table into GameSetting's held lists of resources and card names; GetGameLoot moves those
 * lists into PlayerData. GameSetting's loot level links the two: -1 means nothing is held, another
 * value names the level the lists belong to. A roll must therefore come before a grant.
 */
#include "data/LevelLoot.h"

#include <algorithm>
#include <random>

#include "data/AnalyticsHooks.h"
#include "data/CampaignData.h"
#include "data/GameSetting.h"
#include "data/PlayerData.h"
#include "data/ShellHooks.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/DeviceClock.h"
#include "platform/system/Log.h"

namespace runemarch {

using RT = GameSetting::ResourceType;

// Empty at start, so rolls use ClockSeed; a source returning a fixed number makes rolls repeatable
// for the same inputs.
std::function<uint64_t()> LevelLoot::seedSource;

void LevelLoot::ClearLoot() { GameSetting::ClearLoot(); }

namespace {

uint64_t ClockSeed() {
    const double t = platform::system::DeviceClock::Current().NowUtcSeconds();
    // Counts ten-millionths of a second, so rolls within one second can still differ: 1.5 s gives
    // 15000000.
    return static_cast<uint64_t>(t * 1e7);
}

void Append(RT type, int32_t amount) {
    // GetGameLoot pairs the two lists by index, so both must grow together.
    GameSetting::LootResourceType().push_back(type);
    GameSetting::LootResourceCount().push_back(amount);
}

}  // namespace

void LevelLoot::GenerationGameLoot(int32_t level) {
    if (GameSetting::LootLevel() != -1 && GameSetting::LootLevel() == level) return;
    ClearLoot();
    GameSetting::SetLootLevel(level);
    const DungeonInfo* info = GameSetting::DungeonsLootInfo();
    if (!info || level < 0 || static_cast<size_t>(level) >= info->Loot().size()) {
        platform::system::LogError("GameSetting.GenerationGameLoot(): no loot row for level " + std::to_string(level));
        return;
    }
    const DungeonInfoItem& row = info->Loot()[static_cast<size_t>(level)];
    // One generator serves the card picks and the chance roll, so under a fixed seed the loop
    // order affects the outcome.
    std::mt19937_64 random(seedSource ? seedSource() : ClockSeed());
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const bool completed =
        PlayerData::GetLevelStatus(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel()) == 2;
    for (size_t i = 0; i < row.LootResources.size(); ++i) {
        const int32_t a = row.LootResources[i];
        // Entry 4 is no reward of its own: it is the card cap that entry 3 reads.
        if (i == 4 || i > 31 || a < 1) continue;
        const RT type = static_cast<RT>(i);
        if (i == 0 || i == 1 || i >= 12) {
            Append(type, a);
        } else if (i == 2 || (i >= 6 && i <= 11)) {
            if (!completed) Append(type, a);  // first-clear rewards
        } else if (i == 5) {
            // The amount is a percentage here: 25 gives a chance of 0.25, and 100 or more gives 1.
            const double chance = std::clamp(a / 100.0, 0.0, 1.0);
            if (unit(random) < chance) Append(type, 1);
        } else if (i == 3) {
            const int32_t cap = row.LootResources[4];
            const int32_t got = PlayerData::GetLevelCards(level);
            std::vector<std::string> candidates;
            if (got < cap) {
                // The level counts from 0 and the drop lists are asked for one more: level 0 asks
                // for 1.
                candidates = GameSetting::HeroesDrop(level + 1);
                const auto units = GameSetting::UnitsDrop(level + 1);
                candidates.insert(candidates.end(), units.begin(), units.end());
            }
            // With 5 cards offered, a cap of 3 and 1 already counted, 2 are drawn. Picks are
            // independent, so a card can repeat.
            const int64_t draws = std::min<int64_t>(a, static_cast<int64_t>(cap) - got);
            if (candidates.empty()) continue;
            std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
            for (int64_t d = 0; d < draws; ++d) GameSetting::LootCardID().push_back(candidates[pick(random)]);
        }
    }
}

void LevelLoot::GetGameLoot() {
    if (GameSetting::LootLevel() == -1) {
        platform::system::LogWarning("GameSetting.GetGameLoot(): no loot was rolled, nothing granted");
        return;
    }
    // The loot, the cards and the finished level are stored by one flush: a kill keeps the
    // battle's whole reward or none of it (the level can then be won again).
    platform::prefs::Preferences::Transaction grant;
    const auto types = GameSetting::LootResourceType();
    const auto counts = GameSetting::LootResourceCount();
    for (size_t i = 0; i < types.size() && i < counts.size(); ++i) {
        PlayerData::AddResource(types[i], counts[i]);
        AnalyticsHooks::ResourceFarmed(types[i], counts[i]);
    }
    const int32_t stage = PlayerData::EpisodeAndLevelToNum(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel());
    int32_t added = 0;
    // A reference, unlike the copied resource lists: a granted name is overwritten with the new
    // card's id, while a missed one stays a name.
    auto& cards = GameSetting::LootCardID();
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::string name = cards[i];
        if (CardRef card = PlayerData::AddNewCard(name, true, false)) {
            PlayerData::AddResource(RT::CardsIncome, 1);
            cards[i] = card->GetPlayerDataId();
            AnalyticsHooks::CardDrop(*card, stage);
            ++added;
        } else {
            AnalyticsHooks::CardDropMissed(name, stage);
        }
    }
    // The card count is capped to fit one byte: 300 is passed as 255.
    PlayerData::OnLevelFinished(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel(),
                                static_cast<uint8_t>(std::min(added, 255)));
    ShellHooks::Save();
    // Reset only after the grant, so a second call grants nothing and the same level can be rolled
    // anew.
    GameSetting::SetLootLevel(-1);
}

void GameSetting::GenerationGameLoot(int32_t level) { LevelLoot::GenerationGameLoot(level); }
void GameSetting::GetGameLoot() { LevelLoot::GetGameLoot(); }

}  // namespace runemarch
