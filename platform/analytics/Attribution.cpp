/*
 * Routes attribution calls through one static pointer, with a do-nothing service standing in while
 * it is null. The desktop backend reads conversion data from a local file during Start and hands
 * it over before Start returns. Rich events go to a separate log, each stamped with the
 * application id held at that moment, so SetAppId has to come before the first event.
 */
#include "platform/analytics/Attribution.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/system/Log.h"

namespace runemarch::platform::analytics {

namespace {
class NoAttribution final : public AttributionService {
public:
    void SetDeveloperKey(const std::string&) override {}
    void SetAppId(const std::string&) override {}
    void Start(const std::string&, const std::string&, ConversionHandler) override {}
    void SendRichEvent(const std::string&, const RichParams&) override {}
};

AttributionService*& Slot() {
    static AttributionService* current = nullptr;
    return current;
}
}  // namespace

AttributionService::~AttributionService() = default;

AttributionService& AttributionService::Current() {
    static NoAttribution none;
    return Slot() ? *Slot() : none;
}

void AttributionService::SetCurrent(AttributionService* service) { Slot() = service; }

void DesktopAttribution::Start(const std::string&, const std::string&, ConversionHandler onConversion) {
    std::error_code ec;
    const std::filesystem::path file = ConversionPath();
    if (!std::filesystem::is_regular_file(file, ec)) return;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // A file of exactly 16384 bytes is accepted and one of 16385 is refused, in which case the
    // handler is not called.
    if (ec || size > kMaxConversionBytes) {
        system::LogWarning("Attribution: " + file.string() + " is unreadable or too large; ignored");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (onConversion) onConversion(text.str());
}

void DesktopAttribution::SendRichEvent(const std::string& name, const RichParams& params) {
    nlohmann::json line = {{"type", "rich"}, {"app", appId_}, {"name", name}, {"params", params}};
    std::ofstream out(LogPath(), std::ios::app);
    // Bytes that are not valid UTF-8 are replaced, because a strict dump would throw on them.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) system::LogWarning("Attribution: cannot write " + LogPath().string());
}

}  // namespace runemarch::platform::analytics
