#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/NetPump.h"

using namespace runemarch::platform::net;
using Clock = std::chrono::steady_clock;

namespace {
constexpr const char* kDate = "Sat, 26 Dec 2026 04:15:00 GMT";

// A real HTTP server on 127.0.0.1, on a port the system picks, for the length of a test.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", kDate);
            res.set_header("X-Card", "Knight");
            res.set_header("x-card", "Elf");
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        server_.Get("/to-root", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/"); });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server_.Get("/to-other-host", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(port_) + "/");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(3000, 'x'), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

// A port bound but not listening: connecting to it is refused at once.
struct RefusingPort {
    int fd = -1;
    int port = 0;
    RefusingPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~RefusingPort() { close(fd); }
};

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Pumps until `done` holds or five seconds pass.
template <class F>
bool PumpUntil(HttpClient& client, F done) {
    const auto start = Clock::now();
    while (!done()) {
        if (SecondsSince(start) > 5) return false;
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
}  // namespace

// The game's start does not pay for libcurl and its TLS libraries: they open with the first request.
TEST(CurlHttpClientTest, TheNetworkLibraryOpensWithTheFirstRequestNotWithTheClient) {
    if (CurlOpened()) GTEST_SKIP() << "an earlier test in this process opened it";
    CurlHttpClient client;
    EXPECT_FALSE(CurlOpened());
    EXPECT_EQ(client.Get("ftp://127.0.0.1/").error, HttpError::InvalidUrl);  // refused before any transfer
    EXPECT_FALSE(CurlOpened());
    LocalServer server;
    const HttpResponse r = client.Get(server.Url("/"), {.timeoutSeconds = 2.5});
    EXPECT_TRUE(r.ok()) << r.errorText;
    EXPECT_TRUE(CurlOpened());
}

TEST(CurlHttpClientTest, GoodResponseCarriesStatusHeadersAndBody) {
    LocalServer server;
    CurlHttpClient client;
    const HttpResponse r = client.Get(server.Url("/"), {.timeoutSeconds = 2.5});
    ASSERT_TRUE(r.ok()) << r.errorText;
    EXPECT_TRUE(r.success());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.headers.Get("date"), kDate);  // any case finds it
    EXPECT_EQ(r.headers.Get("DATE"), kDate);
    EXPECT_EQ(r.headers.GetAll("X-CARD"), (std::vector<std::string>{"Knight", "Elf"}));
    EXPECT_FALSE(r.headers.Has("x-missing"));
}

TEST(CurlHttpClientTest, ErrorStatusIsAResponseNotAFailure) {
    LocalServer server;
    CurlHttpClient client;
    const HttpResponse r = client.Get(server.Url("/missing"));
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.success());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "no such page");
}

TEST(CurlHttpClientTest, SlowServerFailsWithinTheTimeOut) {
    LocalServer server;
    CurlHttpClient client;
    const auto start = Clock::now();
    const HttpResponse r = client.Get(server.Url("/slow"), {.timeoutSeconds = 0.5});
    const double took = SecondsSince(start);
    EXPECT_EQ(r.error, HttpError::Timeout) << r.errorText;
    EXPECT_EQ(r.status, 0);
    EXPECT_GE(took, 0.45);
    EXPECT_LT(took, 1.5);
}

TEST(CurlHttpClientTest, FailuresComeBackAsErrorsWithoutThrowing) {
    RefusingPort refusing;
    CurlHttpClient client;
    const auto start = Clock::now();
    const HttpResponse refused = client.Get("http://127.0.0.1:" + std::to_string(refusing.port) + "/", {.timeoutSeconds = 2.5});
    EXPECT_EQ(refused.error, HttpError::ConnectionFailed) << refused.errorText;
    EXPECT_LT(SecondsSince(start), 1.0);

    struct Case { const char* url; HttpError error; };
    const Case cases[] = {
        {"", HttpError::InvalidUrl},
        {"ftp://127.0.0.1/", HttpError::InvalidUrl},
        {"file:///etc/passwd", HttpError::InvalidUrl},
        {"http://", HttpError::InvalidUrl},
    };
    for (const auto& c : cases) EXPECT_EQ(client.Get(c.url, {.timeoutSeconds = 2}).error, c.error) << c.url;
}

