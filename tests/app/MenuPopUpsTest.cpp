// The rank information and rank-up popups, the settings popup, and the menu's templates.
#include <gtest/gtest.h>

#include "app/LevelUpPopUpController.h"
#include "app/RankPopUpController.h"
#include "app/SettingsPopUpController.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {
namespace {

namespace ui = platform::ui;

// Puts the menu's popups through a player's visit: open from the template, let frames run, read
// the controller's fields, tap, and look at what changed. Inputs such as experience, the highest
// rank or the stored switches are set before a popup opens, because the popup reads them as it
// fills its labels. Taps wait until the opening animation has had its time, and a closing popup
// needs about 0.3 seconds more before its object is gone. The services made in SetUp are shared by
// the popups a test opens, so whatever one popup stores is there for the next.
class MenuPopUpsTest : public MenuFixture {
protected:
    void SetUp() override { MakeServices(); }
};

TEST_F(MenuPopUpsTest, EveryMenuTemplateBuildsWithoutErrors) {
    for (const char* name : {"TopBar", "FlyController", "FlyCoin", "FlyGem", "ResourceItemUI", "SettingsPopUp",
                             "RankInfoPopUp", "RankUpPopUp"}) {
        SCOPED_TRACE(name);
        // Null here means either that the library has no template of this name or that it is of
        // another type. The assertion then ends the whole test, so the names after it are not
        // tried.
        auto* t = dynamic_cast<const ui::LayoutTemplate*>(library.FindTemplate(name));
        ASSERT_NE(t, nullptr);
        engine().BeginBuild();
        auto result = t->BuildWithErrors(nullptr);
        engine().EndBuild();
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        for (GameObject* root : result.roots) engine().Destroy(root);
    }
}

TEST_F(MenuPopUpsTest, RankPopUpShowsExperienceTowardsTheNextRankAndClosesOnTheBackdrop) {
    SetResource(RT::Experience, 350);  // rank 4; rank 5 needs 400 in all
    GameObject* popUp = Open("RankInfoPopUp");
    auto* rank = popUp->GetComponent<RankPopUpController>();
    game.Step(2);
    EXPECT_EQ(rank->experienceValue->GetText(), "350 / 400");
    EXPECT_EQ(rank->rankValue->GetText(), "4");
    // The bar measures total experience against the next rank's total, not progress since rank 4
    // began: 350 / 400 = 0.875.
    EXPECT_FLOAT_EQ(rank->expSlider->value(), 0.875f);
    EXPECT_EQ(Played("Pop_down"), 1);

    game.AdvanceSeconds(0.6);
    driver.TapAt({20, 20});  // the backdrop, outside the window
    // The cover goes up within the tap itself, while the popup's object lives on until the closing
    // time has passed.
    EXPECT_TRUE(rank->antiTapPanel->activeSelf());
    game.AdvanceSeconds(0.3);
    EXPECT_EQ(engine().Find("RankInfoPopUp(Clone)"), nullptr);
}

TEST_F(MenuPopUpsTest, RankPopUpWithoutANextTotalShowsAFullBar) {
    global.maxRank = 1;  // no rank above the first: its total is 0
    SetResource(RT::Experience, 50);
    auto* rank = Open("RankInfoPopUp")->GetComponent<RankPopUpController>();
    game.Step(2);
    EXPECT_EQ(rank->experienceValue->GetText(), "50 / 0");
    // Dividing 50 by the total of 0 would give infinity; the slider has to end at its full value
    // instead.
    EXPECT_FLOAT_EQ(rank->expSlider->value(), 1.0f);
}

TEST_F(MenuPopUpsTest, RankUpPopUpShowsWhatTheRankRaised) {
    struct Case {
        int32_t exp, rank;
        const char* staminaOld;
        // False means this rank leaves stamina as it was: the old value is still shown, but the
        // new value and the arrow between them are hidden.
        bool staminaRaised;
        const char *heroesOld, *heroesNew, *unitsOld, *unitsNew;
        bool gems, epicUnit;
    } cases[] = {
        {100, 2, "12", true, "3", "4", "12", "14", true, false},
        {300, 4, "16", false, "5", "6", "16", "18", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        SetResource(RT::Experience, c.exp);
        GameObject* o = Open("RankUpPopUp");
        auto* up = o->GetComponent<LevelUpPopUpController>();
        game.Step(1);
        EXPECT_EQ(up->rankText->GetText(), LocalizationManager::Localize("PopUps.Rank.RachedRank", c.rank));
        EXPECT_EQ(up->upgradesTextsOld[0]->GetText(), c.staminaOld);
        EXPECT_EQ(up->upgradesTextsNew[0]->gameObject()->activeSelf(), c.staminaRaised);
        EXPECT_EQ(up->staminaUpgradeArrow->activeSelf(), c.staminaRaised);
        if (c.staminaRaised) {
            // The literal fits the rank 2 row, the only one that raises stamina (12 to 14).
            // Another row with staminaRaised set needs the same new value or a column of its own.
            EXPECT_EQ(up->upgradesTextsNew[0]->GetText(), "14");
        }
        EXPECT_EQ(up->upgradesTextsOld[1]->GetText(), c.heroesOld);
        EXPECT_EQ(up->upgradesTextsNew[1]->GetText(), c.heroesNew);
        EXPECT_EQ(up->upgradesTextsOld[2]->GetText(), c.unitsOld);
        EXPECT_EQ(up->upgradesTextsNew[2]->GetText(), c.unitsNew);
        // Visibility is read from the text's parent, since the whole reward entry is switched on
        // or off, not just its number.
        EXPECT_EQ(up->rewardsTexts[0]->gameObject()->parent()->activeSelf(), c.gems);
        if (c.gems) {
            // Gems grow with the rank reached: 10 at rank 2 and 20 at rank 4.
            EXPECT_EQ(up->rewardsTexts[0]->GetText(), std::to_string(5 * c.rank));
        }
        EXPECT_EQ(up->rewardsTexts[1]->GetText(), "1");
        EXPECT_FALSE(up->rewardsTexts[2]->gameObject()->parent()->activeSelf());
        EXPECT_EQ(up->rewardsTexts[3]->gameObject()->parent()->activeSelf(), c.epicUnit);
        // Nobody taps this popup's button, so it is removed by hand before the next row opens
        // another of the same name.
        engine().Destroy(o);
        game.Step(1);
    }
}

TEST_F(MenuPopUpsTest, RankUpButtonIsCoveredUntilTheInformationHasFadedIn) {
    // The button leads to scene 1, which has to be registered before the tap that loads it.
    RegisterMarkerScenes();
    SetResource(RT::Experience, 100);
    auto* up = Open("RankUpPopUp")->GetComponent<LevelUpPopUpController>();
    game.Step(1);
    EXPECT_TRUE(up->antiTapPanel->activeSelf());
    // The waits add up: 0.55 s here, then 1.5 s, 2.7 s and 3.2 s. Changing one moves every later
    // checkpoint against the animation.
    game.AdvanceSeconds(0.55);
    EXPECT_EQ(Played("3_star"), 1);
    EXPECT_EQ(Played("Pop_down"), 0);
    EXPECT_FALSE(up->fx->activeSelf());
    game.AdvanceSeconds(0.95);  // 1.5 s
    EXPECT_EQ(Played("Pop_down"), 1);
    EXPECT_TRUE(up->fx->activeSelf());
    game.AdvanceSeconds(1.2);  // 2.7 s
    EXPECT_TRUE(up->antiTapPanel->activeSelf());
    // The result is left unchecked on purpose, as the cover is still up; the scene index of -1
    // below shows that nothing was loaded.
    driver.Tap("RankUpPopUp(Clone)/InfoRoot/NextBTN");
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(engine().activeSceneIndex(), -1);  // the tap was blocked
    EXPECT_FALSE(up->antiTapPanel->activeSelf());
    EXPECT_FLOAT_EQ(up->effectRoot->anchoredPosition().y, 626.0f);
    EXPECT_FLOAT_EQ(up->infoRoot->alpha, 1.0f);
    ASSERT_TRUE(driver.Tap("RankUpPopUp(Clone)/InfoRoot/NextBTN"));
    game.AdvanceSeconds(0.6);
    EXPECT_EQ(engine().activeSceneIndex(), 1);
}

TEST_F(MenuPopUpsTest, SettingsSwitchesActOnTheServicesAndPersist) {
    GameObject* o = Open("SettingsPopUp");
    auto* s = o->GetComponent<SettingsPopUpController>();
    game.Step(1);
    const std::string on = LocalizationManager::Localize("PopUps.Settings.On");
    const std::string off = LocalizationManager::Localize("PopUps.Settings.Off");
    EXPECT_EQ(s->label->GetText(), LocalizationManager::Localize("PopUps.Settings.Name"));
    // The knob's picture, the track's picture and the side the knob sits on.
    auto knob = [](const platform::engine::Ref<GameObject>& sw) {
        // Child 1 of a switch is the knob and child 0 its track. The sign of the knob's x gives
        // the side: positive is right, negative left.
        const float x = ui::RectOf(sw->GetChild(1))->anchoredPosition().x;
        return sw->GetChild(1)->GetComponent<ui::Image>()->sprite->name() + "|" +
               sw->GetChild(0)->GetComponent<ui::Image>()->sprite->name() + (x > 0 ? "|right" : x < 0 ? "|left" : "|centre");
    };
    EXPECT_EQ(s->textSoundState->GetText(), on);
    EXPECT_EQ(knob(s->buttonSound), "UI/Knob|UI/Button_Green|right");
    game.AdvanceSeconds(0.6);

    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/Sound/Switch"));
    EXPECT_FALSE(SoundManager::GetSoundOn());
    // The fallback is 1, so a key that was never written would read as on; 0 proves that the tap
    // stored it.
    EXPECT_EQ(platform::prefs::Preferences::GetInt("SoundOn", 1), 0);
    EXPECT_EQ(s->textSoundState->GetText(), off);
    EXPECT_EQ(knob(s->buttonSound), "UI/Knob|UI/Switch_Track|left");
    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/Sound/Switch"));
    EXPECT_EQ(knob(s->buttonSound), "UI/Knob|UI/Button_Green|right");
    // A third tap leaves sound off, so the popup opened at the end has an off state to restore.
    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/Sound/Switch"));

    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/Music/Switch"));
    EXPECT_FALSE(SoundManager::GetMusicOn());
    EXPECT_EQ(platform::prefs::Preferences::GetInt("MusicOn", 1), 0);
    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/Music/Switch"));
    EXPECT_TRUE(SoundManager::GetMusicOn());

    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/Notifications/Switch"));
    EXPECT_EQ(platform::prefs::Preferences::GetInt("notificationOn", 1), 0);
    EXPECT_EQ(s->textNotificationsState->GetText(), off);
    // One entry for each switch tap, in order: three for sound, two for music, one for
    // notifications. The extra parentheses keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_EQ((Taps()), (std::vector<std::string>{"Sounds_tap", "Sounds_tap", "Sounds_tap", "Music_tap", "Music_tap", "Notif_tap"}));

    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/PrivacyBTN"));
    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/TermsBTN"));
    EXPECT_EQ(openedUrls, (std::vector<std::string>{SettingsPopUpController::kPrivacyPageAddress,
                                                    SettingsPopUpController::kTermsPageAddress}));

    // A new popup draws what was stored.
    ASSERT_TRUE(driver.Tap("SettingsPopUp(Clone)/Window/CloseBTN"));
    game.AdvanceSeconds(0.3);
    EXPECT_EQ(engine().Find("SettingsPopUp(Clone)"), nullptr);
    auto* again = Open("SettingsPopUp")->GetComponent<SettingsPopUpController>();
    game.Step(1);
    // Odd numbers of taps left sound and notifications off, while music was tapped twice and is on
    // again.
    EXPECT_EQ(again->textSoundState->GetText(), off);
    EXPECT_EQ(again->textMusicState->GetText(), on);
    EXPECT_EQ(again->textNotificationsState->GetText(), off);
}

}  // namespace
}  // namespace runemarch::test
