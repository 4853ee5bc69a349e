/*
 * Provides header lookup, error names and the process-wide current client. Lookups scan the
 * headers in arrival order, ignoring ASCII case. Current() fills an empty slot with a
 * CurlHttpClient, and SetCurrent hands the slot a new owner, which destroys the client held
 * before.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlHttpClient.h"

namespace runemarch::platform::net {
namespace {
bool SameNameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folding by hand keeps the locale out of it: "Date" equals "date", while bytes outside A
        // to Z must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::unique_ptr<HttpClient>& Slot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}
}  // namespace

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None: return "None";
        case HttpError::Timeout: return "Timeout";
        case HttpError::ConnectionFailed: return "ConnectionFailed";
        case HttpError::InvalidUrl: return "InvalidUrl";
        case HttpError::TooLarge: return "TooLarge";
        case HttpError::Cancelled: return "Cancelled";
        case HttpError::Failed: return "Failed";
    }
    return "Failed";
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& [n, v] : entries_)
        if (SameNameNoCase(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : entries_)
        if (SameNameNoCase(n, name)) out.push_back(v);
    return out;
}

HttpClient& HttpClient::Current() {
    auto& c = Slot();
    // Tested on each call, so a slot emptied by SetCurrent(nullptr) is filled again here.
    if (!c) c = std::make_unique<CurlHttpClient>();
    return *c;
}

// References taken from Current() earlier dangle after this; fetch the client anew instead of
// keeping it.
void HttpClient::SetCurrent(std::unique_ptr<HttpClient> client) { Slot() = std::move(client); }

}  // namespace runemarch::platform::net
