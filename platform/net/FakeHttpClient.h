#pragma once
// A scripted HTTP client for tests: answers by address from a table (or a handler), records
// every request, and delivers non-blocking answers only from Pump, like the real one.
#include <deque>
#include <map>

#include "platform/net/HttpClient.h"

namespace runemarch::platform::net {

class FakeHttpClient final : public HttpClient {
public:
    struct Request {
        std::string url;
        HttpRequestOptions options;
        bool async = false;
    };
    using Handler = std::function<HttpResponse(const std::string& url, const HttpRequestOptions& options)>;

    // Every later GET of `url` answers `response`.
    void SetResponse(const std::string& url, HttpResponse response) { responses_[url] = std::move(response); }
    // Asked for addresses without a scripted response (default: a refused connection).
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void Clear();

    HttpResponse Get(const std::string& url, const HttpRequestOptions& options = {}) override;
    uint64_t GetAsync(const std::string& url, HttpCallback done, const HttpRequestOptions& options = {}) override;
    void Cancel(uint64_t id) override;
    size_t Pump() override;
    size_t PendingCount() const override { return queue_.size(); }

    const std::vector<Request>& Requests() const { return requests_; }

    // Building blocks for scripts.
    static HttpResponse Respond(int status, std::string body = {},
                                std::vector<std::pair<std::string, std::string>> headers = {});
    static HttpResponse Fail(HttpError error, std::string text = {});

private:
    HttpResponse Answer(const std::string& url, const HttpRequestOptions& options);

    std::map<std::string, HttpResponse> responses_;
    Handler handler_;
    std::vector<Request> requests_;
    struct Queued { uint64_t id; HttpResponse response; HttpCallback done; };
    std::deque<Queued> queue_;
    std::vector<uint64_t> cancelled_;
    uint64_t nextId_ = 0;
};

}  // namespace runemarch::platform::net
