#pragma once
// The real HTTP client (libcurl). A blocking GET runs on the calling thread; each non-blocking
// GET runs on a worker thread of its own, and its result waits in a queue until Pump hands it
// to its callback on the main thread. Destroying the client aborts and joins every worker.
#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/net/HttpClient.h"

namespace runemarch::platform::net {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpResponse Get(const std::string& url, const HttpRequestOptions& options = {}) override;
    uint64_t GetAsync(const std::string& url, HttpCallback done, const HttpRequestOptions& options = {}) override;
    void Cancel(uint64_t id) override;
    size_t Pump() override;
    size_t PendingCount() const override { return callbacks_.size(); }

private:
    struct Worker {
        uint64_t id = 0;
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    bool Aborted(uint64_t id) const;
    void JoinFinished();

    // Main thread only.
    std::map<uint64_t, HttpCallback> callbacks_;
    std::list<Worker> workers_;
    uint64_t nextId_ = 0;

    // Shared with the workers.
    mutable std::mutex mutex_;
    std::vector<std::pair<uint64_t, HttpResponse>> finished_;
    std::set<uint64_t> cancelled_;
    std::atomic<bool> stopping_{false};
};

// Whether two absolute addresses share scheme, host and port (the rule for following a redirect).
bool SameOrigin(const std::string& a, const std::string& b);

}  // namespace runemarch::platform::net
