/*
 * Keeps logged events in memory and queues ready callbacks from Init until BecomeReady runs them,
 * so a test decides when waiting code goes on.
 */
#include "platform/analytics/RecordingAppEvents.h"

namespace runemarch::platform::analytics {

void RecordingAppEvents::Init(std::function<void()> onReady) {
    ++initCalls_;
    if (onReady) pending_.push_back(std::move(onReady));
    if (readyOnInit_ || ready_) BecomeReady();
}

void RecordingAppEvents::BecomeReady() {
    ready_ = true;
    // Emptying the queue first lets a callback call Init again without changing the list this loop
    // walks.
    auto callbacks = std::move(pending_);
    pending_.clear();
    for (auto& cb : callbacks) cb();
}

void RecordingAppEvents::LogAppEvent(const std::string& name, std::optional<double> valueToSum, const Params& params) {
    events_.push_back({name, valueToSum, params});
}

std::vector<std::string> RecordingAppEvents::EventNames() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

}  // namespace runemarch::platform::analytics
