/*
 * Checks which events AnalyticsManager sends, with what parameters, in what order and at what
 * moment. A recording service collects them and fixed profile hooks supply the numbers, so a test
 * makes its log calls and compares the recorded list. Tests of plain log calls need no engine;
 * those about the closed gate, the first run and resuming call Wake to create one and drive it.
 * The manager, hooks, settings, preferences and current service are process-wide state, which the
 * fixture resets before and after a test.
 */
#include "app/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/CardData.h"
#include "data/DeckCard.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/DeviceClock.h"

namespace runemarch {
namespace {

using platform::analytics::AppEvent;
using platform::analytics::AppEventsService;
using platform::analytics::Params;
using platform::analytics::RecordingAppEvents;
using platform::engine::Engine;
using platform::engine::GameObject;
using platform::prefs::Preferences;
using R = GameSetting::RarityType;
using Res = GameSetting::ResourceType;
using CardTypes = GameSetting::CardTypes;

constexpr double kFrame = 1.0 / 60.0;

// A profile with fixed numbers, so every parameter read from it is recognisable.
void InstallProfile() {
    AnalyticsProfileHooks::maxReachedLevelZeroBased = [] { return 11; };  // progress stage "12"
    // Level 9 is the one level with a history, 5 starts and 3 wins. The catalogue's calls for that
    // level expect Attempts 2 and Grinds 2 from it, so changing either number here changes those
    // rows.
    AnalyticsProfileHooks::getLevelStarts = [](int32_t level) { return level == 9 ? 5 : 0; };
    AnalyticsProfileHooks::getLevelWins = [](int32_t level) { return level == 9 ? 3 : 0; };
    // Units count 17 and any other type 4. Together with the pool sizes 40 and 8 this makes a
    // mix-up visible: a unit event must say 17 of 40 slots, a hero event 4 of 8.
    AnalyticsProfileHooks::countCardsOfType = [](CardTypes t) { return t == CardTypes::Unit ? 17 : 4; };
    AnalyticsProfileHooks::unitsPoolCount = [] { return 40; };
    AnalyticsProfileHooks::heroPoolCount = [] { return 8; };
    // The two sums differ for the same reason: Unit_exp_sum must read 1200 and Hero_exp_sum 300.
    AnalyticsProfileHooks::totalUnitsExpSum = [] { return 1200; };
    AnalyticsProfileHooks::totalHeroesExpSum = [] { return 300; };
}

// Shared ground for the tests that send events: a recording service, a known profile and five
// cards. The engine is left empty here, and a test that needs a live component creates it through
// Wake.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Old static state goes first, so that nothing a previous test left behind, such as a
        // closed gate or a stored first-run flag, reaches this one. The service and the profile
        // are installed after the resets, which would otherwise wipe the hooks again.
        AnalyticsManager::ResetStatics();
        AnalyticsProfileHooks::Reset();
        GameSetting::Reset();
        Preferences::Reset();
        AppEventsService::SetCurrent(&service_);
        InstallProfile();
        // The rarities 1 to 5 occur once each, so a count per rarity in a summon summary can be
        // traced back to one card.
        Define(knight_, "Knight", CardTypes::Unit, R::R2);
        Define(archer_, "Archer", CardTypes::Unit, R::R1);
        Define(mage_, "Mage", CardTypes::Unit, R::R3);
        Define(paladin_, "Paladin", CardTypes::Hero, R::R4);
        Define(dragon_, "Dragon", CardTypes::Boss, R::R5);
        units_ = {&knight_, &archer_, &mage_};
        heroes_ = {&paladin_};
        bosses_ = {&dragon_};
        // The settings receive the addresses of the fixture's own vectors, so the vectors must be
        // filled before use and stay alive until the Reset in TearDown.
        GameSetting::SetUnitsData(&units_);
        GameSetting::SetHeroesData(&heroes_);
        GameSetting::SetBossesData(&bosses_);
    }
    void TearDown() override {
        // The engine goes first, while the service, settings and hooks its components may use are
        // still installed. The service pointer is then cleared before service_ itself is destroyed
        // with the fixture.
        engine_.reset();
        AppEventsService::SetCurrent(nullptr);
        // Drops the fake clock that the date tests install, so the next test does not run on a
        // fixed day.
        platform::system::DeviceClock::ResetCurrent();
        GameSetting::Reset();
        AnalyticsProfileHooks::Reset();
        AnalyticsManager::ResetStatics();
        Preferences::Reset();
    }
    static void Define(CardData& c, const char* name, CardTypes type, R rarity) {
        c.cardName = name;
        c.cardType = type;
        c.rarityType = rarity;
    }
    // Brings up a manager component the way a scene does. The engine is created on the first call
    // and reused after that, so a test that wants to imitate a new start of the game must reset
    // engine_ itself before calling again.
    AnalyticsManager* Wake(bool useAnalytics = true) {
        if (!engine_) engine_ = std::make_unique<Engine>();
        auto* o = GameObject::Create("AppManager");
        o->SetActive(false);  // the scene's setting is in place before the component wakes
        auto* a = o->AddComponent<AnalyticsManager>();
        a->useAnalytics = useAnalytics;
        o->SetActive(true);
        return a;
    }

