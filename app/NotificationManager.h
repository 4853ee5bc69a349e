#pragma once
// Reminders through the platform's local notifications: stamina full again, the free summon
// ready, and, over four weeks, to come back. They are computed only when the game goes to the
// background outside the start scene; every pause, every resume and every wake first cancels all
// of them, so nothing is pending while the game is played. The settings popup's reminder
// switch is RegisterForNotif / CancelNotif. One instance lives on the persistent application
// object.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace runemarch {

// What the reminders are computed from, read at the pause.
struct ReminderInputs {
    int32_t stamina = 0;
    int32_t staminaMax = 0;
    int64_t staminaPeriod = 0;         // seconds per stamina point
    int64_t secondsToNextStamina = 0;  // whole seconds left on the stamina timer
    int32_t freeSummons = 0;           // free summon chips held
    int64_t freeSummonPeriod = 0;
    int64_t secondsToNextFreeSummon = 0;
};

class NotificationManager : public platform::engine::Component {
    RM_COMPONENT(NotificationManager, "NotificationManager")
public:
    static platform::engine::Ref<NotificationManager> instance;
    static const std::string freeSummonId;      // "chestid"
    static const std::string goBackID;          // "backid"
    static const std::string staminaRstoredId;  // "lives"

    bool notificationOn = true;
    int androidSDKVersion = 0;
    int notificationGateHourMax = 22;
    int notificationGateHourMin = 9;
    int notificationDiffHours = 2;
    int notificationDeltaHours = 2;

    // The stored switch: "notificationOn", missing reads as on.
    static constexpr const char* kNotificationKey = "notificationOn";

    // The switch as the settings popup shows it: the live instance's, else the stored one.
    static bool IsOn();
    // The settings popup's switch: the live instance's RegisterForNotif / CancelNotif, or with no
    // instance (a menu opened without the shell) only the stored switch.
    static void Switch(bool on);
    // Switch on and store it (written without a flush); nothing is scheduled before the next pause.
    void RegisterForNotif();
    // Switch off, cancel every scheduled and displayed reminder, store the switch.
    void CancelNotif();
    // The hour of the day (device time) of that moment is from the gate's minimum to below its maximum.
    bool IsInAllowedTime(double fireTimeUtc) const;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // The profile's stamina and free summon (PlayerData) and their timers (TimersController).
    static ReminderInputs ReadInputs();
    // Replaces ReadInputs (tests); unset, the profile is read.
    static std::function<ReminderInputs()> readInputs;

    static void ResetStatics() {
        instance.reset();
        readInputs = nullptr;
    }

private:
    void ScheduleLocalNotifications();
    void ScheduleAndroidNotification(const std::string& title, const std::string& text, const std::string& channelId,
                                     int64_t secondsFromNow);
    static void CancelAll();
    int HourOf(int64_t secondsFromNow) const;
    double now_ = 0;  // the moment of the pause being scheduled
};

}  // namespace runemarch
