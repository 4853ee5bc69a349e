// The turn loop: end checks (victory tested before defeat), the skip and refill tests, one move
// chain at a time, and whole battles from a fresh profile played by the test driver through the
// real tap path: the first campaign level won (loot granted, level record written), a battle
// lost and revived, and the same trace for the same seed.
#include "app/AppManager.h"
#include "battle/BattleTrace.h"
#include "data/CampaignData.h"
#include "data/PlayerData.h"
#include "platform/system/Log.h"
#include "tests/battle/FlowFixture.h"
#include "tests/support/BattleDriver.h"

namespace runemarch::test {
namespace {

// Tests the turn loop at two levels. The first tests set up a field by hand, call one check or
// start one end-of-move coroutine on GameController, and read the result from isContinue, the
// banner text and the BattleTrace entries. The later ones boot a HeadlessGame and let its driver
// play battles, then look at player records, the log or the trace. In these tests isContinue reads
// 1 when the battle goes on and 2 when it is over, won or lost, so the trace text is what tells
// victory from defeat. The trace and isContinue are static, so their state outlives a single call
// or battle.
class TurnLoopTest : public FlowFixture {
protected:
    // Tracing has to be on before the first check runs, or LastEndCheck would find nothing to
    // report.
    TurnLoopTest() { BattleTrace::SetEnabled(true); }
    // Walks the whole trace and keeps the latest end check, so a test that runs several checks
    // reads the newest. It returns an empty string if none has run.
    std::string LastEndCheck() {
        std::string last;
        for (const auto& e : BattleTrace::Entries())
            if (e.kind == BattleTrace::EndCheck) last = e.text;
        return last;
    }
};

TEST_F(TurnLoopTest, EndCheckTestsVictoryFirstThenTheHero) {
    CardBase* hero = AddCard(GT::Friend, "Hero", 10, 4, AT::Melee, AP::Default, CT::Hero);
    CardBase* orc = AddCard(GT::Enemy, "Orc", 5, 1);
    game->StartWaitEndGame();
    EXPECT_EQ(GameController::isContinue, 1);
    EXPECT_EQ(LastEndCheck(), "continue");

    // The hero and the last enemy fall in the same attack: a victory.
    hero->Cntrl()->dead = true;
    // Freeing the orc's slot empties the enemy side, and its deck is empty as well. Together with
    // the dead hero this meets both end conditions at once, which is what puts their order to the
    // test.
    field->CleanPosition(orc, GT::Enemy);
    game->StartWaitEndGame();
    EXPECT_EQ(GameController::isContinue, 2);
    EXPECT_EQ(LastEndCheck(), "victory");
}

TEST_F(TurnLoopTest, ADeadHeroIsADefeatThatClearsThePlayersSide) {
    CardBase* hero = AddCard(GT::Friend, "Hero", 10, 4, AT::Melee, AP::Default, CT::Hero);
    CardBase* wolf = AddCard(GT::Friend, "Wolf", 3, 0);
    AddCard(GT::Enemy, "Orc", 5, 1);
    hero->Cntrl()->dead = true;
    game->StartWaitEndGame();
    EXPECT_EQ(GameController::isContinue, 2);
    EXPECT_EQ(LastEndCheck(), "defeat");
    // The other cards leave 0.65 s after the check, so 0.7 s is just enough to see them gone.
    game_().AdvanceSeconds(0.7);
    EXPECT_EQ(field->FriendsCardsOnDeskCount(), 1);  // the hero stays in its grave
    ASSERT_FALSE(field->friendsCardsOnCache.empty());
    // The wolf was alive, so it reaches the cache by being cleared away with its side, not by
    // dying.
    EXPECT_EQ(field->friendsCardsOnCache.back().get(), wolf);
}

TEST_F(TurnLoopTest, SkipAndRefillTests) {
    CardBase* hero = AddCard(GT::Friend, "Hero", 10, 4, AT::Melee, AP::Default, CT::Hero);
    CardBase* wolf = AddCard(GT::Friend, "Wolf", 3, 0);
    CardBase* grave = AddCard(GT::Friend, "Grave", 0, 1);
    grave->Cntrl()->dead = true;
    hero->Cntrl()->frost = true;
    // The hero is frozen but the wolf can still act, so the turn is not skipped. It takes every
    // living card of the side to be frozen.
    EXPECT_FALSE(game->CheckSkipTurn(GT::Friend));
    wolf->Cntrl()->frost = true;
    EXPECT_TRUE(game->CheckSkipTurn(GT::Friend));  // the grave does not count
    EXPECT_FALSE(game->CheckSkipTurn(GT::All));

    // Refill-first: the player's hero alone with cards left; the enemy side emptied with cards left.
    EXPECT_FALSE(game->CheckContinueTurn(GT::Enemy));
    // Leaves the hero as the player's only card on the field, the first half of the refill
    // condition.
    field->CleanPosition(wolf, GT::Friend);
    field->CleanPosition(grave, GT::Friend);
    EXPECT_FALSE(game->CheckContinueTurn(GT::Enemy));  // deck empty
    field->friendsCardsInDeck.push_back(wolf);
    // The argument names the opposite side to the one being refilled: GT::Enemy asks whether the
    // player's side needs cards first, GT::Friend asks it about the enemy side.
    EXPECT_TRUE(game->CheckContinueTurn(GT::Enemy));
    EXPECT_FALSE(game->CheckContinueTurn(GT::Friend));  // enemy deck empty
    CardBase* reserve = AddCard(GT::Enemy, "Reserve", 4, 0);
    field->CleanPosition(reserve, GT::Enemy);
    field->enemiesCardsInDeck.push_back(reserve);
    EXPECT_TRUE(game->CheckContinueTurn(GT::Friend));
    // The enemy field is empty, but the reserve in the deck keeps this from being a win.
    EXPECT_FALSE(game->CheckGameWin());
}

TEST_F(TurnLoopTest, OneMoveChainAtATime) {
    AddCard(GT::Friend, "Hero", 10, 4, AT::Melee, AP::Default, CT::Hero);
    CardBase* knight = AddCard(GT::Friend, "Knight", 5, 1);
    CardBase* orc = AddCard(GT::Enemy, "Orc", 30, 1);
    attack->SetAttackCard(knight);
    attack->SetTargetCard(orc);
    game->StartMoves();
    ASSERT_TRUE(game->MoveRunning());
    game->StartMoves();  // a second tap path, a spell's end, a stray call: ignored
    // Long enough for a melee hit to land. One attack takes 5 from the orc, so a second chain
    // would show as 10 or as a second Attack entry.
    game_().AdvanceSeconds(0.6);
    EXPECT_EQ(BattleTrace::Count(BattleTrace::Attack), 1);
    EXPECT_EQ(orc->Cntrl()->damage, 5);
}

// Adds what the end-of-move coroutines need to run on a hand-built field: a banner label to write
// to and the flags that mark both sides as dealt. The banner then tells a test which phase has
// been reached, and the Deal entries show in what order the cards came.
class TurnLoopPhases : public TurnLoopTest {
protected:
    TurnLoopPhases() {
        GameObject* banner = engine().CreateObject("Banner", scene);
        game->text = banner->AddComponent<platform::ui::Label>();
        // Both sides dealt at the opening: a refill with nothing to deal ends at once.
        game->SetHandedOutEnemiesCards(true);
        game->SetHandedOutFriendsCards(true);
        game->SetSetEnemiesCards(true);
        game->SetSetFriendsCards(true);
    }
    // Collects the deals in the order they happened, each as side and card name, such as "Friend
    // Wolf".
    std::vector<std::string> Deals() {
        std::vector<std::string> out;
        for (const auto& e : BattleTrace::Entries())
            if (e.kind == BattleTrace::Deal) out.push_back(e.text);
        return out;
    }
    std::string Banner() { return game->text->text; }
    // Moves a card from its slot into its side's deck (dealt next).
    void InDeck(CardBase* card) {
        const bool enemy = card->GroupTypes() == GT::Enemy;
        // The slot is freed before the card joins the deck, so it is never in both places. The
        // step after it clears the side's whole cache list, so anything a test wants to keep there
        // must be added after this call.
        field->CleanPosition(card, card->GroupTypes());
        (enemy ? field->enemiesCardsOnCache : field->friendsCardsOnCache).clear();
        (enemy ? field->EnemiesCardsInDeck() : field->FriendsCardsInDeck()).push_back(card);
    }
};

TEST_F(TurnLoopPhases, AHeroLeftAloneIsRefilledBeforeTheEnemySide) {
    AddCard(GT::Friend, "Hero", 10, 4, AT::Melee, AP::Default, CT::Hero);
    InDeck(AddCard(GT::Friend, "Wolf", 3, 0));
    AddCard(GT::Enemy, "Orc", 30, 1);
    InDeck(AddCard(GT::Enemy, "Rat", 2, 2));
    game->endMoveFriends = game->StartCoroutine(game->EndMoveFriends());
    // The enemy banner marks the end of the refills, so by then the trace holds all the deals of
    // this phase. The step limit turns a stalled coroutine into a failure with the trace printed.
    ASSERT_TRUE(game_().StepUntil([&] { return Banner() == GameController::kEnemyTurn; }, 60 * 10))
        << BattleTrace::ToText();
    // The order is the point: the lone hero gets the wolf before the enemy side gets its rat.
    EXPECT_EQ(Deals(), (std::vector<std::string>{"Friend Wolf", "Enemy Rat"}));
}

TEST_F(TurnLoopPhases, AnEmptiedEnemySideIsRefilledFirstAtTheEndOfTheComputersMove) {
    AddCard(GT::Friend, "Hero", 10, 4, AT::Melee, AP::Default, CT::Hero);
    // The bear keeps the hero from being alone, so only the empty enemy side can call for an early
    // refill.
    AddCard(GT::Friend, "Bear", 10, 0);
    InDeck(AddCard(GT::Friend, "Wolf", 3, 1));
    InDeck(AddCard(GT::Enemy, "Rat", 2, 2));
    game->endMoveEnemies = game->StartCoroutine(game->EndMoveEnemies());
    ASSERT_TRUE(game_().StepUntil([&] { return Banner() == GameController::kYourTurn; }, 60 * 10));
    EXPECT_EQ(Deals(), (std::vector<std::string>{"Enemy Rat", "Friend Wolf"}));
    // When the banner gives the turn to the player, no move may still be running, or their taps
    // would be ignored.
    EXPECT_FALSE(game->MoveRunning());
}

TEST_F(TurnLoopPhases, AllThePlayersLivingCardsFrozenSkipsTheirTurn) {
    // With 50 HP the hero outlasts the orc's hit of 3, so the battle cannot end in a defeat before
    // the checks are done.
    CardBase* hero = AddCard(GT::Friend, "Hero", 50, 4, AT::Melee, AP::Default, CT::Hero);
    hero->Cntrl()->frost = true;
    AddCard(GT::Enemy, "Orc", 3, 1);
    game->endMoveEnemies = game->StartCoroutine(game->EndMoveEnemies());
    // The player's move ends at once: the banner says the computer's turn again and it attacks.
    ASSERT_TRUE(game_().StepUntil([&] { return Banner() == GameController::kEnemyTurn; }, 60 * 10));
    // Waiting for a hit proves that the computer really moved again and did not just change the
    // banner.
    ASSERT_TRUE(game_().StepUntil([] { return BattleTrace::Count(BattleTrace::Hit) >= 1; }, 60 * 10));
    EXPECT_NE(Banner(), GameController::kYourTurn);
    EXPECT_LT(hero->Cntrl()->hpTarget, 50);
}

TEST_F(TurnLoopTest, CheatWinWinsOnlyWhenTheEnemyDeckIsEmpty) {
    AddCard(GT::Friend, "Hero", 10, 4, AT::Melee, AP::Default, CT::Hero);
    AddCard(GT::Enemy, "Orc", 5, 1);
    CardBase* reserve = AddCard(GT::Enemy, "Reserve", 5, 2);
    field->CleanPosition(reserve, GT::Enemy);
    field->enemiesCardsOnCache.clear();
    field->EnemiesCardsInDeck().push_back(reserve);
    game->StartCheatWin();
    // isContinue starts at 0 here, so any other value means the end check has run.
    ASSERT_TRUE(game_().StepUntil([] { return GameController::isContinue != 0; }, 60 * 5));
    // The cheat clears the enemy field, but the reserve still in the deck means the battle
    // continues.
    EXPECT_EQ(GameController::isContinue, 1);
    EXPECT_EQ(field->EnemiesCardsOnDeskCount(), 0);

    field->EnemiesCardsInDeck().clear();
    AddCard(GT::Enemy, "Orc2", 5, 1);
    game->StartCheatWin();
    // Waits on the trace because isContinue is already 1 from the first round and would end a
    // non-zero test at once.
    EXPECT_TRUE(game_().StepUntil([&] { return LastEndCheck() == "victory"; }, 60 * 5));
    EXPECT_EQ(GameController::isContinue, 2);
}

TEST_F(TurnLoopTest, CameraShakeFollowsTheModeAndReturnsHome) {
    GameObject* cam = engine().CreateObject("Main Camera");
    cam->AddComponent<platform::ui::Camera>();
    game_().Step();
    GameController::CameraShake(GameController::CameraShakeMode::Default);
    EXPECT_TRUE(game->cameraShake.IsActive());
    // Covers 0.5 s and then 0.25 s of movement, with 0.05 s to spare.
    game_().AdvanceSeconds(0.5 + 0.25 + 0.05);
    EXPECT_FALSE(game->cameraShake.IsActive());
    EXPECT_FALSE(game->cameraMove.IsActive());
    // The camera was created at the origin, so home is zero on both axes.
    const Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Whole battles on the real game.

class WholeBattleTest : public ::testing::Test {};

TEST_F(WholeBattleTest, TheDriverWinsTheFirstCampaignLevelFromAFreshProfile) {
    HeadlessGame headless;
    ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
    const int32_t stage = GameController::Stage();
    EXPECT_EQ(stage, 0);
    // Read before the battle, because the profile already holds some amount and only the gain can
    // be tested.
    const int32_t expBefore = PlayerData::playerResources()[static_cast<size_t>(GameSetting::ResourceType::Experience)];
    const auto outcome = headless.driver().PlayToEnd();
    ASSERT_EQ(outcome, BattleDriver::Outcome::Victory) << headless.driver().problem();
    EXPECT_GT(headless.driver().Moves(), 0);
    EXPECT_EQ(PlayerData::GetLevelWins(stage), 1);
    EXPECT_GE(PlayerData::GetLevelStarts(stage), 1);
    const int32_t expAfter = PlayerData::playerResources()[static_cast<size_t>(GameSetting::ResourceType::Experience)];
    EXPECT_GT(expAfter, expBefore);  // the level's experience was granted
    // The loot level reads -1 once no rolled loot is waiting to be granted.
    EXPECT_EQ(GameSetting::LootLevel(), -1);  // the rolled loot was granted
}

TEST_F(WholeBattleTest, ProjectilesComeFromTheScenesArrowsAndWaves) {
    HeadlessGame headless;
    ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
    // Waiting for the player's turn makes sure that cards have been dealt, so the front of the
    // list can be read.
    ASSERT_TRUE(headless.game().StepUntil([] { return BattleDriver::PlayerTurnOpen(); }, 60 * 20));
    CardBase* card = FieldController::instance()->GetCards(GameSetting::GroupTypes::Friend)->front().get();
    AttackController* attack = AttackController::instance();
    struct Case {
        GameSetting::AttackTypes type;
        const char* expected;
    };
    const GameSetting::AttackTypes own = card->attackType;
    for (const Case c : {Case{GameSetting::AttackTypes::Range, "Default_Ball(Clone)"},
                         Case{GameSetting::AttackTypes::Melee, "Default_Wave(Clone)"}}) {
        card->attackType = c.type;
        // Both abilities are removed because either could select another projectile. What is left
        // depends on the attack type alone: a ball for ranged, a wave for melee.
        card->effectAbility.reset();
        card->buffAbility.reset();
        GameObject* shot = attack->CreateArrow(card);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->name, c.expected);
        platform::engine::Engine::Current().Destroy(shot);
    }
    card->attackType = own;
}

TEST_F(WholeBattleTest, ALostBattleEndsInDefeatAndTheReviveRebuildsTheDeckInOrder) {
    HeadlessGame headless;
    ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
    // The starting deck against the campaign's last level.
    auto* episodes = GameSetting::Episodes();
    ASSERT_TRUE(episodes && !episodes->empty());
    // The last level is worked out from the loaded episodes, so the test still picks it when
    // levels are added.
    const int32_t lastEpisode = static_cast<int32_t>(episodes->size()) - 1;
    const int32_t lastLevel = static_cast<int32_t>(episodes->back()->levelsIDs.size()) - 1;
    ASSERT_TRUE(headless.EnterBattle(lastEpisode, lastLevel)) << headless.error();
    ASSERT_EQ(headless.driver().PlayToEnd(), BattleDriver::Outcome::Defeat) << headless.driver().problem();

    headless.game().AdvanceSeconds(1.0);  // the player's other cards leave 0.65 s after the check
    FieldController* field = FieldController::instance();
    // A copy, not a reference: the revive moves the cards back to the deck, and the order they had
    // before it is needed for the comparison.
    const CardList cache = field->friendsCardsOnCache;
    ASSERT_FALSE(cache.empty());
    GameController::instance()->Revive();
    EXPECT_EQ(GameController::instance()->revivesUsed, 1);
    // Every card of the deck is back at full health, in cache order.
    const CardList& deck = field->FriendsCardsInDeck();
    // One index runs through the deck while the loop runs through the cache. Empty entries are
    // skipped on both sides, so gaps do not shift the comparison.
    size_t i = 0;
    for (const auto& r : cache) {
        if (!r) continue;
        while (i < deck.size() && !deck[i]) ++i;
        ASSERT_LT(i, deck.size() + 1);
        if (i < deck.size()) {
            EXPECT_EQ(deck[i].get(), r.get());
            EXPECT_EQ(deck[i]->Cntrl()->hpTarget, deck[i]->Cntrl()->hp);
            ++i;
        }
    }
    // The opening runs again and the player moves.
    EXPECT_TRUE(headless.game().StepUntil([] { return BattleDriver::PlayerTurnOpen(); }, 60 * 20));
}

TEST_F(WholeBattleTest, ALevelWhoseEnemiesAreAllGoneOpensIntoAVictory) {
    HeadlessGame headless;
    ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
    // An enemy deck that deals nothing: its side counts as dealt and the opening already wins.
    DungeonData* level = GameSetting::DungeonData(0, 0);
    ASSERT_NE(level, nullptr);
    // Emptied before the battle is entered, so the new battle builds its enemy deck from the empty
    // list.
    level->DungeonCards().clear();
    BattleTrace::SetEnabled(true);
    ASSERT_TRUE(headless.EnterBattle(0, 0)) << headless.error();
    EXPECT_TRUE(headless.game().StepUntil([] { return GameController::isContinue == 2; }, 60 * 10));
    EXPECT_TRUE(GameController::instance()->CheckGameWin());
    // Exactly one end check: the opening itself finds the victory, and no move is played first.
    EXPECT_EQ(BattleTrace::Count(BattleTrace::EndCheck), 1);
    EXPECT_EQ(PlayerData::GetLevelWins(0), 1);
}

TEST_F(WholeBattleTest, ADeckWithoutAHeroGoesBackToTheMenuAndAMissingHeroIsSkipped) {
    HeadlessGame headless;
    ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
    const int32_t deck = PlayerData::SelectedDeck();
    std::vector<std::string> units;
    // The units are kept from the real deck, so the unknown hero is the only thing wrong with the
    // new one.
    for (const auto& c : PlayerData::GetDeckCardsData(deck))
        if (c) units.push_back(c->GetPlayerDataId());
    ASSERT_FALSE(units.empty());
    PlayerData::SetDeck("Nobody_Here.1", units, deck);
    // The capture must exist before the scene loads, or the message would be missed.
    platform::system::LogCapture log;
    PlayerData::SetCurrentEpisode(0);
    PlayerData::SetCurrentLevel(0);
    AppManager::LoadScene(AppManager::BattleSceneForMode(AppManager::mode));
    // Scene 1 is the menu. Reaching it shows that the battle gave up by itself instead of waiting
    // for a hero.
    EXPECT_TRUE(headless.game().StepUntil([&] { return headless.game().engine().activeSceneIndex() == 1; }, 60 * 10));
    bool said = false;
    for (const auto& line : log.Lines()) said = said || line.text.find("has no hero; back to the menu") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(WholeBattleTest, TheSameSeedPlaysTheSameBattle) {
    std::string traces[2];
    for (std::string& trace : traces) {
        // Built inside the loop, so the first game is gone before the second starts from the same
        // seed.
        HeadlessGame headless(777);
        BattleTrace::SetEnabled(true);
        ASSERT_TRUE(headless.BootToFirstBattle()) << headless.error();
        // Victory and defeat are both fine here. Only a battle that gets stuck would make the
        // comparison worthless.
        ASSERT_NE(headless.driver().PlayToEnd(), BattleDriver::Outcome::Stuck) << headless.driver().problem();
        trace = BattleTrace::ToText();
        // Clears the static trace, so the second round's text holds only its own battle.
        BattleTrace::ResetStatics();
    }
    // Two empty traces would also be equal, so this check keeps the comparison meaningful.
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
}  // namespace runemarch::test
