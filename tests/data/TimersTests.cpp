// The game clock: regeneration, the crafting queue, stored timers, date numbers, countdown
// texts and network time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "data/NetworkTime.h"
#include "data/Timer.h"
#include "platform/engine/Engine.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/system/Log.h"
#include "tests/data/ProfileFixture.h"

namespace runemarch::test {
namespace {

using platform::prefs::Preferences;
using platform::system::LogCapture;

// Drives the timers by hand and checks the resources, items and start dates they leave behind.
// Most tests set gameDateTime, fill the timer lists and call Tick themselves; one goes through
// Setup and lets the engine run the tick. ClockTest puts a TimersController on an engine of its
// own, on top of the profile data and fake HTTP client from ProfileTest, while the countdown text
// and HTTP date checks need no fixture. Dates are written as seconds from this constant, so
// At(-100) is a timer begun 100 s ago. The last test swaps in the real HTTP client and a local
// server.
constexpr double kStart = 1767225600.0;  // 2026-01-01 00:00 UTC, the fake clock's start

class ClockTest : public ProfileTest {
protected:
    // The engine owns the object that carries the controller, so the bare pointer below is good
    // only until TearDown resets this.
    std::unique_ptr<platform::engine::Engine> engine;
    TimersController* timers = nullptr;

    void SetUp() override {
        ProfileTest::SetUp();
        engine = std::make_unique<platform::engine::Engine>();
        timers = engine->CreateObject("App")->AddComponent<TimersController>();
        // Setup is not called here, so the game time is given a starting value by hand.
        timers->gameDateTime = GameDate::DeviceNow();
        PlayerData::playerResources()[0] = 1;  // some experience, so saves write
    }
    void TearDown() override {
        // The controller goes with the engine, before the base fixture takes down the profile data
        // it works on.
        engine.reset();
        ProfileTest::TearDown();
    }
    static GameDate At(double secondsAfterStart) { return GameDate::FromUtcSeconds(kStart + secondsAfterStart); }
    // Writing the array directly starts no regeneration timer, so tests that need one add it
    // themselves.
    void SetStamina(int32_t v) { PlayerData::playerResources()[static_cast<size_t>(RT::Stamina)] = v; }
    // Frames of 1/50 s with the device clock following them.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.1 s gives 5 frames.
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // The device clock moves first, so that the frame already sees the new time.
            clock->Advance(0.02);
            engine->Tick(0.02);
        }
    }
};

// Stamina gains one per 300 s up to 10. After 1000 s three periods are paid and the start moves on
// by 900 s, leaving 100 s of progress. After 3500 s eleven periods have passed but only seven
// points fit, so the timer is removed. At 299.5 s the age rounds to 300, a point is paid, and the
// new start lies 0.5 s in the future, hence -0.5.
TEST_F(ClockTest, RegenerationAddsWholePeriodsUpToTheMaximum) {
    struct Case {
        double ago;
        int32_t stamina, added;
        bool kept;
        double newStartAgo;
    };
    for (const Case c : {Case{1000, 3, 3, true, 100}, Case{3500, 3, 7, false, 0}, Case{299.4, 3, 0, true, 299.4},
                         Case{299.5, 3, 1, true, -0.5} /* rounds to 300: halves go to even */, Case{300.5, 3, 1, true, 0.5}}) {
        SCOPED_TRACE(c.ago);
        SetStamina(c.stamina);
        timers->resourcesItemData = {{RT::Stamina, At(-c.ago)}};
        timers->gameDateTime = At(0);
        timers->Tick();
        EXPECT_EQ(PlayerData::GetStamina(), c.stamina + c.added);
        ASSERT_EQ(timers->resourcesItemData.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            // The start moves by whole periods and not to the current time, otherwise progress
            // towards the next point would be lost at each tick.
            EXPECT_EQ(timers->resourcesItemData[0].TimeStart, At(-c.newStartAgo));
        }
    }
}

