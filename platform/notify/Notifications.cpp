/*
 * Holds the current notification service in a plain pointer, with a do-nothing service standing in
 * while it is null. Callers of Current() therefore get a usable reference without a check.
 * RecordingNotifications replaces a channel of the same id in place, so the list keeps its
 * registration order.
 */
#include "platform/notify/Notifications.h"

#include <algorithm>

namespace runemarch::platform::notify {

namespace {
class NoNotifications final : public NotificationService {
public:
    void RegisterChannel(const Channel&) override {}
    void Send(const Notification&) override {}
    void CancelAllScheduled() override {}
    void CancelAllDisplayed() override {}
    std::vector<Notification> Scheduled() const override { return {}; }
};

NoNotifications& Fallback() {
    static NoNotifications none;
    return none;
}

NotificationService*& CurrentSlot() {
    static NotificationService* current = nullptr;
    return current;
}
}  // namespace

NotificationService::~NotificationService() = default;

NotificationService& NotificationService::Current() {
    NotificationService* s = CurrentSlot();
    return s ? *s : Fallback();
}

// The slot does not own the service: reset it before destroying the service, or Current() returns
// a dangling reference.
void NotificationService::SetCurrent(NotificationService* service) { CurrentSlot() = service; }

void RecordingNotifications::RegisterChannel(const Channel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == channel.id; });
    if (it != channels_.end()) *it = channel;
    else channels_.push_back(channel);
}

}  // namespace runemarch::platform::notify
