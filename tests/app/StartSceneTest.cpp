/*
 * Plays the start scene from load to the first scene change and checks where it leads, how long it
 * takes and what holds it back. Boot registers a builder for scene 0 and loads it; the tests then
 * step the game and read the logo, the cover and the active scene. The intro may first wait for
 * analytics or configuration, and without such a wait it lasts 2.45 s. Tutorial preferences and
 * the layout mode decide the target, so they have to be set before the choice is made.
 */
#include "app/StartSceneController.h"

#include <gtest/gtest.h>

#include "data/ScriptableObjectsLoader.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "platform/input/InputSystem.h"
#include "platform/system/Log.h"
#include "tests/support/ShellFixture.h"
#include "tutorial/TutorialManager.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::prefs::Preferences;
namespace ui = platform::ui;

// The start scene built in code: the shell (with or without analytics) and the controller with
// its cover and logo. Scenes 1..5 are markers.
class StartSceneTest : public ShellFixture {
protected:
    enum class Analytics { Off, On };

    void Boot(Analytics analytics, bool withLoader = false, bool withGuide = false) {
        RegisterMarkerScenes();
        platform::engine::SceneInfo start;
        start.buildIndex = 0;
        start.name = "StartScene";
        // The flags are captured by value because the engine keeps this builder after Boot has
        // returned.
        start.build = [this, analytics, withLoader, withGuide] {
            AppManager* shell = MakeShell();
            if (withGuide) engine().CreateObject("TutorialCanvas", shell->gameObject())->AddComponent<TutorialManager>();
            auto* a = shell->gameObject()->AddComponent<AnalyticsManager>();
            a->useAnalytics = analytics == Analytics::On;
            if (withLoader) {
                GameObject* l = engine().CreateObject("ScriptableObjectsLoader");
                loader = l->AddComponent<ScriptableObjectsLoader>();
                loader->configFolder = "/nonexistent/config";
            }
            GameObject* canvas = engine().CreateObject("Canvas");
            ui::EnsureRect(canvas);
            canvas->AddComponent<ui::Canvas>();
            GameObject* fade = engine().CreateObject("Fade", canvas);
            ui::EnsureRect(fade);
            GameObject* logo = engine().CreateObject("Logo", canvas);
            ui::EnsureRect(logo);
            controller = canvas->AddComponent<StartSceneController>();
            controller->fade = fade->AddComponent<ui::Image>();
            controller->logo = logo->AddComponent<ui::Image>();
        };
        engine().RegisterScene(std::move(start));
        engine().LoadSceneNow(0);
    }
    // Steps until the start scene is left; the game time of that frame, or -1.
    double TimeOfFirstScene(double limit = 20.0) {
        const double end = engine().time() + limit;
        while (engine().time() < end) {
            game.Step();
            if (engine().activeSceneIndex() != 0) return engine().time();
        }
        return -1;
    }

    // Set by the builder during Boot; loader stays null unless it was asked for. Both point into
    // the start scene and are not cleared when it is left, so follow them only while scene 0 is
    // active.
    StartSceneController* controller = nullptr;
    ScriptableObjectsLoader* loader = nullptr;
};

TEST_F(StartSceneTest, FreshProfileGoesToTheBattleOfLayoutModeThreeAfterTheIntro) {
    Boot(Analytics::Off);
    const double start = engine().time();
    const double t = TimeOfFirstScene();
    EXPECT_EQ(engine().activeSceneIndex(), 5);
    EXPECT_NEAR(t - start, 2.45, 0.05);
    EXPECT_EQ(Played("Mosslight_brand"), 1);
    EXPECT_EQ(Played("Screens_fade"), 1);
    // The first change does not go through the shell: no save, and the shell's cover is
    // handed over closed so the new scene can open it.
    EXPECT_FLOAT_EQ(AppManager::Instance()->FadeValue(), 1.0f);
}

