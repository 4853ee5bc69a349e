// The campaign map: level looks from the profile's level records, the build order of the level
// layer, moving between the episodes reached, the badge, and closing back to the menu.
#include <gtest/gtest.h>

#include "app/AppManager.h"
#include "platform/ui/Canvas.h"
#include "tests/campaign/CampaignFixture.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;

// Fixture for the map tests. The helpers look the level layer up again on every call, because the
// map rebuilds it shortly after opening and again for another episode; an object kept from before
// would be out of date.
class MapTest : public CampaignFixture {
protected:
    GameObject* Levels() { return engine().Find("EpisodeController/Levels"); }
    // Takes the level's index within the episode, from 0. Returns null when the layer is not there
    // or has fewer levels.
    MapLevelButton* Button(int level) {
        GameObject* levels = Levels();
        return levels && level < levels->childCount() ? levels->GetChild(level)->GetComponent<MapLevelButton>() : nullptr;
    }
    // The looks shown, by name.
    static std::vector<std::string> ShownLooks(MapLevelButton* b) {
        // A correct button gives exactly one name, so comparing the whole list also catches two
        // looks being shown together.
        std::vector<std::string> out;
        for (const auto& look : b->state)
            if (look && look->activeSelf()) out.push_back(look->name);
        return out;
    }
};

// The status picks one of three looks, and a boss level uses the matching one three places on:
// status 1 gives Current, or BossCurrent for a boss. Anything outside 0 to 2 counts as 0, and the
// boss flag still applies.
TEST_F(MapTest, StoredStatusPicksTheLookAndABossAddsThree) {
    struct Case {
        int32_t status;
        bool boss;
        State state;
    } cases[] = {
        {0, false, State::Locked},  {1, false, State::Current},    {2, false, State::Opened},
        {0, true, State::BossLocked}, {1, true, State::BossCurrent}, {2, true, State::BossOpened},
        // A damaged stored byte shows as locked rather than indexing past the six looks.
        {3, false, State::Locked},  {7, true, State::BossLocked},  {255, false, State::Locked}, {-1, false, State::Locked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + (c.boss ? " boss" : ""));
        EXPECT_EQ(MapLevelButton::StateFor(c.status, c.boss), c.state);
    }
    // The button template holds the looks in the enumeration's order.
    GameObject* button = Open("MapLevelButton");
    auto* b = button->GetComponent<MapLevelButton>();
    ASSERT_EQ(b->state.size(), static_cast<size_t>(MapLevelButton::kStateCount));
    // Three orders must agree: the enumeration, the state array and the button's children. The
    // look is chosen by index, so moving one in the template alone would show the wrong picture.
    for (int i = 0; i < MapLevelButton::kStateCount; ++i) {
        EXPECT_EQ(b->state[static_cast<size_t>(i)]->name, EnumToString(static_cast<State>(i)));
        EXPECT_EQ(button->GetChild(i), b->state[static_cast<size_t>(i)].get());
    }
}

// Episode 1 has the records from 3 to 5, as each episode here has three levels. Its last level is
// the boss level, so the damaged status 9 must come out as BossLocked.
TEST_F(MapTest, ButtonsShowTheirLevelRecordsInLevelOrderWithBossLooksAndPulses) {
    // Episode 1 is built top to bottom; its records: finished, open, and a damaged status 9.
    PlayerData::SetMaxReachedEpisode(1);
    auto& records = PlayerData::levelsProgress();
    records[3].status = 2;
    records[4].status = 1;
    records[5].status = 9;
    // A card without a definition in an ordinary level does not make it a boss level.
    dungeons[4]->dungeonCards.push_back(DeckCard("Ghost", 1, 1, GameSetting::RarityType::R1, GameSetting::GroupTypes::Enemy, 0));
    OpenMap();
    game.AdvanceSeconds(1.0);  // the layer is rebuilt 0.25 s in

    ASSERT_NE(Levels(), nullptr);
    ASSERT_EQ(Levels()->childCount(), 3);
    EXPECT_EQ(Button(0)->levelState, State::Opened);
    EXPECT_EQ(Button(1)->levelState, State::Current);
    EXPECT_EQ(Button(2)->levelState, State::BossLocked);
    EXPECT_EQ(ShownLooks(Button(0)), std::vector<std::string>{"Opened"});
    EXPECT_EQ(ShownLooks(Button(2)), std::vector<std::string>{"BossLocked"});
    for (int l = 0; l < 3; ++l) {
        // The stored number counts from 0 and the label from 1.
        EXPECT_EQ(Button(l)->levelNum, l);
        EXPECT_EQ(Button(l)->levelNumText[0]->GetText(), std::to_string(l + 1));
        EXPECT_EQ(Levels()->GetChild(l)->GetChild(1)->name, "Current") << "the tutorial points at child 1";
    }
    // Only the level to play next pulses; a finished one stays still.
    EXPECT_FALSE(Button(0)->tweenScale.IsActive());
    EXPECT_TRUE(Button(1)->tweenScale.IsActive());
    // Top to bottom: level 1 stands at the last position entry, the dots after it at 3p-3 .. 3p-1.
    EXPECT_EQ(ui::RectOf(Levels()->GetChild(0))->anchoredPosition(), episodes[1]->levelsPositions[2]);
    // Level 3 stands at the first position entry, the mirror image of level 1 at the last.
    EXPECT_EQ(ui::RectOf(Levels()->GetChild(2))->anchoredPosition(), episodes[1]->levelsPositions[0]);
    GameObject* dots = engine().Find("EpisodeController/Dots");
    // Three dots for each of the two gaps make six. Level 1 is at position p = 2, so its dots are
    // entries 3 to 5, and the first dot built stands at entry 3, (3, 3). Level 2 at p = 1 takes
    // entries 0 to 2, starting with child 3.
    ASSERT_EQ(dots->childCount(), 6);
    EXPECT_EQ(ui::RectOf(dots->GetChild(0))->anchoredPosition(), (platform::engine::Vec2{3, 3}));
    // After the finished level the dots are lit, after the open one they are not.
    EXPECT_EQ(dots->GetChild(0)->GetComponent<ui::Image>()->sprite->name(), "Map/Dot_Active");
    EXPECT_EQ(dots->GetChild(3)->GetComponent<ui::Image>()->sprite->name(), "Map/Dot_Inactive");
}