TEST(CurlHttpClientTest, RedirectsAreFollowedOnlyToTheSameHostAndOnlyWhenAllowed) {
    LocalServer server;
    CurlHttpClient client;
    const HttpResponse plain = client.Get(server.Url("/to-root"));
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.status, 302);
    EXPECT_TRUE(plain.headers.Has("location"));

    HttpRequestOptions follow{.followSameHostRedirects = true};
    const HttpResponse same = client.Get(server.Url("/to-root"), follow);
    EXPECT_EQ(same.status, 200);
    EXPECT_EQ(same.body, "hello");
    EXPECT_EQ(same.url, server.Url("/"));

    const HttpResponse other = client.Get(server.Url("/to-other-host"), follow);
    EXPECT_EQ(other.status, 302);  // 127.0.0.1 to localhost is another host: not followed

    follow.maxRedirects = 3;
    const HttpResponse loop = client.Get(server.Url("/loop"), follow);
    EXPECT_EQ(loop.status, 302);  // gives up after three hops
}

TEST(CurlHttpClientTest, BodyOverTheLimitIsRefused) {
    LocalServer server;
    CurlHttpClient client;
    EXPECT_EQ(client.Get(server.Url("/big"), {.maxBodyBytes = 1000}).error, HttpError::TooLarge);
    EXPECT_EQ(client.Get(server.Url("/big"), {.maxBodyBytes = 3000}).body.size(), 3000u);
}

TEST(CurlHttpClientTest, NonBlockingResultArrivesOnlyFromPumpOnTheCallingThread) {
    LocalServer server;
    CurlHttpClient client;
    const auto mainThread = std::this_thread::get_id();
    std::vector<HttpResponse> got;
    bool onMain = false;
    client.GetAsync(server.Url("/"), [&](const HttpResponse& r) {
        onMain = std::this_thread::get_id() == mainThread;
        got.push_back(r);
        // A request started from a callback is delivered by a later Pump.
        client.GetAsync(server.Url("/missing"), [&](const HttpResponse& r2) { got.push_back(r2); });
    });
    EXPECT_EQ(client.PendingCount(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // long enough to finish on loopback
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(PumpUntil(client, [&] { return got.size() == 2; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(got[0].status, 200);
    EXPECT_EQ(got[0].headers.Get("date"), kDate);
    EXPECT_EQ(got[1].status, 404);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(CurlHttpClientTest, NonBlockingFailuresAndCancelsAndShutDown) {
    LocalServer server;
    RefusingPort refusing;
    std::vector<HttpError> errors;
    bool cancelledRan = false, abandonedRan = false;
    {
        CurlHttpClient client;
        client.GetAsync(server.Url("/slow"), [&](const HttpResponse& r) { errors.push_back(r.error); }, {.timeoutSeconds = 0.3});
        client.GetAsync("http://127.0.0.1:" + std::to_string(refusing.port) + "/", [&](const HttpResponse& r) { errors.push_back(r.error); });
        const uint64_t cancelled = client.GetAsync(server.Url("/"), [&](const HttpResponse&) { cancelledRan = true; });
        client.Cancel(cancelled);
        ASSERT_TRUE(PumpUntil(client, [&] { return errors.size() == 2; }));
        std::sort(errors.begin(), errors.end());
        EXPECT_EQ(errors, (std::vector<HttpError>{HttpError::Timeout, HttpError::ConnectionFailed}));
        client.Pump();
        EXPECT_FALSE(cancelledRan);

        // Shutting the client down with a request in flight aborts it promptly and runs nothing.
        client.GetAsync(server.Url("/slow"), [&](const HttpResponse&) { abandonedRan = true; }, {.timeoutSeconds = 5});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(abandonedRan);
}

TEST(CurlHttpClientTest, ShutDownDoesNotWaitForTheTimeOut) {
    LocalServer server;
    auto client = std::make_unique<CurlHttpClient>();
    client->GetAsync(server.Url("/slow"), [](const HttpResponse&) {}, {.timeoutSeconds = 5});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    client.reset();
    EXPECT_LT(SecondsSince(start), 1.5);
}

TEST(NetPumpTest, EngineFramesDeliverTheCurrentClientsResults) {
    LocalServer server;
    runemarch::platform::engine::Engine engine;
    HttpClient::SetCurrent(std::make_unique<CurlHttpClient>());
    const uint64_t token = InstallNetPump(engine);
    int status = 0;
    HttpClient::Current().GetAsync(server.Url("/"), [&](const HttpResponse& r) { status = r.status; });
    const auto start = Clock::now();
    while (status == 0 && SecondsSince(start) < 5) {
        engine.Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(status, 200);
    engine.RemovePhaseHandler(token);
    HttpClient::ResetCurrent();
}