    RecordingAppEvents service_;
    // Declared after service_, so even without TearDown the engine would be destroyed before the
    // service.
    std::unique_ptr<Engine> engine_;
    CardData knight_, archer_, mage_, paladin_, dragon_;
    std::vector<CardData*> units_, heroes_, bosses_;
};

Params P(std::initializer_list<std::pair<const std::string, platform::analytics::ParamValue>> l) { return Params(l); }
platform::analytics::ParamValue I(int64_t v) { return v; }
// The explicit std::string makes the value text, with no other conversion from a character
// pointer.
platform::analytics::ParamValue T(const char* v) { return std::string(v); }

// Lvl turns a zero-based level into a one-based text, padded to two digits: 8 gives "09" and 9
// gives "10". Padding is a minimum, so 99 gives "100" uncut, and -1 gives "00".
TEST(AnalyticsLvl, StageTextsHaveTwoDigitsAtLeast) {
    EXPECT_EQ(AnalyticsManager::Lvl(0), "01");
    EXPECT_EQ(AnalyticsManager::Lvl(8), "09");
    EXPECT_EQ(AnalyticsManager::Lvl(9), "10");
    EXPECT_EQ(AnalyticsManager::Lvl(99), "100");
    EXPECT_EQ(AnalyticsManager::Lvl(-1), "00");
}