TEST_F(MapTest, CurrentBossLevelPulsesAndATapMakesItCurrentAndOpensItsPopUp) {
    auto& records = PlayerData::levelsProgress();
    records[0].status = 2;
    records[1].status = 2;
    records[2].status = 1;
    OpenMap();
    // The level layer is rebuilt just after opening, so the test waits before it looks up the
    // button it will tap.
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(Button(2)->levelState, State::BossCurrent);
    EXPECT_TRUE(Button(2)->tweenScale.IsActive());

    driver.TapAt(driver.ScreenPointOf(Levels()->GetChild(2)));
    game.Step(2);
    // The popup takes its level from the player's data, so the tap must store the level as well as
    // open the popup.
    EXPECT_EQ(PlayerData::CurrentLevel(), 2);
    ASSERT_NE(DungeonInfoPopUpController::instance.get(), nullptr);
}

// Without a request to reopen a level, the map ignores the stored episode 0 and opens on the
// furthest one reached, storing that as current. The lock shows while the following episode is not
// reached.
TEST_F(MapTest, OpensOnTheFurthestEpisodeAndMovesOnlyBetweenEpisodesReached) {
    PlayerData::SetMaxReachedEpisode(2);
    PlayerData::SetCurrentEpisode(0);
    MapController* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(MapController::instance.get(), map);
    EXPECT_EQ(map->episodeNum, 2);
    EXPECT_EQ(PlayerData::CurrentEpisode(), 2);
    EXPECT_TRUE(map->previousEpisodeButton->activeSelf());
    // The next button stays visible beside the lock; it is its handler that refuses to move.
    EXPECT_TRUE(map->nextEpisodeButton->activeSelf());
    EXPECT_TRUE(map->episodeLockedItem->activeSelf());
    game.AdvanceSeconds(1.0);
    EXPECT_EQ(map->mapScrollRect->anchoredPosition(), episodes[2]->mapPosition);
    EXPECT_EQ(map->mapScrollRect->localScale().x, 1.0f);
    EXPECT_EQ(engine().Find("SafeArea/EpisodePlate/Name")->GetComponent<ui::Label>()->GetText(), "The Saltmarsh");
    EXPECT_EQ(engine().Find("SafeArea/EpisodePlate/Title")->GetComponent<ui::Label>()->GetText(), "Province 3");

    // Next does nothing on the furthest episode, even through its button.
    ASSERT_TRUE(driver.Tap("SafeArea/BottomPanel/NextBTN"));
    game.AdvanceSeconds(2.0);
    EXPECT_EQ(map->episodeNum, 2);

    ASSERT_TRUE(driver.Tap("SafeArea/BottomPanel/PreviousBTN"));
    // The episode number and the stored episode change with the tap itself. The view only catches
    // up during the move, which is why position and scale are checked later.
    EXPECT_EQ(map->episodeNum, 1);
    EXPECT_EQ(PlayerData::CurrentEpisode(), 1);
    EXPECT_FALSE(map->episodeLockedItem->activeSelf());
    game.AdvanceSeconds(0.5);  // half way the map is zoomed out between the two regions
    EXPECT_LT(map->mapScrollRect->localScale().x, 0.9f);
    game.AdvanceSeconds(1.5);
    EXPECT_EQ(map->mapScrollRect->anchoredPosition(), episodes[1]->mapPosition);
    EXPECT_FLOAT_EQ(map->mapScrollRect->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(map->episodeController->levelsCanvas->alpha, 1.0f);
    EXPECT_EQ(Button(0)->levelState, State::Locked) << "the layer was rebuilt for episode 2";

    // The first call goes from 1 to 0. The second follows without any time passing and must not
    // take the number below 0.
    map->OnPreviousButtonClicked();
    map->OnPreviousButtonClicked();  // nothing below episode 1
    game.AdvanceSeconds(2.0);
    EXPECT_EQ(map->episodeNum, 0);
    EXPECT_FALSE(map->previousEpisodeButton->activeSelf());
    EXPECT_EQ(Button(0)->levelState, State::Current);
}

// With a single episode there is nowhere to go in either direction, so both buttons are hidden.
// The lock shows all the same, as no further episode can be entered.
TEST_F(MapTest, WithOneEpisodeNeitherButtonShowsAndTheLockDoes) {
    episodes.resize(1);
    MapController* map = OpenMap();
    EXPECT_FALSE(map->previousEpisodeButton->activeSelf());
    EXPECT_FALSE(map->nextEpisodeButton->activeSelf());
    EXPECT_TRUE(map->episodeLockedItem->activeSelf());
}

TEST_F(MapTest, BadgeCountsSummonChipsAndNewCardsAndHidesAtZero) {
    MapController* map = OpenMap();
    EXPECT_FALSE(map->infoAlert->activeSelf());
    // One free chip and two new cards add up to 3. The second Wolf counts as well, so the badge
    // counts copies and not different cards.
    SetResource(RT::FreeSummonChip, 1);
    PlayerData::AddNewCard("Wolf", false, true);
    PlayerData::AddNewCard("Wolf", false, true);
    // The badge is refreshed by this call, so it must come after the changes to the player's data.
    AppManager::UpdateAlert();
    EXPECT_TRUE(map->infoAlert->activeSelf());
    EXPECT_EQ(map->infoAlertText->GetText(), "3");
    // Both sources have to be cleared, since either one alone would keep the badge visible.
    SetResource(RT::FreeSummonChip, 0);
    PlayerData::ResetDeckNewCardCount();
    AppManager::UpdateAlert();
    EXPECT_FALSE(map->infoAlert->activeSelf());
}

TEST_F(MapTest, ClosingShowsThePanelUnderneathAgainAndTheMenuSeesTheMapGone) {
    GameObject* menuPanel = SceneCanvas();
    // The panel must be registered before the map opens, because the map hides the current main
    // view and hands the role back to it on closing.
    AppManager::SetMainInstance(menuPanel);
    OpenMap();
    EXPECT_FALSE(menuPanel->activeSelf()) << "the map hides the view under it";
    EXPECT_TRUE(MenuLinks::IsMapOpen());
    ASSERT_TRUE(driver.Tap("SafeArea/BottomPanel/CloseBTN"));
    // Checked without any wait: the menu must see the map gone as soon as the tap is done, not
    // after a closing animation.
    EXPECT_FALSE(MenuLinks::IsMapOpen());
    EXPECT_EQ(MapController::instance.get(), nullptr);
    EXPECT_TRUE(menuPanel->activeSelf());
    EXPECT_EQ(AppManager::mainIstance.get(), menuPanel);
}

// The reopen flag changes how the map starts. It stays on the stored episode 1 although episode 3
// has been reached, and opens the popup of the stored level by itself.
TEST_F(MapTest, BackFromTheDeckEditorKeepsTheEpisodeAndReopensTheLevelPopUp) {
    PlayerData::SetMaxReachedEpisode(3);
    PlayerData::SetCurrentEpisode(1);
    PlayerData::SetCurrentLevel(4);
    AppManager::SetAutoOpenCurrentLevel(true);
    MapController* map = OpenMap();
    EXPECT_EQ(map->episodeNum, 1);
    // The flag is used up on opening, so the next visit to the map starts on the furthest episode
    // again.
    EXPECT_FALSE(AppManager::AutoOpenCurrentLevel());
    game.Step(2);
    ASSERT_NE(DungeonInfoPopUpController::instance.get(), nullptr);
    EXPECT_EQ(PlayerData::CurrentLevel(), 4);
}

}  // namespace
}  // namespace runemarch::test
