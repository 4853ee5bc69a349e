#pragma once
// The campaign as configuration: the card lists, the enemy decks of all levels, the episodes that
// lay levels out on the map, the loot rows of every level and the two card drop tables.
//
// A level is addressed by episode and level index (both from 0); its global level number is the
// level counts of all earlier episodes plus its index. Loot rows are indexed by the global level
// number, the drop tables list global level numbers counted from 1.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ConfigAsset.h"
#include "data/DeckCard.h"
#include "data/GameSetting.h"
#include "platform/engine/Math.h"

namespace runemarch {

class CardData;

class Heroes : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "Heroes"; }
    std::vector<CardData*> heroes;
    std::vector<CardData*>& GetHeroes() { return heroes; }
};
class Units : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "Units"; }
    std::vector<CardData*> units;
    std::vector<CardData*>& GetUnits() { return units; }
};
class Bosses : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "Bosses"; }
    std::vector<CardData*> bosses;
    std::vector<CardData*>& GetBosses() { return bosses; }
};
// The definitions that transformation abilities turn cards into.
class Transformations : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "Transformations"; }
    std::vector<CardData*> units;
    std::vector<CardData*>& GetUnits() { return units; }
};

// The enemy deck of one level.
class DungeonData : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "DungeonData"; }
    int32_t dungeonID = -1;       // no rule reads it
    bool randomPosition = false;  // the battle shuffles the deck after building it
    // Name, Count (copies), Level and RarityType of each entry; copies are added in list order.
    std::vector<DeckCard> dungeonCards;

    int32_t DungeonID() const { return dungeonID; }
    void SetDungeonID(int32_t v) { dungeonID = v; }
    bool RandomPosition() const { return randomPosition; }
    void SetRandomPosition(bool v) { randomPosition = v; }
    std::vector<DeckCard>& DungeonCards() { return dungeonCards; }
    void SetDungeonCards(std::vector<DeckCard> v) { dungeonCards = std::move(v); }
};

class Dungeons : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "Dungeons"; }
    std::vector<DungeonData*> dungeonData;  // episodes refer to entries by index
    std::vector<DungeonData*>& GetDungeons() { return dungeonData; }
};

class CampaignEpisode : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "CampaignEpisode"; }
    std::vector<int32_t> levelsIDs;  // per level, in play order: index into the enemy deck list
    std::string background;          // sprite name of the battle background
    bool buildTopToDown = false;
    std::vector<platform::engine::Vec2> levelsPositions;
    std::vector<platform::engine::Vec2> dotsPositions;
    platform::engine::Vec2 mapPosition{0, 0};

    const std::vector<int32_t>& GetLevelsIDs() const { return levelsIDs; }
    int32_t GetLevelCount() const { return static_cast<int32_t>(levelsIDs.size()); }
    const std::string& Background() const { return background; }
    bool BuildTopToDown() const { return buildTopToDown; }
    const std::vector<platform::engine::Vec2>& GetLevelPositions() const { return levelsPositions; }
    const std::vector<platform::engine::Vec2>& GetDotsPositions() const { return dotsPositions; }
    platform::engine::Vec2 GetMapPositions() const { return mapPosition; }
    // Map layout is edited only with the authoring tools; in the running game these do nothing.
    void SetLevelsPositions(const std::vector<platform::engine::Vec2>&) {}
    void SetDotsPositions(const std::vector<platform::engine::Vec2>&) {}
    void SetMapPosition(platform::engine::Vec2) {}
};

class Campaign : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "Campaign"; }
    std::vector<CampaignEpisode*> episodes;
    std::vector<CampaignEpisode*>& GetEpisodes() { return episodes; }
};

// One loot row.
class DungeonInfoItem {
public:
    int32_t StaminaCost = 0;
    // One value per ResourceType index.
    std::array<int32_t, GameSetting::kResourceCount> LootResources{};
};

class DungeonInfo : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "DungeonInfo"; }
    std::vector<int32_t> level;        // no rule reads it
    std::vector<DungeonInfoItem> loot;  // one row per global level number

    std::vector<int32_t>& Level() { return level; }
    void SetLevel(std::vector<int32_t> v) { level = std::move(v); }
    const std::vector<DungeonInfoItem>& Loot() const { return loot; }
};

// A card that can drop, and the global level numbers (from 1) on which it can.
class DropInfo {
public:
    DropInfo() = default;
    DropInfo(std::string id_, const std::vector<int32_t>& levels) : id(std::move(id_)), dropsOutLevels(levels) {}
    const std::string& ID() const { return id; }
    void SetID(std::string v) { id = std::move(v); }
    const std::vector<int32_t>& DropsOutLevels() const { return dropsOutLevels; }
    void SetDropsOutLevels(std::vector<int32_t> v) { dropsOutLevels = std::move(v); }

    std::string id;
    std::vector<int32_t> dropsOutLevels;  // a number may appear more than once
};

// Names of the entries whose levels list `level`, in table order, once per listing.
std::vector<std::string> DropsOnLevel(const std::vector<DropInfo>& table, int32_t level);

class HeroesInfo : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "HeroesInfo"; }
    std::vector<::runemarch::DropInfo> dropInfo;
    std::vector<::runemarch::DropInfo>& DropInfo() { return dropInfo; }
    void SetDropInfo(std::vector<::runemarch::DropInfo> v) { dropInfo = std::move(v); }
    std::vector<std::string> HeroesDrop(int32_t level) const { return DropsOnLevel(dropInfo, level); }
};

class UnitsInfo : public ConfigAsset {
public:
    std::string_view AssetType() const override { return "UnitsInfo"; }
    std::vector<::runemarch::DropInfo> dropInfo;
    std::vector<::runemarch::DropInfo>& DropInfo() { return dropInfo; }
    void SetDropInfo(std::vector<::runemarch::DropInfo> v) { dropInfo = std::move(v); }
    std::vector<std::string> UnitsDrop(int32_t level) const { return DropsOnLevel(dropInfo, level); }
};

}  // namespace runemarch
