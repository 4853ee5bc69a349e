// Install attribution: the service started once with the build's key, the milestones, and the
// first-launch conversion data copied into analytics (or ignored when it is not sound).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AttributionManager.h"
#include "battle/GameController.h"
#include "platform/analytics/Attribution.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "tests/support/ShellFixture.h"

namespace runemarch {
namespace {

namespace fs = std::filesystem;
using platform::analytics::AppEvent;
using platform::analytics::AttributionService;
using platform::analytics::RecordingAppEvents;
using platform::analytics::RecordingAttribution;
using platform::analytics::RichEvent;

// Puts recording services in place of the real analytics and attribution, so that tests can read
// what would have been sent.
class AttributionManagerTest : public test::ShellFixture {
protected:
    // The constructor runs before SetUp, so both recorders are already current when the shell is
    // built.
    AttributionManagerTest() {
        platform::analytics::AppEventsService::SetCurrent(&events);
        events.Init([] {});
        AttributionService::SetCurrent(&service);
    }
    // The service is a member of this fixture, so the global pointer to it is cleared before the
    // member is destroyed.
    ~AttributionManagerTest() override { AttributionService::SetCurrent(nullptr); }

    // Builds the receiver and the manager on one object and runs a frame. It may be called
    // repeatedly: each call adds a further object, while the service itself starts just once.
    AttributionManager* MakeAttribution() {
        platform::engine::GameObject* o = engine().CreateObject("Attribution");
        o->AddComponent<AttributionCallbacks>();
        auto* m = o->AddComponent<AttributionManager>();
        game.Step();
        return m;
    }
    std::vector<std::string> Sent() { return events.EventNames(); }

