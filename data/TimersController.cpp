/*
 * Keeps the game's clock and turns elapsed time into regenerated resources and crafted items. Set
 * loads the stored timers and queue, reads the start time and launches SetComplete, which fixes
 * the clock offset and starts the one-second loop around Tick. FixedUpdate refreshes gameDateTime,
 * and both passes measure progress by subtracting a stored start from it, so time spent closed
 * counts like time spent playing. Tick then saves the lists as numbered text records, which Load
 * reads back until the first missing number.
 */
#include "data/TimersController.h"

#include <algorithm>
#include <limits>

#include "data/EnumNames.h"
#include "data/ItemData.h"
#include "data/Numeric.h"
#include "data/NetworkTime.h"
#include "data/PlayerData.h"
#include "data/StringModifier.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/DeviceClock.h"
#include "platform/system/Log.h"

namespace runemarch {

using platform::prefs::Preferences;
using namespace platform::engine;
namespace sys = platform::system;
using RT = GameSetting::ResourceType;

namespace {

TimersController*& InstanceSlot() {
    static TimersController* instance = nullptr;
    return instance;
}

// The record number follows each prefix, as in GameDateTimers_0. Changing one of these names
// leaves existing saves unread.
constexpr const char* kGameTimers = "GameDateTimers_";
constexpr const char* kCraftTimers = "CraftDateTimers_";
constexpr const char* kCraftTimeStart = "CraftTimeStart";

// An item's production time in whole seconds (0 for an unknown item).
int64_t ProductionSeconds(const std::string& itemName) {
    // The fraction is cut off, so a production time below one second counts as 0, and CraftingPass
    // drops such an item.
    const ItemData* item = GameSetting::ItemData(itemName);
    return item ? TruncToInt(item->ProductionTime()) : 0;
}

// Writes a value unless the store already holds exactly it (an unchanged tick writes nothing).
void Store(const std::string& key, const std::string& value) {
    // The HasKey test makes a missing key count as changed, even if the value to write equals the
    // fallback text.
    if (Preferences::HasKey(key) && Preferences::GetString(key, "\x01") == value) return;
    Preferences::SetString(key, value);
}

// Writes the numbered records and deletes the stale ones after them.
void StoreRecords(const char* prefix, const std::vector<std::string>& records) {
    for (size_t i = 0; i < records.size(); ++i) Store(prefix + std::to_string(i), records[i]);
    // Going from five records to three deletes numbers 3 and 4 and stops at 5. Without this, Load
    // would read the old tail as live entries.
    for (size_t i = records.size();; ++i) {
        const std::string key = prefix + std::to_string(i);
        if (!Preferences::HasKey(key)) break;
        Preferences::DeleteKey(key);
    }
}

}  // namespace

TimersController* TimersController::Instance() { return InstanceSlot(); }

Event<>& TimersController::TimerUpdateChanged() {
    static Event<> event;
    return event;
}

// Only forgets the pointer and the handlers; the component itself is not destroyed.
void TimersController::ResetStatics() {
    InstanceSlot() = nullptr;
    TimerUpdateChanged().Clear();
}

void TimersController::TimerUpdate() { TimerUpdateChanged().Raise(); }

void TimersController::Awake() { InstanceSlot() = this; }

void TimersController::OnDestroy() {
    if (updateDataTime) StopCoroutine(updateDataTime);
    // A newer controller may already have taken the slot in its Awake, and its entry must stay.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

// Rereads the device clock instead of adding up step lengths, so a long pause between steps is
// fully counted at the next one.
void TimersController::FixedUpdate() { gameDateTime = GameDate::DeviceNow() + gameDateTimeOffset; }

void TimersController::Setup() {
    if (TimersController* clock = Instance()) clock->Set();
    else sys::LogError("TimersController.Setup(): no game clock is running");
}

// Load comes first because the coroutine leads to Tick, which saves: with the lists still empty it
// would overwrite the stored records. Each call ends in another tick loop, so call it once per
// controller.
void TimersController::Set() {
    Load();
    gameDateTimeStart = GetTimeNow();
    StartCoroutine(SetComplete());
}

GameDate TimersController::GetTimeNow() const {
    if (auto t = NetworkTime::Fetch(timeServerAddress)) return *t;
    return GameDate::DeviceNow();
}

Routine TimersController::SetComplete() {
    co_await WaitForFixedUpdate();
    // The minimum date stands for a start time not yet read.
    if (!(gameDateTimeStart > GameDate::Min())) co_await WaitUntil([this] { return gameDateTimeStart > GameDate::Min(); });
    const GameDate now = GameDate::DeviceNow();
    // With a start time of 12:00:30 and a device clock at 12:00:00 the offset is +30 s, which
    // FixedUpdate then adds at each step.
    gameDateTimeOffset = gameDateTimeStart - now;
    // Set here as well, so the first Tick does not depend on another FixedUpdate to see the
    // corrected time.
    gameDateTime = now + gameDateTimeOffset;
    updateDataTime = StartCoroutine(UpdateDataTime());
}

Routine TimersController::UpdateDataTime() {
    // Has no exit of its own; OnDestroy stops it through the stored handle. A late round loses
    // nothing, because the passes work from start times and not from the number of ticks.
    for (;;) {
        Tick();
        co_await WaitForSeconds(1.0f);
    }
}

void TimersController::Tick() {
    {
        // What the passes grant lands in one flush with the timers and queue that paid for it:
        // a kill never delivers a crafted item twice or refills stamina from a spent period.
        Preferences::Transaction grants;
        RegenerationPass();
        CraftingPass();
        // The minimum date marks an idle queue, and AddCraftItem looks for it to start the next
        // production from now.
        if (craftItemData.empty()) craftTimeStart = GameDate::Min();
        if (PlayerData::GetResource(RT::Experience) != 0) Save();  // a new profile writes nothing
    }
    // Raised after the scope closes, so the handlers see both passes finished.
    TimerUpdate();
}

// Grants one unit per full period. With a period of 300 s, 750 s elapsed and a resource at 9 of
// 10, n is 2, the start moves on by 600 s, the amount is capped to 1, and the timer is removed
// because the resource is full.
void TimersController::RegenerationPass() {
    // Index walk: a removed timer never makes the pass skip the one after it.
    size_t i = 0;
    while (i < resourcesItemData.size()) {
        ResourceItemData& timer = resourcesItemData[i];
        const RT type = timer.ResourceType;
        const int32_t max = PlayerData::GetResourceMaxValue(type);
        const int32_t current = PlayerData::GetResource(type);
        if (current >= max) {
            resourcesItemData.erase(resourcesItemData.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const int64_t period = PlayerData::GetResourceRegenTime(type);
        // Also keeps the division below from dividing by zero.
        if (period <= 0) {
            resourcesItemData.erase(resourcesItemData.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const int64_t elapsed = RoundToWholeSeconds(gameDateTime - timer.TimeStart);
        const int64_t n = elapsed / period;
        // A start later than the current time gives a negative or zero n; the timer then stays
        // unchanged until the clock passes it.
        if (n <= 0) {
            ++i;
            continue;
        }
        // Advance by whole periods and keep the unfinished part of the running one.
        timer.TimeStart = timer.TimeStart + TimeSpan::FromSeconds(n * period);
        const int64_t amount = std::min<int64_t>(n, static_cast<int64_t>(max) - current);
        // The start has already been advanced, so code run by this call sees the period as spent.
        // The timer reference may dangle afterwards, which is why the type was copied.
        PlayerData::AddResource(type, SaturateToInt(amount));
        if (static_cast<int64_t>(current) + amount == max) {
            // The grant may have run other code; find the timer again before removing it.
            auto it = std::find_if(resourcesItemData.begin(), resourcesItemData.end(),
                                   [&](const ResourceItemData& t) { return t.ResourceType == type; });
            if (it != resourcesItemData.end()) {
                // After the erase this index holds the following timer, so it is not increased.
                i = static_cast<size_t>(it - resourcesItemData.begin());
                resourcesItemData.erase(it);
                continue;
            }
        }
        ++i;
    }
}

// Spends the elapsed time on the queue from the front. With 3 units of 60 s and 200 s elapsed, 3
// units are delivered and the start moves by 180 s; the head is then erased and the next entry
// begins with 20 s already done.
void TimersController::CraftingPass() {
    while (!craftItemData.empty()) {
        if (craftItemData.front().Count == 0) {
            craftItemData.erase(craftItemData.begin());
            continue;
        }
        const int64_t time = ProductionSeconds(craftItemData.front().ItemID);
        if (time <= 0) {
            // An item without a production time cannot be made: dropped, nothing delivered.
            craftItemData.erase(craftItemData.begin());
            // A following entry with units waits for the next tick; one with none goes round again
            // to be erased.
            if (craftItemData.empty() || craftItemData.front().Count != 0) break;
            continue;
        }
        const int64_t elapsed = RoundToWholeSeconds(gameDateTime - craftTimeStart);
        const int64_t k = elapsed / time;
        if (k > 0) {
            // Copied, so a change to the queue during AddItems cannot affect the name being
            // delivered.
            const std::string item = craftItemData.front().ItemID;
            const int32_t count = craftItemData.front().Count;
            const int64_t units = k > count ? count : k;
            craftTimeStart = craftTimeStart + TimeSpan::FromSeconds(units * time);
            craftItemData.front().Count = SaturateToInt(static_cast<int64_t>(count) - units);
            // Delivering saves the items; the tick's transaction stores the queue with them.
            PlayerData::AddItems(item, SaturateToInt(units));
        }
        // Only a finished head goes round again, letting the next entry use the time left over.
        if (craftItemData.empty() || craftItemData.front().Count != 0) break;
    }
}

// Keeps at most one timer per type. A repeated call leaves the running period alone, so progress
// is not lost.
void TimersController::AddResource(RT type) {
    for (const auto& t : resourcesItemData)
        if (t.ResourceType == type) return;
    resourcesItemData.emplace_back(type, gameDateTime);
}

// Equality covers the start as well as the type, so a copy taken before the timer advanced removes
// nothing.
void TimersController::RemoveResource(const ResourceItemData& timer) {
    auto it = std::find(resourcesItemData.begin(), resourcesItemData.end(), timer);
    if (it != resourcesItemData.end()) resourcesItemData.erase(it);
}

void TimersController::RemoveResource(RT type) {
    auto it = std::find_if(resourcesItemData.begin(), resourcesItemData.end(),
                           [&](const ResourceItemData& t) { return t.ResourceType == type; });
    if (it != resourcesItemData.end()) resourcesItemData.erase(it);
}

TimeSpan TimersController::GetResource(RT type) const {
    for (const auto& t : resourcesItemData) {
        if (t.ResourceType != type) continue;
        const int64_t elapsed = RoundToWholeSeconds(gameDateTime - t.TimeStart);
        const int64_t left = static_cast<int64_t>(PlayerData::GetResourceRegenTime(type)) - elapsed;
        // With a period of 300 s and 120 s elapsed this is 180.01 s. At exactly 0 s left, the
        // extra 10 ms still differs from the zero that means no timer.
        return TimeSpan::FromSeconds(left) + TimeSpan::FromMilliseconds(10);
    }
    return TimeSpan::Zero();
}

void TimersController::AddCraftItem(const std::string& itemName, int32_t count) {
    if (craftTimeStart <= GameDate::Min() + TimeSpan::FromMilliseconds(10)) craftTimeStart = gameDateTime;
    // Merges with the last entry only: adding A, B, A keeps three entries and their order.
    if (!craftItemData.empty() && craftItemData.back().ItemID == itemName)
        craftItemData.back().Count = SaturateToInt(static_cast<int64_t>(craftItemData.back().Count) + count);
    else
        craftItemData.emplace_back(itemName, count);
}

// Removes the first entry equal in both item and count, and leaves craftTimeStart as it is.
void TimersController::RemoveCraftItem(const CraftItemData& entry) {
    auto it = std::find(craftItemData.begin(), craftItemData.end(), entry);
    if (it != craftItemData.end()) craftItemData.erase(it);
}

void TimersController::RemoveCraftItem(const std::string& itemName, int32_t position, int32_t count) {
    if (position >= 0 && static_cast<size_t>(position) < craftItemData.size()) {
        CraftItemData& e = craftItemData[static_cast<size_t>(position)];
        // The name must match too, so an outdated position does not remove another item.
        if (e.ItemID == itemName) {
            // From 5 units, a count of 2 leaves 3; a count of 5 or more, or of 0 or less, removes
            // the entry.
            if (count <= 0 || count >= e.Count) craftItemData.erase(craftItemData.begin() + position);
            else e.Count -= count;
        }
    }
    // The head's current unit starts again from now.
    if (position == 0) craftTimeStart = gameDateTime;
}

TimeSpan TimersController::GetItem(const std::string& itemName, int32_t position) const {
    const int64_t time = ProductionSeconds(itemName);
    if (time <= 0 || craftItemData.empty()) return TimeSpan::Zero();
    int64_t s;
    if (position == 0) {
        const int64_t elapsed = RoundToWholeSeconds(gameDateTime - craftTimeStart);
        // 3 units of 60 s with 50 s elapsed leave 130 s. An idle start at the minimum date gives a
        // huge elapsed time, which reads as 0 instead of a large negative span.
        s = elapsed >= std::numeric_limits<int32_t>::max() ? 0 : craftItemData.front().Count * time - elapsed;
    } else if (position > 0 && static_cast<size_t>(position) < craftItemData.size()) {
        // Covers this entry's own units, without the wait for those ahead of it.
        s = time * craftItemData[static_cast<size_t>(position)].Count;
    } else {
        // A position outside the queue gives the time of a single unit.
        s = time;
    }
    return TimeSpan::FromSeconds(s) + TimeSpan::FromMilliseconds(10);
}

// The pointer leads into the queue's vector, so use it before entries are added or removed. A
// position past the end starts the search at the last entry.
CraftItemData* TimersController::GetCraftItem(const std::string& itemName, int32_t position) {
    if (craftItemData.empty() || position < 0) return nullptr;
    int64_t i = std::min<int64_t>(position, static_cast<int64_t>(craftItemData.size()) - 1);
    for (; i >= 0; --i)
        if (craftItemData[static_cast<size_t>(i)].ItemID == itemName) return &craftItemData[static_cast<size_t>(i)];
    return nullptr;
}

void TimersController::Load() {
    resourcesItemData.clear();
    craftItemData.clear();
    for (size_t i = 0;; ++i) {
        const std::string key = kGameTimers + std::to_string(i);
        if (!Preferences::HasKey(key)) break;
        const std::string value = Preferences::GetString(key);
        const auto f = StringModifier::SplitString(value, '|');
        const auto type = f.size() == 2 ? EnumFromString<RT>(f[0]) : std::nullopt;
        const auto start = f.size() == 2 ? GameDate::FromStoredText(f[1]) : std::nullopt;
        if (!type || *type == RT::COUNT || !start) {
            sys::LogWarning("TimersController.Load(): malformed timer " + key + " skipped - " + value.substr(0, 80));
            // The number still advances, so one bad record does not hide those after it. The next
            // Save renumbers the list without it.
            continue;
        }
        // The first record of a type wins, which keeps the single timer per type that AddResource
        // maintains.
        if (std::any_of(resourcesItemData.begin(), resourcesItemData.end(),
                        [&](const ResourceItemData& t) { return t.ResourceType == *type; })) {
            sys::LogWarning("TimersController.Load(): second " + f[0] + " timer ignored");
            continue;
        }
        resourcesItemData.emplace_back(*type, *start);
    }
    const std::string craftStart = Preferences::GetString(kCraftTimeStart, "0");
    if (auto d = GameDate::FromStoredText(craftStart)) {
        craftTimeStart = *d;
    } else {
        sys::LogWarning("TimersController.Load(): malformed CraftTimeStart read as idle - " + craftStart.substr(0, 80));
        craftTimeStart = GameDate::Min();
    }
    for (size_t i = 0;; ++i) {
        const std::string key = kCraftTimers + std::to_string(i);
        if (!Preferences::HasKey(key)) break;
        const std::string value = Preferences::GetString(key);
        const auto f = StringModifier::SplitString(value, '|');
        const auto count = f.size() == 2 ? ParseInt32(f[1]) : std::nullopt;
        // A negative count would make CraftingPass deliver a negative number of units.
        if (f.size() != 2 || f[0].empty() || !count || *count < 0) {
            sys::LogWarning("TimersController.Load(): malformed craft entry " + key + " skipped - " + value.substr(0, 80));
            continue;
        }
        // Zero is well formed but leaves nothing to make, so it is dropped without a warning.
        if (*count > 0) craftItemData.emplace_back(f[0], *count);
    }
    // A queue that loads empty has nothing running, whatever start it had.
    if (craftItemData.empty()) craftTimeStart = GameDate::Min();
}

void TimersController::Save() {
    std::vector<std::string> timers;
    timers.reserve(resourcesItemData.size());
    for (const auto& t : resourcesItemData) timers.push_back(EnumToString(t.ResourceType) + "|" + t.TimeStart.ToStoredText());
    StoreRecords(kGameTimers, timers);
    Store(kCraftTimeStart, craftTimeStart.ToStoredText());
    std::vector<std::string> queue;
    queue.reserve(craftItemData.size());
    // Load splits at the bar and wants exactly two parts, so an item ID must not contain one.
    for (const auto& e : craftItemData) queue.push_back(e.ItemID + "|" + std::to_string(e.Count));
    StoreRecords(kCraftTimers, queue);
}

}  // namespace runemarch
