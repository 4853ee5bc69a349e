// The profile's resource counters, the rank with its rewards, and the roster slots.
#include "data/AnalyticsHooks.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/GlobalSetting.h"
#include "data/Numeric.h"
#include "data/PlayerData.h"
#include "data/PlayerDataState.h"
#include "data/ShellHooks.h"
#include "data/TimersController.h"
#include "platform/prefs/Preferences.h"

namespace runemarch {

using detail::Player;
using RT = GameSetting::ResourceType;

namespace {
// Whether a value names one of the 33 counters (indexes below 0 included in the refusal).
bool ValidIndex(RT type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < GameSetting::kResourceCount;
}
}  // namespace

// A type outside the table answers -1 instead of reading past the counter array.
int32_t PlayerData::GetResource(RT type) {
    if (!ValidIndex(type)) return -1;
    return Player().playerResources[static_cast<size_t>(type)];
}

int32_t PlayerData::GetCoins() { return GetResource(RT::Coin); }
int32_t PlayerData::GetGems() { return GetResource(RT::Gem); }
int32_t PlayerData::GetStamina() { return GetResource(RT::Stamina); }

// The stamina limit follows the rank worked out from experience, so it can rise without being
// stored. The answer -1 means that no maximum is defined for the type.
int32_t PlayerData::GetResourceMaxValue(RT type) {
    if (type == RT::Stamina) return GlobalSetting::GetStaminaMaxValue(PlayerRank());
    if (type == RT::FreeSummonChip) return 1;
    return -1;
}

int32_t PlayerData::GetResourceRegenTime(RT type) {
    if (type == RT::Stamina) return GlobalSetting::GetStaminaRegenTime();
    if (type == RT::FreeSummonChip) return kFreeSummonChipPeriod;
    return -1;
}

// The amount may be negative. The sum is formed in 64 bits, so 2147483000 plus 1000 reaches
// 2147484000 before it is narrowed, where int32 arithmetic would overflow. No maximum is applied
// here, not even for stamina.
void PlayerData::AddResource(RT type, int32_t amount) {
    if (!ValidIndex(type)) return;
    // A new rank, its rewards and the experience that reached it are stored by one flush.
    platform::prefs::Preferences::Transaction grant;
    auto& p = Player();
    int32_t& counter = p.playerResources[static_cast<size_t>(type)];
    counter = SaturateToInt(static_cast<int64_t>(counter) + amount);
    ShellHooks::UpdateCurrency();
    ShellHooks::UpdateAlert();
    if (type == RT::Experience) {
        // The rank is derived from the counter just changed, so the addition has to come first.
        // The stored rank only moves up here: going from rank 2 straight to 5 is one step with one
        // report, and losing experience leaves it alone.
        const int32_t reached = PlayerRank();
        if (p.rank < reached) {
            p.rank = reached;
            SaveAll();
            AnalyticsHooks::RankAchieved(reached);
            p.newRankAchieved = true;
            // Only the reached rank's row pays out; ranks passed over on the way give nothing.
            const RanksConfig* ranks = GlobalSetting::Ranks();
            // None of these types is Experience, so the nested calls cannot enter this block
            // again. Without a ranks table each reward is 0.
            for (RT reward : {RT::Gem, RT::SummonChip, RT::EpicHeroSummonChip, RT::EpicUnitSummonChip})
                AddResource(reward, ranks ? ranks->GetResourceRewardForRank(reached, reward) : 0);
        }
    }
    SaveResources();
}

bool PlayerData::SpendResource(RT type, int32_t amount) {
    if (!ValidIndex(type)) return false;
    // The clock is called before the counter is read, so whatever it changes there counts towards
    // this spend. The call happens even when the spend is then refused.
    if (type == RT::Stamina || type == RT::FreeSummonChip)
        if (TimersController* clock = TimersController::Instance()) clock->AddResource(type);
    int32_t& counter = Player().playerResources[static_cast<size_t>(type)];
    // An exact match is enough: 5 held and 5 asked leaves 0 and succeeds. A refusal changes no
    // counter and reports nothing.
    if (counter < amount) return false;
    counter = SaturateToInt(static_cast<int64_t>(counter) - amount);
    ShellHooks::UpdateCurrency();
    ShellHooks::UpdateAlert();
    AnalyticsHooks::ResourceSpent(type, amount);
    if (type == RT::Stamina && counter == 0) AnalyticsHooks::StaminaFinished();
    SaveResources();
    return true;
}

// Lands on the maximum from either side: 7 of 20 adds 13, while 25 of 20 adds -5.
void PlayerData::RefillStamina() {
    const int64_t missing = static_cast<int64_t>(GetResourceMaxValue(RT::Stamina)) - GetStamina();
    AddResource(RT::Stamina, SaturateToInt(missing));
    ShellHooks::UpdateCurrency();
}

// Computed from experience on each call, unlike the stored rank, which records the last one
// AddResource announced. ClampExpToRank delivers the rank through its second argument.
int32_t PlayerData::PlayerRank() {
    int32_t reached = 1;
    GlobalSetting::ClampExpToRank(GetResource(RT::Experience), reached);
    return reached;
}

bool PlayerData::NewRankAchieved() { return Player().newRankAchieved; }
void PlayerData::SetNewRankAchieved(bool value) { Player().newRankAchieved = value; }

// The profile stores only the extra slots. The rank's share is added on reading, so a new rank
// widens the pool without a write.
int32_t PlayerData::UnitsPoolCount() {
    return SaturateToInt(static_cast<int64_t>(Player().unitsPoolCount) + GlobalSetting::GetCardsSlotsByRank(PlayerRank()));
}

int32_t PlayerData::HeroPoolCount() {
    return SaturateToInt(static_cast<int64_t>(Player().heroesPoolCount) + GlobalSetting::GetHeroSlotsByRank(PlayerRank()));
}

// Goes negative when the roster exceeds the pool: 30 slots and 32 cards give -2, which is why
// IsRosterFull tests for 0 or less.
int32_t PlayerData::GetFreeCardSlots() {
    return SaturateToInt(static_cast<int64_t>(UnitsPoolCount()) -
                         static_cast<int64_t>(GetAllCardsOfType(GameSetting::CardTypes::Unit).size()));
}

int32_t PlayerData::GetFreeHeroSlots() {
    return SaturateToInt(static_cast<int64_t>(HeroPoolCount()) -
                         static_cast<int64_t>(GetAllCardsOfType(GameSetting::CardTypes::Hero).size()));
}

// No card counts as a full roster, so a failed name lookup refuses too. Cards of a type other than
// Unit are measured against the hero pool.
bool PlayerData::IsRosterFull(const CardData* card) {
    if (!card) return true;
    if (card->CardType() == GameSetting::CardTypes::Unit) return GetFreeCardSlots() <= 0;
    return GetFreeHeroSlots() <= 0;
}

bool PlayerData::IsRosterFull(std::string_view name) { return IsRosterFull(GameSetting::FindCardData(name)); }

void PlayerData::AddCardsSlots(int32_t count) {
    Player().unitsPoolCount = SaturateToInt(static_cast<int64_t>(Player().unitsPoolCount) + count);
    SaveAll();
}

void PlayerData::AddHeroSlots(int32_t count) {
    Player().heroesPoolCount = SaturateToInt(static_cast<int64_t>(Player().heroesPoolCount) + count);
    SaveAll();
}

// Adds exactly the missing experience, for example 180 when the next rank needs 300 and 120 is
// held. It goes through AddResource, so the rank's rewards are paid as usual.
void PlayerData::CHeAtLeVelUp() {
    const int64_t need = static_cast<int64_t>(GlobalSetting::GetAllExpToRank(PlayerRank() + 1)) -
                         GetResource(RT::Experience);
    AddResource(RT::Experience, SaturateToInt(need));
}

}  // namespace runemarch