    // Created as not yet ready. Tests that depend on readiness call BecomeReady themselves.
    RecordingAppEvents events{false};
    RecordingAttribution service;
};

TEST_F(AttributionManagerTest, StartsTheServiceOnceWithTheAppIdAndTheReceiverName) {
    MakeAttribution();
    MakeAttribution();
    EXPECT_EQ(service.starts, 1);
    EXPECT_EQ(service.appId, "com.corvagen.runemarch");
    EXPECT_EQ(service.receiverName, "AttributionCallbacks");
    // The key is compared through the accessor, so the test holds for whichever key the build
    // carries.
    EXPECT_EQ(service.startKey, AttributionManager::DeveloperKey());
}

TEST_F(AttributionManagerTest, MilestonesAreRichEventsAndTheBattleHookReachesLevelThirty) {
    AttributionManager* m = MakeAttribution();
    m->TutorialFinished();
    // Creating the manager fills this hook. The test has to stop here if it is empty, because the
    // next line calls it.
    ASSERT_TRUE(GameControllerHooks::stage30Finished);
    GameControllerHooks::stage30Finished();
    // A repeated call is sent again: the manager does not filter duplicates, so the caller decides
    // how often the milestone is reported.
    GameControllerHooks::stage30Finished();
    EXPECT_EQ(service.events, (std::vector<RichEvent>{{"Tutorial_finished", {{"tutorial_finished", "yes"}}},
                                                      {"Stage_30_finished", {{"30_lvl_finished", "yes"}}},
                                                      {"Stage_30_finished", {{"30_lvl_finished", "yes"}}}}));
}

TEST_F(AttributionManagerTest, ConversionDataBecomesAnalyticsEventsOnlyWhenSound) {
    struct Case {
        const char* what;
        std::string data;
        std::vector<std::string> sent;
    };
    // The launch flag must be a real JSON true, and the document must be a single complete object,
    // or nothing is sent. After that each field is judged alone: an empty or non-text value drops
    // only its own event, so a numeric media source still lets the campaign through. Unknown
    // fields such as x are ignored, and the events keep the order source, campaign, adset.
    const std::vector<Case> cases = {
        {"a first launch with all three", R"({"is_first_launch":true,"media_source":"ads","campaign":"spring","adset":"a1","x":1})",
         {"Media_Source", "Campaign", "Adset"}},
        {"only a media source", R"({"is_first_launch":true,"media_source":"ads","campaign":"","adset":""})",
         {"Media_Source"}},
        {"not the first launch", R"({"is_first_launch":false,"media_source":"ads"})", {}},
        {"a first launch given as text", R"({"is_first_launch":"true","media_source":"ads"})", {}},
        {"a value that is not text", R"({"is_first_launch":true,"media_source":5,"campaign":"c"})", {"Campaign"}},
        {"malformed", R"({"is_first_launch":true,"media_source":"ads")", {}},
        {"trailing text", R"({"is_first_launch":true,"media_source":"ads"} x)", {}},
        {"not an object", R"([true])", {}},
        {"too large", R"({"is_first_launch":true,"media_source":")" + std::string(20000, 'a') + "\"}", {}},
    };
    for (const Case& c : cases) {
        events.Clear();
        AttributionCallbacks* receiver = MakeAttribution()->GetComponent<AttributionCallbacks>();
        // Calling the receiver directly skips the wait for analytics, so the events are recorded
        // even though BecomeReady was never called.
        receiver->ReplaceAndSend(c.data);
        EXPECT_EQ(Sent(), c.sent) << c.what;
    }
    events.Clear();
    AttributionCallbacks* receiver = MakeAttribution()->GetComponent<AttributionCallbacks>();
    receiver->ReplaceAndSend(R"({"is_first_launch":true,"media_source":"ads"})");
    ASSERT_EQ(events.Events().size(), 1u);
    // The event name is capitalized while its single parameter keeps the lower-case name of the
    // JSON field.
    EXPECT_EQ(events.Events()[0], (AppEvent{"Media_Source", std::nullopt, {{"media_source", std::string("ads")}}}));
}

TEST_F(AttributionManagerTest, DataArrivingBeforeAnalyticsIsSentOnceReadyWithinTenChecks) {
    MakeAttribution();
    // Deliver takes the callback route handed over at start, so unlike a direct call to the
    // receiver it goes through the readiness checks.
    service.Deliver(R"({"is_first_launch":true,"media_source":"ads"})");
    game.AdvanceSeconds(0.5);
    EXPECT_TRUE(Sent().empty());
    events.BecomeReady();
    // The data was held for 0.5 s, and the next check after analytics becomes ready must send it
    // exactly once.
    game.AdvanceSeconds(0.2);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Media_Source"}));
}

TEST_F(AttributionManagerTest, DataIsDroppedWhenAnalyticsIsNotReadyAfterTenChecks) {
    MakeAttribution();
    service.Deliver(R"({"is_first_launch":true,"media_source":"ads"})");
    // Ten checks fit into 1.2 s, while the data in the previous test was still waiting at 0.5 s.
    game.AdvanceSeconds(1.2);
    events.BecomeReady();
    // This extra time separates dropped data from late data: a check still running would now find
    // analytics ready and send the event.
    game.AdvanceSeconds(0.5);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(AttributionManagerTest, TheDesktopServiceReadsTheConversionFileWhenThereIsOne) {
    const fs::path dir = fs::path(::testing::TempDir()) / "rm_attribution_desktop";
    // A conversion file left by an earlier run would break the first check, which needs an empty
    // folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::analytics::DesktopAttribution desktop(dir);
    int calls = 0;
    std::string got;
    desktop.Start("", "AttributionCallbacks", [&](const std::string& d) {
        ++calls;
        got = d;
    });
    EXPECT_EQ(calls, 0);  // no file: nothing happens
    const std::string good = R"({"is_first_launch":true,"media_source":"ads"})";
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before Start reads it.
    std::ofstream(desktop.ConversionPath()) << good;
    // Start looks for the file on each call and runs the callback before it returns, so the count
    // can be checked at once without stepping the game.
    desktop.Start("", "AttributionCallbacks", [&](const std::string& d) {
        ++calls;
        got = d;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, good);
    // Opening the stream truncates the earlier content. One byte over the limit is the smallest
    // size that must be refused, and the callback count therefore stays at 1.
    std::ofstream(desktop.ConversionPath()) << std::string(platform::analytics::DesktopAttribution::kMaxConversionBytes + 1, ' ');
    desktop.Start("", "AttributionCallbacks", [&](const std::string&) { ++calls; });
    EXPECT_EQ(calls, 1);  // too large: ignored
    // On the desktop a milestone goes to a local log file, and sending the first one creates it.
    desktop.SendRichEvent("Tutorial_finished", {{"tutorial_finished", "yes"}});
    EXPECT_TRUE(fs::exists(desktop.LogPath()));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace runemarch