TEST_F(ClockTest, FullResourcesLoseTheirTimersAndEveryTimerIsExamined) {
    SetStamina(10);  // full
    PlayerData::playerResources()[static_cast<size_t>(RT::FreeSummonChip)] = 0;
    // All three timers have to go in a single Tick, so removing one must not skip its neighbour.
    // The full Stamina gains nothing from its 5000 s, and three days of waiting still give just
    // one summon chip.
    timers->resourcesItemData = {{RT::Stamina, At(-5000)}, {RT::Coin, At(-5000)}, {RT::FreeSummonChip, At(-86400 * 3)}};
    timers->gameDateTime = At(0);
    timers->Tick();
    EXPECT_TRUE(timers->resourcesItemData.empty());
    EXPECT_EQ(PlayerData::GetResource(RT::FreeSummonChip), 1);
    EXPECT_EQ(PlayerData::GetStamina(), 10);
    EXPECT_EQ(timers->GetResource(RT::Stamina), TimeSpan::Zero());
    timers->resourcesItemData = {{RT::Stamina, At(-100)}};
    // Of the 300 s period 100 have passed, which leaves 200; the query adds 10 ms to the time
    // left.
    EXPECT_EQ(timers->GetResource(RT::Stamina), TimeSpan::FromSeconds(200) + TimeSpan::FromMilliseconds(10));
}

TEST_F(ClockTest, CraftingQueueRunsEntryAfterEntry) {
    timers->gameDateTime = At(0);
    timers->AddCraftItem("Fireball", 2);  // 60 s each
    timers->AddCraftItem("Shield", 1);    // 30 s
    // The start is set when the first entry joins an empty queue, and adding Shield behind it does
    // not move it.
    EXPECT_EQ(timers->craftTimeStart, At(0));
    // Two Fireballs take 120 s and the Shield 30, so 150 s finishes the queue exactly on the
    // boundary.
    timers->gameDateTime = At(150);
    timers->Tick();
    EXPECT_EQ(PlayerData::GetItem("Fireball")->Count(), 2);
    EXPECT_EQ(PlayerData::GetItem("Shield")->Count(), 1);
    EXPECT_TRUE(timers->craftItemData.empty());
    EXPECT_TRUE(timers->craftTimeStart.IsMin());

    // Partial progress keeps the unfinished unit's time.
    timers->AddCraftItem("Fireball", 3);
    EXPECT_EQ(timers->craftTimeStart, At(150));
    // After 130 s two units of 60 s are done and one remains. The start moves from 150 to 270,
    // which leaves the third unit 10 s along.
    timers->gameDateTime = At(150 + 130);
    timers->Tick();
    EXPECT_EQ(PlayerData::GetItem("Fireball")->Count(), 4);
    ASSERT_EQ(timers->craftItemData.size(), 1u);
    EXPECT_EQ(timers->craftItemData[0].Count, 1);
    EXPECT_EQ(timers->craftTimeStart, At(270));
    // The unit at the head began at 270 and it is now 280, so 50 of its 60 s are left, plus the 10
    // ms.
    EXPECT_EQ(timers->GetItem("Fireball", 0), TimeSpan::FromSeconds(50) + TimeSpan::FromMilliseconds(10));
    // Index 5 is not the head of the queue, so the full time of one unit is given.
    EXPECT_EQ(timers->GetItem("Fireball", 5), TimeSpan::FromSeconds(60) + TimeSpan::FromMilliseconds(10));
    EXPECT_EQ(timers->GetItem("Broken", 0), TimeSpan::Zero());
    EXPECT_EQ(Str("Items"), "Fireball|4,Shield|1");  // delivery saves the items
}