// Every event of the catalogue, one representative call each, with its exact name, value to sum
// and parameters (names and types).
TEST_F(AnalyticsTest, TheCatalogue) {
    // The third argument is what events report as Level: 7 here, not the 2 before it. The Knight
    // is defined with rarity 2 in the fixture but has 3 here, and its events expect 3, so battle
    // events must read the deck card. The Paladin belongs to the Friend group, yet is logged with
    // false and expects Enemy: in those calls the flag decides, not the group.
    DeckCard knight("Knight", 2, 7, R::R3, GameSetting::GroupTypes::Friend, 0);
    DeckCard paladin("Paladin", 1, 4, R::R4, GameSetting::GroupTypes::Friend, 0);
    DeckCard dragon("Dragon", 1, 10, R::R5, GameSetting::GroupTypes::Enemy, 0);
    DeckCard archer("Archer", 1, 2, R::R1, GameSetting::GroupTypes::Enemy, 0);
    // One row of the table: a label for failure messages, the call, and the full list of events it
    // must produce.
    struct Case {
        const char* what;
        // Rows that use the deck cards or the fixture's cards capture by reference, which holds
        // because the calls run inside this test.
        std::function<void()> call;
        // An empty list means that the call must send nothing, as for a boss taking part or for
        // Herbs being spent. Several entries also fix the order: buying 120 gems expects
        // Gem_purchased first, then Gem_balance with 120.0 as its value to sum. The balance event
        // repeats the amount of its own call and is no running total: after 500 coins farmed,
        // spending 50 expects Coin_balance 50.0.
        std::vector<AppEvent> expected;
    };
    // Marks events without a value to sum, which differs from a value of zero.
    const std::optional<double> none;
    // Stage takes three forms here. Calls given a zero-based level send it through the two-digit
    // text, so level 9 becomes "10". Calls without a level use the profile's progress, "12". Drop
    // events send the number they were given unchanged, 9 as an integer. Bosses are silent when
    // they take part in a battle but do get a Boss_battle_lost event. For a missed drop, Paladin
    // is reported as a hero, while Nobody, a name in none of the card lists, falls under units.
    const Case cases[] = {
        {"stage start", [] { AnalyticsManager::LogStageStart(0, 310); },
         {{"Stage_start", none, P({{"Stage", T("01")}, {"Deck_power", I(310)}})}}},
        {"friend participates", [&] { AnalyticsManager::LogCardParticipatedInBattle(9, knight, true); },
         {{"Unit_participated_in_battle", none,
           P({{"Stage", T("10")}, {"Card", T("Knight")}, {"Level", I(7)}, {"Rarity", I(3)}, {"Friendly", I(1)}})}}},
        {"enemy hero participates", [&] { AnalyticsManager::LogCardParticipatedInBattle(9, paladin, false); },
         {{"Hero_participated_in_battle", none,
           P({{"Stage", T("10")}, {"Card", T("Paladin")}, {"Level", I(4)}, {"Rarity", I(4)}, {"Enemy", I(1)}})}}},
        {"boss participates", [&] { AnalyticsManager::LogCardParticipatedInBattle(9, dragon, false); }, {}},
        {"stage finished", [] { AnalyticsManager::LogStageFinished(9, 2, 500); },
         {{"Stage_finished", none,
           P({{"Stage", T("10")}, {"Revives", I(2)}, {"Deck_power", I(500)}, {"Unit_exp_sum", I(1200)},
              {"Hero_exp_sum", I(300)}, {"Attempts", I(2)}})}}},
        {"grind", [] { AnalyticsManager::LogStageGrindFinished(9); },
         {{"Stage_grind_win", none, P({{"Stage", T("10")}, {"Grinds", I(2)}})}}},
        {"battle won", [&] { AnalyticsManager::LogCardBattleWon(0, knight, true, 1); },
         {{"Unit_battle_won", none,
           P({{"Stage", T("01")}, {"Card", T("Knight")}, {"Level", I(7)}, {"Rarity", I(3)}, {"Friendly", I(1)},
              {"Revives", I(1)}})}}},
        {"boss battle lost", [&] { AnalyticsManager::LogCardBattleLost(0, dragon, false, 0); },
         {{"Boss_battle_lost", none,
           P({{"Stage", T("01")}, {"Card", T("Dragon")}, {"Level", I(10)}, {"Rarity", I(5)}, {"Enemy", I(1)},
              {"Revives", I(0)}})}}},
        {"hero battle won", [&] { AnalyticsManager::LogCardBattleWon(3, paladin, false, 0); },
         {{"Hero_battle_won", none,
           P({{"Stage", T("04")}, {"Card", T("Paladin")}, {"Level", I(4)}, {"Rarity", I(4)}, {"Enemy", I(1)},
              {"Revives", I(0)}})}}},
        {"stage exit", [] { AnalyticsManager::LogStageExit(4, 250, 1); },
         {{"Stage_exit", none,
           P({{"Stage", T("05")}, {"Deck_power", I(250)}, {"Unit_exp_sum", I(1200)}, {"Hero_exp_sum", I(300)},
              {"Revives", I(1)}})}}},
        {"stage failed", [] { AnalyticsManager::LogStageFailed(4, 1, 250); },
         {{"Stage_failed", none,
           P({{"Stage", T("05")}, {"Revives", I(1)}, {"Deck_power", I(250)}, {"Unit_exp_sum", I(1200)},
              {"Hero_exp_sum", I(300)}})}}},
        {"revive", [] { AnalyticsManager::LogRevivePurchased(4); },
         {{"Revive_purchased", none, P({{"Stage", T("05")}})}}},
        {"card was killed", [] { AnalyticsManager::LogCardWasKilled(4, "Archer", 2, R::R1, GameSetting::GroupTypes::Friend); },
         {{"Card_was_killed", none,
           P({{"Stage", T("05")}, {"Card", T("Archer")}, {"Level", I(2)}, {"Rarity", I(1)}, {"Friendly", I(1)}})}}},
        {"card killed enemy", [] { AnalyticsManager::LogCardKilledEnemy(4, "Archer", 2, R::R1, GameSetting::GroupTypes::Enemy); },
         {{"Card_killed_enemy", none,
           P({{"Stage", T("05")}, {"Card", T("Archer")}, {"Level", I(2)}, {"Rarity", I(1)}, {"Enemy", I(1)}})}}},
        {"hero killed", [] { AnalyticsManager::LogHeroWasKilled(4, "Paladin", 4, R::R4, false); },
         {{"Hero_was_killed", none, P({{"Stage", T("05")}, {"Hero", T("Paladin")}, {"Level", I(4)}, {"Rarity", I(4)}})}}},
        {"hero suicide", [] { AnalyticsManager::LogHeroWasKilled(4, "Paladin", 4, R::R4, true); },
         {{"Hero_was_killed", none,
           P({{"Stage", T("05")}, {"Hero", T("Paladin")}, {"Level", I(4)}, {"Rarity", I(4)}, {"Suicide", I(1)}})}}},
        {"rank", [] { AnalyticsManager::LogRankAchieved(3); },
         {{"Rank_achieved", none, P({{"Stage", T("12")}, {"Rank", I(3)}})}}},
        {"gems bought", [] { AnalyticsManager::LogResourcePurchased(Res::Gem, 120); },
         {{"Gem_purchased", none, P({{"value", I(120)}, {"Stage", T("12")}})}, {"Gem_balance", 120.0, {}}}},
        {"stamina bought", [] { AnalyticsManager::LogResourcePurchased(Res::Stamina, 10); },
         {{"Stamina_purchased", none, P({{"value", I(10)}, {"Stage", T("12")}})}}},
        {"roster slots", [] { AnalyticsManager::LogCardSlotPurchased(5); },
         {{"Deck_slot_purchased", none, P({{"value", I(5)}, {"Stage", T("12")}})}, {"Deck_slot_balance", 5.0, {}}}},
        {"start coins", [] { AnalyticsManager::TryLogResourceFarmed(Res::Coin, 500); },
         {{"Coin_farmed", 500.0, {}}, {"Coin_balance", 500.0, {}}}},
        {"start stamina", [] { AnalyticsManager::TryLogResourceFarmed(Res::Stamina, 30); }, {}},
        {"free chip", [] { AnalyticsManager::TryLogResourceFarmed(Res::FreeSummonChip, 1); }, {}},
        {"soulstone", [] { AnalyticsManager::TryLogResourceFarmed(Res::GreatSoulstone, 2); },
         {{"GreatSoulstone_farmed", 2.0, {}}, {"GreatSoulstone_balance", 2.0, {}}}},
        {"coins spent", [] { AnalyticsManager::TryLogResourceSpent(Res::Coin, 50); },
         {{"Coin_spent", 50.0, {}}, {"Coin_balance", 50.0, {}}}},
        {"chips spent", [] { AnalyticsManager::TryLogResourceSpent(Res::EpicUnitSummonChip, 10); },
         {{"EpicUnitSummonChip_spent", 10.0, {}}, {"EpicUnitSummonChip_balance", 10.0, {}}}},
        {"material spent", [] { AnalyticsManager::TryLogResourceSpent(Res::Herbs, 3); }, {}},
        {"stamina finished", [] { AnalyticsManager::LogStaminaFinished(); },
         {{"Stamina_finished", none, P({{"Stage", T("12")}})}}},
        {"unit level up", [] { AnalyticsManager::LogCardUpgraded("Knight", 8, 3, true); },
         {{"Unit_level_up", none,
           P({{"Stage", T("12")}, {"Card", T("Knight")}, {"Level", I(8)}, {"Rarity", I(3)}, {"Unit_exp_sum", I(1200)}})}}},
        {"hero evolve", [] { AnalyticsManager::LogCardEvolved("Paladin", 4, 5, false); },
         {{"Hero_evolve", none,
           P({{"Stage", T("12")}, {"Card", T("Paladin")}, {"Level", I(4)}, {"Rarity", I(5)}, {"Hero_exp_sum", I(300)}})}}},
        {"unit sacrificed", [&] { AnalyticsManager::LogCardSacrificed(knight); },
         {{"Unit_sacrifice", none,
           P({{"Stage", T("12")}, {"Card", T("Knight")}, {"Level", I(7)}, {"Rarity", I(3)}, {"Full_Slots", I(17)},
              {"Total_Slots", I(40)}, {"Unit_exp_sum", I(1200)}})}}},
        {"hero sacrificed", [&] { AnalyticsManager::LogCardSacrificed(paladin); },
         {{"Hero_sacrifice", none,
           P({{"Stage", T("12")}, {"Card", T("Paladin")}, {"Level", I(4)}, {"Rarity", I(4)}, {"Full_Slots", I(4)},
              {"Total_Slots", I(8)}, {"Hero_exp_sum", I(300)}})}}},
        {"card drop", [&] { AnalyticsManager::LogCardDrop(archer, 9); },
         {{"Unit_drop_reward", none,
           P({{"Stage", I(9)}, {"Card", T("Archer")}, {"Level", I(2)}, {"Rarity", I(1)}, {"Full_Slots", I(17)},
              {"Total_Slots", I(40)}})}}},
        {"hero drop", [&] { AnalyticsManager::LogCardDrop(paladin, 0); },
         {{"Hero_drop_reward", none,
           P({{"Stage", I(0)}, {"Card", T("Paladin")}, {"Level", I(4)}, {"Rarity", I(4)}, {"Full_Slots", I(4)},
              {"Total_Slots", I(8)}})}}},
        {"hero drop missed", [] { AnalyticsManager::LogCardDropMissed("Paladin", 9); },
         {{"Hero_drop_missed", none, P({{"Stage", I(9)}, {"Card", T("Paladin")}, {"Total_Slots", I(8)}})}}},
        {"unknown drop missed", [] { AnalyticsManager::LogCardDropMissed("Nobody", 9); },
         {{"Unit_drop_missed", none, P({{"Stage", I(9)}, {"Card", T("Nobody")}, {"Total_Slots", I(40)}})}}},
        {"one daily summon", [&] { AnalyticsManager::LogSummon("Daily", false, {&paladin_}); },
         {{"Hero_summoned", none, P({{"Stage", T("12")}, {"Card", T("Paladin")}})},
          {"Daily_summon_x1", none,
           P({{"Rarity", I(4)}, {"Chips", I(1)}, {"Full_Slots_unit", I(17)}, {"Total_Slots_unit", I(40)},
              {"Full_Slots_hero", I(4)}, {"Total_Slots_hero", I(8)}})}}},
        {"two hero gate summons", [&] { AnalyticsManager::LogSummon("Hero", true, {&paladin_, &knight_}); },
         {{"Hero_summoned", none, P({{"Stage", T("12")}, {"Card", T("Paladin")}})},
          {"Unit_summoned", none, P({{"Stage", T("12")}, {"Card", T("Knight")}})},
          {"Epic_hero_x10", none,
           P({{"Rarity_1_star", I(0)}, {"Rarity_2_stars", I(1)}, {"Rarity_3_stars", I(0)}, {"Rarity_4_stars", I(1)},
              {"Rarity_5_stars", I(0)}, {"Gems", I(1)}, {"Full_Slots", I(4)}, {"Total_Slots", I(8)}})}}},
        {"one unit gate summon", [&] { AnalyticsManager::LogSummon("Unit", true, {&mage_}); },
         {{"Unit_summoned", none, P({{"Stage", T("12")}, {"Card", T("Mage")}})},
          {"Epic_unit_x1", none, P({{"Rarity", I(3)}, {"Gems", I(1)}, {"Full_Slots", I(17)}, {"Total_Slots", I(40)}})}}},
        {"other gate", [&] { AnalyticsManager::LogSummon("Event", false, {&mage_}); },
         {{"Unit_summoned", none, P({{"Stage", T("12")}, {"Card", T("Mage")}})}}},
        {"tap", [] { AnalyticsManager::LogUITap("Shop_bottom"); }, {{"Shop_bottom_tap", none, {}}}},
        {"tutorial start", [] { AnalyticsManager::LogTutorialStepStart("1"); },
         {{"Tutorial_block_start", none, P({{"step", T("1")}})}}},
        {"tutorial finished", [] { AnalyticsManager::LogTutorialStepFinished("3"); },
         {{"Tutorial_block_finished", none, P({{"step", T("3")}})}}},
        {"tutorial completed", [] { AnalyticsManager::LogTutorialCompleted(); }, {{"Tutorial_Completed", none, {}}}},
        {"long tap", [] { AnalyticsManager::LogLongTapStep("Longtap_1"); },
         {{"LongTap", none, P({{"step", T("Longtap_1")}})}}},
    };
    for (const auto& c : cases) {
        // All rows share one service, so its events are dropped before each call. The manager's
        // statics are not reset between rows, so a row should not rely on what another one did.
        service_.Clear();
        c.call();
        // Compares the whole list, count and order included. EXPECT lets the remaining rows run
        // after a failure, and the label tells which row it was.
        EXPECT_EQ(service_.Events(), c.expected) << c.what;
    }
}

