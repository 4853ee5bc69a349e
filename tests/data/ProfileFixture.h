/*
 * Gives each test a private copy of the game's process-wide state and takes it away afterwards.
 * SetUp clears the statics, installs the fake services, hooks two counters and ends in BuildWorld,
 * which passes the registries the addresses of the fixture's own members, so those registries are
 * usable only while the fixture lives. No profile is loaded on the way: a test first writes
 * preferences or changes the configs, then calls LoadProfile or a single PlayerData loader.
 * Restart swaps in a store holding only the flushed values and loads again, while the world stays
 * in place.
 */
#pragma once
// A small authored world for the profile, loot and clock tests: two heroes, ten units and a
// boss, three items, three episodes of 10, 12 and 8 levels with their loot rows and drop
// tables, ten ranks of 100 experience each. Every test starts from a process-start profile on
// an in-memory store, a fake device clock and an HTTP client that refuses every request.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AnalyticsManager.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/LevelLoot.h"
#include "data/PlayerData.h"
#include "data/ShellHooks.h"
#include "data/TimersController.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/DeviceClock.h"

namespace runemarch {
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay in the
// namespace of GameDate and TimeSpan; elsewhere a failed comparison would no longer use them.
inline void PrintTo(const GameDate& d, std::ostream* os) { *os << "date(" << d.ToStoredText() << ", " << d.UtcSeconds() << " s)"; }
inline void PrintTo(const TimeSpan& s, std::ostream* os) { *os << s.TotalSeconds() << " s"; }
}  // namespace runemarch

namespace runemarch::test {

using RT = GameSetting::ResourceType;

class ProfileTest : public ::testing::Test {
protected:
    // These three only observe: the platform services own the objects. Restart replaces the store
    // and points prefs at the new one, so a copy of the old pointer must not be kept across it.
    platform::prefs::MemoryPreferences* prefs = nullptr;
    platform::system::FakeDeviceClock* clock = nullptr;
    platform::net::FakeHttpClient* http = nullptr;
    // Owned here, unlike the other fakes; the service is given only its address.
    platform::analytics::RecordingAppEvents events;
    int currencyEvents = 0;
    int alertEvents = 0;

    GlobalConfig global;
    RanksConfig ranks;
    // Each store owns its objects and the raw-pointer list beside it is what the registries take.
    // Because the objects sit behind unique_ptr, their addresses hold while the vectors grow.
    std::vector<std::unique_ptr<CardData>> cardStore;
    std::vector<CardData*> heroes, units, bosses;
    std::vector<std::unique_ptr<ItemAttack>> itemStore;
    std::vector<ItemData*> items;
    std::vector<std::unique_ptr<CampaignEpisode>> episodeStore;
    std::vector<CampaignEpisode*> episodes;
    std::vector<std::unique_ptr<DungeonData>> dungeonStore;
    std::vector<DungeonData*> dungeons;
    DungeonInfo loot;
    std::vector<DropInfo> heroDrops, unitDrops;

    void SetUp() override {
        // Statics outlive a test, so whatever an earlier test in the same process left behind must
        // go before anything is installed.
        ResetStatics();
        auto p = std::make_unique<platform::prefs::MemoryPreferences>();
        // The raw pointer has to be taken before the move, which leaves p empty; the clock and the
        // HTTP client follow the same order.
        prefs = p.get();
        platform::prefs::Preferences::SetCurrent(std::move(p));
        auto c = std::make_unique<platform::system::FakeDeviceClock>();
        clock = c.get();
        platform::system::DeviceClock::SetCurrent(std::move(c));
        auto h = std::make_unique<platform::net::FakeHttpClient>();
        http = h.get();
        platform::net::HttpClient::SetCurrent(std::move(h));
        platform::analytics::AppEventsService::SetCurrent(&events);
        // Both lambdas capture this, so they must not be called once the fixture is gone.
        ShellHooks::updateCurrency = [this] { ++currencyEvents; };
        ShellHooks::updateAlert = [this] { ++alertEvents; };
        AnalyticsManager::InstallHooks();  // the shell's part: the profile's events reach the service
        BuildWorld();
    }

    void TearDown() override {
        ResetStatics();
        // The service must let go of the recorder before the fixture, and events with it, is
        // destroyed.
        platform::analytics::AppEventsService::SetCurrent(nullptr);
        platform::net::HttpClient::ResetCurrent();
        platform::system::DeviceClock::ResetCurrent();
        platform::prefs::Preferences::Reset();
    }

    static void ResetStatics() {
        PlayerData::Reset();
        LevelLoot::Reset();
        GameSetting::Reset();
        GlobalSetting::Reset();
        ShellHooks::Reset();
        TimersController::ResetStatics();
        AnalyticsManager::ResetStatics();
        AnalyticsProfileHooks::Reset();
        AnalyticsHooks::Reset();
    }

    // Heroes, units and bosses share cardStore for ownership and differ only in the list they
    // join. The result is read back from the list because card is empty after the move.
    CardData* AddCard(std::vector<CardData*>& list, const std::string& name, GameSetting::CardTypes type,
                      GameSetting::RarityType rarity = GameSetting::RarityType::R1) {
        auto card = std::make_unique<CardData>();
        card->cardName = name;
        card->cardType = type;
        card->rarityType = rarity;
        list.push_back(card.get());
        cardStore.push_back(std::move(card));
        return list.back();
    }