TEST_F(ClockTest, QueueMergingCancellingAndUnmakeableItems) {
    timers->gameDateTime = At(0);
    timers->AddCraftItem("Fireball", 1);
    timers->AddCraftItem("Fireball", 2);
    ASSERT_EQ(timers->craftItemData.size(), 1u);
    EXPECT_EQ(timers->craftItemData[0].Count, 3);
    timers->AddCraftItem("Shield", 1);
    // Only the last entry can absorb new units. With Shield in between, this Fireball becomes a
    // third entry and the order of production is kept.
    timers->AddCraftItem("Fireball", 1);
    EXPECT_EQ(timers->craftItemData.size(), 3u);
    // Index 1 holds the Shield and index 9 is past the end; each lookup gives the nearest Fireball
    // before that position. The pointers go straight into the list, so they must not be kept
    // across changes to it.
    EXPECT_EQ(timers->GetCraftItem("Fireball", 1), &timers->craftItemData[0]);
    EXPECT_EQ(timers->GetCraftItem("Fireball", 9), &timers->craftItemData[2]);

    // Cancelling at the head restarts its current unit from now.
    timers->gameDateTime = At(45);
    // One of the three units is taken off. The 45 s already spent on the current unit are given
    // up, since the start becomes the current time.
    timers->RemoveCraftItem("Fireball", 0, 1);
    EXPECT_EQ(timers->craftItemData[0].Count, 2);
    EXPECT_EQ(timers->craftTimeStart, At(45));
    // A count of 0 removes the entry. The two Fireball entries are now neighbours but are not
    // merged, so two remain.
    timers->RemoveCraftItem("Shield", 1, 0);
    EXPECT_EQ(timers->craftItemData.size(), 2u);
    timers->RemoveCraftItem("Shield", 7, 1);  // past the end: nothing removed
    EXPECT_EQ(timers->craftItemData.size(), 2u);

    // An item without production time is dropped, nothing delivered.
    timers->craftItemData = {{"Broken", 2}, {"Fireball", 1}};
    timers->craftTimeStart = At(0);
    timers->gameDateTime = At(1000);
    timers->Tick();
    EXPECT_EQ(PlayerData::GetItem("Broken"), nullptr);
    ASSERT_EQ(timers->craftItemData.size(), 1u);  // the next head waits for the next tick
    // The game time is still 1000 s, yet Fireball now completes: dropping Broken must not have
    // restarted the queue from the current time.
    timers->Tick();
    EXPECT_TRUE(timers->craftItemData.empty());
}

// A device clock whose time-zone offset changes at one instant (a summer-time change).
class ShiftingClock final : public platform::system::DeviceClock {
public:
    double now = kStart;
    double changeAt = kStart + 600;
    double NowUtcSeconds() const override { return now; }
    // The offset depends on the instant asked about, not on the current time, so a date from
    // before the change keeps its old offset.
    int32_t UtcOffsetSecondsAt(double utc) const override { return utc < changeAt ? 3600 : 7200; }
    std::string TimeZoneName() const override { return "Test/Shift"; }
};

TEST_F(ClockTest, SummerTimeNeitherGrantsNorWithholdsRegeneration) {
    auto owned = std::make_unique<ShiftingClock>();
    ShiftingClock* shifting = owned.get();
    // SetCurrent takes ownership of the clock, so the plain pointer is kept to move its time
    // later.
    platform::system::DeviceClock::SetCurrent(std::move(owned));
    SetStamina(0);
    timers->gameDateTime = GameDate::DeviceNow();
    timers->AddResource(RT::Stamina);
    timers->Save();
    // Clearing the list forces Load to rebuild the timer from its stored text, which is where a
    // change of offset could creep in.
    timers->resourcesItemData.clear();
    // The change comes 600 s in, so it is past by now. Local wall time has moved 4500 s, which
    // would be worth fifteen periods, while the true 900 s are worth three.
    shifting->now += 900;  // the offset moved an hour meanwhile
    timers->Load();
    timers->gameDateTime = GameDate::DeviceNow();
    timers->Tick();
    EXPECT_EQ(PlayerData::GetStamina(), 3);  // 900 s, not 900 s plus an hour
}

TEST_F(ClockTest, StoredTimersRoundTripAndStaleKeysGo) {
    timers->resourcesItemData = {{RT::Stamina, At(-10)}, {RT::FreeSummonChip, At(-20)}};
    timers->craftItemData = {{"Fireball", 2}, {"Shield", 1}, {"Fireball", 4}};
    timers->craftTimeStart = At(-5);
    timers->Save();
    EXPECT_EQ(Str("GameDateTimers_0"), "Stamina|" + std::to_string(At(-10).ToBinary()));
    EXPECT_EQ(Str("CraftDateTimers_2"), "Fireball|4");
    timers->resourcesItemData.pop_back();
    timers->craftItemData.erase(timers->craftItemData.begin() + 1, timers->craftItemData.end());
    // The lists are shorter now, so the keys with higher numbers must be deleted, or a later Load
    // would bring the removed timers back.
    timers->Save();
    EXPECT_FALSE(Has("GameDateTimers_1"));
    EXPECT_FALSE(Has("CraftDateTimers_1"));
    EXPECT_FALSE(Has("CraftDateTimers_2"));
    timers->resourcesItemData.clear();
    timers->craftItemData.clear();
    timers->Load();
    ASSERT_EQ(timers->resourcesItemData.size(), 1u);
    EXPECT_EQ(timers->resourcesItemData[0].TimeStart, At(-10));
    EXPECT_EQ(timers->craftItemData, (std::vector<CraftItemData>{{"Fireball", 2}}));
    EXPECT_EQ(timers->craftTimeStart, At(-5));
    // An idle queue stores the minimum date as "0".
    timers->craftItemData.clear();
    // Clearing the list leaves the old start date in place; Tick resets it when it finds the queue
    // empty.
    timers->Tick();
    timers->Save();
    EXPECT_EQ(Str("CraftTimeStart"), "0");
}