// A side's cards in one call: one event per card in the side's order, each with its own card's
// values (none left over from the card before), bosses left out.
TEST_F(AnalyticsTest, ASidesCardsParticipateOneEventEachInOrder) {
    // The Dragon stands between two cards that are reported, so the test shows that skipping a
    // boss neither ends the run nor shifts the values of the cards after it. The levels and
    // rarities differ from card to card, so a value carried over from the card before would show.
    std::vector<DeckCard> side{DeckCard("Knight", 2, 7, R::R3, GameSetting::GroupTypes::Enemy, 0),
                               DeckCard("Dragon", 1, 10, R::R5, GameSetting::GroupTypes::Enemy, 0),
                               DeckCard("Paladin", 1, 4, R::R4, GameSetting::GroupTypes::Enemy, 0),
                               DeckCard("Archer", 3, 1, R::R1, GameSetting::GroupTypes::Enemy, 0)};
    AnalyticsManager::LogCardsParticipatedInBattle(4, side, false);
    const std::optional<double> none;
    // Builds the expected event for one card. Level 4 gives stage "05", and the false passed to
    // the call gives Enemy in place of Friendly.
    auto event = [&](const char* name, const char* card, int64_t level, int64_t rarity) {
        return AppEvent{name, none,
                        P({{"Stage", T("05")}, {"Card", T(card)}, {"Level", I(level)}, {"Rarity", I(rarity)},
                           {"Enemy", I(1)}})};
    };
    EXPECT_EQ(service_.Events(), (std::vector<AppEvent>{event("Unit_participated_in_battle", "Knight", 7, 3),
                                                        event("Hero_participated_in_battle", "Paladin", 4, 4),
                                                        event("Unit_participated_in_battle", "Archer", 1, 1)}));
    // Without this the three events above would still be recorded and the check for an empty side
    // would fail.
    service_.Clear();
    AnalyticsManager::LogCardsParticipatedInBattle(4, {}, true);
    EXPECT_TRUE(service_.Events().empty());
}

