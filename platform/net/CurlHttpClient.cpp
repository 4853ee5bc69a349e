/*
 * Performs HTTP GETs through libcurl, either on the calling thread or on a worker. Both ways go
 * through Perform, which checks the address, opens the library and runs PerformOnce for each hop
 * under one shared time limit; the libcurl callbacks fill the response and enforce the body limit
 * and cancellation. A worker leaves its result in finished_, and Pump matches it by id with the
 * callback kept in callbacks_, so a result is delivered only when Pump runs. Failures are returned
 * as a response carrying an error and a text.
 */
#include "platform/net/CurlHttpClient.h"

#include <chrono>
#include <cmath>

#include "platform/net/CurlLibrary.h"
#include "platform/system/Log.h"

namespace runemarch::platform::net {
namespace {
using Clock = std::chrono::steady_clock;

// State the libcurl callbacks reach through their user pointer. It lives on the stack of
// PerformOnce and points at the response there, which is enough because the callbacks run inside
// easy_perform.
struct Transfer {
    HttpResponse* response = nullptr;
    size_t maxBody = 0;
    bool tooLarge = false;
    std::function<bool()> aborted;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A chunk that would pass the limit is refused whole: with a limit of 100 and 90 bytes held,
    // 20 more are dropped, while 10 more still fit. The flag lets PerformOnce tell this from other
    // write errors.
    if (t->response->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->response->body.append(data, n);
    return n;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        t->response->headers.Clear();  // a new response begins (after "100 Continue")
        return n;
    }
    const size_t colon = line.find(':');
    // The blank line that ends the headers has no colon and is skipped. "Content-Type:
    // text/html\r\n" is stored as "Content-Type" and "text/html".
    if (colon != std::string_view::npos && colon > 0)
        t->response->headers.Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return n;
}

// Runs on the thread that performs the transfer. Returning 1 makes easy_perform end with
// CURLE_ABORTED_BY_CALLBACK, which becomes Cancelled; a blocking Get passes no aborted function
// and so runs on to its end or time-out.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->aborted && t->aborted() ? 1 : 0;
}

HttpResponse Fail(HttpError e, std::string text) {
    HttpResponse r;
    r.error = e;
    r.errorText = std::move(text);
    return r;
}

bool IsWebUrl(const std::string& url) {
    auto starts = [&](const char* p) {
        const size_t n = std::char_traits<char>::length(p);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != p[i]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

// One request and response, no redirects followed.
HttpResponse PerformOnce(const CurlApi& curl, const std::string& url, long timeoutMs, size_t maxBody, const std::function<bool()>& aborted,
                         std::string* redirectTo) {
    HttpResponse r;
    r.url = url;
    CURL* h = curl.easy_init();
    if (!h) return Fail(HttpError::Failed, "could not create a transfer");
    char errbuf[CURL_ERROR_SIZE] = {0};
    Transfer t{&r, maxBody, false, aborted};
    curl.easy_setopt(h, CURLOPT_URL, url.c_str());
    curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: safe on worker threads
    curl.easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl.easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(h, CURLOPT_USERAGENT, "Runemarch/0.1");
    curl.easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl.easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl.easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl.easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl.easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    // libcurl leaves the progress callback uncalled unless this is 0, and cancelling depends on
    // that callback.
    curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    const CURLcode rc = curl.easy_perform(h);
    // Copied into a string before the handle is cleaned up; the general text for the code stands
    // in when libcurl wrote no detail.
    const std::string text = errbuf[0] ? errbuf : curl.easy_strerror(rc);
    switch (rc) {
        case CURLE_OK: {
            long status = 0;
            curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            r.error = HttpError::None;
            char* location = nullptr;
            // libcurl gives the target as an absolute address, even for a relative Location
            // header. The string belongs to the handle, so it is copied before easy_cleanup.
            if (redirectTo && curl.easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
                *redirectTo = location;
            break;
        }
        case CURLE_OPERATION_TIMEDOUT: r = Fail(HttpError::Timeout, text); break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: r = Fail(HttpError::ConnectionFailed, text); break;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: r = Fail(HttpError::InvalidUrl, text); break;
        case CURLE_ABORTED_BY_CALLBACK: r = Fail(HttpError::Cancelled, "cancelled"); break;
        case CURLE_WRITE_ERROR:
            r = t.tooLarge ? Fail(HttpError::TooLarge, "response body over " + std::to_string(maxBody) + " bytes")
                           : Fail(HttpError::Failed, text);
            break;
        default: r = Fail(HttpError::Failed, text); break;
    }
    // Fail builds a new response, which drops any partial body and headers and also the address,
    // so the address is set again.
    r.url = url;
    curl.easy_cleanup(h);
    return r;
}

HttpResponse Perform(const std::string& url, const HttpRequestOptions& options, const std::function<bool()>& aborted) {
    if (!IsWebUrl(url)) return Fail(HttpError::InvalidUrl, "not an http or https address: " + url.substr(0, 200));
    const CurlApi* curl = Curl();  // opens libcurl on the first request
    if (!curl) return Fail(HttpError::Failed, CurlFailure());
    double seconds = options.timeoutSeconds;
    // Zero, negative, infinite and NaN limits become 10 seconds. The cap of one day below keeps
    // the conversion to microseconds, and later to a long of milliseconds, in range.
    if (!std::isfinite(seconds) || seconds <= 0) seconds = 10.0;
    if (seconds > 86400) seconds = 86400;
    const auto deadline = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
    std::string current = url;
    for (int hop = 0;; ++hop) {
        // Each hop gets only what remains: if the first of two takes 4 of 10 seconds, the second
        // has about 6000 ms. Zero must not reach libcurl, where it means no time limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Fail(HttpError::Timeout, "time-out before the redirect could be followed");
        std::string next;
        HttpResponse r = PerformOnce(*curl, current, static_cast<long>(left), options.maxBodyBytes, aborted,
                                     options.followSameHostRedirects ? &next : nullptr);
        const bool redirect = r.ok() && (r.status == 301 || r.status == 302 || r.status == 303 || r.status == 307 || r.status == 308);
        // A redirect that is not followed is returned as it is, with its 3xx status. With
        // maxRedirects at 2, hops 0 and 1 may lead on and hop 2 returns whatever it got, so at
        // most three requests are made. next stays empty when following is switched off.
        if (!redirect || next.empty() || hop >= options.maxRedirects || !SameOrigin(current, next)) return r;
        current = next;
    }
}
}  // namespace

// False also when libcurl cannot be opened or either address cannot be parsed, so a doubtful
// redirect is not followed.
bool SameOrigin(const std::string& a, const std::string& b) {
    const CurlApi* curl = Curl();
    if (!curl) return false;
    auto parts = [curl](const std::string& u, std::string& scheme, std::string& host, std::string& port) {
        CURLU* h = curl->url();
        if (!h) return false;
        bool ok = curl->url_set(h, CURLUPART_URL, u.c_str(), 0) == CURLUE_OK;
        auto get = [&](CURLUPart part, std::string& out, unsigned flags) {
            char* v = nullptr;
            if (curl->url_get(h, part, &v, flags) != CURLUE_OK) return false;
            out = v;
            curl->free(v);
            return true;
        };
        ok = ok && get(CURLUPART_SCHEME, scheme, 0) && get(CURLUPART_HOST, host, 0) &&
             get(CURLUPART_PORT, port, CURLU_DEFAULT_PORT);
        curl->url_cleanup(h);
        for (auto& c : host)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return ok;
    };
    std::string s1, h1, p1, s2, h2, p2;
    return parts(a, s1, h1, p1) && parts(b, s2, h2, p2) && s1 == s2 && h1 == h2 && p1 == p2;
}

// libcurl opens with the first request (CurlLibrary.h), not with the client.
CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
    // Set before joining, so running transfers stop at their next progress call instead of being
    // waited for in full. The joins must finish here, while the mutex and queue the workers use
    // still exist; callbacks still waiting are not run.
    stopping_ = true;
    for (auto& w : workers_)
        if (w.thread.joinable()) w.thread.join();
}

HttpResponse CurlHttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    HttpResponse r = Perform(url, options, nullptr);
    if (!r.ok()) system::LogDebug("HTTP GET " + url + " failed: " + HttpErrorName(r.error) + " - " + r.errorText);
    return r;
}

bool CurlHttpClient::Aborted(uint64_t id) const {
    if (stopping_) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_.count(id) > 0;
}

uint64_t CurlHttpClient::GetAsync(const std::string& url, HttpCallback done, const HttpRequestOptions& options) {
    JoinFinished();
    const uint64_t id = ++nextId_;
    callbacks_[id] = std::move(done);
    Worker& w = workers_.emplace_back();
    w.id = id;
    Worker* wp = &w;  // list nodes do not move
    // The address and options are captured by copy, because the caller's may be gone before the
    // thread reads them. The callback stays behind in callbacks_, so the worker never touches it.
    w.thread = std::thread([this, wp, id, url, options] {
        HttpResponse r = Perform(url, options, [this, id] { return Aborted(id); });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.emplace_back(id, std::move(r));
        }
        // Set last, once the result is queued: JoinFinished then joins a thread that has nothing
        // left to do but return, and the main thread is not held up by a transfer.
        wp->finished = true;
    });
    return id;
}