TEST_F(ClockTest, MalformedStoredTimersLoadWhatTheyCan) {
    LogCapture log;
    const std::string good = std::to_string(At(-10).ToBinary());
    // The entries fail in turn for a missing separator, an unknown resource and a number with a
    // trailing letter. The fourth is good, the fifth repeats Stamina, and the sixth has a number
    // too large for 64 bits. A bad entry must not stop the ones after it from loading.
    Preferences::SetString("GameDateTimers_0", "Stamina");
    Preferences::SetString("GameDateTimers_1", "Bogus|" + good);
    Preferences::SetString("GameDateTimers_2", "Stamina|12x");
    Preferences::SetString("GameDateTimers_3", "Stamina|" + good);
    Preferences::SetString("GameDateTimers_4", "Stamina|" + std::to_string(At(-99).ToBinary()));
    Preferences::SetString("GameDateTimers_5", "FreeSummonChip|99999999999999999999");
    Preferences::SetString("CraftTimeStart", "soon");
    Preferences::SetString("CraftDateTimers_0", "Fireball|-2");
    Preferences::SetString("CraftDateTimers_1", "Shield|1");
    Preferences::SetString("CraftDateTimers_2", "|1");
    timers->Load();
    ASSERT_EQ(timers->resourcesItemData.size(), 1u);  // the first Stamina timer that reads stands
    EXPECT_EQ(timers->resourcesItemData[0].TimeStart, At(-10));
    EXPECT_EQ(timers->craftItemData, (std::vector<CraftItemData>{{"Shield", 1}}));
    EXPECT_TRUE(timers->craftTimeStart.IsMin());
    // Seven entries cannot be read: four resource timers, the start date and two craft entries.
    // The repeated Stamina timer is not needed to reach that number.
    EXPECT_GE(log.Count("TimersController.Load()"), 7u);
}

