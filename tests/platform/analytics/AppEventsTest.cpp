/*
 * Checks how analytics events are stored, read back and routed to a current service. The desktop
 * sink queues events for a worker that appends them to a file as JSON lines, so the tests flush or
 * destroy the sink before they look at the file. The recording sink stands in for a backend that
 * becomes ready later and holds callbacks until then. The last test covers the process-wide
 * current service, which falls back to one that is ready at once when none is set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics/DesktopAppEvents.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "platform/system/Log.h"

namespace runemarch::platform::analytics {
namespace {

// Gives each test a folder path named after it and removes the folder before and after. SetUp does
// not create it, so a sink has to make its own folder.
class DesktopAppEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rm_analytics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that died before TearDown may have left files, and the sink appends, so old lines
        // would upset the counts.
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Counts raw lines without parsing them, so it also sees lines that ReadEvents does not
    // return.
    static size_t LineCount(const std::filesystem::path& p) {
        std::ifstream in(p);
        size_t n = 0;
        std::string line;
        while (std::getline(in, line)) ++n;
        return n;
    }
    std::filesystem::path dir_;
};

TEST_F(DesktopAppEventsTest, EachEventIsOneJsonLineReadBackWithItsTypes) {
    DesktopAppEvents sink(dir_ / "data");  // the folder is made when the first line is written
    bool ready = false;
    sink.Init([&] { ready = true; });
    EXPECT_TRUE(ready);
    EXPECT_TRUE(sink.IsInitialized());
    sink.ActivateApp();
    // "01" must come back as text and 310 as an integer. The missing value must stay missing and
    // not turn into 0.
    const AppEvent a{"Stage_start", std::nullopt, {{"Stage", std::string("01")}, {"Deck_power", int64_t{310}}}};
    const AppEvent b{"Coin_balance", 50.0, {}};
    // The line break in the name must be escaped, or this event would take two lines and break the
    // count below. The byte \xff can never occur in valid UTF-8.
    const AppEvent c{"Odd \"name\"\n", 0.25, {{"Card", std::string("K\xff" "ni,ght")}, {"x", 1.5}}};
    for (const auto& e : {a, b, c}) sink.LogAppEvent(e.name, e.valueToSum, e.params);
    // Writing happens on the worker, so reading the file without this could miss queued lines.
    sink.Flush();

    EXPECT_EQ(LineCount(sink.LogPath()), 4u);  // the activation is a line too
    auto events = DesktopAppEvents::ReadEvents(sink.LogPath());
    // Four lines but three events: ReadEvents leaves the activation line out.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], a);
    EXPECT_EQ(events[1], b);
    // The third event is compared field by field, because its Card text changes when the invalid
    // byte is replaced.
    EXPECT_EQ(events[2].name, c.name);
    EXPECT_EQ(events[2].valueToSum, 0.25);
    EXPECT_EQ(std::get<double>(events[2].params.at("x")), 1.5);
    // Text that is not valid UTF-8 is written with a replacement, never thrown out of the frame.
    EXPECT_NE(std::get<std::string>(events[2].params.at("Card")).find("ni,ght"), std::string::npos);
}

TEST_F(DesktopAppEventsTest, LinesAppendAcrossRunsAndTheFileRotatesAtItsLimit) {
    {
        DesktopAppEvents sink(dir_);
        sink.LogAppEvent("First_run", std::nullopt, {});
    }  // destruction writes what is queued
    // A limit in bytes, small enough for 60 events to overrun it more than once.
    const uint64_t limit = 2000;
    DesktopAppEvents sink(dir_, limit);
    for (int i = 0; i < 60; ++i) sink.LogAppEvent("Unit_summoned", std::nullopt, {{"Card", std::string("Knight")}});
    sink.Flush();
    ASSERT_TRUE(std::filesystem::exists(sink.RotatedPath()));
    EXPECT_LE(std::filesystem::file_size(sink.LogPath()), limit);
    EXPECT_LE(std::filesystem::file_size(sink.RotatedPath()), limit);
    // Only one old file is kept, so the oldest lines go; the newest are all there.
    const auto kept = DesktopAppEvents::ReadEvents(sink.RotatedPath()).size() +
                      DesktopAppEvents::ReadEvents(sink.LogPath()).size();
    EXPECT_GT(kept, 10u);
    // 61 events were logged in all, the first run's included. Fewer are left, because a second
    // rotation replaces the earlier rotated file.
    EXPECT_LT(kept, 61u);
    EXPECT_EQ(DesktopAppEvents::ReadEvents(sink.LogPath()).back().name, "Unit_summoned");
}

TEST_F(DesktopAppEventsTest, AnUnwritableFolderDropsEventsWithoutStopping) {
    std::filesystem::create_directories(dir_);
    // A regular file in the path makes creating the folder fail for any user, while a permission
    // setting would not stop root.
    std::ofstream(dir_ / "blocker") << "a file where the folder should be";
    system::LogCapture log;
    DesktopAppEvents sink(dir_ / "blocker" / "data");
    sink.LogAppEvent("Stage_start", std::nullopt, {});
    // Waits until the worker has tried and failed, so that the calls below have a failure to
    // report.
    sink.Flush();
    // The worker's failure reaches the log from the main thread, once.
    for (int i = 0; i < 3; ++i) sink.LogAppEvent("Stage_start", std::nullopt, {});
    sink.Flush();
    // Four events were dropped, yet the log gets one line, so a lasting fault does not flood it.
    EXPECT_EQ(log.Count("cannot write the event log"), 1u);
}

TEST(RecordingAppEvents, BecomesReadyWhenToldAndRunsQueuedCallbacksInOrder) {
    // Starts not ready, so Init has to keep the callbacks instead of running them.
    RecordingAppEvents service(false);
    std::vector<int> order;
    service.Init([&] { order.push_back(1); });
    service.Init([&] { order.push_back(2); });
    EXPECT_FALSE(service.IsInitialized());
    EXPECT_TRUE(order.empty());
    service.BecomeReady();
    EXPECT_TRUE(service.IsInitialized());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    service.Init([&] { order.push_back(3); });  // already ready: at once
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(AppEventsService, WithoutABackendEventsAreDroppedAndTheServiceIsReady) {
    // With no service set, Current still returns a usable object, so callers need no null check.
    AppEventsService::SetCurrent(nullptr);
    bool ready = false;
    AppEventsService::Current().Init([&] { ready = true; });
    // The flag is checked right after Init, so the callback must have run inside the call.
    EXPECT_TRUE(ready);
    EXPECT_TRUE(AppEventsService::Current().IsInitialized());
    {
        // The scope ends the recorder's life while it is still current, which would leave a
        // dangling pointer if its destruction did not unset it.
        RecordingAppEvents r;
        AppEventsService::SetCurrent(&r);
        EXPECT_EQ(&AppEventsService::Current(), &r);
    }
    // A service that goes away is no longer current.
    EXPECT_TRUE(AppEventsService::Current().IsInitialized());
}

}  // namespace
}  // namespace runemarch::platform::analytics
