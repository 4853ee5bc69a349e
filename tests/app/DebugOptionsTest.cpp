// The debug console's options: each one's effect, where it refuses, and a Reset that stays wiped.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DebugOptions.h"
#include "platform/debug/DebugConsole.h"
#include "platform/prefs/SqlitePreferences.h"
#include "tests/support/ShellFixture.h"

#ifdef RUNEMARCH_DEBUG_CONSOLE

namespace runemarch {
namespace {

namespace fs = std::filesystem;
using platform::debug::DebugConsole;
using platform::prefs::Preferences;
using RT = GameSetting::ResourceType;

// Calls the debug console's options by name in a shell with the menu loaded and reads their
// effects from the player's resources, the layout mode, the engine's time scale, the preferences
// and the platform's handlers. The constructor empties the console before registering the options,
// so every test starts from one known list, and loads the menu because the currency options act
// only there. Quitting is replaced by a counter, which lets an option that ends the game run
// inside a test. The layout mode is static and outlives the fixture, so the destructor puts the
// saved value back.
class DebugOptionsTest : public test::ShellFixture {
protected:
    DebugOptionsTest() : savedMode(AppManager::mode) {
        DebugConsole::Reset();
        DebugOptions::Register();
        RegisterMarkerScenes();
        engine().LoadSceneNow(AppManager::kMenuScene);
        platform::system::Application::SetQuitHandler([this] { ++quits; });
    }
    ~DebugOptionsTest() override {
        DebugConsole::Reset();
        AppManager::mode = savedMode;
    }
    // Gives a reference into the profile's own array, so a test can set a starting amount as well
    // as read one.
    static int32_t& Res(RT type) { return PlayerData::playerResources()[static_cast<size_t>(type)]; }
    int32_t savedMode;
    int quits = 0;
};

TEST_F(DebugOptionsTest, OptionsAreListedByCategoryInOrderAndCalledByName) {
    std::vector<std::string> names;
    for (const auto& o : DebugConsole::Options()) names.push_back(o.name);
    // Both lists are compared as whole vectors, so a new, renamed or moved option fails here until
    // the list is updated.
    const std::vector<std::string> expectedNames = {
        "Reset",         "ResetCoin",          "AddCoin100",         "ResetGem",
        "AddGem1000",    "AddExperience1000",  "AddExperience10000", "LevelUp",
        "Stamina_0",     "RefillStamina",      "AnimSpeedLow",       "AnimSpeedDefault",
        "AnimSpeedHigh", "DisableTutorial",    "LevelWin",           "CompleteEpisode",
        "CompleteLevel", "GiftCards",          "AddMaterials100",    "AddSoulstones10",    "CrashAppFatalError", "CrashAppAbort",
        "CrashAppAccessViolation", "CrashAppPureVirtualFunction", "ModeDefault", "ModeV1", "ModeV2"};
    EXPECT_EQ(names, expectedNames);
    const std::vector<std::string> categories = DebugConsole::Categories();
    const std::vector<std::string> expected = {"Save",     "Coin",      "Gem",  "Experience", "Stamina", "Animation",
                                               "Tutorial", "GameScene", "Game", "Meta",       "Crash",   "Game Mode"};
    EXPECT_EQ(categories, expected);
    // An unknown name is reported by the return value and does not open the console.
    EXPECT_FALSE(DebugConsole::Call("NoSuchOption"));
    EXPECT_FALSE(DebugConsole::IsOpen());
    DebugConsole::Toggle();
    EXPECT_TRUE(DebugConsole::IsOpen());
}

TEST_F(DebugOptionsTest, CurrencyCheatsAddOnlyInTheMenuAndResetsEmptyTheCounter) {
    Res(RT::Coin) = 50;
    int currencyEvents = 0;
    AppManager::UpdateCurrencyChanged().Add([&] { ++currencyEvents; });
    ASSERT_TRUE(DebugConsole::Call("AddCoin100"));
    // The option adds 1000 despite the 100 in its name: 50 + 1000 = 1050.
    EXPECT_EQ(Res(RT::Coin), 1050);
    EXPECT_EQ(currencyEvents, 1);
    DebugConsole::Call("AddGem1000");
    EXPECT_EQ(Res(RT::Gem), 1000);
    DebugConsole::Call("ResetCoin");
    EXPECT_EQ(Res(RT::Coin), 0);
    DebugConsole::Call("ResetGem");
    EXPECT_EQ(Res(RT::Gem), 0);

    DebugConsole::Call("AddMaterials100");
    EXPECT_EQ(Res(RT::Herbs), 100);
    EXPECT_EQ(Res(RT::UnicornHorn), 100);
    EXPECT_EQ(Res(RT::FreeSummonChip), 0);  // a summon, not a material
    EXPECT_EQ(Res(RT::Gem), 0);
    DebugConsole::Call("AddSoulstones10");
    EXPECT_EQ(Res(RT::Soulstone), 10);
    EXPECT_EQ(Res(RT::GreatSoulstone), 10);

    // From here on the menu is no longer the active scene, and the adding options must leave the
    // amounts reached above as they are.
    engine().LoadSceneNow(2);  // a battle
    const int32_t mode = AppManager::mode;
    DebugConsole::Call("AddCoin100");
    DebugConsole::Call("AddMaterials100");
    DebugConsole::Call("AddSoulstones10");
    EXPECT_EQ(Res(RT::Herbs), 100);
    EXPECT_EQ(Res(RT::Soulstone), 10);
    // Picks an option whose mode differs from the current one, 1 when the mode is 3 and 3
    // otherwise. An unchanged mode then proves a refusal and not a switch to the same value.
    DebugConsole::Call(mode == 3 ? "ModeDefault" : "ModeV2");
    // ResetCoin left 0 above, so an AddCoin100 that went through would show as 1000.
    EXPECT_EQ(Res(RT::Coin), 0);
    EXPECT_EQ(AppManager::mode, mode);
}

TEST_F(DebugOptionsTest, SpeedAndLayoutModeSwitchesAct) {
    struct Case {
        const char* option;
        float scale;
    };
    // The default speed comes last, so the loop also shows that it undoes a changed scale and
    // leaves time running at 1.
    for (const Case& c : {Case{"AnimSpeedLow", 0.25f}, Case{"AnimSpeedHigh", 1.75f}, Case{"AnimSpeedDefault", 1.0f}}) {
        DebugConsole::Call(c.option);
        EXPECT_FLOAT_EQ(engine().timeScale(), c.scale) << c.option;
    }
    // The stored mode is one above the number in the option's name: V1 gives 2 and V2 gives 3,
    // while the default is 1.
    DebugConsole::Call("ModeV1");
    EXPECT_EQ(AppManager::mode, 2);
    DebugConsole::Call("ModeV2");
    EXPECT_EQ(AppManager::mode, 3);
    DebugConsole::Call("ModeDefault");
    EXPECT_EQ(AppManager::mode, 1);
}

TEST_F(DebugOptionsTest, DisableTutorialStoresTheSwitchAndQuits) {
    DebugConsole::Call("DisableTutorial");
    EXPECT_EQ(Preferences::GetInt("TutorialDisable", 0), 1);
    EXPECT_EQ(quits, 1);
}

TEST_F(DebugOptionsTest, ResetLeavesAFreshProfileAfterARestartEvenWhenASaveArrivesLate) {
    const fs::path file = fs::path(::testing::TempDir()) / "rm_debug_reset.sqlite";
    fs::remove(file);
    // A store backed by a file is needed here: opening the same file a second time plays the part
    // of the next launch.
    Preferences::SetCurrent(std::make_unique<platform::prefs::SqlitePreferences>(file));
    Preferences::SetInt("Coins", 900);
    Preferences::SetString("Decks", "[1,2]");
    // Puts the old profile on disk first, so that Reset has to wipe the file and not just values
    // in memory.
    Preferences::Flush();

    DebugConsole::Call("Reset");
    EXPECT_EQ(quits, 1);
    // A save still on its way (a one-second save, a pause) must not bring the old profile back.
    Preferences::SetInt("Coins", 900);
    Preferences::Flush();
    // The write after Reset was dropped, although SetInt and Flush were both called.
    EXPECT_FALSE(Preferences::HasKey("Coins"));

    // A new store on the same file starts with writing allowed again. The missing keys show that
    // neither the old values nor the late write reached the disk.
    Preferences::SetCurrent(std::make_unique<platform::prefs::SqlitePreferences>(file));  // the next launch
    EXPECT_FALSE(Preferences::WritesLatched());
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    EXPECT_FALSE(Preferences::HasKey("Decks"));
    Preferences::SetInt("Coins", 5);
    EXPECT_EQ(Preferences::GetInt("Coins"), 5);
    Preferences::Reset();
    fs::remove(file);
}

TEST_F(DebugOptionsTest, CrashOptionsAskThePlatformForTheirKind) {
    std::vector<platform::system::ForcedCrash> asked;
    // The handler records the kind it is asked for, so the test process survives all four options.
    platform::system::Application::SetCrashHandler([&](platform::system::ForcedCrash k) { asked.push_back(k); });
    for (const char* o : {"CrashAppFatalError", "CrashAppAbort", "CrashAppAccessViolation", "CrashAppPureVirtualFunction"})
        DebugConsole::Call(o);
    using K = platform::system::ForcedCrash;
    EXPECT_EQ(asked, (std::vector<K>{K::FatalError, K::Abort, K::AccessViolation, K::PureVirtualFunction}));
}

}  // namespace
}  // namespace runemarch
#endif