TEST_F(ClockTest, DateNumbers) {
    // Local dates set the top bit over the universal ticks of their instant.
    EXPECT_EQ(At(0).ToStoredText(), "-8584343812854775808");
    EXPECT_EQ(GameDate::FromStoredText("-8584343812854775808"), At(0));
    EXPECT_EQ(GameDate::FromStoredText("0")->IsMin(), true);
    EXPECT_EQ(GameDate::Min().ToStoredText(), "0");
    // Near year 1 a negative universal count is stored as 2^62 plus it.
    const GameDate early = GameDate::FromUtcTicks(-TimeSpan::kTicksPerHour);
    // One hour is 36,000,000,000 ticks, so the stored count is 2^62 less that number, under the
    // top bit.
    EXPECT_EQ(early.ToBinary(), static_cast<int64_t>(0x8000000000000000ULL | ((1ULL << 62) - 36'000'000'000ULL)));
    EXPECT_EQ(GameDate::FromBinary(early.ToBinary())->UtcTicks(), -TimeSpan::kTicksPerHour);
    // A universal date sets bit 62; a plain count is read in the device's zone.
    const int64_t ticks = At(0).UtcTicks();
    EXPECT_EQ(GameDate::FromBinary(ticks | (1LL << 62))->UtcTicks(), ticks);
    clock->SetUtcOffsetSeconds(3600);
    // With the zone one hour ahead, the same count read as local time is an instant one hour
    // earlier.
    EXPECT_EQ(GameDate::FromBinary(ticks)->UtcTicks(), ticks - TimeSpan::kTicksPerHour);
    // The last text is a well-formed number but the first tick count past the end of year 9999, so
    // it is refused for its range.
    for (const char* bad : {"", "-", "12a", "+5", " 5", "99999999999999999999", "3155378976000000000"})
        EXPECT_FALSE(GameDate::FromStoredText(bad).has_value()) << bad;
}

TEST(TimerText, CountdownTexts) {
    // Up to an hour the text shows minutes and seconds, then hours and minutes, then days and
    // hours. Exactly 24 h still takes the hour form and wraps to "00h:00m"; one second more gives
    // "1d:00h". From 999 days on the text is "Error", and a negative span is shown by its size.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {65, "01m:05s"}, {5, "00m:05s"}, {0, "00m:00s"}, {59 * 60 + 59, "59m:59s"}, {600, "10m:00s"},
        {3 * 3600 + 9 * 60, "03h:09m"}, {3600, "01h:00m"}, {24 * 3600, "00h:00m"}, {24 * 3600 + 1, "1d:00h"},
        {2 * 86400 + 5 * 3600, "2d:05h"}, {998 * 86400 + 23 * 3600, "998d:23h"}, {999 * 86400, "Error"},
        {1000 * 86400, "Error"}, {-5, "00m:05s"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Timer::GetTimerString(TimeSpan::FromSeconds(seconds)), text) << seconds;
    // The 10 ms that the time queries add must not change the text.
    EXPECT_EQ(Timer::GetTimerString(TimeSpan::FromSeconds(65) + TimeSpan::FromMilliseconds(10)), "01m:05s");
}

TEST(HttpDate, StrictParse) {
    EXPECT_EQ(NetworkTime::ParseHttpDate("Thu, 01 Jan 2026 00:00:00 GMT"), kStart);
    // 2032 is a leap year, so 29 February is accepted here, while the same day in 2027 is refused
    // below.
    EXPECT_EQ(NetworkTime::ParseHttpDate("Sun, 29 Feb 2032 23:59:59 GMT"), 1961711999.0);
    // The 1980 date has the right form and day name, so it is refused for its age alone. The
    // others each break the fixed format or the calendar, down to a single trailing space.
    for (const char* bad : {
             "Fri, 01 Jan 2026 00:00:00 GMT",   // wrong day name
             "Thu, 1 Jan 2026 00:00:00 GMT",    // one-digit day
             "Thu, 01 jan 2026 00:00:00 GMT",   // month case
             "Thu, 01 Jan 2026 24:00:00 GMT", "Thu, 01 Jan 2026 00:60:00 GMT", "Thu, 01 Jan 2026 00:00:60 GMT",
             "Sat, 31 Feb 2026 00:00:00 GMT", "Mon, 29 Feb 2027 00:00:00 GMT", "Thu, 01 Jan 2026 00:00:00 UTC",
             "Thu, 01 Jan 2026 00:00:00 GMT ", "Thursday, 01-Jan-26 00:00:00 GMT", "", "Tue, 01 Jan 1980 00:00:00 GMT",
             "Thu, 01 Jan 2026 00:00:0x GMT"})
        EXPECT_FALSE(NetworkTime::ParseHttpDate(bad).has_value()) << bad;
    EXPECT_FALSE(NetworkTime::ParseHttpDate(std::string(100000, 'A')).has_value());
}

TEST_F(ClockTest, NetworkTimeFromAScriptedServer) {
    using platform::net::FakeHttpClient;
    const std::string url = timers->timeServerAddress;
    http->SetResponse(url, FakeHttpClient::Respond(200, "", {{"Date", "Mon, 05 Jan 2026 10:00:00 GMT"}}));
    // From 1 January 00:00 to 5 January 10:00 is four days plus 36,000 s.
    EXPECT_EQ(timers->GetTimeNow(), GameDate::FromUtcSeconds(kStart + 4 * 86400 + 36000));
    ASSERT_FALSE(http->Requests().empty());
    EXPECT_DOUBLE_EQ(http->Requests().back().options.timeoutSeconds, 2.5);
    EXPECT_FALSE(http->Requests().back().options.followSameHostRedirects);

    // The fake device clock stands still between calls, so the fallback can be compared exactly.
    const GameDate device = GameDate::DeviceNow();
    // The answers lack the zone, lack the header, carry two dates that disagree, or never come. In
    // each case the device time is used instead.
    for (auto response : {FakeHttpClient::Respond(200, "", {{"Date", "Mon, 05 Jan 2026 10:00:00"}}),
                          FakeHttpClient::Respond(200, "", {}),
                          FakeHttpClient::Respond(200, "", {{"date", "Mon, 05 Jan 2026 10:00:00 GMT"},
                                                            {"date", "Tue, 06 Jan 2026 10:00:00 GMT"}}),
                          FakeHttpClient::Fail(platform::net::HttpError::Timeout)}) {
        http->SetResponse(url, response);
        EXPECT_EQ(timers->GetTimeNow(), device);
    }
}

TEST_F(ClockTest, SetUpRunsTheOneSecondTickInScaledTime) {
    http->SetResponse(timers->timeServerAddress,
                      platform::net::FakeHttpClient::Respond(200, "", {{"Date", "Thu, 01 Jan 2026 01:00:00 GMT"}}));
    int ticks = 0;
    // The listener is added before Setup, so the tick that runs at once is counted too.
    TimersController::TimerUpdateChanged().Add([&] { ++ticks; });
    TimersController::Setup();
    Run(0.1);
    EXPECT_EQ(ticks, 1);  // the tick runs at once when it starts
    // The game time is the device time plus the offset to the server's time.
    EXPECT_NEAR((timers->gameDateTime - GameDate::DeviceNow()).TotalSeconds(), 3600.0, 0.05);
    Run(3.0);
    EXPECT_EQ(ticks, 4);

    SetStamina(0);
    // Spending is what starts the regeneration timer here; SetStamina alone would leave nothing to
    // catch up.
    PlayerData::SpendResource(RT::Stamina, 1);
    engine->SetTimeScale(0);
    // Run still moves the device clock by 1000 s, while the time scale of zero holds back the
    // tick.
    Run(1000);
    EXPECT_EQ(ticks, 4);  // the tick and the game time stand still
    EXPECT_EQ(PlayerData::GetStamina(), 0);
    engine->SetTimeScale(1);
    Run(1.0);
    // About 1001 s have passed since the timer began, which is three whole periods of 300 s.
    EXPECT_EQ(PlayerData::GetStamina(), 3);  // one tick catches up the 1000 s
    EXPECT_EQ(ticks, 5);
}

// A real server on 127.0.0.1 and the real HTTP client.
class LocalTimeServer {
public:
    explicit LocalTimeServer(std::string date, int delayMs = 0) {
        // The date is captured by value because the handler runs on the server's thread after the
        // constructor has returned.
        server_.Get("/", [date, delayMs](const httplib::Request&, httplib::Response& res) {
            if (delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            res.set_header("Date", date);
            res.set_content("ok", "text/plain");
        });
        // Binding comes before the thread starts, so the port is known to Address, and a free port
        // avoids clashes with other programs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalTimeServer() {
        // The thread sits in the listening loop, so the join would never return without stopping
        // the server first.
        server_.stop();
        thread_.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(ClockTest, NetworkTimeFromALocalServer) {
    // This replaces the fake client, so the requests below really go over the network stack.
    platform::net::HttpClient::SetCurrent(std::make_unique<platform::net::CurlHttpClient>());
    const GameDate device = GameDate::DeviceNow();
    {
        LocalTimeServer server("Mon, 05 Jan 2026 10:00:00 GMT");
        timers->timeServerAddress = server.Address();
        EXPECT_EQ(timers->GetTimeNow(), GameDate::FromUtcSeconds(kStart + 4 * 86400 + 36000));
    }
    {
        // This date lacks its seconds, so the strict parser refuses it and the device time stands.
        LocalTimeServer server("Mon, 05 Jan 2026 10:00 GMT");
        timers->timeServerAddress = server.Address();
        EXPECT_EQ(timers->GetTimeNow(), device);
    }
    {
        // The answer comes after 4 s, later than the 2.5 s the request allows.
        LocalTimeServer server("Mon, 05 Jan 2026 10:00:00 GMT", 4000);
        timers->timeServerAddress = server.Address();
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(timers->GetTimeNow(), device);
        // The time is taken before the server's destructor runs, since joining its sleeping thread
        // would add to it.
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // The bound of 3.5 s lies between the 2.5 s timeout and the 4 s delay, so a call that
        // waited for the answer would fail here.
        EXPECT_LT(waited, 3.5);
    }
}

}  // namespace
}  // namespace runemarch::test
