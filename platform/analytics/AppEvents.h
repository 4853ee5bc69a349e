#pragma once
// The app-events analytics service: initialise with a ready callback, activate the application,
// log named events with an optional value to sum and a map of typed parameters. Backends: the
// desktop event sink (DesktopAppEvents, one JSON line per event in the data folder) and a
// recording service for tests (RecordingAppEvents). Everything is called on the main thread
// and every callback arrives on it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace runemarch::platform::analytics {

// Integers or texts; a floating-point value where a caller really has one.
using ParamValue = std::variant<int64_t, double, std::string>;
using Params = std::map<std::string, ParamValue>;

struct AppEvent {
    std::string name;
    std::optional<double> valueToSum;
    Params params;
    bool operator==(const AppEvent&) const = default;
};

class AppEventsService {
public:
    virtual ~AppEventsService();

    // Starts the service; onReady runs on the main thread once it is ready (possibly inside
    // the call). A second call while starting or ready only adds the callback.
    virtual void Init(std::function<void()> onReady) = 0;
    virtual bool IsInitialized() const = 0;
    // The application came to the front.
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum, const Params& params) = 0;

    // The service the game reports to. Unset, one that is ready at once and drops everything.
    static AppEventsService& Current();
    // nullptr restores the dropping service. The caller keeps ownership.
    static void SetCurrent(AppEventsService* service);
};

// A parameter value as text, for logs and tests ("12", "Knight", "0.5").
std::string ParamToText(const ParamValue& value);

}  // namespace runemarch::platform::analytics
