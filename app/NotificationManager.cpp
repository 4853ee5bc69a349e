/*
 * Turns the player's state at a pause into a batch of scheduled notifications. OnApplicationPause
 * clears the old batch, then ScheduleLocalNotifications fixes now_, reads the inputs once and
 * sends the stamina, summon and come-back reminders in that order, because the later groups are
 * spaced against the earlier ones. Times are offsets in seconds from now_, moved first away from
 * an earlier reminder's hour and then into the allowed hours. A live instance keeps the switch in
 * both notificationOn and Preferences.
 */
#include "app/NotificationManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "data/PlayerData.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"
#include "platform/notify/Notifications.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/DeviceClock.h"

namespace runemarch {

using platform::notify::Channel;
using platform::notify::Notification;
using platform::notify::NotificationService;
using platform::prefs::Preferences;
using RT = GameSetting::ResourceType;

platform::engine::Ref<NotificationManager> NotificationManager::instance;
const std::string NotificationManager::freeSummonId = "chestid";
const std::string NotificationManager::goBackID = "backid";
const std::string NotificationManager::staminaRstoredId = "lives";
std::function<ReminderInputs()> NotificationManager::readInputs;

namespace {
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;

int64_t SecondsUntilNext(RT type) {
    TimersController* timers = TimersController::Instance();
    if (!timers) return 0;
    // A fraction is dropped and a negative time counts as 0: 12.9 seconds gives 12, and -3 gives
    // 0.
    return std::max<int64_t>(0, static_cast<int64_t>(std::floor(timers->GetResource(type).TotalSeconds())));
}
}  // namespace

ReminderInputs NotificationManager::ReadInputs() {
    if (readInputs) return readInputs();
    ReminderInputs in;
    in.stamina = PlayerData::GetStamina();
    in.staminaMax = PlayerData::GetResourceMaxValue(RT::Stamina);
    in.staminaPeriod = PlayerData::GetResourceRegenTime(RT::Stamina);
    in.secondsToNextStamina = SecondsUntilNext(RT::Stamina);
    in.freeSummons = PlayerData::GetResource(RT::FreeSummonChip);
    in.freeSummonPeriod = PlayerData::GetResourceRegenTime(RT::FreeSummonChip);
    in.secondsToNextFreeSummon = SecondsUntilNext(RT::FreeSummonChip);
    return in;
}

bool NotificationManager::IsOn() {
    if (NotificationManager* m = instance.get()) return m->notificationOn;
    return Preferences::GetInt(kNotificationKey, 1) == 1;
}

void NotificationManager::Switch(bool on) {
    if (NotificationManager* m = instance.get()) {
        if (on) m->RegisterForNotif();
        else m->CancelNotif();
        return;
    }
    // The next instance picks this value up in Awake.
    Preferences::SetInt(kNotificationKey, on ? 1 : 0);
}

void NotificationManager::Awake() {
    instance = this;
    notificationOn = Preferences::GetInt(kNotificationKey, 1) == 1;
    // The channel ids must match those passed to ScheduleAndroidNotification, since Android shows
    // a notification only through a channel that exists.
    NotificationService& service = NotificationService::Current();
    service.RegisterChannel({staminaRstoredId, LocalizationManager::Localize("Notifications.Stamina.Channel.Name"),
                             LocalizationManager::Localize("Notifications.Stamina.Channel.Desc")});
    service.RegisterChannel({freeSummonId, LocalizationManager::Localize("Notifications.Summon.Channel.Name"),
                             LocalizationManager::Localize("Notifications.Summon.Channel.Desc")});
    service.RegisterChannel({goBackID, LocalizationManager::Localize("Notifications.Back.Channel.Name"),
                             LocalizationManager::Localize("Notifications.Back.Channel.Desc")});
    CancelAll();
}

void NotificationManager::OnDestroy() {
    // A newer instance may have taken the place already, and it must stay registered.
    if (instance.get() == this) instance.reset();
}

void NotificationManager::RegisterForNotif() {
    notificationOn = true;
    Preferences::SetInt(kNotificationKey, 1);
}

void NotificationManager::CancelNotif() {
    notificationOn = false;
    CancelAll();
    Preferences::SetInt(kNotificationKey, 0);
}

void NotificationManager::CancelAll() {
    NotificationService::Current().CancelAllScheduled();
    NotificationService::Current().CancelAllDisplayed();
}

bool NotificationManager::IsInAllowedTime(double fireTimeUtc) const {
    int hour = platform::system::DeviceClock::Current().LocalCalendar(fireTimeUtc).hour;
    // With the default gate 21:59 is allowed and 22:00 is not.
    return hour >= notificationGateHourMin && hour < notificationGateHourMax;
}

int NotificationManager::HourOf(int64_t secondsFromNow) const {
    // Depends on now_, so it is meaningful only after ScheduleLocalNotifications has set it.
    return platform::system::DeviceClock::Current().LocalCalendar(now_ + static_cast<double>(secondsFromNow)).hour;
}

void NotificationManager::OnApplicationPause(bool paused) {
    // Back in the game: a reminder about stamina or the summon the player can now see for
    // themselves would only be noise, and the next pause computes them afresh.
    if (!paused) return CancelAll();
    auto* engine = platform::engine::Engine::CurrentOrNull();
    // Returns before the cancel, so a pause in the start scene neither clears nor schedules
    // anything.
    if (!engine || engine->activeSceneIndex() == AppManager::kStartScene) return;
    CancelAll();
    if (notificationOn) ScheduleLocalNotifications();
}

void NotificationManager::ScheduleLocalNotifications() {
    // Whole seconds of the device clock, so every offset lands on the hour rules exactly.
    now_ = std::floor(platform::system::DeviceClock::Current().NowUtcSeconds());
    // The length of the allowed window, 13 hours by default. Added to a forbidden hour it lands
    // inside the window: 22 becomes 11 and 8 becomes 21. Other gate hours need this checked again.
    const int64_t gateMove = static_cast<int64_t>(notificationGateHourMax - notificationGateHourMin) * kHour;
    auto closeToLast = [&](int64_t offset, int64_t lastOffset) {
        // Compares hours of the day only, not the days: 10:50 and 11:05 differ by 1 and are close,
        // even when they fall on different dates.
        return std::abs(HourOf(offset) - HourOf(lastOffset)) < notificationDiffHours;
    };
    auto allowed = [&](int64_t offset) { return IsInAllowedTime(now_ + static_cast<double>(offset)); };

    // 1. Stamina full again.
    int64_t s = 0;
    int64_t last = 0;  // offsets from now: "last" is a moment, first now
    const ReminderInputs in = ReadInputs();
    if (in.stamina < in.staminaMax) {
        // The running timer brings the first point and each further one takes a full period. With
        // 3 of 10 stamina, 120 seconds left and a period of 600, this is 120 + 6 * 600 = 3720.
        s = in.secondsToNextStamina + static_cast<int64_t>(in.staminaMax - in.stamina - 1) * in.staminaPeriod;
        if (!allowed(s)) s += gateMove;
        ScheduleAndroidNotification(LocalizationManager::Localize("Notifications.Stamina.Title"),
                                    LocalizationManager::Localize("Notifications.Stamina.Body"), staminaRstoredId, s);
        last = s;
    }

    // 2. The free summon, five times.
    const int64_t base = in.freeSummons <= 0 ? in.secondsToNextFreeSummon : in.freeSummonPeriod;
    // The offsets are hours after the base, which is the running timer when no chip is held and a
    // full period when one is. With 1800 seconds left, the second reminder starts from 1800 +
    // 43200 = 45000.
    for (int64_t k : {0, 12, 24, 48, 72}) {
        int64_t b = base + k * kHour;
        // With stamina already full, last is still 0, the pause itself: paused at 14:00 with a
        // chip due at 15:00, the first reminder moves to 17:00. The gate test must follow, since
        // this shift can push a time past closing.
        if (closeToLast(b, last)) b += notificationDeltaHours * kHour;
        if (!allowed(b)) b += gateMove;
        ScheduleAndroidNotification(LocalizationManager::Localize("Notifications.Summon.Title"),
                                    LocalizationManager::Localize("Notifications.Summon.Body"), freeSummonId, b);
        // Keeps whichever is later, the stamina reminder or this one, as the moment the next is
        // compared with.
        last = std::max(s, b);
    }

    // 3. Come back, over four weeks.
    for (int64_t d : {1, 2, 3, 4, 5, 6, 7, 14, 28}) {
        // Whole days keep the hour of the pause, barring a clock change. Here last is not updated,
        // so every day is compared with the value the summon loop left.
        int64_t b = d * kDay;
        if (closeToLast(b, last)) b += notificationDeltaHours * kHour;
        if (!allowed(b)) b += gateMove;
        ScheduleAndroidNotification(LocalizationManager::Localize("Notifications.ComeBack.Title"),
                                    LocalizationManager::Localize("Notifications.ComeBack.Body"), goBackID, b);
    }
}

void NotificationManager::ScheduleAndroidNotification(const std::string& title, const std::string& text,
                                                      const std::string& channelId, int64_t secondsFromNow) {
    Notification n;
    n.title = title;
    n.text = text;
    n.smallIcon = "icon_0";
    n.channelId = channelId;
    // Uses the same now_ as the hour checks, so the time sent is the one that was tested.
    n.fireTimeUtc = static_cast<int64_t>(now_) + secondsFromNow;
    NotificationService::Current().Send(n);
}

}  // namespace runemarch
