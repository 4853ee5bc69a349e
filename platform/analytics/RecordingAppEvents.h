#pragma once
// An analytics service for tests: keeps every event, counts activations, and becomes ready at
// once or when the test says so.
#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/AppEvents.h"

namespace runemarch::platform::analytics {

class RecordingAppEvents : public AppEventsService {
public:
    // readyOnInit false: Init only queues its callback until BecomeReady.
    explicit RecordingAppEvents(bool readyOnInit = true) : readyOnInit_(readyOnInit) {}

    void Init(std::function<void()> onReady) override;
    bool IsInitialized() const override { return ready_; }
    void ActivateApp() override { ++activations_; }
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum, const Params& params) override;

    // Marks the service ready and runs the queued callbacks in the order they were given.
    void BecomeReady();

    const std::vector<AppEvent>& Events() const { return events_; }
    std::vector<std::string> EventNames() const;
    void Clear() { events_.clear(); }
    int InitCalls() const { return initCalls_; }
    int Activations() const { return activations_; }

private:
    bool readyOnInit_;
    bool ready_ = false;
    int initCalls_ = 0;
    int activations_ = 0;
    std::vector<std::function<void()>> pending_;
    std::vector<AppEvent> events_;
};

}  // namespace runemarch::platform::analytics
