/*
 * Holds one process-wide pointer to the analytics service in use and falls back to a dropping
 * service while that pointer is null, so Current has something to return before a backend is
 * registered.
 */
#include "platform/analytics/AppEvents.h"

#include <charconv>

namespace runemarch::platform::analytics {
namespace {

// Ready at once and drops everything: what the game reports to when no backend was chosen.
class DroppingAppEvents : public AppEventsService {
public:
    void Init(std::function<void()> onReady) override {
        if (onReady) onReady();
    }
    bool IsInitialized() const override { return true; }
    void ActivateApp() override {}
    void LogAppEvent(const std::string&, std::optional<double>, const Params&) override {}
};

AppEventsService*& CurrentSlot() {
    static AppEventsService* service = nullptr;
    return service;
}

}  // namespace

// Clears the slot only when it holds this object, so destroying a service that was already
// replaced leaves its successor registered.
AppEventsService::~AppEventsService() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

AppEventsService& AppEventsService::Current() {
    if (AppEventsService* s = CurrentSlot()) return *s;
    static DroppingAppEvents dropping;
    return dropping;
}

void AppEventsService::SetCurrent(AppEventsService* service) { CurrentSlot() = service; }

std::string ParamToText(const ParamValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    char buf[64];
    // to_chars writes no terminator, so the text ends at r.ptr. It gives the shortest form that
    // reads back as the same double: 12.0 becomes "12".
    auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(value));
    return std::string(buf, r.ptr);
}

}  // namespace runemarch::platform::analytics