TEST_F(AnalyticsTest, AClosedGateSendsOnlyTheTutorialCompletion) {
    // The component must wake with its flag off before the calls below, because the gate stays
    // open until then.
    Wake(false);
    EXPECT_FALSE(AnalyticsManager::AnalyticsInUse());
    DeckCard knight("Knight", 1, 1, R::R1, GameSetting::GroupTypes::Friend, 0);
    // One call from each family of events, all with arguments that would send something through an
    // open gate. The tutorial completion comes last and is the one event that must pass.
    AnalyticsManager::LogStageStart(0, 1);
    AnalyticsManager::LogCardParticipatedInBattle(0, knight, true);
    AnalyticsManager::LogCardBattleWon(0, knight, true, 0);
    AnalyticsManager::LogResourceFarmed(Res::Coin, 5);
    AnalyticsManager::LogResourcePurchased(Res::Gem, 5);
    AnalyticsManager::LogCardSlotPurchased(5);
    AnalyticsManager::LogSummon("Unit", true, {&knight_});
    AnalyticsManager::LogCardDropMissed("Knight", 1);
    AnalyticsManager::LogUITap("Deck");
    AnalyticsManager::LogTutorialStepStart("1");
    AnalyticsManager::LogLongTapStep("Longtap_1");
    AnalyticsManager::LogTutorialCompleted();
    // Gives start-up work spread over frames time to show itself. With an open gate two ticks are
    // enough for the launch events, so ten leave a wide margin.
    for (int i = 0; i < 10; ++i) engine_->Tick(kFrame);
    EXPECT_EQ(service_.EventNames(), std::vector<std::string>{"Tutorial_Completed"});
    // A closed gate must also keep the service from being started at all, not just keep events
    // back.
    EXPECT_EQ(service_.InitCalls(), 0);
}

