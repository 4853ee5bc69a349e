#pragma once
// The player's behaviour as named app events: install and launch dates, battles, revives,
// ranks, resource income and spending, summons, card drops, upgrades, interface taps and the
// tutorial. Callers only decide when; every event's name and parameters are built here.
//
// One AnalyticsManager lives on the persistent application object: it starts the service,
// activates the application again whenever it comes back from a pause, and sends the install
// events once per installation. Every Log... operation first checks the gate (`AnalyticsInUse`)
// and sends nothing while it is closed - except LogTutorialCompleted, which always sends.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/AnalyticsHooks.h"
#include "data/GameSetting.h"
#include "platform/analytics/AppEvents.h"
#include "platform/engine/Component.h"

namespace runemarch {

class CardData;
class DeckCard;

class AnalyticsManager : public platform::engine::Component {
    RM_COMPONENT(AnalyticsManager, "AnalyticsManager")
public:
    using Params = platform::analytics::Params;

    // Fields, in declared order.
    bool useAnalytics = true;  // scene setting: whether this build reports at all
    bool bIsFirstRun = true;

    static AnalyticsManager* Instance();
    // The gate: open until the instance wakes, then the instance's `useAnalytics`.
    static bool AnalyticsInUse();
    // The stage text of a zero-based level number: the number + 1, two digits at least ("01").
    static std::string Lvl(int32_t number);
    // Resets the gate and the instance (tests).
    static void ResetStatics();
    // Fills AnalyticsHooks (data/AnalyticsHooks.h) with the Log... operations below; the shell
    // calls it when it wakes.
    static void InstallHooks();

    // --- battle (stage = the battle's zero-based level number) ---
    static void LogStageStart(int32_t stage, int32_t deckPower);
    static void LogCardParticipatedInBattle(int32_t stage, DeckCard& card, bool isFriendCard);
    // The same event for each card of one side, in order.
    static void LogCardsParticipatedInBattle(int32_t stage, std::span<DeckCard> cards, bool isFriendCard);
    static void LogStageFinished(int32_t stage, int32_t revivesCount, int32_t deckPower);
    static void LogStageGrindFinished(int32_t stage);
    static void LogCardBattleWon(int32_t stage, DeckCard& card, bool isFriendCard, int32_t revivesCount);
    static void LogCardBattleLost(int32_t stage, DeckCard& card, bool isFriendCard, int32_t revivesCount);
    static void LogStageExit(int32_t stage, int32_t deckPower, int32_t revivesCount);
    static void LogStageFailed(int32_t stage, int32_t revivesCount, int32_t deckPower);
    static void LogRevivePurchased(int32_t stage);
    static void LogCardWasKilled(int32_t stage, const std::string& card, int32_t level, GameSetting::RarityType rarity,
                                 GameSetting::GroupTypes groupType);
    static void LogCardKilledEnemy(int32_t stage, const std::string& card, int32_t level,
                                   GameSetting::RarityType rarity, GameSetting::GroupTypes groupType);
    static void LogHeroWasKilled(int32_t stage, const std::string& hero, int32_t level, GameSetting::RarityType rarity,
                                 bool suicide);

    // --- economy and collection (stage = the progress stage) ---
    static void LogRankAchieved(int32_t rank);
    static void LogResourcePurchased(GameSetting::ResourceType resource, int32_t amount);
    static void LogCardSlotPurchased(int32_t amount);
    // Only Coin, Gem, SummonChip, EpicHeroSummonChip, EpicUnitSummonChip, Soulstone and
    // GreatSoulstone pass on; other resources send nothing.
    static void TryLogResourceFarmed(GameSetting::ResourceType resource, int32_t amount);
    static void TryLogResourceSpent(GameSetting::ResourceType resource, int32_t amount);
    static void LogResourceFarmed(GameSetting::ResourceType resource, int32_t amount);
    static void LogResourceSpent(GameSetting::ResourceType resource, int32_t amount);
    static void LogStaminaFinished();
    static void LogCardUpgraded(const std::string& card, int32_t level, int32_t rarity, bool isUnit);
    static void LogCardEvolved(const std::string& card, int32_t level, int32_t rarity, bool isUnit);
    static void LogCardSacrificed(DeckCard& card);
    // stage: the zero-based level number, sent as an integer.
    static void LogCardDrop(DeckCard& card, int32_t stage);
    static void LogCardDropMissed(const std::string& cardId, int32_t stage);

    // --- summons: per card one event, then the gate's summary ---
    static void LogSummon(const std::string& summonType, bool gemsUsed, const std::vector<CardData*>& summonedCards);

    // --- interface and tutorial ---
    static void LogUITap(const std::string& ui);
    static void LogTutorialStepStart(const std::string& step);
    static void LogTutorialStepFinished(const std::string& step);
    static void LogTutorialCompleted();
    static void LogLongTapStep(const std::string& step);

    // A local date as the events write it: day.month.year without leading zeros ("7.3.2021").
    static std::string DateText(int day, int month, int year);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static void Send(const std::string& name, std::optional<double> valueToSum = std::nullopt,
                     const Params& params = {});
    static void SendBalance(GameSetting::ResourceType resource, int32_t amount);
    static void LogCardBattleResult(const char* suffix, int32_t stage, DeckCard& card, bool isFriendCard,
                                    int32_t revivesCount);
    static void LogCardKill(const char* name, int32_t stage, const std::string& card, int32_t level,
                            GameSetting::RarityType rarity, GameSetting::GroupTypes groupType);
    static void LogCardProgress(const char* kind, const std::string& card, int32_t level, int32_t rarity, bool isUnit);
    static void StartService();
    void SendLaunchEvents();
    platform::engine::Routine WaitAndSendLaunchEvents();
};

}  // namespace runemarch
