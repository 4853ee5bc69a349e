/*
 * Checks which addresses may be opened and that quit, frame-rate and crash requests reach their
 * handlers. Opening is tested at three depths: the predicate alone, OpenURL with an in-process
 * hook, and OpenURL starting a real script. The hook, launcher program and handlers outlive a
 * single call, so the tests that set them use a fixture that clears them afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/system/Application.h"
#include "platform/system/Log.h"

using namespace runemarch::platform::system;

namespace {
struct ApplicationFixture : ::testing::Test {
    // The hook and handlers capture test locals by reference, so one left installed would later
    // call into a dead stack frame.
    void TearDown() override { Application::Reset(); SetOpenUrlHook(nullptr); SetUrlLauncherProgram(""); }
};
}  // namespace

TEST(OpenUrlTest, OnlyWebAddressesAreOpenable) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"http://example.org", true},
        {"https://example.org/privacy?lang=en#top", true},
        {"HTTPS://Example.org/", true},
        {"https://user@example.org:8443/x", true},
        {"https://example.org/a;b$(c)'d`e", true},  // odd but harmless: never reaches a shell
        {"", false},
        {"example.org", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"-https://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"http:/example.org", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--help", false},
        {"https://example.org/\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(ApplicationFixture, OpenUrlHandsOnlyAcceptedAddressesToTheHook) {
    std::vector<std::string> opened;
    SetOpenUrlHook([&](const std::string& u) { opened.push_back(u); return true; });
    LogCapture log;
    EXPECT_TRUE(OpenURL("https://example.org/terms"));
    EXPECT_FALSE(OpenURL("file:///etc/passwd"));
    // Comparing the whole list shows that the refused address never reached the hook, beyond
    // OpenURL returning false.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/terms"});
    EXPECT_TRUE(log.Contains("OpenURL: refused"));
}

TEST_F(ApplicationFixture, DesktopLauncherGetsTheAddressAsOneArgumentWithoutAShell) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rm_openurl_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path out = dir / "args.txt";
    const fs::path script = dir / "launcher.sh";
    {
        // The inner scope closes the script before launch, as Linux refuses to execute a file
        // still open for writing.
        std::ofstream s(script);
        // printf reuses its format for both arguments, giving the count and then the address.
        // Writing to .tmp and renaming keeps the polling loop from seeing a half-written file.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '" << out.string()
          << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    SetUrlLauncherProgram(script.string());
    // A shell would split this at the semicolon, expand ${IFS} to a blank and create the file
    // "pwned".
    const std::string url = "https://example.org/a;touch${IFS}" + (dir / "pwned").string() + ";'\"$(id)`id`";
    ASSERT_TRUE(OpenURL(url));
    // The launcher runs detached: wait for its output.
    for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // After about two seconds without output the open fails, got stays empty and the comparison
    // below fails instead of hanging.
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));

    SetUrlLauncherProgram((dir / "missing-launcher").string());
    LogCapture log;
    EXPECT_FALSE(OpenURL("https://example.org"));
    EXPECT_TRUE(log.Contains("no launcher"));
    fs::remove_all(dir);
}

TEST_F(ApplicationFixture, QuitFrameRateAndCrashGoToTheirHandlers) {
    int quits = 0;
    Application::SetQuitHandler([&] { ++quits; });
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Application::quitRequested());

    int told = 0;
    Application::SetFrameRateHandler([&](int fps) { told = fps; });
    Application::SetTargetFrameRate(1000);
    EXPECT_EQ(Application::targetFrameRate(), 1000);
    EXPECT_EQ(told, 1000);
    // A rate of 0 reads back as -1, unlike 1000, which is kept unchanged.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);

    std::vector<ForcedCrash> crashes;
    Application::SetCrashHandler([&](ForcedCrash k) { crashes.push_back(k); });
    LogCapture log;
    // With a handler installed the process survives, so the log can still be checked.
    Application::ForceCrash(ForcedCrash::AccessViolation);
    EXPECT_EQ(crashes, std::vector<ForcedCrash>{ForcedCrash::AccessViolation});
    EXPECT_TRUE(log.Contains("Forced crash: AccessViolation"));
}

TEST(ForcedCrashDeathTest, AbortEndsTheProcess) {
    // This style re-executes the test binary for the child instead of continuing from a plain
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Application::ForceCrash(ForcedCrash::Abort), "");
}