// There is no engine and no component here. After ResetStatics the static calls must work by
// themselves, so that events logged before the manager wakes are not lost.
TEST_F(AnalyticsTest, TheGateIsOpenUntilTheInstanceWakes) {
    EXPECT_TRUE(AnalyticsManager::AnalyticsInUse());
    AnalyticsManager::LogUITap("Deck");
    EXPECT_EQ(service_.EventNames(), std::vector<std::string>{"Deck_tap"});
}

// A ten-card unit-gate summon: ten per-card events, then the summary with all five counts.
TEST_F(AnalyticsTest, ATenCardSummonStream) {
    // Holds four Archers (rarity 1), three Knights (2), two Mages (3) and one Paladin (4), which
    // gives the counts 4, 3, 2, 1 and 0 expected in the summary.
    std::vector<CardData*> cards = {&knight_, &archer_, &archer_, &mage_, &knight_,
                                    &paladin_, &archer_, &knight_, &mage_, &archer_};
    AnalyticsManager::LogSummon("Unit", false, cards);
    const auto& ev = service_.Events();
    // Stops the test here on a wrong count, since the lines below index up to entry 10.
    ASSERT_EQ(ev.size(), 11u);
    for (size_t i = 0; i < 10; ++i) {
        // The event name follows the type of the single card and not the gate: the Paladin from
        // the unit gate is still a Hero_summoned.
        EXPECT_EQ(ev[i].name, cards[i]->CardType() == CardTypes::Unit ? "Unit_summoned" : "Hero_summoned") << i;
        EXPECT_EQ(ev[i].params, P({{"Stage", T("12")}, {"Card", T(cards[i]->CardName().c_str())}})) << i;
    }
    // The gate's name picks Epic_unit, and a summon of more than one card gets the suffix x10; the
    // catalogue expects the same suffix for two cards. The false passed above selects Chips where
    // true would give Gems, and its value is 1 although ten cards were drawn. Slots are those of
    // the gate's own type, 17 of 40 units.
    EXPECT_EQ(ev[10].name, "Epic_unit_x10");
    EXPECT_EQ(ev[10].valueToSum, std::nullopt);
    EXPECT_EQ(ev[10].params, P({{"Rarity_1_star", I(4)}, {"Rarity_2_stars", I(3)}, {"Rarity_3_stars", I(2)},
                                {"Rarity_4_stars", I(1)}, {"Rarity_5_stars", I(0)}, {"Chips", I(1)},
                                {"Full_Slots", I(17)}, {"Total_Slots", I(40)}}));
}

