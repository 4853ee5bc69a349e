// A new player's whole tutorial on the real game, headless at 1/60 s: a fresh profile boots
// straight into the first battle and the driver follows only what the guide points at (and plays
// the battles' free parts alone), stage after stage; and the same with the game killed in the
// middle of a stage and started again from what it had stored, at several points of the guide.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/AppManager.h"
#include "app/GameBoot.h"
#include "battle/GameController.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/PlayerData.h"
#include "tests/tutorial/TutorialGame.h"

namespace runemarch::test {
namespace {

constexpr double kStageSeconds = 900;  // real seconds a stage may take at most

bool InMenuWithTheGuideFinished(TutorialGame& t) {
    return TutorialManager::IsFinished() && t.engine().activeSceneIndex() == AppManager::kMenuScene &&
           TutorialDriver::GuideIdle();
}

// Taps `object` (or, failing that, its child `child`) until `done` holds; the screens' entrances
// block taps for a moment.
bool TapUntil(TutorialGame& t, const std::function<platform::engine::GameObject*()>& object,
              const std::function<bool()>& done) {
    for (int i = 0; i < 40 && !done(); ++i) {
        if (platform::engine::GameObject* o = object(); o && !t.driver.TapObject(o, true) && o->childCount() > 1)
            t.driver.TapObject(o->GetChild(1), true);
        t.game().StepUntil(done, 30);
    }
    return done();
}

// From the menu, the next level by the player's own taps: the campaign button, the open level's
// button on the map, the popup's play button.
bool StartTheOpenLevel(TutorialGame& t) {
    using platform::engine::GameObject;
    if (!TapUntil(t, [&t] { return t.game().Find("Canvas/MainUI/CampaingBTN"); },
                  [] { return MapController::instance != nullptr; }))
        return false;
    t.game().AdvanceSeconds(2.0);
    if (!TapUntil(
            t,
            [&t]() -> GameObject* {
                GameObject* levels = t.game().Find("EpisodeController/Levels");
                const int32_t open = PlayerData::MaxReachedLevelZeroBased();
                return levels && open < int32_t(levels->childCount()) ? levels->GetChild(size_t(open)) : nullptr;
            },
            [] { return DungeonInfoPopUpController::instance != nullptr; }))
        return false;
    t.game().AdvanceSeconds(1.0);
    return TapUntil(t, [&t] { return t.game().Find("PlayBTN"); }, [] { return GameController::instance() != nullptr; });
}

// Stage 1 is won and stored; the battle scene has been loaded again for stage 2 and its level.
bool AtStageTwosBattle(TutorialGame& t, const platform::engine::Ref<GameController>& first) {
    return t.StoredStage(1) == 1 && t.StoredStage(2) == 0 && !first && GameController::instance() &&
           PlayerData::CurrentEpisode() == 0 && PlayerData::CurrentLevel() == 1;
}

// Plays from where the game stands through every stage to the menu with the guide finished, then
// the first boss level, whose disclaimer the guide shows once, back to the menu.
void PlayToTheEnd(TutorialGame& t, int fromStage) {
    for (int n = fromStage; n <= 8; ++n) {
        ASSERT_TRUE(t.Play([&t, n] { return t.StoredStage(n) == 1; }, "stage " + std::to_string(n) + "'s goal",
                           kStageSeconds))
            << t.driver.problem();
    }
    ASSERT_TRUE(t.Play([&t] { return InMenuWithTheGuideFinished(t); }, "the menu with the guide finished",
                       kStageSeconds))
        << t.driver.problem();
    EXPECT_EQ(t.Stored("TutorialStage"),
              "Stage_0,1;Stage_1,1;Stage_2,1;Stage_3,1;Stage_4,1;Stage_5,1;Stage_6,1;Stage_7,1");
    EXPECT_EQ(AppManager::Instance()->HardMode(), AppManager::Difficult::Default);
    EXPECT_EQ(t.engine().timeScale(), 1.0f);

    t.game().AdvanceSeconds(6.0);  // the menu's entrance
    ASSERT_EQ(PlayerData::EpisodeAndLevelToNum(PlayerData::CurrentEpisode(), PlayerData::MaxReachedLevelZeroBased()), 4)
        << "the boss level is next";
    ASSERT_TRUE(StartTheOpenLevel(t)) << "the campaign's next level by taps";
    ASSERT_TRUE(t.Play([&t] { return t.Stored("TutorialSmall") == "1"; }, "the boss disclaimer read", kStageSeconds))
        << t.driver.problem();
    // The guide is over: the boss may win, and then the player gives up back to the menu.
    t.driver.GiveUpWhenBeaten(true);
    ASSERT_TRUE(t.Play([&t] { return InMenuWithTheGuideFinished(t); }, "the boss level played", kStageSeconds))
        << t.driver.problem();
    EXPECT_EQ(PlayerData::GetLevelStatus(PlayerData::CurrentEpisode(), 4), t.driver.Count("give up") ? 1 : 2)
        << "the boss level is stored as won, or still open after a defeat";
}

TEST(TutorialPlaythroughTest, AFreshProfilePlaysThroughEveryStageByFollowingThePointer) {
    TutorialGame t;
    ASSERT_TRUE(t.Boot()) << t.headless.error();
    EXPECT_EQ(t.Stored("TutorialStage"), "Stage_0,0");
    platform::engine::Ref<GameController> firstBattle(GameController::instance());
    ASSERT_TRUE(t.Play([&t] { return t.StoredStage(1) == 1; }, "stage 1's goal", kStageSeconds)) << t.driver.problem();
    // The lessons' four attacks were the player's own taps on what the guide pointed at.
    for (const char* tap : {"tap Arthur", "tap Skeleton_Default", "tap Archer_Default", "tap Bat_Default"})
        EXPECT_EQ(t.driver.Count(tap), 1) << tap;
    EXPECT_EQ(t.driver.Count("tap Rat_Default"), 4);
    EXPECT_EQ(t.driver.Count("next"), 15) << "one a text, but for the eight texts that ask for a tap";
    ASSERT_TRUE(t.Play([&] { return AtStageTwosBattle(t, firstBattle); }, "stage 2's battle", 60)) << t.driver.problem();
    EXPECT_EQ(t.driver.Count("tap ContinueBTN"), 1) << "the guide pointed at the continue button";
    PlayToTheEnd(t, 2);
}

// The guide points at an object of this name.
bool PointsAt(const std::string& name) {
    const TutorialManager* g = TutorialManager::Instance();
    if (!g) return false;
    if (g->findObject && g->findObject->name == name) return true;
    for (const auto& a : g->arrows)
        if (a && a->saveRect && a->saveRect->gameObject()->name == name) return true;
    return false;
}

// A game killed in the middle of a stage: only what was flushed survives, and the next launch
// plays that stage again from its start and the rest to the end.
struct KillPoint {
    const char* what;
    int stage;  // the stage under way at the kill
    std::function<bool(TutorialGame&)> reached;
};

void PrintTo(const KillPoint& kill, std::ostream* os) { *os << kill.what; }

class KilledInAStage : public ::testing::TestWithParam<KillPoint> {};

TEST_P(KilledInAStage, TheNextLaunchPlaysTheStageAgainAndTheGuideToItsEnd) {
    const KillPoint& kill = GetParam();
    platform::prefs::PrefMap stored;
    {
        TutorialGame t;
        ASSERT_TRUE(t.Boot()) << t.headless.error();
        ASSERT_TRUE(t.Play([&] { return kill.reached(t); }, kill.what, 4 * kStageSeconds)) << t.driver.problem();
        ASSERT_EQ(t.StoredStage(kill.stage), 0) << "the stage is not stored as done";
        if (kill.stage > 1) {
            ASSERT_EQ(t.StoredStage(kill.stage - 1), 1) << "the stage before it is";
        }
        stored = t.store->Flushed();
    }
    TutorialGame t(stored);
    ASSERT_TRUE(BootGame(t.engine()));
    ASSERT_TRUE(t.game().StepUntil(
        [] { return platform::engine::Engine::Current().activeSceneIndex() != AppManager::kStartScene && TutorialManager::Instance(); }, 60 * 20));
    EXPECT_EQ(t.StoredStage(kill.stage), 0);
    if (kill.stage == 1) {
        EXPECT_EQ(PlayerData::CurrentLevel(), 0) << "the first battle's level again";
    }
    PlayToTheEnd(t, kill.stage);
    if (kill.stage == 1) {
        EXPECT_EQ(t.driver.Count("tap Arthur"), 1) << "the stage replayed from its first lesson";
    }
}

INSTANTIATE_TEST_SUITE_P(
    TutorialPlaythroughTest, KilledInAStage,
    ::testing::Values(
        KillPoint{"stage 1, the skeleton's lesson", 1, [](TutorialGame&) { return PointsAt("Skeleton_Default"); }},
        KillPoint{"stage 4, the enemy card's popup", 4,
                  [](TutorialGame& t) { return t.StoredStage(3) == 1 && CardDeckInfoPopUp::Instance() != nullptr; }},
        KillPoint{"stage 5's summon bought, its claim not yet tapped", 6,
                  [](TutorialGame& t) { return t.StoredStage(5) == 1 && PointsAt("SummoningClaimBTN"); }},
        KillPoint{"stage 8, the sacrifice pointed at", 8,
                  [](TutorialGame& t) { return t.StoredStage(7) == 1 && PointsAt("Rat_Default"); }}),
    [](const ::testing::TestParamInfo<KillPoint>& info) { return "Stage" + std::to_string(info.param.stage); });

}  // namespace
}  // namespace runemarch::test
