// The debug options that win campaign levels from the map: what they complete, what they grant,
// which screens they close, and where they refuse.
#include <gtest/gtest.h>

#include "app/DebugOptions.h"
#include "platform/debug/DebugConsole.h"
#include "platform/debug/DebugOverlay.h"
#include "platform/input/Keyboard.h"
#include "tests/campaign/CampaignFixture.h"

#ifdef RUNEMARCH_DEBUG_CONSOLE

namespace runemarch {
namespace {

using platform::debug::DebugConsole;
using test::CampaignFixture;

class DebugCampaignOptionsTest : public CampaignFixture {
protected:
    DebugCampaignOptionsTest() {
        DebugConsole::Reset();
        DebugOptions::Register();
        uiPtr->input().SetKeySource(&keys);
        // Every level's loot: 10 coins each time, 5 gems on the first clear.
        for (DungeonInfoItem& row : loot.loot) {
            row.LootResources[static_cast<size_t>(RT::Coin)] = 10;
            row.LootResources[static_cast<size_t>(RT::Gem)] = 5;
        }
    }
    ~DebugCampaignOptionsTest() override { DebugConsole::Reset(); }

    // The record of each level of the profile, as "status" digits ("221" = two completed, one open).
    static std::string Statuses() {
        std::string out;
        for (const auto& l : PlayerData::levelsProgress()) out += static_cast<char>('0' + l.status);
        return out;
    }
    static void SetStatuses(const std::string& statuses) {
        auto& levels = PlayerData::levelsProgress();
        levels.clear();
        for (char c : statuses) levels.emplace_back(static_cast<uint8_t>(c - '0'), 0);
    }
    int32_t Held(RT type) const { return PlayerData::GetResource(type); }

    platform::input::ScriptedKeySource keys;
};

TEST_F(DebugCampaignOptionsTest, CompleteEpisodeWinsEveryOpenLevelInTurnAndClosesTheMap) {
    SetStatuses("1");
    PlayerData::SetCurrentEpisode(0);
    ASSERT_NE(OpenMap(), nullptr);
    DebugConsole::Call("CompleteEpisode");
    DebugConsole::Call("CompleteEpisode");  // again in the frame the map goes: nothing more
    // Each win opened the next level; the last one opened the next episode.
    EXPECT_EQ(Statuses(), "2221");
    EXPECT_EQ(Held(RT::Coin), 30);
    EXPECT_EQ(Held(RT::Gem), 15);
    EXPECT_EQ(PlayerData::MaxReachedEpisode(), 1);
    EXPECT_EQ(PlayerData::CurrentLevel(), 2);
    EXPECT_EQ(GameSetting::LootLevel(), -1);  // nothing left held for a battle
    game.Step(1);
    EXPECT_EQ(MapController::instance.get(), nullptr);
}

TEST_F(DebugCampaignOptionsTest, CompleteEpisodeSkipsCompletedLevelsAndFinishesTheRest) {
    // Episode 1: its first two levels done, the third open.
    SetStatuses("222221");
    PlayerData::SetMaxReachedEpisode(1);
    PlayerData::SetCurrentEpisode(1);
    ASSERT_NE(OpenMap(), nullptr);
    PlayerData::SetCurrentEpisode(1);
    DebugConsole::Call("CompleteEpisode");
    EXPECT_EQ(Statuses(), "2222221");
    EXPECT_EQ(Held(RT::Coin), 10);  // only the third level was won
    EXPECT_EQ(PlayerData::MaxReachedEpisode(), 2);
    EXPECT_TRUE(PlayerData::NewEpisodeUnlocked());
}

TEST_F(DebugCampaignOptionsTest, CompleteLevelWinsThePopUpsLevelAndClosesThePopUpAndTheMap) {
    SetStatuses("221");
    ASSERT_NE(OpenMap(), nullptr);
    ASSERT_NE(OpenLevel(0, 1), nullptr);  // replaying a completed level: coins again, no gems
    DebugConsole::Call("CompleteLevel");
    DebugConsole::Call("CompleteLevel");
    EXPECT_EQ(Held(RT::Coin), 10);
    EXPECT_EQ(Held(RT::Gem), 0);
    EXPECT_EQ(PlayerData::GetLevelWins(1), 1);
    EXPECT_EQ(Statuses(), "221");
    game.Step(1);
    EXPECT_EQ(DungeonInfoPopUpController::instance.get(), nullptr);
    EXPECT_EQ(MapController::instance.get(), nullptr);
}

TEST_F(DebugCampaignOptionsTest, TheyDoNothingWithoutTheScreensTheyNeed) {
    SetStatuses("1");
    DebugConsole::Call("CompleteEpisode");  // no map
    ASSERT_NE(OpenLevel(0, 0), nullptr);
    DebugConsole::Call("CompleteLevel");  // a level popup, but no map under it
    EXPECT_NE(DungeonInfoPopUpController::instance.get(), nullptr);
    DungeonInfoPopUpController::instance->OnBackButtonClicked();
    game.Step(1);
    ASSERT_NE(OpenMap(), nullptr);
    DebugConsole::Call("CompleteLevel");  // the map, but no level popup
    EXPECT_EQ(Statuses(), "1");
    EXPECT_EQ(Held(RT::Coin), 0);
    EXPECT_NE(MapController::instance.get(), nullptr);
}

TEST_F(DebugCampaignOptionsTest, ThePlayerOpensTheConsoleOverTheMapAndCompletesTheEpisodeWithATap) {
    SetStatuses("1");
    ASSERT_NE(OpenMap(), nullptr);
    keys.Tap(platform::debug::DebugOverlay::kToggleKey);
    game.Step(1);
    ASSERT_TRUE(DebugConsole::IsOpen());
    const char* button = "DebugConsole/Panel/Scroll/Content/CompleteEpisode";
    for (int page = 0; page < 5 && !driver.IsTopmostAt(button); ++page) {
        keys.Tap(platform::input::Key::PageDown);
        game.Step(1);
    }
    ASSERT_TRUE(driver.Tap(button));
    EXPECT_EQ(Statuses(), "2221");
    game.Step(1);
    EXPECT_EQ(MapController::instance.get(), nullptr);
    EXPECT_TRUE(DebugConsole::IsOpen());
}

}  // namespace
}  // namespace runemarch
#endif