    // Makes an ItemAttack whatever the name says, so Shield is one too.
    ItemData* AddItem(const std::string& name, float productionTime) {
        auto item = std::make_unique<ItemAttack>();
        item->itemName = name;
        item->productionTime = productionTime;
        items.push_back(item.get());
        itemStore.push_back(std::move(item));
        return items.back();
    }

    void BuildWorld() {
        using CT = GameSetting::CardTypes;
        AddCard(heroes, "Hero1", CT::Hero, GameSetting::RarityType::R2);
        AddCard(heroes, "Hero2", CT::Hero);
        for (int i = 1; i <= 10; ++i) AddCard(units, "Unit" + std::to_string(i), CT::Unit);
        AddCard(bosses, "Boss1", CT::Boss);
        GameSetting::SetHeroesData(&heroes);
        GameSetting::SetUnitsData(&units);
        GameSetting::SetBossesData(&bosses);

        AddItem("Fireball", 60.f);
        AddItem("Shield", 30.5f);  // truncated to 30 s
        AddItem("Broken", 0.f);
        GameSetting::SetItemsData(&items);

        // The counter runs on across episodes, so ids are global: episode 0 holds 0 to 9, episode
        // 1 holds 10 to 21 and episode 2 holds 22 to 29, which makes 30 dungeons.
        int dungeonCount = 0;
        for (int levels : {10, 12, 8}) {
            auto e = std::make_unique<CampaignEpisode>();
            for (int l = 0; l < levels; ++l) e->levelsIDs.push_back(dungeonCount++);
            episodes.push_back(e.get());
            episodeStore.push_back(std::move(e));
        }
        for (int d = 0; d < dungeonCount; ++d) {
            auto dd = std::make_unique<DungeonData>();
            dungeons.push_back(dd.get());
            dungeonStore.push_back(std::move(dd));
        }
        GameSetting::SetEpisodes(&episodes);
        GameSetting::SetDungeonsData(&dungeons);
        // One default row per dungeon, indexed by the same global id. The two drop lists
        // registered below are empty until a test fills them.
        loot.loot.resize(static_cast<size_t>(dungeonCount));
        GameSetting::SetDungeonsLootInfo(&loot);
        GameSetting::SetHeroesLootInfo(&heroDrops);
        GameSetting::SetUnitsLootInfo(&unitDrops);

        // With no rarity bonus, the experience of a sacrificed card is just the sum of its level
        // steps.
        global.rarityExpAdditionValue = {0, 0, 0, 0, 0};
        global.startCoins = 100;
        // With a multiplier of 1 every step costs the same: rank 2 starts at 100 experience, rank
        // 3 at 200 and rank 10, the cap, at 900.
        global.rankBaseExpValue = 100;
        global.rankExpMultCoefficient = 1;
        global.maxRank = 10;
        global.staminaRegenBaseValue = 299.5f;  // rounded up to 300 s
        // Needs the cards made above. The deck is Hero1 and Unit1 to Unit9, which leaves Hero2 and
        // Unit10 outside it.
        global.startDeckCardsIds.push_back(heroes[0]);
        for (int i = 0; i < 9; ++i) global.startDeckCardsIds.push_back(units[static_cast<size_t>(i)]);
        GlobalSetting::Set(&global);
        // Rank r: 10r gems, r summon chips, no epic chips, stamina max 8 + 2r, 2 hero and 12 unit slots.
        for (int r = 1; r <= 10; ++r) ranks.ranks.push_back({{10 * r, r, 0, 0, 8 + 2 * r, 2, 12}});
        GlobalSetting::SetRanks(&ranks);
    }

    // The shell's start-up load of the profile.
    static void LoadProfile() {
        PlayerData::LoadData();
        PlayerData::LoadResources();
        PlayerData::LoadLevelProgress();
        PlayerData::LoadItems();
        PlayerData::LoadBattleItemsDeck();
    }

    // A process restart: only what was flushed survives; the profile loads again from it.
    void Restart() {
        // A copy, taken while the old store is still alive; SetCurrent below replaces that store.
        const auto flushed = prefs->Flushed();
        ResetProfileOnly();
        auto p = std::make_unique<platform::prefs::MemoryPreferences>();
        for (const auto& [k, v] : flushed) {
            // Values are taken to be integers or strings; std::get would throw on another type.
            if (const int32_t* i = std::get_if<int32_t>(&v)) p->SetInt(k, *i);
            else p->SetString(k, std::get<std::string>(v));
        }
        // Without this flush a second Restart would find nothing to carry over.
        p->Flush();
        prefs = p.get();
        platform::prefs::Preferences::SetCurrent(std::move(p));
        LoadProfile();
    }
    // Narrower than ResetStatics: the registries, hooks and fakes keep their state, so the world
    // need not be built again.
    static void ResetProfileOnly() {
        PlayerData::Reset();
        GameSetting::ClearLoot();
    }

    std::string Str(const char* key) const { return platform::prefs::Preferences::GetString(key); }
    bool Has(const std::string& key) const { return platform::prefs::Preferences::HasKey(key); }
    // Looks at the last flush only, where Has asks the live store; a key seen by Has but not here
    // would be lost in a Restart.
    bool Flushed(const std::string& key) const { return prefs->Flushed().count(key) != 0; }
    // Gives the profile its first experience without a rank-up.
    static void GiveFirstExperience(int32_t amount = 1) { PlayerData::AddResource(RT::Experience, amount); }

    // The recorder is new for each test, so the count never includes events of another one.
    size_t CountEvents(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : events.Events())
            if (e.name == name) ++n;
        return n;
    }
};

}  // namespace runemarch::test
