#pragma once
// Local notifications: channels, reminders scheduled for a moment in universal time, and
// cancelling every scheduled or every displayed one. The game reaches the service through
// Current(); unset, a service that keeps nothing. Backends: the desktop scheduler
// (DesktopNotifications: reminders kept in the data folder and shown while the game runs) and a
// recording one for tests (RecordingNotifications). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace runemarch::platform::notify {

enum class Importance : int { Low = 2, Default = 3, High = 4 };

struct Channel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
    bool operator==(const Channel&) const = default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string channelId;
    int64_t fireTimeUtc = 0;  // universal seconds since 1970; never repeats
    bool operator==(const Notification&) const = default;
};

class NotificationService {
public:
    virtual ~NotificationService();

    // Registering a channel again replaces its name and description.
    virtual void RegisterChannel(const Channel& channel) = 0;
    // A notification whose time has already come is shown at the next chance.
    virtual void Send(const Notification& notification) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
    // What is still waiting to be shown, in the order it was sent.
    virtual std::vector<Notification> Scheduled() const = 0;

    static NotificationService& Current();
    // nullptr restores the service that keeps nothing. The caller keeps ownership.
    static void SetCurrent(NotificationService* service);
};

// Keeps everything in memory and counts the cancels (tests).
class RecordingNotifications : public NotificationService {
public:
    void RegisterChannel(const Channel& channel) override;
    void Send(const Notification& notification) override { scheduled_.push_back(notification); }
    void CancelAllScheduled() override {
        scheduled_.clear();
        ++scheduledCancels_;
    }
    void CancelAllDisplayed() override { ++displayedCancels_; }
    std::vector<Notification> Scheduled() const override { return scheduled_; }

    const std::vector<Channel>& channels() const { return channels_; }
    int scheduledCancels() const { return scheduledCancels_; }
    int displayedCancels() const { return displayedCancels_; }

private:
    std::vector<Channel> channels_;
    std::vector<Notification> scheduled_;
    int scheduledCancels_ = 0;
    int displayedCancels_ = 0;
};

}  // namespace runemarch::platform::notify
