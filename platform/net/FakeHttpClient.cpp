/*
 * Answers each request from a script instead of the network, and logs the request before looking
 * the answer up. Get returns the answer at once, while GetAsync works it out at the call and parks
 * it in queue_ until Pump runs the callback. Cancel both erases from queue_ and notes the id in
 * cancelled_, since Pump moves the queue aside before it runs callbacks.
 */
#include "platform/net/FakeHttpClient.h"

#include <algorithm>

namespace runemarch::platform::net {

void FakeHttpClient::Clear() {
    responses_.clear();
    handler_ = nullptr;
    requests_.clear();
    queue_.clear();
}

HttpResponse FakeHttpClient::Answer(const std::string& url, const HttpRequestOptions& options) {
    // The match is on the exact address text, and a table entry wins over the handler.
    auto it = responses_.find(url);
    HttpResponse r;
    if (it != responses_.end()) r = it->second;
    else if (handler_) r = handler_(url, options);
    else r = Fail(HttpError::ConnectionFailed, "no scripted response for " + url);
    if (r.url.empty()) r.url = url;
    return r;
}

HttpResponse FakeHttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    requests_.push_back({url, options, false});
    return Answer(url, options);
}

uint64_t FakeHttpClient::GetAsync(const std::string& url, HttpCallback done, const HttpRequestOptions& options) {
    requests_.push_back({url, options, true});
    const uint64_t id = ++nextId_;
    // The answer is fixed here, so a SetResponse made between this call and Pump does not change
    // it.
    queue_.push_back({id, Answer(url, options), std::move(done)});
    return id;
}

void FakeHttpClient::Cancel(uint64_t id) {
    cancelled_.push_back(id);  // also stops one already taken out by a running Pump
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (it->id == id) {
            queue_.erase(it);
            return;
        }
}

size_t FakeHttpClient::Pump() {
    // Only what was queued before this call: requests made by a callback wait for the next Pump.
    std::deque<Queued> ready;
    ready.swap(queue_);
    size_t ran = 0;
    cancelled_.clear();
    for (auto& q : ready) {
        // Checked per entry because a callback earlier in this loop may have cancelled it: with
        // ids 1 and 2 ready, Cancel(2) from the first callback makes Pump return 1.
        if (std::find(cancelled_.begin(), cancelled_.end(), q.id) != cancelled_.end()) continue;
        if (q.done) q.done(q.response);
        ++ran;
    }
    cancelled_.clear();
    return ran;
}

HttpResponse FakeHttpClient::Respond(int status, std::string body, std::vector<std::pair<std::string, std::string>> headers) {
    HttpResponse r;
    r.error = HttpError::None;
    r.status = status;
    r.body = std::move(body);
    for (auto& [n, v] : headers) r.headers.Add(std::move(n), std::move(v));
    return r;
}

HttpResponse FakeHttpClient::Fail(HttpError error, std::string text) {
    HttpResponse r;
    r.error = error;
    r.errorText = text.empty() ? HttpErrorName(error) : std::move(text);
    return r;
}

}  // namespace runemarch::platform::net
