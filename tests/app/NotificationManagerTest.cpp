// Reminders: what a pause schedules (times, texts, channels), what a wake cancels, the switch.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/NotificationManager.h"
#include "platform/notify/DesktopNotifications.h"
#include "platform/notify/Notifications.h"
#include "tests/support/ShellFixture.h"

namespace runemarch {
namespace {

using platform::notify::Notification;
using platform::notify::NotificationService;
using platform::notify::RecordingNotifications;
using platform::prefs::Preferences;
using platform::system::CalendarTime;

constexpr int64_t kHour = 3600;

class NotificationManagerTest : public test::ShellFixture {
protected:
    NotificationManagerTest() {
        NotificationService::SetCurrent(&service);
        RegisterMarkerScenes();
        engine().LoadSceneNow(1);
        // 10 minutes to the next stamina point, 30 minutes a point, 3 below a maximum of 10.
        NotificationManager::readInputs = [this] { return inputs; };
        inputs.stamina = 7;
        inputs.staminaMax = 10;
        inputs.staminaPeriod = 1800;
        inputs.secondsToNextStamina = 600;
        inputs.freeSummons = 0;
        inputs.freeSummonPeriod = 86400;
        inputs.secondsToNextFreeSummon = 3 * kHour;
    }
    ~NotificationManagerTest() override { NotificationService::SetCurrent(nullptr); }

    NotificationManager* Make() {
        platform::engine::GameObject* o = engine().CreateObject("Notifications");
        engine().DontDestroyOnLoad(o);
        auto* m = o->AddComponent<NotificationManager>();
        game.Step();  // only started components hear the pause
        return m;
    }
    void PauseAt(int hour, int minute) {
        game.clock().SetLocal(CalendarTime{2026, 3, 10, hour, minute, 0});
        now = static_cast<int64_t>(game.clock().NowUtcSeconds());
        engine().SendApplicationPause(true);
    }
    std::vector<Notification> On(const std::string& channel) const {
        std::vector<Notification> out;
        for (const Notification& n : service.Scheduled())
            if (n.channelId == channel) out.push_back(n);
        return out;
    }
    std::vector<int64_t> Offsets(const std::string& channel) const {
        std::vector<int64_t> out;
        for (const Notification& n : On(channel)) out.push_back(n.fireTimeUtc - now);
        return out;
    }