TEST_F(StartSceneTest, TheIntroRevealsTheLogoThenClosesTheCover) {
    Boot(Analytics::Off);
    EXPECT_FLOAT_EQ(controller->logo->color.a, 0.0f);
    EXPECT_FLOAT_EQ(FadeCloseValue(controller->fade.get()), 0.0f);
    EXPECT_FALSE(platform::input::Input::multiTouchEnabled());
    // The logo waits 0.2 s and then takes 1 s to appear, so it is half visible at 0.7 s.
    game.AdvanceSeconds(0.2 + 0.5);
    EXPECT_NEAR(controller->logo->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(FadeCloseValue(controller->fade.get()), 0.0f);
    // This reaches 1.95 s. The logo was full at 1.2 s and the cover starts at 1.45 s, so it is
    // half way through its 1 s close, which ends at 2.45 s.
    game.AdvanceSeconds(0.5 + 0.25 + 0.5);
    EXPECT_FLOAT_EQ(controller->logo->color.a, 1.0f);
    EXPECT_NEAR(FadeCloseValue(controller->fade.get()), 0.5f, 0.05f);
}

TEST_F(StartSceneTest, ReturningProfileOrDisabledTutorialGoesToTheMenu) {
    // With the tutorial still to do, mode 1 leads to scene 2 and mode 2 to scene 4; scene 1 is the
    // menu. An absent stage counts as not done, as in the row with only Stage_0.
    struct Case {
        const char* stages;
        int disable;
        int mode;
        int scene;
    } cases[] = {
        {"Stage_0,1;Stage_1,1", 0, 3, 1},  // first battle done
        {"1;1;0", 0, 3, 1},                // the older stored form
        {"Stage_0,1;Stage_1,0", 0, 1, 2},  // second stage not done: battle of mode 1
        {"Stage_0,1", 0, 2, 4},
        {"", 1, 3, 1},                     // tutorial switched off
    };
    // The stages are the guide's, read at the profile's load.
    TutorialManager::ResetStatics();
    GameObject* guide = engine().CreateObject("TutorialCanvas");
    guide->AddComponent<TutorialManager>();
    for (const Case& c : cases) {
        EXPECT_EQ(engine().activeSceneIndex(), -1);
        Preferences::SetString("TutorialStage", c.stages);
        Preferences::SetInt("TutorialDisable", c.disable);
        // The guide works from the stages it last read, so each row has to load them again after
        // writing the store.
        TutorialHooks::Load();
        AppManager::mode = c.mode;
        EXPECT_EQ(StartSceneController::FirstSceneIndex(), c.scene) << c.stages;
    }
    // And through the real timeline.
    Preferences::SetString("TutorialStage", "Stage_0,1;Stage_1,1");
    Preferences::SetInt("TutorialDisable", 0);
    AppManager::mode = 3;
    Boot(Analytics::Off, false, true);
    TutorialHooks::Load();
    TimeOfFirstScene();
    EXPECT_EQ(engine().activeSceneIndex(), 1);
}

TEST_F(StartSceneTest, WaitsForTheAnalyticsServiceThenTheFullIntro) {
    platform::analytics::RecordingAppEvents service(false);
    platform::analytics::AppEventsService::SetCurrent(&service);
    Boot(Analytics::On);
    game.AdvanceRealSeconds(1.0);
    EXPECT_EQ(engine().activeSceneIndex(), 0);
    service.BecomeReady();
    const double ready = engine().time();
    const double t = TimeOfFirstScene();
    // Measured from the moment of readiness: the second spent waiting is not taken off the intro.
    EXPECT_NEAR(t - ready, 2.45, 0.06);
    EXPECT_FALSE(controller == nullptr);
}

TEST_F(StartSceneTest, AnAnalyticsServiceThatNeverAnswersDoesNotHoldTheGame) {
    platform::analytics::RecordingAppEvents service(false);
    platform::analytics::AppEventsService::SetCurrent(&service);
    platform::system::LogCapture log;
    Boot(Analytics::On);
    const double start = engine().time();
    // The wait gives up after 5 s and the full intro follows, so the change comes near 7.45 s,
    // well within the limit of 30.
    const double t = TimeOfFirstScene(30.0);
    ASSERT_GT(t, 0);
    EXPECT_NEAR(t - start, 5.0 + 2.45, 0.1);
    EXPECT_TRUE(log.Contains("analytics service is not ready"));
}

TEST_F(StartSceneTest, TheSceneChoiceWaitsForTheConfigurationAndAStoppedLoadStaysPut) {
    platform::system::LogCapture log;
    Boot(Analytics::Off, true);
    // Five seconds are more than twice the intro, so the scene would have changed if the failed
    // load did not hold it.
    game.AdvanceSeconds(5.0);
    // The configuration folder does not exist: the loader reports it and the game stays.
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->LoadError().empty());
    EXPECT_EQ(engine().activeSceneIndex(), 0);
    // The cover is still fully open, so the closing part of the intro has not begun.
    EXPECT_FLOAT_EQ(FadeCloseValue(controller->fade.get()), 0.0f);
}

}  // namespace
}  // namespace runemarch::test