TEST_F(AnalyticsTest, FirstRunSendsTheInstallEventsOnceAfterTheServiceIsReady) {
    // Built with false, this service does not finish its start until BecomeReady is called, which
    // lets the test hold the manager in its waiting state.
    RecordingAppEvents late(false);
    AppEventsService::SetCurrent(&late);
    // Sunday 7 March 2021, local time.
    auto clock = std::make_unique<platform::system::FakeDeviceClock>(0.0, 3600, "CET");
    // The clock must be in place before Wake, because the install dates are taken from it.
    clock->SetLocal({2021, 3, 7, 10, 30, 0});
    platform::system::DeviceClock::SetCurrent(std::move(clock));

    Wake();
    // The start is requested as the component wakes, before the first tick.
    EXPECT_EQ(late.InitCalls(), 1);
    for (int i = 0; i < 5; ++i) engine_->Tick(kFrame);
    EXPECT_TRUE(late.Events().empty());  // waits, without a time-out, for the service
    late.BecomeReady();
    // The activation follows from the service becoming ready, with no tick in between.
    EXPECT_EQ(late.Activations(), 1);
    for (int i = 0; i < 2; ++i) engine_->Tick(kFrame);
    // The order is part of the check. Days and months are written without leading zeros, the week
    // is given by its Monday, six days before this Sunday, and the month by its name.
    const std::vector<AppEvent> expected = {
        {"Install_day", std::nullopt, P({{"date", T("7.3.2021")}})},
        {"Install_week", std::nullopt, P({{"date", T("1.3.2021")}})},
        {"Install_month", std::nullopt, P({{"date", T("March")}})},
        {"Previous_launch_day", std::nullopt, P({{"date", T("7.3.2021")}})},
    };
    EXPECT_EQ(late.Events(), expected);
    // The default of 1 is what an absent key would return, so a 0 proves that the flag was
    // written.
    EXPECT_EQ(Preferences::GetInt("firstRun", 1), 0);
    EXPECT_EQ(Preferences::Current().HasKey("firstRun"), true);

    // The next start of the game sends only the launch day.
    engine_.reset();
    // Clear drops the events but keeps the call counters, so the counts below are totals over both
    // starts. The preferences are left alone on purpose of the restart: the stored firstRun of 0
    // is what holds back the install events this time.
    late.Clear();
    AnalyticsManager::ResetStatics();
    Wake();
    for (int i = 0; i < 3; ++i) engine_->Tick(kFrame);
    // A wrong count ends the test before the first entry is read.
    ASSERT_EQ(late.Events().size(), 1u);
    EXPECT_EQ(late.Events()[0].name, "Previous_launch_day");
    EXPECT_EQ(late.InitCalls(), 1);  // already ready: only activated
    EXPECT_EQ(late.Activations(), 2);
}