    RecordingNotifications service;
    ReminderInputs inputs;
    int64_t now = 0;
};

TEST_F(NotificationManagerTest, WakingRegistersTheThreeChannelsAndCancelsEverything) {
    Make();
    ASSERT_EQ(service.channels().size(), 3u);
    EXPECT_EQ(service.channels()[0].id, "lives");
    EXPECT_EQ(service.channels()[1].id, "chestid");
    EXPECT_EQ(service.channels()[2].id, "backid");
    EXPECT_EQ(service.channels()[0].name, LocalizationManager::Localize("Notifications.Stamina.Channel.Name"));
    EXPECT_EQ(service.scheduledCancels(), 1);
    EXPECT_EQ(service.displayedCancels(), 1);
}

TEST_F(NotificationManagerTest, PauseAtEightSchedulesStaminaSummonAndComeBackReminders) {
    Make();
    PauseAt(20, 0);
    // Stamina full at 21:10.
    EXPECT_EQ(Offsets("lives"), (std::vector<int64_t>{600 + 2 * 1800}));
    // Summons: 23:00 moved to 12:00; 11:00 is next to it, so 13:00; then 23:00s moved to 12:00.
    EXPECT_EQ(Offsets("chestid"), (std::vector<int64_t>{16 * kHour, 17 * kHour, 40 * kHour, 64 * kHour, 88 * kHour}));
    // Come back at 20:00 each day; the last summon fired at 12:00, far enough away.
    EXPECT_EQ(Offsets("backid"), (std::vector<int64_t>{1 * 86400, 2 * 86400, 3 * 86400, 4 * 86400, 5 * 86400,
                                                        6 * 86400, 7 * 86400, 14 * 86400, 28 * 86400}));
    const Notification stamina = On("lives").at(0);
    EXPECT_EQ(stamina.title, LocalizationManager::Localize("Notifications.Stamina.Title"));
    EXPECT_EQ(stamina.text, LocalizationManager::Localize("Notifications.Stamina.Body"));
    EXPECT_EQ(stamina.smallIcon, "icon_0");
    EXPECT_EQ(On("chestid").at(0).title, LocalizationManager::Localize("Notifications.Summon.Title"));
    EXPECT_EQ(On("backid").at(0).text, LocalizationManager::Localize("Notifications.ComeBack.Body"));
}

TEST_F(NotificationManagerTest, ALateStaminaReminderMovesThirteenHoursAndComeBackKeepsItsDistance) {
    Make();
    inputs.freeSummons = 1;  // the summons start one chip period (a day) from now
    PauseAt(21, 30);
    // 22:40 is not allowed: 11:40 the next day.
    EXPECT_EQ(Offsets("lives"), (std::vector<int64_t>{4200 + 13 * kHour}));
    // A day from now (21:30), then 9:30, 21:30; the fourth falls in the same hour as the third,
    // so 23:30, moved to 12:30; the fifth is far from 12:30.
    EXPECT_EQ(Offsets("chestid"),
              (std::vector<int64_t>{24 * kHour, 36 * kHour, 48 * kHour, 72 * kHour + 15 * kHour, 96 * kHour}));
    // Every come-back falls in the hour of the last summon (21:30): +2 h, then +13 h to 12:30.
    std::vector<int64_t> back;
    for (int64_t d : {1, 2, 3, 4, 5, 6, 7, 14, 28}) back.push_back(d * 24 * kHour + 15 * kHour);
    EXPECT_EQ(Offsets("backid"), back);
}

TEST_F(NotificationManagerTest, FullStaminaSendsNoStaminaReminder) {
    Make();
    inputs.stamina = 10;
    PauseAt(12, 0);
    EXPECT_TRUE(On("lives").empty());
    EXPECT_EQ(On("chestid").size(), 5u);
    EXPECT_EQ(On("backid").size(), 9u);
}

TEST_F(NotificationManagerTest, ResumingCancelsEveryReminderAndAPauseReplacesThePreviousSet) {
    Make();
    PauseAt(12, 0);
    ASSERT_EQ(service.Scheduled().size(), 15u);
    engine().SendApplicationPause(false);
    EXPECT_TRUE(service.Scheduled().empty());
    // The next pause starts over rather than adding to what was there.
    PauseAt(12, 5);
    PauseAt(12, 10);
    EXPECT_EQ(service.Scheduled().size(), 15u);
}

TEST_F(NotificationManagerTest, PausingInTheStartSceneSchedulesAndCancelsNothing) {
    Make();
    engine().LoadSceneNow(0);
    const int cancels = service.scheduledCancels();
    PauseAt(12, 0);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(service.scheduledCancels(), cancels);
}

TEST_F(NotificationManagerTest, TheSwitchIsStoredAndOffCancelsAtOnce) {
    NotificationManager* m = Make();
    PauseAt(12, 0);
    NotificationManager::Switch(false);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(Preferences::GetInt("notificationOn", 1), 0);
    EXPECT_FALSE(NotificationManager::IsOn());
    PauseAt(12, 0);
    EXPECT_TRUE(service.Scheduled().empty());
    NotificationManager::Switch(true);
    EXPECT_TRUE(m->notificationOn);
    EXPECT_EQ(Preferences::GetInt("notificationOn", 0), 1);
    EXPECT_TRUE(service.Scheduled().empty());  // only the next pause schedules
    PauseAt(12, 0);
    EXPECT_EQ(service.Scheduled().size(), 15u);
}

TEST_F(NotificationManagerTest, RemindersScheduledOnPauseSurviveARestartOfTheDesktopScheduler) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "rm_notify_restart";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<Notification> shown;
    auto record = [&shown](const Notification& n, const platform::notify::Channel*) {
        shown.push_back(n);
        return true;
    };
    std::vector<Notification> scheduled;
    {
        platform::notify::DesktopNotifications desktop(dir, record);
        NotificationService::SetCurrent(&desktop);
        Make();
        PauseAt(20, 0);
        scheduled = desktop.Scheduled();
        NotificationService::SetCurrent(&service);
    }
    ASSERT_EQ(scheduled.size(), 15u);
    platform::notify::DesktopNotifications again(dir, record);
    EXPECT_EQ(again.Scheduled(), scheduled);
    // At 21:10 only the stamina reminder is due; it is shown once and dropped for good.
    EXPECT_EQ(again.Poll(static_cast<double>(now + 4200)), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].channelId, "lives");
    EXPECT_EQ(again.Poll(static_cast<double>(now + 4200)), 0);
    platform::notify::DesktopNotifications third(dir, record);
    EXPECT_EQ(third.Scheduled().size(), 14u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace runemarch
