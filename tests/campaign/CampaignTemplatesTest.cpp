// The campaign's layout files build without errors, and keep the object names other code finds.
#include <gtest/gtest.h>

#include "tests/campaign/CampaignFixture.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;

class CampaignTemplatesTest : public CampaignFixture {};

TEST_F(CampaignTemplatesTest, EveryCampaignTemplateBuildsWithoutErrors) {
    for (const char* name : {"MapPopUp", "MapLevelButton", "LevelDot", "DungeonInfoPopup", "DungeonCardUI",
                             "DungeonCardEmpty", "BattleItemCell", "EmptyItemCell", "LootPopUp", "LootPopUpItem"}) {
        SCOPED_TRACE(name);
        auto* t = dynamic_cast<const ui::LayoutTemplate*>(library.FindTemplate(name));
        ASSERT_NE(t, nullptr);
        engine().BeginBuild();
        auto result = t->BuildWithErrors(nullptr);
        engine().EndBuild();
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        for (GameObject* root : result.roots) engine().Destroy(root);
    }
}

TEST_F(CampaignTemplatesTest, TheNamesTheTutorialFindsAreThere) {
    Open("MapPopUp");
    Open("DungeonInfoPopup");
    game.Step(2);
    EXPECT_NE(engine().Find("EpisodeController/Levels"), nullptr);
    EXPECT_NE(engine().Find("PlayBTN"), nullptr);
    EXPECT_NE(MapController::instance.get(), nullptr);
    EXPECT_NE(DungeonInfoPopUpController::instance.get(), nullptr);
    // The level popup opens over the map: its sorting order is above the map's.
    EXPECT_GT(engine().Find("DungeonInfoPopup(Clone)")->GetComponent<ui::Canvas>()->sortingOrder,
              engine().Find("MapPopUp(Clone)")->GetComponent<ui::Canvas>()->sortingOrder);
}

}  // namespace
}  // namespace runemarch::test
