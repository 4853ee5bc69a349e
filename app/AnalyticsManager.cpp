/*
 * Turns calls from gameplay and shell code into named events with parameters and passes them to
 * the platform's app-events service. A typical Log... method tests the shared gate, builds its
 * parameters from its arguments and from numbers read through AnalyticsProfileHooks, and hands
 * them to Send, which calls the service. The gate and the current instance live in one
 * function-local static, so the static methods work without an object. Awake copies the scene
 * setting into the gate and starts the service; Start then begins a coroutine that waits for
 * initialization before the launch events go out. InstallHooks connects the data layer's callbacks
 * to the same static methods.
 */
#include "app/AnalyticsManager.h"

#include <array>
#include <span>

#include "data/CardData.h"
#include "data/DeckCard.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/DeviceClock.h"
#include "platform/system/Log.h"

namespace runemarch {
namespace {

using platform::analytics::AppEventsService;
using platform::analytics::ParamValue;
using CardTypes = GameSetting::CardTypes;
using ResourceType = GameSetting::ResourceType;

// The gate begins open, so an event logged before an instance has woken still reaches Send.
struct Statics {
    bool analyticsInUse = true;
    platform::engine::Ref<AnalyticsManager> instance;
};
// Built on first use, so it is ready even when another file's static initializer gets here early.
Statics& St() {
    static Statics s;
    return s;
}

// Calling an empty std::function throws, so an unset profile hook reads as 0 and the event still
// goes out with that number.
int32_t Read(const std::function<int32_t()>& f) { return f ? f() : 0; }
// The argument is passed on as it came, so the stage hooks receive the zero-based number, not the
// one Lvl prints.
int32_t Read(const std::function<int32_t(int32_t)>& f, int32_t v) { return f ? f(v) : 0; }
// Without the test an unset hook would throw when a card event asks for its occupied slots.
int32_t OwnedOfType(CardTypes type) {
    return AnalyticsProfileHooks::countCardsOfType ? AnalyticsProfileHooks::countCardsOfType(type) : 0;
}
int32_t UnitsCapacity() { return Read(AnalyticsProfileHooks::unitsPoolCount); }
int32_t HeroesCapacity() { return Read(AnalyticsProfileHooks::heroPoolCount); }
int32_t UnitsExp() { return Read(AnalyticsProfileHooks::totalUnitsExpSum); }
int32_t HeroesExp() { return Read(AnalyticsProfileHooks::totalHeroesExpSum); }

// Takes 64 bits so that 32-bit amounts and the wider summon counters end up as the same parameter
// type.
ParamValue Int(int64_t v) { return ParamValue(v); }
ParamValue Text(std::string v) { return ParamValue(std::move(v)); }
// The rarity travels as the enum's number, not its name, so renumbering the enum would change the
// reported values.
ParamValue Rarity(GameSetting::RarityType r) { return Int(static_cast<int32_t>(r)); }

// Events outside a battle take their stage from the highest level the profile has reached. With
// the hook unset that is level 0, sent as "01".
std::string ProgressStage() { return AnalyticsManager::Lvl(Read(AnalyticsProfileHooks::maxReachedLevelZeroBased)); }
// This text becomes the front of names ending in "_farmed", "_spent", "_purchased" and "_balance",
// so changing it renames those events.
std::string ResourceName(ResourceType r) { return EnumToString(r); }

// The kinds whose income and spending are worth reporting.
bool PassesResourceFilter(ResourceType r) {
    // A resource added to the enum later falls to the default and stays unreported by the
    // TryLog... methods until it is listed here.
    switch (r) {
        case ResourceType::Coin:
        case ResourceType::Gem:
        case ResourceType::SummonChip:
        case ResourceType::EpicHeroSummonChip:
        case ResourceType::EpicUnitSummonChip:
        case ResourceType::Soulstone:
        case ResourceType::GreatSoulstone:
            return true;
        default:
            return false;
    }
}

// Gives the first half of a battle event's name: a hero with the suffix "_battle_won" becomes
// "Hero_battle_won". The results are string literals, so callers may keep the pointer.
const char* KindPrefix(CardTypes t) {
    switch (t) {
        case CardTypes::Unit: return "Unit";
        case CardTypes::Hero: return "Hero";
        case CardTypes::Boss: return "Boss";
    }
    // Reached for a value outside the three enumerators. Callers build strings from the result, so
    // it must not be null.
    return "Unit";
}

// Indexed by month minus one. The names are fixed English text, so the reported month does not
// vary with the device's language.
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// --- statics ---

AnalyticsManager* AnalyticsManager::Instance() { return St().instance.get(); }

// The handlers capture nothing and call static methods, so they do not depend on an instance
// staying alive. The two resource hooks go through the filtering TryLog... methods, the others
// straight to their event. Installing again replaces the handlers and does not double the events.
void AnalyticsManager::InstallHooks() {
    AnalyticsHooks::resourceFarmed = [](ResourceType r, int32_t n) { TryLogResourceFarmed(r, n); };
    AnalyticsHooks::resourceSpent = [](ResourceType r, int32_t n) { TryLogResourceSpent(r, n); };
    AnalyticsHooks::staminaFinished = [] { LogStaminaFinished(); };
    AnalyticsHooks::rankAchieved = [](int32_t rank) { LogRankAchieved(rank); };
    AnalyticsHooks::cardUpgraded = [](const std::string& c, int32_t l, int32_t r, bool u) { LogCardUpgraded(c, l, r, u); };
    AnalyticsHooks::cardEvolved = [](const std::string& c, int32_t l, int32_t r, bool u) { LogCardEvolved(c, l, r, u); };
    AnalyticsHooks::cardDrop = [](DeckCard& card, int32_t stage) { LogCardDrop(card, stage); };
    AnalyticsHooks::cardDropMissed = [](const std::string& id, int32_t stage) { LogCardDropMissed(id, stage); };
}
bool AnalyticsManager::AnalyticsInUse() { return St().analyticsInUse; }

// The handlers set by InstallHooks stay in place, and with the gate open again they send events.
void AnalyticsManager::ResetStatics() {
    St().analyticsInUse = true;
    St().instance.reset();
}

// Level 0 gives "01", level 8 gives "09" and level 9 gives "10". A number of -1 gives "00"; lower
// ones keep their minus sign and get no padding, so -5 becomes "-4".
std::string AnalyticsManager::Lvl(int32_t number) {
    // Widened before the addition, because adding 1 to the largest int32_t would overflow, which
    // is undefined for signed numbers.
    const int64_t shown = static_cast<int64_t>(number) + 1;
    const std::string digits = std::to_string(shown);
    return shown >= 0 && shown <= 9 ? "0" + digits : digits;
}

// The day comes first here, while the calendar helpers take the year first; mixing the two orders
// still compiles.
std::string AnalyticsManager::DateText(int day, int month, int year) {
    return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

// Does not look at the gate, so a caller that should respect it must test it first. An empty
// valueToSum means the event carries no amount of its own.
void AnalyticsManager::Send(const std::string& name, std::optional<double> valueToSum, const Params& params) {
    AppEventsService::Current().LogAppEvent(name, valueToSum, params);
}

// --- life cycle ---

void AnalyticsManager::StartService() {
    // Runs at waking and again after each pause. An initialized service is activated at once;
    // otherwise activation waits for the callback given to Init.
    AppEventsService& service = AppEventsService::Current();
    if (service.IsInitialized()) {
        service.ActivateApp();
        return;
    }
    platform::system::LogInfo("Analytics: starting the app-events service");
    // Asks for the current service again instead of capturing the local reference, so the callback
    // holds nothing from this call.
    service.Init([] { AppEventsService::Current().ActivateApp(); });
}

// The gate is copied once, here. Changing useAnalytics afterwards does not move it, and an
// instance that wakes later replaces both the gate and the registered instance.
void AnalyticsManager::Awake() {
    St().instance = this;
    St().analyticsInUse = useAnalytics;
    if (St().analyticsInUse) StartService();
}

// With reporting off, Awake did not start the service, so a coroutine begun here could wait for it
// without end.
void AnalyticsManager::Start() {
    if (!useAnalytics) return;
    // A missing key reads as 1, so a new installation counts as a first run until SendLaunchEvents
    // stores 0.
    bIsFirstRun = platform::prefs::Preferences::GetInt("firstRun", 1) == 1;
    StartCoroutine(WaitAndSendLaunchEvents());
}

// Initialization reports back through a callback, so the launch events are held here until the
// service says it is ready.
platform::engine::Routine AnalyticsManager::WaitAndSendLaunchEvents() {
    co_await platform::engine::WaitUntil([] { return AppEventsService::Current().IsInitialized(); });
    SendLaunchEvents();
}

// The gate is tested again because it may have changed while the coroutine waited. The install
// events go first and depend on the first-run flag; the launch date goes out either way.
void AnalyticsManager::SendLaunchEvents() {
    if (!AnalyticsInUse()) return;
    // One reading of the clock serves all the dates below, so a launch around midnight cannot mix
    // two days.
    const auto today = platform::system::DeviceClock::Current().LocalNow();
    if (bIsFirstRun) {
        Send("Install_day", std::nullopt, {{"date", Text(DateText(today.day, today.month, today.year))}});
        // The Monday on or before today (weekdays counted from Sunday 0).
        const int back = (today.dayOfWeek - 1 + 7) % 7;
        // Adding 7 keeps the remainder from going negative on a Sunday: (0 - 1 + 7) % 7 goes back
        // 6 days. A Monday goes back 0 days and a Wednesday 2. The work is done on copies because
        // today is needed again below.
        int y = today.year, m = today.month, d = today.day;
        // Subtracting in whole days lets the result cross a month or year boundary: Wednesday the
        // 1st goes back two days into the previous month. The three variables are both the input
        // and the place for the answer.
        platform::system::CivilFromDays(platform::system::DaysFromCivil(y, m, d) - back, y, m, d);
        Send("Install_week", std::nullopt, {{"date", Text(DateText(d, m, y))}});
        // May (5) gives index 4. A month outside 1 to 12 falls back to index 0, so the table is
        // not read out of range.
        const int monthIndex = today.month >= 1 && today.month <= 12 ? today.month - 1 : 0;
        Send("Install_month", std::nullopt, {{"date", Text(kMonthNames[static_cast<size_t>(monthIndex)])}});
        // The field stops a repeat within this run, the stored key in later runs. Both change
        // after the sends, so a launch that ends before this point reports the installation again
        // next time.
        bIsFirstRun = false;
        platform::prefs::Preferences::SetInt("firstRun", 0);
    }
    Send("Previous_launch_day", std::nullopt, {{"date", Text(DateText(today.day, today.month, today.year))}});
}

// Leaving the application does nothing here; coming back does. If the service is still not
// initialized by then, StartService calls Init instead of activating.
void AnalyticsManager::OnApplicationPause(bool paused) {
    if (paused || !AnalyticsInUse()) return;
    StartService();
}

// Compares first, so destroying an instance that has since been replaced does not unregister its
// successor. The gate keeps its last value.
void AnalyticsManager::OnDestroy() {
    if (St().instance.get() == this) St().instance.reset();
}

// --- battle ---

void AnalyticsManager::LogStageStart(int32_t stage, int32_t deckPower) {
    if (!AnalyticsInUse()) return;
    Send("Stage_start", std::nullopt, {{"Stage", Text(Lvl(stage))}, {"Deck_power", Int(deckPower)}});
}

void AnalyticsManager::LogCardParticipatedInBattle(int32_t stage, DeckCard& card, bool isFriendCard) {
    // A span of one card over the caller's object, so a single card and a whole side share one
    // code path without a copy.
    LogCardsParticipatedInBattle(stage, std::span<DeckCard>(&card, 1), isFriendCard);
}

void AnalyticsManager::LogCardsParticipatedInBattle(int32_t stage, std::span<DeckCard> cards, bool isFriendCard) {
    if (!AnalyticsInUse()) return;
    // One set of parameters for the side: the stage and the side stay, each card sets its own.
    Params params{{"Stage", Text(Lvl(stage))},
                  {"Card", Text({})},
                  {"Level", Int(0)},
                  {"Rarity", Int(0)},
                  {isFriendCard ? "Friendly" : "Enemy", Int(1)}};
    // These keys were all placed just above, so find cannot miss. No entry is added or removed in
    // the loop, so the references stay valid throughout it.
    ParamValue& name = params.find("Card")->second;
    ParamValue& level = params.find("Level")->second;
    ParamValue& rarity = params.find("Rarity")->second;
    std::string event;
    for (DeckCard& card : cards) {
        const CardTypes type = card.GetUnitType();
        // Bosses are left out of this event. LogCardBattleResult has no such test, so a boss
        // passed there is reported with the "Boss" prefix.
        if (type == CardTypes::Boss) continue;
        // Reuses one string for the whole side; a hero gives "Hero_participated_in_battle".
        event.assign(KindPrefix(type)).append("_participated_in_battle");
        // std::get throws if the value holds another type, so the "Card" entry has to be created
        // as text above.
        std::get<std::string>(name).assign(card.Name());
        level = Int(card.Level());
        rarity = Rarity(card.RarityType());
        Send(event, std::nullopt, params);
    }
}

void AnalyticsManager::LogStageFinished(int32_t stage, int32_t revivesCount, int32_t deckPower) {
    if (!AnalyticsInUse()) return;
    // Starts minus wins: 5 starts with 2 wins give 3. The result depends on whether the caller
    // records the current win before or after logging.
    const int32_t attempts = Read(AnalyticsProfileHooks::getLevelStarts, stage) -
                             Read(AnalyticsProfileHooks::getLevelWins, stage);
    Send("Stage_finished", std::nullopt,
         {{"Stage", Text(Lvl(stage))},
          {"Revives", Int(revivesCount)},
          {"Deck_power", Int(deckPower)},
          {"Unit_exp_sum", Int(UnitsExp())},
          {"Hero_exp_sum", Int(HeroesExp())},
          {"Attempts", Int(attempts)}});
}

void AnalyticsManager::LogStageGrindFinished(int32_t stage) {
    if (!AnalyticsInUse()) return;
    // One win is taken off to leave the repeats, so 4 recorded wins are sent as 3 grinds.
    Send("Stage_grind_win", std::nullopt,
         {{"Stage", Text(Lvl(stage))}, {"Grinds", Int(Read(AnalyticsProfileHooks::getLevelWins, stage) - 1)}});
}

// Shared by won and lost. The suffix must begin with its underscore, because it is joined directly
// to the prefix. The side is told by which key is present, "Friendly" or "Enemy", and not by its
// value, which is 1 in both cases.
void AnalyticsManager::LogCardBattleResult(const char* suffix, int32_t stage, DeckCard& card, bool isFriendCard,
                                           int32_t revivesCount) {
    if (!AnalyticsInUse()) return;
    Send(std::string(KindPrefix(card.GetUnitType())) + suffix, std::nullopt,
         {{"Stage", Text(Lvl(stage))},
          {"Card", Text(card.Name())},
          {"Level", Int(card.Level())},
          {"Rarity", Rarity(card.RarityType())},
          {isFriendCard ? "Friendly" : "Enemy", Int(1)},
          {"Revives", Int(revivesCount)}});
}

void AnalyticsManager::LogCardBattleWon(int32_t stage, DeckCard& card, bool isFriendCard, int32_t revivesCount) {
    LogCardBattleResult("_battle_won", stage, card, isFriendCard, revivesCount);
}

void AnalyticsManager::LogCardBattleLost(int32_t stage, DeckCard& card, bool isFriendCard, int32_t revivesCount) {
    LogCardBattleResult("_battle_lost", stage, card, isFriendCard, revivesCount);
}

// Takes the deck power before the revives, while LogStageFinished and LogStageFailed take them the
// other way round. Both are int32_t, so the compiler does not notice a swap.
void AnalyticsManager::LogStageExit(int32_t stage, int32_t deckPower, int32_t revivesCount) {
    if (!AnalyticsInUse()) return;
    Send("Stage_exit", std::nullopt,
         {{"Stage", Text(Lvl(stage))},
          {"Deck_power", Int(deckPower)},
          {"Unit_exp_sum", Int(UnitsExp())},
          {"Hero_exp_sum", Int(HeroesExp())},
          {"Revives", Int(revivesCount)}});
}

// Carries the same parameters as a finished stage except for the attempts, which need the start
// and win counts.
void AnalyticsManager::LogStageFailed(int32_t stage, int32_t revivesCount, int32_t deckPower) {
    if (!AnalyticsInUse()) return;
    Send("Stage_failed", std::nullopt,
         {{"Stage", Text(Lvl(stage))},
          {"Revives", Int(revivesCount)},
          {"Deck_power", Int(deckPower)},
          {"Unit_exp_sum", Int(UnitsExp())},
          {"Hero_exp_sum", Int(HeroesExp())}});
}

void AnalyticsManager::LogRevivePurchased(int32_t stage) {
    if (!AnalyticsInUse()) return;
    Send("Revive_purchased", std::nullopt, {{"Stage", Text(Lvl(stage))}});
}

// Receives the complete event name, unlike LogCardBattleResult, which adds a prefix. Friend gives
// the "Friendly" key; other groups give "Enemy".
void AnalyticsManager::LogCardKill(const char* name, int32_t stage, const std::string& card, int32_t level,
                                   GameSetting::RarityType rarity, GameSetting::GroupTypes groupType) {
    if (!AnalyticsInUse()) return;
    Send(name, std::nullopt,
         {{"Stage", Text(Lvl(stage))},
          {"Card", Text(card)},
          {"Level", Int(level)},
          {"Rarity", Rarity(rarity)},
          {groupType == GameSetting::GroupTypes::Friend ? "Friendly" : "Enemy", Int(1)}});
}

void AnalyticsManager::LogCardWasKilled(int32_t stage, const std::string& card, int32_t level,
                                        GameSetting::RarityType rarity, GameSetting::GroupTypes groupType) {
    LogCardKill("Card_was_killed", stage, card, level, rarity, groupType);
}

void AnalyticsManager::LogCardKilledEnemy(int32_t stage, const std::string& card, int32_t level,
                                          GameSetting::RarityType rarity, GameSetting::GroupTypes groupType) {
    LogCardKill("Card_killed_enemy", stage, card, level, rarity, groupType);
}

void AnalyticsManager::LogHeroWasKilled(int32_t stage, const std::string& hero, int32_t level,
                                        GameSetting::RarityType rarity, bool suicide) {
    if (!AnalyticsInUse()) return;
    Params p{{"Stage", Text(Lvl(stage))}, {"Hero", Text(hero)}, {"Level", Int(level)}, {"Rarity", Rarity(rarity)}};
    // The key is left out when false rather than sent as 0, so its presence is the signal.
    if (suicide) p["Suicide"] = Int(1);
    Send("Hero_was_killed", std::nullopt, p);
}

// --- economy and collection ---

void AnalyticsManager::LogRankAchieved(int32_t rank) {
    if (!AnalyticsInUse()) return;
    // The callback brings just the rank, so the stage is read from the profile's progress.
    Send("Rank_achieved", std::nullopt, {{"Stage", Text(ProgressStage())}, {"Rank", Int(rank)}});
}

// Follows a purchase, an income or a spending: the amount as value to sum, no parameters.
void AnalyticsManager::SendBalance(ResourceType resource, int32_t amount) {
    // Stamina gets no balance event, but a purchase of it still sends its "_purchased" event
    // before coming here.
    if (resource == ResourceType::Stamina) return;
    Send(ResourceName(resource) + "_balance", static_cast<double>(amount));
}

void AnalyticsManager::LogResourcePurchased(ResourceType resource, int32_t amount) {
    if (!AnalyticsInUse()) return;
    // The amount goes as the "value" parameter here, while farming and spending send it as the
    // value to sum.
    Send(ResourceName(resource) + "_purchased", std::nullopt,
         {{"value", Int(amount)}, {"Stage", Text(ProgressStage())}});
    SendBalance(resource, amount);
}

void AnalyticsManager::LogCardSlotPurchased(int32_t amount) {
    if (!AnalyticsInUse()) return;
    // Slots use fixed names instead of ResourceName and SendBalance, but keep the same order: the
    // purchase first, then the amount as value to sum.
    Send("Deck_slot_purchased", std::nullopt, {{"value", Int(amount)}, {"Stage", Text(ProgressStage())}});
    Send("Deck_slot_balance", static_cast<double>(amount));
}

// The filter runs before the gate, which LogResourceFarmed tests itself.
void AnalyticsManager::TryLogResourceFarmed(ResourceType resource, int32_t amount) {
    if (PassesResourceFilter(resource)) LogResourceFarmed(resource, amount);
}

void AnalyticsManager::TryLogResourceSpent(ResourceType resource, int32_t amount) {
    if (PassesResourceFilter(resource)) LogResourceSpent(resource, amount);
}

// A direct call skips the resource filter. One call sends two events with the same amount,
// "_farmed" and then "_balance"; stamina sends the first alone.
void AnalyticsManager::LogResourceFarmed(ResourceType resource, int32_t amount) {
    if (!AnalyticsInUse()) return;
    Send(ResourceName(resource) + "_farmed", static_cast<double>(amount));
    SendBalance(resource, amount);
}

void AnalyticsManager::LogResourceSpent(ResourceType resource, int32_t amount) {
    if (!AnalyticsInUse()) return;
    Send(ResourceName(resource) + "_spent", static_cast<double>(amount));
    SendBalance(resource, amount);
}

void AnalyticsManager::LogStaminaFinished() {
    if (!AnalyticsInUse()) return;
    Send("Stamina_finished", std::nullopt, {{"Stage", Text(ProgressStage())}});
}

// isUnit decides both the prefix and which experience sum is attached, so "_evolve" with false
// becomes "Hero_evolve" with the heroes' sum. The rarity arrives as a plain number and needs no
// conversion.
void AnalyticsManager::LogCardProgress(const char* kind, const std::string& card, int32_t level, int32_t rarity,
                                       bool isUnit) {
    if (!AnalyticsInUse()) return;
    Params p{{"Stage", Text(ProgressStage())}, {"Card", Text(card)}, {"Level", Int(level)}, {"Rarity", Int(rarity)}};
    if (isUnit) p["Unit_exp_sum"] = Int(UnitsExp());
    else p["Hero_exp_sum"] = Int(HeroesExp());
    Send(std::string(isUnit ? "Unit" : "Hero") + kind, std::nullopt, p);
}

void AnalyticsManager::LogCardUpgraded(const std::string& card, int32_t level, int32_t rarity, bool isUnit) {
    LogCardProgress("_level_up", card, level, rarity, isUnit);
}

void AnalyticsManager::LogCardEvolved(const std::string& card, int32_t level, int32_t rarity, bool isUnit) {
    LogCardProgress("_evolve", card, level, rarity, isUnit);
}

void AnalyticsManager::LogCardSacrificed(DeckCard& card) {
    if (!AnalyticsInUse()) return;
    const CardTypes type = card.GetUnitType();
    // A type other than Unit takes the hero branch for the capacity, the experience sum and the
    // event name, while the occupied slots are counted for the card's own type.
    const bool unit = type == CardTypes::Unit;
    Params p{{"Stage", Text(ProgressStage())},
             {"Card", Text(card.Name())},
             {"Level", Int(card.Level())},
             {"Rarity", Rarity(card.RarityType())},
             {"Full_Slots", Int(OwnedOfType(type))},
             {"Total_Slots", Int(unit ? UnitsCapacity() : HeroesCapacity())}};
    if (unit) p["Unit_exp_sum"] = Int(UnitsExp());
    else p["Hero_exp_sum"] = Int(HeroesExp());
    Send(unit ? "Unit_sacrifice" : "Hero_sacrifice", std::nullopt, p);
}

void AnalyticsManager::LogCardDrop(DeckCard& card, int32_t stage) {
    if (!AnalyticsInUse()) return;
    const CardTypes type = card.GetUnitType();
    const bool unit = type == CardTypes::Unit;
    // The stage goes out without Lvl's shift and padding: level 4 is sent as the number 4, where a
    // battle event would say "05".
    Send(unit ? "Unit_drop_reward" : "Hero_drop_reward", std::nullopt,
         {{"Stage", Int(stage)},
          {"Card", Text(card.Name())},
          {"Level", Int(card.Level())},
          {"Rarity", Rarity(card.RarityType())},
          {"Full_Slots", Int(OwnedOfType(type))},
          {"Total_Slots", Int(unit ? UnitsCapacity() : HeroesCapacity())}});
}

void AnalyticsManager::LogCardDropMissed(const std::string& cardId, int32_t stage) {
    if (!AnalyticsInUse()) return;
    // An id without card data is reported as a unit, so the missed drop is not lost. The null test
    // must come before the call to CardType.
    const CardData* def = GameSetting::FindCardData(cardId);
    const bool hero = def && def->CardType() != CardTypes::Unit;
    Send(hero ? "Hero_drop_missed" : "Unit_drop_missed", std::nullopt,
         {{"Stage", Int(stage)}, {"Card", Text(cardId)}, {"Total_Slots", Int(hero ? HeroesCapacity() : UnitsCapacity())}});
}

// --- summons ---

void AnalyticsManager::LogSummon(const std::string& summonType, bool gemsUsed,
                                 const std::vector<CardData*>& summonedCards) {
    // Works in two steps: an event for each card while counting rarities, then one summary whose
    // name and slot figures depend on the kind of summon.
    if (!AnalyticsInUse()) return;
    std::array<int64_t, 5> perRarity{};
    int64_t cards = 0;
    int64_t singleRarity = 0;
    for (const CardData* c : summonedCards) {
        // Null entries are neither reported nor counted, so ten entries with one null make nine
        // cards.
        if (!c) continue;
        Send(c->CardType() != CardTypes::Unit ? "Hero_summoned" : "Unit_summoned", std::nullopt,
             {{"Stage", Text(ProgressStage())}, {"Card", Text(c->CardName())}});
        const int r = static_cast<int>(c->RarityType());
        // Rarity 3 is counted in slot 2. A rarity outside 1 to 5 still counts as a card but is
        // kept away from the array.
        if (r >= 1 && r <= 5) ++perRarity[static_cast<size_t>(r - 1)];
        // Holds the rarity of the latest card and is read when there was exactly one, so it is
        // then that card's.
        singleRarity = r;
        ++cards;
    }
    // A summon that brought nothing has nothing to sum up.
    if (cards == 0) return;

    Params p;
    // A single card reports its own rarity. Several report five counts, zeros included: rarities
    // 3, 3 and 5 give 2 three-star cards, 1 five-star card and 0 for the rest.
    if (cards == 1) {
        p["Rarity"] = Int(singleRarity);
    } else {
        p["Rarity_1_star"] = Int(perRarity[0]);
        p["Rarity_2_stars"] = Int(perRarity[1]);
        p["Rarity_3_stars"] = Int(perRarity[2]);
        p["Rarity_4_stars"] = Int(perRarity[3]);
        p["Rarity_5_stars"] = Int(perRarity[4]);
    }
    p[gemsUsed ? "Gems" : "Chips"] = Int(1);
    std::string name;
    // The daily summary reports both pools under separate keys; the other two kinds report one
    // pool under the plain keys.
    if (summonType == "Daily") {
        p["Full_Slots_unit"] = Int(OwnedOfType(CardTypes::Unit));
        p["Total_Slots_unit"] = Int(UnitsCapacity());
        p["Full_Slots_hero"] = Int(OwnedOfType(CardTypes::Hero));
        p["Total_Slots_hero"] = Int(HeroesCapacity());
        // The choice is between one card and more than one, so a daily summon of nine counted
        // cards also takes the "x10" name.
        name = cards == 1 ? "Daily_summon_x1" : "Daily_summon_x10";
    } else if (summonType == "Unit") {
        p["Full_Slots"] = Int(OwnedOfType(CardTypes::Unit));
        p["Total_Slots"] = Int(UnitsCapacity());
        name = cards == 1 ? "Epic_unit_x1" : "Epic_unit_x10";
    } else if (summonType == "Hero") {
        p["Full_Slots"] = Int(OwnedOfType(CardTypes::Hero));
        p["Total_Slots"] = Int(HeroesCapacity());
        name = cards == 1 ? "Epic_hero_x1" : "Epic_hero_x10";
    } else {
        // An unknown kind has no summary name. Its cards have already been reported one by one
        // above.
        return;
    }
    Send(name, std::nullopt, p);
}

// --- interface and tutorial ---

void AnalyticsManager::LogUITap(const std::string& ui) {
    if (!AnalyticsInUse()) return;
    // The element's name becomes part of the event's name: "Rate_us" is sent as "Rate_us_tap".
    Send(ui + "_tap");
}

void AnalyticsManager::LogTutorialStepStart(const std::string& step) {
    if (!AnalyticsInUse()) return;
    // The step is a parameter, so one event name covers the whole tutorial, unlike taps.
    Send("Tutorial_block_start", std::nullopt, {{"step", Text(step)}});
}

void AnalyticsManager::LogTutorialStepFinished(const std::string& step) {
    if (!AnalyticsInUse()) return;
    Send("Tutorial_block_finished", std::nullopt, {{"step", Text(step)}});
}

// Sent whatever the gate says.
void AnalyticsManager::LogTutorialCompleted() { Send("Tutorial_Completed"); }

void AnalyticsManager::LogLongTapStep(const std::string& step) {
    if (!AnalyticsInUse()) return;
    Send("LongTap", std::nullopt, {{"step", Text(step)}});
}

}  // namespace runemarch
