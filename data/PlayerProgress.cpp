// The profile's owned items, the four battle item slots, and campaign progress.
#include <algorithm>

#include "data/CampaignData.h"
#include "data/ItemData.h"
#include "data/Numeric.h"
#include "data/PlayerData.h"
#include "data/PlayerDataState.h"

namespace runemarch {

using detail::Player;

// --- items ---

PlayerItems* PlayerData::GetItem(std::string_view name) {
    // The pointer returned goes into the vector, so adding, erasing or sorting stacks can leave it
    // dangling.
    for (auto& s : Player().playerItems)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<PlayerItems>& PlayerData::GetItems() { return Player().playerItems; }

void PlayerData::AddItemsWithoutSave(const std::string& name, int32_t count) {
    // Adds in 64 bits so that a huge stack saturates instead of overflowing. A new name is entered
    // even with a count of 0 or less; the UpdateItems() call in SaveItems(), or the end of
    // LoadItems(), removes it.
    if (PlayerItems* s = GetItem(name)) s->count = SaturateToInt(static_cast<int64_t>(s->count) + count);
    else Player().playerItems.emplace_back(name, count);
}

void PlayerData::AddItems(const std::string& name, int32_t count) {
    AddItemsWithoutSave(name, count);
    SaveItems();
}

bool PlayerData::SpendItems(std::string_view name, int32_t count) {
    PlayerItems* s = GetItem(name);
    if (!s) return false;
    // All or nothing: asking for 3 out of 2 returns false and changes nothing.
    if (static_cast<int64_t>(s->count) - count < 0) return false;
    s->count = SaturateToInt(static_cast<int64_t>(s->count) - count);
    // Spending 3 of 3 erases the stack, so s must not be used from here on. The slots are checked
    // next, so an item that is used up leaves them too.
    UpdateItems();
    UpdateItemsDeck();
    SaveItems();
    return true;
}

void PlayerData::UpdateItems() {
    std::erase_if(Player().playerItems, [](const PlayerItems& s) { return s.count <= 0; });
}

void PlayerData::SortItem() {
    auto& items = Player().playerItems;
    std::vector<PlayerItems> sorted;
    if (const auto* defs = GameSetting::ItemsData()) {
        for (const ItemData* def : *defs) {
            if (!def) continue;
            for (const auto& s : items)
                if (s.name == def->ItemName()) {
                    // Without this test, two definitions with the same name would copy the stack
                    // twice.
                    if (std::none_of(sorted.begin(), sorted.end(), [&](const PlayerItems& x) { return x.name == s.name; }))
                        sorted.push_back(s);
                    break;
                }
        }
    }
    items = std::move(sorted);
}

// --- battle item slots ---

std::array<std::string, PlayerData::kBattleItemSlots>& PlayerData::BattleItemsDeck() {
    // This getter can write: slots whose item is used up are cleared and saved before the
    // reference is returned.
    UpdateItemsDeck();
    return Player().battleItemsDeck;
}

bool PlayerData::BattleItemsInDeck(std::string_view name) {
    for (const auto& s : Player().battleItemsDeck)
        if (s == name) return true;
    return false;
}

void PlayerData::EquipBattleItemsDeck(int32_t slot, const std::string& name) {
    // A bad slot or an empty name changes nothing, though the save still runs. Ownership is not
    // checked; the next UpdateItemsDeck() clears an item the player lacks.
    if (!name.empty() && slot >= 0 && slot < kBattleItemSlots) Player().battleItemsDeck[static_cast<size_t>(slot)] = name;
    SaveBattleItemsDeck();
}

void PlayerData::UnequipBattleItemsDeck(const std::string& name) {
    for (auto& s : Player().battleItemsDeck)
        if (s == name) s.clear();
    SaveBattleItemsDeck();
}

void PlayerData::UpdateItemsDeck() {
    for (size_t i = 0; i < Player().battleItemsDeck.size(); ++i) {
        // A copy, because UnequipBattleItemsDeck() compares with its argument while it clears
        // slots: a reference to this slot would turn empty midway, and a second slot with the same
        // item would be missed.
        const std::string name = Player().battleItemsDeck[i];
        if (name.empty()) continue;
        const PlayerItems* s = GetItem(name);
        if (!s || s->count <= 0) UnequipBattleItemsDeck(name);
    }
}

// --- level progress ---

namespace {
int32_t ClampIndex(int32_t value, size_t count) {
    // With 5 entries, 7 becomes 4. An empty table gives 0; without that case the upper bound would
    // be -1, which std::clamp does not allow.
    const int32_t last = count == 0 ? 0 : SaturateToInt(static_cast<int64_t>(count) - 1);
    return std::clamp(value, 0, last);
}
size_t EpisodeCount() {
    const auto* e = GameSetting::Episodes();
    return e ? e->size() : 0;
}
int32_t LevelCountOf(int32_t episode) {
    const auto* e = GameSetting::Episodes();
    if (!e || episode < 0 || static_cast<size_t>(episode) >= e->size()) return 0;
    const CampaignEpisode* ep = (*e)[static_cast<size_t>(episode)];
    return ep ? ep->GetLevelCount() : 0;
}
}  // namespace

int32_t PlayerData::CurrentLevel() { return Player().currentLevel; }
void PlayerData::SetCurrentLevel(int32_t level) {
    const auto* d = GameSetting::DungeonsData();
    Player().currentLevel = ClampIndex(level, d ? d->size() : 0);
}
int32_t PlayerData::CurrentEpisode() { return Player().currentEpisode; }
void PlayerData::SetCurrentEpisode(int32_t episode) { Player().currentEpisode = ClampIndex(episode, EpisodeCount()); }
int32_t PlayerData::MaxReachedEpisode() { return Player().maxReachedEpisode; }
void PlayerData::SetMaxReachedEpisode(int32_t episode) { Player().maxReachedEpisode = ClampIndex(episode, EpisodeCount()); }
bool PlayerData::NewEpisodeUnlocked() { return Player().newEpisodeUnlocked; }
void PlayerData::SetNewEpisodeUnlocked(bool value) { Player().newEpisodeUnlocked = value; }

int32_t PlayerData::EpisodeAndLevelToNum(int32_t episode, int32_t level) {
    const int32_t before = std::clamp(episode, 0, SaturateToInt(static_cast<int64_t>(EpisodeCount())));
    int64_t n = 0;
    // Levels are numbered from 0 across the episodes: with episodes of 10 and 12 levels, episode
    // 1, level 3 is 10 + 3 = 13. The level is not checked against its episode's length.
    for (int32_t e = 0; e < before; ++e) n += LevelCountOf(e);
    return SaturateToInt(n + level);
}

PlayerData::LevelProgress* PlayerData::Level(int32_t levelNum) {
    auto& l = Player().levelsProgress;
    if (levelNum < 0 || static_cast<size_t>(levelNum) >= l.size()) return nullptr;
    return &l[static_cast<size_t>(levelNum)];
}

int32_t PlayerData::GetLevelStatus(int32_t episode, int32_t level) {
    const LevelProgress* r = Level(EpisodeAndLevelToNum(episode, level));
    // A level without a record reads the same as a locked one.
    return r ? r->status : 0;
}
int32_t PlayerData::GetLevelCards(int32_t levelNum) {
    const LevelProgress* r = Level(levelNum);
    return r ? r->cardReceived : 0;
}
int32_t PlayerData::GetLevelStarts(int32_t levelNum) {
    const LevelProgress* r = Level(levelNum);
    return r ? r->levelStarts : 0;
}
int32_t PlayerData::GetLevelWins(int32_t levelNum) {
    const LevelProgress* r = Level(levelNum);
    return r ? r->levelWins : 0;
}

void PlayerData::OnLevelStarted(int32_t levelNum) {
    if (LevelProgress* r = Level(levelNum)) r->AddStart();
}

void PlayerData::OnLevelFinished(int32_t episode, int32_t level, uint8_t cards) {
    const int32_t n = EpisodeAndLevelToNum(episode, level);
    // r must not outlive this block, because emplace_back() below may move the records.
    if (LevelProgress* r = Level(n)) {
        r->SetCompleted();
        r->AddCardsReceived(cards);
        r->AddWin();
    }
    auto& levels = Player().levelsProgress;
    // The list grows when its last record is finished: with three records, finishing level 2 opens
    // level 3, while replaying level 0 adds nothing.
    if (static_cast<int64_t>(n) + 1 == static_cast<int64_t>(levels.size())) levels.emplace_back(1, 0);
    const int32_t maxEpisode = MaxReachedEpisode();
    const int32_t last = EpisodeAndLevelToNum(maxEpisode, LevelCountOf(maxEpisode) - 1);
    // With episodes of 10 and 12 levels and episode 0 the highest reached, last is 9, so finishing
    // level 9 moves on to episode 1. Replaying it then compares with 21 and does nothing.
    if (n >= last) {
        SetMaxReachedEpisode(SaturateToInt(static_cast<int64_t>(maxEpisode) + 1));
        SetNewEpisodeUnlocked(true);
    }
}

int32_t PlayerData::MaxReachedLevelZeroBased() {
    const auto& l = Player().levelsProgress;
    // Levels open one after another, so the first open record is the furthest point reached; 0 is
    // also the answer when no record is open.
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].status == 1) return static_cast<int32_t>(i);
    return 0;
}

}  // namespace runemarch
