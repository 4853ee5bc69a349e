#include <gtest/gtest.h>

#include "platform/net/FakeHttpClient.h"

using namespace runemarch::platform::net;

TEST(FakeHttpClientTest, ScriptedAnswersRecordedRequestsAndPumpDelivery) {
    FakeHttpClient fake;
    fake.SetResponse("http://time.example/", FakeHttpClient::Respond(200, "", {{"Date", "Sat, 26 Dec 2026 04:15:00 GMT"}}));
    fake.SetResponse("http://probe.example/", FakeHttpClient::Fail(HttpError::Timeout));

    const HttpResponse t = fake.Get("http://time.example/", {.timeoutSeconds = 2.5});
    EXPECT_EQ(t.headers.Get("date"), "Sat, 26 Dec 2026 04:15:00 GMT");
    EXPECT_EQ(fake.Get("http://unscripted.example/").error, HttpError::ConnectionFailed);

    std::vector<HttpError> got;
    fake.GetAsync("http://probe.example/", [&](const HttpResponse& r) {
        got.push_back(r.error);
        fake.GetAsync("http://time.example/", [&](const HttpResponse& r2) { got.push_back(r2.error); });
    });
    const uint64_t cancelled = fake.GetAsync("http://time.example/", [&](const HttpResponse&) { got.push_back(HttpError::Failed); });
    fake.Cancel(cancelled);
    EXPECT_TRUE(got.empty());  // nothing before Pump
    EXPECT_EQ(fake.Pump(), 1u);
    EXPECT_EQ(got, std::vector<HttpError>{HttpError::Timeout});
    EXPECT_EQ(fake.Pump(), 1u);  // the one started from the callback
    EXPECT_EQ(got, (std::vector<HttpError>{HttpError::Timeout, HttpError::None}));

    ASSERT_EQ(fake.Requests().size(), 5u);
    EXPECT_DOUBLE_EQ(fake.Requests()[0].options.timeoutSeconds, 2.5);
    EXPECT_TRUE(fake.Requests()[2].async);
}

TEST(FakeHttpClientTest, InstalledAsTheCurrentClient) {
    auto fake = std::make_unique<FakeHttpClient>();
    FakeHttpClient* raw = fake.get();
    raw->SetHandler([](const std::string& url, const HttpRequestOptions&) { return FakeHttpClient::Respond(200, url); });
    HttpClient::SetCurrent(std::move(fake));
    EXPECT_EQ(HttpClient::Current().Get("http://any.example/x").body, "http://any.example/x");
    EXPECT_EQ(raw->Requests().size(), 1u);
    HttpClient::ResetCurrent();
}
