// The first scripted battle on the real game: what it switches at its start, which cards it lifts
// above the dim at the moments its lessons talk about them, and how it gives everything back when
// an object it needs is missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AppManager.h"
#include "battle/BattleLayers.h"
#include "battle/CardBase.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "battle/VictoryPopUpController.h"
#include "data/PlayerData.h"
#include "platform/system/Log.h"
#include "platform/ui/Effects.h"
#include "tests/tutorial/TutorialGame.h"

namespace runemarch::test {
namespace {

using GT = GameSetting::GroupTypes;
using platform::engine::GameObject;

CardBase* Enemy(size_t i) {
    CardList* e = FieldController::instance() ? FieldController::instance()->GetCards(GT::Enemy) : nullptr;
    return e && i < e->size() ? (*e)[i].get() : nullptr;
}
CardBase* Friend(std::string_view name) {
    CardList* f = FieldController::instance() ? FieldController::instance()->GetCards(GT::Friend) : nullptr;
    if (!f) return nullptr;
    for (const auto& c : *f)
        if (c && c->CardName() == name) return c.get();
    return nullptr;
}
bool Watching(std::string_view name) {
    const TutorialManager* g = TutorialManager::Instance();
    return g && g->findObject && g->find == name;
}
bool Frozen() { return platform::engine::Engine::Current().timeScale() == 0.0f; }
GameObject* ButtonsPanel() {
    auto all = platform::engine::Engine::Current().FindAll("Buttons");
    return all.empty() ? nullptr : all.front();
}

class TutorialStage1Test : public ::testing::Test {};

TEST_F(TutorialStage1Test, AFreshProfilesFirstBattleStartsTheStageAndHoldsTheBattleForIt) {
    TutorialGame t;
    ASSERT_TRUE(t.Boot()) << t.headless.error();
    t.game().Step(2);
    ASSERT_NE(TutorialManager::Instance(), nullptr);
    EXPECT_EQ(PlayerData::CurrentEpisode(), 0);
    EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    EXPECT_EQ(TutorialManager::GetStage(1), 1) << "done in memory from its first step";
    EXPECT_EQ(t.StoredStage(1), 0) << "but stored as open until the battle is won";
    ASSERT_NE(AppManager::Instance(), nullptr);
    EXPECT_EQ(AppManager::Instance()->HardMode(), AppManager::Difficult::Hard);
    EXPECT_TRUE(FieldController::instance()->BlockGiveFriendCard());
    ASSERT_NE(ButtonsPanel(), nullptr);
    EXPECT_FALSE(ButtonsPanel()->activeSelf());

    // A press that begins on the hero but is released elsewhere, and one that begins elsewhere
    // and is released on the hero, leave the lesson waiting.
    ASSERT_TRUE(t.Play([] { return Watching("Arthur"); }, "the hero's tap")) << t.driver.problem();
    GameObject* hero = TutorialManager::Instance()->findObject.get();
    const auto onHero = t.headless.ui().ScreenPointOf(hero);
    const platform::engine::Vec2 away{onHero.x, onHero.y + 600};
    t.headless.ui().Drag(onHero, away, 6);
    t.game().Step(10);
    EXPECT_TRUE(Watching("Arthur"));
    t.headless.ui().Drag(away, onHero, 6);
    t.game().Step(10);
    EXPECT_TRUE(Watching("Arthur"));

    // Attack 1: the watched rat at enemy position 4 waits at the tap order, the chosen hero stays
    // lifted, and the game stands still.
    ASSERT_TRUE(t.Play([] { return Watching("Rat_Default"); }, "the first rat's tap")) << t.driver.problem();
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(TutorialManager::Instance()->findObject.get(), Enemy(4)->gameObject());
    EXPECT_EQ(CanvasOrder(Enemy(4)), TutorialManager::kTapOrder);
    EXPECT_EQ(CanvasOrder(Friend("Arthur")), TutorialManager::kLiftOrder);
    EXPECT_TRUE(Enemy(4)->Tap()->LongPressBlock());

    // The frozen attack is explained with both cards above the dim.
    ASSERT_TRUE(t.Play([] { return ShowsStage1Text("7"); }, "text 7")) << t.driver.problem();
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(CanvasOrder(Friend("Arthur")), TutorialManager::kLiftOrder);
    EXPECT_EQ(CanvasOrder(Enemy(4)), TutorialManager::kLiftOrder);
}

TEST_F(TutorialStage1Test, TheArcherAndTheBatAttackAboveTheirTargetsAndEveryCardGoesBackAfterwards) {
    TutorialGame t;
    ASSERT_TRUE(t.Boot()) << t.headless.error();

    ASSERT_TRUE(t.Play([] { return ShowsStage1Text("18"); }, "text 18")) << t.driver.problem();
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(CanvasOrder(Friend("Archer_Default")), 5150);
    EXPECT_EQ(CanvasOrder(Enemy(1)), TutorialManager::kLiftOrder);
    GameObject* ball = t.engine().Find("Default_Ball(Clone)");
    ASSERT_NE(ball, nullptr) << "the arrow is still in flight, frozen";
    EXPECT_EQ(ball->GetComponent<platform::ui::SortingGroup>()->sortingOrder, 5170);

    ASSERT_TRUE(t.Play([] { return ShowsStage1Text("22"); }, "text 22")) << t.driver.problem();
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(CanvasOrder(Friend("Bat_Default")), 5150);
    EXPECT_EQ(CanvasOrder(Enemy(0)), TutorialManager::kLiftOrder);
    EXPECT_EQ(CanvasOrder(Enemy(1)), TutorialManager::kLiftOrder);

    // Free play: the lessons are over before the player's next move.
    ASSERT_TRUE(t.Play([] { return !Frozen() && TutorialDriver::GuideIdle(); }, "free play")) << t.driver.problem();
    t.game().AdvanceRealSeconds(0.3);
    const int moves = t.driver.Count("move");
    EXPECT_EQ(moves, 0);
    for (GT side : {GT::Friend, GT::Enemy})
        for (const auto& c : *FieldController::instance()->GetCards(side)) {
            if (!c) continue;
            EXPECT_EQ(CanvasOrder(c.get()), BattleLayers::kDefault) << c->CardName();
            EXPECT_EQ(CanvasOverride(c.get()), c->CardName() == "Skeleton_Default")
                << c->CardName() << ": only the skeleton keeps its override sorting";
        }
    EXPECT_FALSE(FieldController::instance()->BlockGiveFriendCard());
}

// A step that misses what it looks up ends the stage and gives every switch back; the battle
// goes on as an ordinary one and its win does not store the stage.
struct AbortCase {
    const char* description;
    const char* moment;                      // the watched name that marks the moment
    std::function<void(TutorialGame&)> spoil;
    const char* logged;
};

class TutorialStage1AbortTest : public ::testing::TestWithParam<AbortCase> {};

TEST_P(TutorialStage1AbortTest, EndsTheStageCleanly) {
    const AbortCase& c = GetParam();
    platform::system::LogCapture log;
    TutorialGame t;
    ASSERT_TRUE(t.Boot()) << t.headless.error();
    const std::string moment = c.moment;
    ASSERT_TRUE(t.Play([&] { return Watching(moment); }, moment)) << t.driver.problem();
    c.spoil(t);

    ASSERT_TRUE(t.Play([&] { return log.Contains(c.logged); }, "the abort")) << t.driver.problem();
    t.game().AdvanceRealSeconds(0.5);
    TutorialManager* g = TutorialManager::Instance();
    EXPECT_FALSE(Frozen()) << "never left frozen";
    EXPECT_TRUE(TutorialDriver::GuideIdle());
    EXPECT_FALSE(g->backgroundFade->raycastTarget) << "the dim no longer blocks";
    EXPECT_FLOAT_EQ(g->backgroundFade->color.a, 0.0f);
    EXPECT_FALSE(g->backgroundHide->raycastTarget);
    EXPECT_EQ(AppManager::Instance()->HardMode(), AppManager::Difficult::Default);
    EXPECT_FALSE(FieldController::instance()->BlockGiveFriendCard());
    EXPECT_TRUE(ButtonsPanel()->activeSelf());
    EXPECT_EQ(t.StoredStage(1), 0);

    // The player finishes the battle alone; stage 1 stays open for the next launch.
    ASSERT_TRUE(t.Play(
        [] {
            VictoryPopUpController* v = VictoryPopUpController::instance.get();
            return v && v->Complete();
        },
        "the victory"))
        << t.driver.problem();
    EXPECT_EQ(t.StoredStage(1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Misses, TutorialStage1AbortTest,
    ::testing::Values(
        AbortCase{"the text anchor is gone while the game is frozen", "Rat_Default",
                  [](TutorialGame& t) { t.engine().Destroy(t.engine().Find("FindTarget")); }, "FindTarget"},
        AbortCase{"the archer's target is not a rat", "Archer_Default",
                  [](TutorialGame&) { Enemy(1)->gameObject()->name = "Cave_Moth"; }, "no rat at enemy position 1"}),
    [](const ::testing::TestParamInfo<AbortCase>& i) { return i.index == 0 ? "AnchorGone" : "NotARat"; });

}  // namespace
}  // namespace runemarch::test
