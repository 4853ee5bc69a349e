#pragma once
// Install attribution. AttributionManager starts the attribution service once per run and sends
// the two milestone events; AttributionCallbacks receives the service's first-launch conversion
// data and copies where the install came from into the analytics events (only on the first
// launch, only once analytics is ready, within ten checks 0.1 s apart). Both live on persistent
// objects of the start scene.
//
// The conversion data is untrusted text: it is read by a strict JSON parser within a size limit,
// `is_first_launch` counts only when it is the boolean true, and its values go nowhere but into
// analytics parameters. The raw text is logged in Debug builds only. The developer key is a build
// setting (RUNEMARCH_ATTRIBUTION_DEV_KEY) and is never logged.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace runemarch {

class AttributionManager : public platform::engine::Component {
    RM_COMPONENT(AttributionManager, "AttributionManager")
public:
    static constexpr const char* kAppId = "com.corvagen.runemarch";

    static platform::engine::Ref<AttributionManager> Instance;

    // Rich event "Tutorial_finished" with "tutorial_finished" = "yes".
    void TutorialFinished();
    // Rich event "Stage_30_finished" with "30_lvl_finished" = "yes", on every win of that level.
    void Stage30Finished();

    // The developer key this build was made with (empty when none was set).
    static std::string DeveloperKey();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Clears the instance and the once-per-run start (tests).
    static void ResetStatics();
};

struct Conversion {
    bool is_first_launch = false;
    std::string media_source;
    std::string campaign;
    std::string adset;
};

class AttributionCallbacks : public platform::engine::Component {
    RM_COMPONENT(AttributionCallbacks, "AttributionCallbacks")
public:
    static constexpr std::size_t kMaxConversionBytes = 16 * 1024;
    static platform::engine::Ref<AttributionCallbacks> instance;

    // The service's conversion-data callback.
    void OnConversionDataSuccess(const std::string& conversionData);
    platform::engine::Routine WaitReplaceAndSend(std::string conversionData);
    void ReplaceAndSend(const std::string& conversionData);
    void LogMediaSource(const std::string& value);
    void LogCampaign(const std::string& value);
    void LogAdset(const std::string& value);

    // The record, or nothing for text that is not a JSON object within the size limit.
    static std::optional<Conversion> Parse(const std::string& conversionData);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace runemarch