TEST_F(AnalyticsTest, InstallWeekIsTheMondayOnOrBeforeToday) {
    struct Case {
        int y, m, d;
        const char* monday;
    };
    // Each row crosses a different boundary. From Saturday 2 January 2021 the Monday lies five
    // days back, in the old year. From Sunday 3 March 2024 it lies six days back, and 29 February
    // makes that the 26th; with a 28-day February it would be the 25th.
    const Case cases[] = {
        {2021, 3, 1, "1.3.2021"},    // a Monday
        {2021, 3, 3, "1.3.2021"},    // Wednesday
        {2021, 1, 2, "28.12.2020"},  // Saturday, back across the year
        {2024, 3, 3, "26.2.2024"},   // Sunday, back across a leap February
    };
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so the loop repeats the part each row needs. Without
        // the preferences reset the second row would no longer be a first run and would send no
        // install events.
        service_.Clear();
        Preferences::Reset();
        AnalyticsManager::ResetStatics();
        engine_.reset();
        auto clock = std::make_unique<platform::system::FakeDeviceClock>();
        clock->SetLocal({c.y, c.m, c.d, 12, 0, 0});
        platform::system::DeviceClock::SetCurrent(std::move(clock));
        Wake();
        for (int i = 0; i < 2; ++i) engine_->Tick(kFrame);
        // Guards the index below: the week event is the second one, after Install_day.
        ASSERT_GE(service_.Events().size(), 2u);
        // The message carries the date of the row, since all rows fail on the same line.
        EXPECT_EQ(service_.Events()[1].params.at("date"), T(c.monday)) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST_F(AnalyticsTest, ResumingActivatesTheApplicationAgain) {
    Wake();
    engine_->Tick(kFrame);
    EXPECT_EQ(service_.Activations(), 1);
    // Going to the background must leave the count as it is; coming back raises it by one.
    engine_->SendApplicationPause(true);
    EXPECT_EQ(service_.Activations(), 1);
    engine_->SendApplicationPause(false);
    EXPECT_EQ(service_.Activations(), 2);

    // A service that lost its start is started again with the same completion.
    RecordingAppEvents fresh;
    // Swaps in a service that has not been started while the manager lives on. The resume alone
    // must start it and then activate it, without a tick.
    AppEventsService::SetCurrent(&fresh);
    engine_->SendApplicationPause(false);
    EXPECT_EQ(fresh.InitCalls(), 1);
    EXPECT_EQ(fresh.Activations(), 1);
    // The fresh service is a local, so the pointer goes back to the fixture's service before the
    // local is destroyed.
    AppEventsService::SetCurrent(&service_);
}

}  // namespace
}  // namespace runemarch