void CurlHttpClient::Cancel(uint64_t id) {
    // Removing the callback is what prevents delivery; the entry in cancelled_ only ends the
    // transfer early. An id that is unknown, already delivered or already cancelled stops here.
    if (callbacks_.erase(id) == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.insert(id);
}

void CurlHttpClient::JoinFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

size_t CurlHttpClient::Pump() {
    std::vector<std::pair<uint64_t, HttpResponse>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock, then handled without it, since a callback may call Cancel,
        // which locks the same mutex. Results that arrive meanwhile wait for the next Pump.
        ready.swap(finished_);
        for (const auto& [id, r] : ready) cancelled_.erase(id);
    }
    JoinFinished();
    size_t ran = 0;
    for (auto& [id, response] : ready) {
        // Looked up now, so a callback that cancels a later one in this batch stops it.
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) continue;
        // Moved out and erased before the call, so the callback can start or cancel requests
        // without disturbing the entry it runs from, and its own request no longer counts as
        // pending.
        HttpCallback done = std::move(it->second);
        callbacks_.erase(it);
        if (!response.ok())
            system::LogDebug("HTTP GET " + response.url + " failed: " + HttpErrorName(response.error) + " - " + response.errorText);
        if (done) done(response);
        ++ran;
    }
    return ran;
}

}  // namespace runemarch::platform::net
