// The desktop scheduler's file: damaged files are set aside, cancelling empties it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/notify/DesktopNotifications.h"

namespace runemarch::platform::notify {
namespace {

namespace fs = std::filesystem;

// Checks what DesktopNotifications reads from and writes to notifications.json in its folder: each
// test puts a file there or schedules reminders, then looks at what a scheduler built on that
// folder holds. The presenter passed in says whether a reminder could be shown; Ignore says yes
// without showing it.
class DesktopNotificationsTest : public ::testing::Test {
protected:
    // One folder per test: ctest runs the tests of this file side by side.
    DesktopNotificationsTest()
        : dir(fs::path(::testing::TempDir()) /
              (std::string("rm_notify_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~DesktopNotificationsTest() override { fs::remove_all(dir); }
    static bool Ignore(const Notification&, const Channel*) { return true; }
    fs::path dir;
};

TEST_F(DesktopNotificationsTest, ADamagedFileIsSetAsideAndTheSchedulerStartsEmpty) {
    // No JSON at all, JSON that is not an object, and an object whose list is a number.
    for (const char* text : {"{not json", "[1,2]", "{\"scheduled\":5}"}) {
        std::ofstream(dir / "notifications.json") << text;
        DesktopNotifications d(dir, Ignore);
        EXPECT_TRUE(d.Scheduled().empty()) << text;
        EXPECT_TRUE(fs::exists(dir / "notifications.json.bad")) << text;
        // Removed so that the next round's check cannot pass on this round's file.
        fs::remove(dir / "notifications.json.bad");
    }
}

TEST_F(DesktopNotificationsTest, ABrokenEntryCostsOnlyItself) {
    std::ofstream(dir / "notifications.json")
        << R"({"version":1,"scheduled":[{"title":"a","fireTime":"soon"},{"title":"b","channel":"lives","fireTime":10}]})";
    DesktopNotifications d(dir, Ignore);
    ASSERT_EQ(d.Scheduled().size(), 1u);
    EXPECT_EQ(d.Scheduled()[0].title, "b");
}

TEST_F(DesktopNotificationsTest, CancellingEmptiesTheFileAndADueReminderWithNoPresenterIsLogged) {
    DesktopNotifications d(dir, [](const Notification&, const Channel*) { return false; });
    d.Send({"t", "x", "icon_0", "lives", 100});
    d.Send({"t2", "x", "icon_0", "lives", 200});
    // At 150 the reminder for 100 is due and the one for 200 is not; it counts as handled although
    // the presenter returned false.
    EXPECT_EQ(d.Poll(150), 1);  // logged, since nothing could show it
    d.CancelAllScheduled();
    EXPECT_TRUE(DesktopNotifications(dir, Ignore).Scheduled().empty());
}

}  // namespace
}  // namespace runemarch::platform::notify
