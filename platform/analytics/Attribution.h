#pragma once
// The install-attribution service: started once with a developer key and an application id, it
// reports milestones as rich events (text keys to text values) and hands the receiver the
// first-launch conversion data as JSON text, on the main thread, once it has it. Backends: the
// desktop one (DesktopAttribution: conversion data from a local file, events to a local log) and
// a recording one for tests (RecordingAttribution). Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace runemarch::platform::analytics {

using RichParams = std::map<std::string, std::string>;

class AttributionService {
public:
    using ConversionHandler = std::function<void(const std::string& conversionData)>;
    virtual ~AttributionService();

    virtual void SetDeveloperKey(const std::string& key) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    // The receiver is named for the service's records; onConversion gets the data (possibly inside the call).
    virtual void Start(const std::string& developerKey, const std::string& receiverName, ConversionHandler onConversion) = 0;
    virtual void SendRichEvent(const std::string& name, const RichParams& params) = 0;

    // Unset, a service that never calls back and drops every event.
    static AttributionService& Current();
    // nullptr restores the dropping service. The caller keeps ownership.
    static void SetCurrent(AttributionService* service);
};

struct RichEvent {
    std::string name;
    RichParams params;
    bool operator==(const RichEvent&) const = default;
};

// Keeps what it was told (tests); Deliver plays the service's callback.
class RecordingAttribution : public AttributionService {
public:
    void SetDeveloperKey(const std::string& key) override { developerKey = key; }
    void SetAppId(const std::string& id) override { appId = id; }
    void Start(const std::string& key, const std::string& receiver, ConversionHandler onConversion) override {
        ++starts;
        startKey = key;
        receiverName = receiver;
        handler = std::move(onConversion);
    }
    void SendRichEvent(const std::string& name, const RichParams& params) override { events.push_back({name, params}); }
    void Deliver(const std::string& text) {
        if (handler) handler(text);
    }

    std::string developerKey, appId, startKey, receiverName;
    int starts = 0;
    ConversionHandler handler;
    std::vector<RichEvent> events;
};

// The desktop service: nothing leaves the machine. At Start the conversion data is the text of
// attribution_conversion.json in the data folder, when present and not larger than the limit
// (absent: no callback); rich events are appended as JSON lines to attribution.jsonl.
class DesktopAttribution : public AttributionService {
public:
    static constexpr std::uintmax_t kMaxConversionBytes = 16 * 1024;
    explicit DesktopAttribution(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}

    void SetDeveloperKey(const std::string&) override {}
    void SetAppId(const std::string& id) override { appId_ = id; }
    void Start(const std::string& developerKey, const std::string& receiverName, ConversionHandler onConversion) override;
    void SendRichEvent(const std::string& name, const RichParams& params) override;

    std::filesystem::path ConversionPath() const { return dir_ / "attribution_conversion.json"; }
    std::filesystem::path LogPath() const { return dir_ / "attribution.jsonl"; }

private:
    std::filesystem::path dir_;
    std::string appId_;
};

}  // namespace runemarch::platform::analytics
