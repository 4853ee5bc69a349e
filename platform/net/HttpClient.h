#pragma once
// HTTP GET for the game: the network-time request at start-up (blocking, with a total time-out,
// reading the "date" header) and the internet probe before a purchase (non-blocking; its answer
// is delivered on the main thread from Pump, which the engine calls every frame).
//
// Nothing here throws: every failure comes back as a response whose error says what went wrong.
// Redirects are not followed unless the options allow same-host ones.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runemarch::platform::net {

enum class HttpError {
    None = 0,          // a response arrived (any status)
    Timeout,           // the total time-out ran out
    ConnectionFailed,  // refused, unreachable, or the host name did not resolve
    InvalidUrl,        // not an http or https address
    TooLarge,          // the body exceeded the options' limit
    Cancelled,         // cancelled, or the client shut down
    Failed,            // anything else (broken connection, malformed response ...)
};
const char* HttpErrorName(HttpError error);

// Response headers in arrival order; names compare without regard to case.
class HttpHeaders {
public:
    void Add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }
    // The first header of that name.
    std::optional<std::string> Get(std::string_view name) const;
    std::vector<std::string> GetAll(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

struct HttpResponse {
    HttpError error = HttpError::Failed;
    std::string errorText;  // for the log
    int status = 0;         // 0 unless a response arrived
    HttpHeaders headers;
    std::string body;
    std::string url;        // the address finally answered (after followed redirects)

    // A response arrived (the status may still be 404 or 500).
    bool ok() const { return error == HttpError::None; }
    // A response arrived with a 2xx status.
    bool success() const { return ok() && status >= 200 && status < 300; }
};

struct HttpRequestOptions {
    // For the whole request: connecting, sending, waiting and reading. Non-positive or
    // non-finite values mean the default of 10 s; a request never waits without limit.
    double timeoutSeconds = 10.0;
    // Follow redirects to the same scheme, host and port (at most maxRedirects of them).
    bool followSameHostRedirects = false;
    int maxRedirects = 5;
    size_t maxBodyBytes = 16u << 20;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // Blocks until the response arrives or the time-out runs out.
    virtual HttpResponse Get(const std::string& url, const HttpRequestOptions& options = {}) = 0;
    // Starts a request and returns at once with its id; `done` runs later on the main thread,
    // from Pump, exactly once (unless cancelled first).
    virtual uint64_t GetAsync(const std::string& url, HttpCallback done, const HttpRequestOptions& options = {}) = 0;
    // The callback of that request will not run.
    virtual void Cancel(uint64_t id) = 0;
    // Runs the callbacks of the requests that finished since the last call; returns how many ran.
    // Requests started from inside a callback are delivered by a later Pump.
    virtual size_t Pump() = 0;
    // Requests started and not yet delivered or cancelled.
    virtual size_t PendingCount() const = 0;

    // The client the game uses: a CurlHttpClient unless one was set.
    static HttpClient& Current();
    // Replaces it (nullptr restores a fresh CurlHttpClient on next use).
    static void SetCurrent(std::unique_ptr<HttpClient> client);
    static void ResetCurrent() { SetCurrent(nullptr); }
};

}  // namespace runemarch::platform::net
