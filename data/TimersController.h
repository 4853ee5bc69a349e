#pragma once
// TimersController: the game clock. At start-up it takes the time from a web server's "date"
// header (the device clock when that fails) and keeps the game time at the device clock plus the
// offset measured then. Once a second of scaled game time it refills stamina and the free summon
// chip from their timers, advances the crafting queue, and raises TimerUpdateChanged (the shell
// saves on it; the inventory, crafting, item, shop-item and level screens refresh).
//
// It lives on the shell's persistent object. Timers and the queue are stored, so regeneration
// and crafting catch up after the game was closed.
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameDate.h"
#include "data/GameSetting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace runemarch {

// A running regeneration timer: the start of the period now running.
class ResourceItemData {
public:
    ResourceItemData(GameSetting::ResourceType type, GameDate start) : ResourceType(type), TimeStart(start) {}
    GameSetting::ResourceType ResourceType;
    GameDate TimeStart;
    bool operator==(const ResourceItemData&) const = default;
};

// A crafting queue entry: the item and the units still to produce.
class CraftItemData {
public:
    CraftItemData(std::string itemId, int32_t count) : ItemID(std::move(itemId)), Count(count) {}
    std::string ItemID;
    int32_t Count;
    bool operator==(const CraftItemData&) const = default;
};

class TimersController : public platform::engine::Component {
    RM_COMPONENT(TimersController, "TimersController")
public:
    // Scene setting: any public web server whose answers carry a standard date header.
    std::string timeServerAddress = "http://example.com/";

    // Fields, in declared order.
    GameDate craftTimeStart;     // start of the queue head's current unit; the minimum date when idle
    GameDate gameDateTime;       // the game's current time, refreshed every fixed step
    GameDate gameDateTimeStart;  // network (or device) time read at start-up
    TimeSpan gameDateTimeOffset; // network start time minus the device time at set-up
    std::vector<ResourceItemData> resourcesItemData;
    std::vector<CraftItemData> craftItemData;
    platform::engine::RoutineHandle updateDataTime;

    static TimersController* Instance();
    static platform::engine::Event<>& TimerUpdateChanged();
    // Runs Set on the live clock (once, from the shell's start-up load).
    static void Setup();
    static void TimerUpdate();

    void Set();
    // The network time, or the device's time on any failure.
    GameDate GetTimeNow() const;

    void AddResource(GameSetting::ResourceType type);
    void RemoveResource(const ResourceItemData& timer);
    void RemoveResource(GameSetting::ResourceType type);
    // Time left until the next unit of a resource; zero when no timer runs.
    TimeSpan GetResource(GameSetting::ResourceType type) const;

    void AddCraftItem(const std::string& itemName, int32_t count);
    void RemoveCraftItem(const CraftItemData& entry);
    void RemoveCraftItem(const std::string& itemName, int32_t position, int32_t count);
    TimeSpan GetItem(const std::string& itemName, int32_t position) const;
    // Searching from the position down to 0, the first entry of that item; nullptr when none.
    CraftItemData* GetCraftItem(const std::string& itemName, int32_t position);
    std::vector<CraftItemData>& GetCraftItems() { return craftItemData; }

    void Load();
    void Save();

    // One tick's work: regeneration pass, crafting pass, then TimerUpdate.
    void Tick();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Clears the live instance and the tick's handlers (tests).
    static void ResetStatics();

private:
    platform::engine::Routine SetComplete();
    platform::engine::Routine UpdateDataTime();
    void RegenerationPass();
    void CraftingPass();
};

}  // namespace runemarch
