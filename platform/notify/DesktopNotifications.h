#pragma once
// The desktop scheduler. Scheduled reminders are kept in notifications.json in the data folder
// (rewritten atomically after every change, so a reminder set before the game closes is still
// due at the next start). While the game runs, Poll shows each reminder whose time has come, once,
// and drops it: as a desktop notification through `notify-send` when the system has it on PATH
// (started directly, without a shell), otherwise as a line in the log. A damaged file is logged
// and set aside as notifications.json.bad; the scheduler then starts empty.
//
//   {"version":1,"scheduled":[{"title":"...","text":"...","icon":"icon_0","channel":"lives",
//                              "fireTime":1767261000}]}
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/notify/Notifications.h"

namespace runemarch::platform::notify {

class DesktopNotifications : public NotificationService {
public:
    // How a due reminder is shown; returns false when it could not be (it is then logged).
    using Presenter = std::function<bool(const Notification&, const Channel*)>;

    // Reads what an earlier run left scheduled. An empty presenter means: notify-send when found
    // on PATH, else the log.
    explicit DesktopNotifications(std::filesystem::path dataDir, Presenter presenter = {});

    void RegisterChannel(const Channel& channel) override;
    void Send(const Notification& notification) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override {}  // a desktop notification closes itself
    std::vector<Notification> Scheduled() const override { return scheduled_; }

    // Shows and drops every reminder due at nowUtc (seconds since 1970); returns how many.
    int Poll(double nowUtc);

    std::filesystem::path FilePath() const { return dir_ / "notifications.json"; }
    // The full path of notify-send on PATH, or empty.
    static std::string FindNotifySend();
    // Starts notify-send with the title and text as separate arguments; false if it could not start.
    static bool RunNotifySend(const std::string& program, const Notification& n, const Channel* channel);

private:
    void Load();
    void Save();

    std::filesystem::path dir_;
    Presenter presenter_;
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
};

// Polls the scheduler against the device clock about once a second of real time; returns the
// phase handler's token.
uint64_t InstallNotificationPump(engine::Engine& engine, DesktopNotifications& scheduler);

}  // namespace runemarch::platform::notify
