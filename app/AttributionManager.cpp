/*
 * Connects the install attribution service to the game: milestones go out to the service, and
 * conversion data comes back to be copied into analytics events. The manager's Awake hooks the
 * stage 30 win, and its Start passes the service a callback that finds the current receiver. The
 * receiver then runs a coroutine that waits for analytics, parses the text and logs the source
 * fields that are filled. The two components share no data and meet only through the static
 * receiver handle.
 */
#include "app/AttributionManager.h"

#include <nlohmann/json.hpp>

#include "battle/GameController.h"
#include "platform/analytics/AppEvents.h"
#include "platform/analytics/Attribution.h"
#include "platform/system/Log.h"

#ifndef RUNEMARCH_ATTRIBUTION_DEV_KEY
#define RUNEMARCH_ATTRIBUTION_DEV_KEY ""
#endif

namespace runemarch {

using platform::analytics::AppEventsService;
using platform::analytics::AttributionService;

platform::engine::Ref<AttributionManager> AttributionManager::Instance;
platform::engine::Ref<AttributionCallbacks> AttributionCallbacks::instance;

namespace {
// The flag belongs to the process and not to a component, so a manager made again with the start
// scene finds it already set.
bool& Started() {
    static bool started = false;
    return started;
}
}  // namespace

std::string AttributionManager::DeveloperKey() { return RUNEMARCH_ATTRIBUTION_DEV_KEY; }

void AttributionManager::ResetStatics() {
    Instance.reset();
    AttributionCallbacks::instance.reset();
    Started() = false;
}

void AttributionManager::Awake() {
    Instance = this;
    // The hook captures nothing and looks the manager up at each call, so it follows the newest
    // one and does nothing when there is none.
    GameControllerHooks::stage30Finished = [] {
        if (AttributionManager* m = Instance.get()) m->Stage30Finished();
    };
}

void AttributionManager::Start() {
    // Once per run, however often the start scene's objects are made.
    if (Started()) return;
    Started() = true;
    AttributionService& service = AttributionService::Current();
    const std::string key = DeveloperKey();
    service.SetDeveloperKey(key);
    service.SetAppId(kAppId);
    service.Start(key, "AttributionCallbacks", [](const std::string& data) {
        // Data that arrives while no receiver exists is dropped here; it is not queued.
        if (AttributionCallbacks* receiver = AttributionCallbacks::instance.get())
            receiver->OnConversionDataSuccess(data);
    });
}

void AttributionManager::OnDestroy() {
    // Only the registered manager clears the handle and the hook, so an older one destroyed late
    // leaves its successor's in place.
    if (Instance.get() == this) {
        Instance.reset();
        GameControllerHooks::stage30Finished = nullptr;
    }
}

void AttributionManager::TutorialFinished() {
    AttributionService::Current().SendRichEvent("Tutorial_finished", {{"tutorial_finished", "yes"}});
}

void AttributionManager::Stage30Finished() {
    AttributionService::Current().SendRichEvent("Stage_30_finished", {{"30_lvl_finished", "yes"}});
}

void AttributionCallbacks::Awake() { instance = this; }

void AttributionCallbacks::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void AttributionCallbacks::OnConversionDataSuccess(const std::string& conversionData) {
#ifndef NDEBUG
    // The cut applies to the log alone: the full text goes on to Parse, which rejects it if it is
    // too long.
    platform::system::LogInfo("Attribution conversion data: " + conversionData.substr(0, kMaxConversionBytes));
#else
    platform::system::LogInfo("Attribution conversion data received (" + std::to_string(conversionData.size()) +
                              " bytes)");
#endif
    StartCoroutine(WaitReplaceAndSend(conversionData));
}

// The text is taken by value so that the coroutine owns a copy; a reference could dangle after the
// first wait.
platform::engine::Routine AttributionCallbacks::WaitReplaceAndSend(std::string conversionData) {
    for (int check = 0; check < 10; ++check) {
        // Waiting comes before checking, so nothing is sent sooner than about 0.1 s, and after the
        // tenth check, at about 1 s, the data is given up.
        co_await platform::engine::WaitForSeconds(0.1f);
        if (AppEventsService::Current().IsInitialized()) {
            ReplaceAndSend(conversionData);
            co_return;
        }
    }
}

std::optional<Conversion> AttributionCallbacks::Parse(const std::string& conversionData) {
    if (conversionData.size() > kMaxConversionBytes) return std::nullopt;
    // Strict: no comments, no trailing text; a parse error yields nothing instead of throwing.
    nlohmann::json doc = nlohmann::json::parse(conversionData, nullptr, false, false);
    // Valid JSON of another kind, such as an array or a number, is refused too, because the
    // lookups below need an object.
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Conversion c;
    auto flag = doc.find("is_first_launch");
    c.is_first_launch = flag != doc.end() && flag->is_boolean() && flag->get<bool>();
    // A missing key, a null or a number reads as an empty string, which ReplaceAndSend skips.
    auto text = [&doc](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    c.media_source = text("media_source");
    c.campaign = text("campaign");
    c.adset = text("adset");
    return c;
}

void AttributionCallbacks::ReplaceAndSend(const std::string& conversionData) {
    std::optional<Conversion> c = Parse(conversionData);
    if (!c || !c->is_first_launch) return;
    // Each field stands alone: data with only a campaign logs one event.
    if (!c->media_source.empty()) LogMediaSource(c->media_source);
    if (!c->campaign.empty()) LogCampaign(c->campaign);
    if (!c->adset.empty()) LogAdset(c->adset);
}

void AttributionCallbacks::LogMediaSource(const std::string& value) {
    AppEventsService::Current().LogAppEvent("Media_Source", std::nullopt, {{"media_source", value}});
}

void AttributionCallbacks::LogCampaign(const std::string& value) {
    AppEventsService::Current().LogAppEvent("Campaign", std::nullopt, {{"campaign", value}});
}

void AttributionCallbacks::LogAdset(const std::string& value) {
    AppEventsService::Current().LogAppEvent("Adset", std::nullopt, {{"adset", value}});
}

}  // namespace runemarch
