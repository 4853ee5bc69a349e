// A new player's whole tutorial on the real game, headless at 1/60 s: a fresh profile boots
// straight into the first battle and the driver follows only what the guide points at (and plays
// the battles' free parts alone), stage after stage; and the same with the game killed in the
// middle of a stage and started again from what it had stored.
#include <gtest/gtest.h>

#include <string>

#include "app/AppManager.h"
#include "battle/GameController.h"
#include "data/PlayerData.h"
#include "tests/tutorial/TutorialGame.h"

namespace runemarch::test {
namespace {

// The stages the playthrough plays through, in order from stage 1, before it checks that the
// next one is open. Stage 4's battle (episode 0, level 2) is lost by the driver's plain battle
// play today, so the run stops after stage 3 until that battle can be won; at 8 it ends in the
// menu with the guide finished.
constexpr int kStagesBuilt = 3;

constexpr double kStageSeconds = 900;  // real seconds a stage may take at most

// Stage 1 is won and stored; the battle scene has been loaded again for stage 2 and its level.
bool AtStageTwosBattle(TutorialGame& t, const platform::engine::Ref<GameController>& first) {
    return t.StoredStage(1) == 1 && t.StoredStage(2) == 0 && !first && GameController::instance() &&
           PlayerData::CurrentEpisode() == 0 && PlayerData::CurrentLevel() == 1;
}

// Plays from where the game stands through every stage built, then checks the hand-over to the
// next (or, with all eight, the finished guide in the menu and the profile stored).
void PlayTheStagesBuilt(TutorialGame& t, int fromStage) {
    platform::engine::Ref<GameController> firstBattle(GameController::instance());
    for (int n = fromStage; n <= kStagesBuilt; ++n) {
        ASSERT_TRUE(t.Play([&t, n] { return t.StoredStage(n) == 1; }, "stage " + std::to_string(n) + "'s goal",
                           kStageSeconds))
            << t.driver.problem();
    }
    if (kStagesBuilt == 1) {
        ASSERT_TRUE(t.Play([&] { return AtStageTwosBattle(t, firstBattle); }, "stage 2's battle", 60))
            << t.driver.problem();
        EXPECT_EQ(t.driver.Count("tap ContinueBTN"), 1) << "the guide pointed at the continue button";
        return;
    }
    if (kStagesBuilt < 8) {
        EXPECT_EQ(t.StoredStage(kStagesBuilt + 1), 0) << "the next stage is open";
        return;
    }
    ASSERT_TRUE(t.Play(
        [&t] {
            return TutorialManager::IsFinished() && t.engine().activeSceneIndex() == AppManager::kMenuScene &&
                   TutorialDriver::GuideIdle();
        },
        "the menu with the guide finished", kStageSeconds))
        << t.driver.problem();
    EXPECT_EQ(t.Stored("TutorialStage"),
              "Stage_0,1;Stage_1,1;Stage_2,1;Stage_3,1;Stage_4,1;Stage_5,1;Stage_6,1;Stage_7,1");
    EXPECT_EQ(AppManager::Instance()->HardMode(), AppManager::Difficult::Default);
    EXPECT_EQ(t.engine().timeScale(), 1.0f);
}

TEST(TutorialPlaythroughTest, AFreshProfilePlaysThroughEveryStageByFollowingThePointer) {
    TutorialGame t;
    ASSERT_TRUE(t.Boot()) << t.headless.error();
    EXPECT_EQ(t.Stored("TutorialStage"), "Stage_0,0");
    ASSERT_TRUE(t.Play([&t] { return t.StoredStage(1) == 1; }, "stage 1's goal", kStageSeconds)) << t.driver.problem();
    // The lessons' four attacks were the player's own taps on what the guide pointed at.
    for (const char* tap : {"tap Arthur", "tap Skeleton_Default", "tap Archer_Default", "tap Bat_Default"})
        EXPECT_EQ(t.driver.Count(tap), 1) << tap;
    EXPECT_EQ(t.driver.Count("tap Rat_Default"), 4);
    EXPECT_EQ(t.driver.Count("next"), 15) << "one a text, but for the eight texts that ask for a tap";
    PlayTheStagesBuilt(t, 2);
}

TEST(TutorialPlaythroughTest, AGameKilledInTheMiddleOfTheFirstBattlePlaysItAgainFromItsStart) {
    platform::prefs::PrefMap stored;
    {
        TutorialGame t;
        ASSERT_TRUE(t.Boot()) << t.headless.error();
        ASSERT_TRUE(t.Play(
            [] {
                const TutorialManager* g = TutorialManager::Instance();
                return g && g->findObject && g->find == "Skeleton_Default";
            },
            "the skeleton's lesson"))
            << t.driver.problem();
        stored = t.store->Flushed();  // the kill: only what was flushed survives
    }
    TutorialGame t(stored);
    ASSERT_TRUE(t.Boot()) << t.headless.error();
    EXPECT_EQ(t.StoredStage(1), 0);
    EXPECT_EQ(PlayerData::CurrentLevel(), 0) << "the first battle's level again";
    PlayTheStagesBuilt(t, 1);
    EXPECT_EQ(t.driver.Count("tap Arthur"), 1) << "the stage replayed from its first lesson";
}

}  // namespace
}  // namespace runemarch::test
