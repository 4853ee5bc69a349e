// The deck editor as the player sees it on the default window (540 x 960): the real scene, the
// packed sprites and the game's font, rendered off-screen and probed at pixels.
// RUNEMARCH_SHOTS=folder keeps the pictures for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/SpriteStorage.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "tests/support/OffscreenShot.h"
#include "tests/collection/DeckEditorFixture.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;

// Renders the deck editor off-screen and compares single pixels with expected colours, so a wrong
// sprite, layout or state shows up as a wrong colour. SetUp fixes the window size and installs
// font metrics and bundle sprites before a test opens the scene. OpenFilledEditor then stocks the
// player's cards, stores deck 0 and loads the editor. Each test puts the editor into a state,
// calls Shoot to capture it and probes the picture with Near, and TearDown clears the global links
// again.
class DeckEditorScreenshotTest : public DeckEditorFixture, protected OffscreenShot {
protected:

    void SetUp() override {
        nearTolerance = 8;
        // The size is set before the base fixture runs and before the scene is laid out, because
        // the probe coordinates below hold for 540 x 960 alone.
        platform::ui::Screen::Set(540, 960);
        DeckEditorFixture::SetUp();
        platform::ui::FontMetrics::Install(&metrics);
        auto bundle = platform::assets::AssetBundle::LoadFromFile(SpriteStorage::BundlePath());
        ASSERT_TRUE(bundle) << SpriteStorage::BundlePath();
        bundleSprites.SetBundle(bundle);
        platform::ui::AssetLinks::sprites = &bundleSprites;
        SpriteStorage::Setup(bundle);
        platform::assets::Install(engine());
        MenuLinks::getCardImage = nullptr;  // the real card pictures
    }
    void TearDown() override {
        // Pending loads finish before the loader is reset. The sprite link points at a member of
        // this fixture, so leaving it set would dangle once the test object is gone.
        platform::assets::TextureLoader::Shared().WaitIdle();
        platform::assets::TextureLoader::Shared().Reset();
        platform::ui::AssetLinks::sprites = nullptr;
        platform::ui::FontMetrics::Install(nullptr);
        SpriteStorage::ResetStatics();
    }

    // Pictures arrive and settle first.
    void Shoot(const char* name) {
        platform::assets::TextureLoader::Shared().WaitIdle();
        game.AdvanceSeconds(0.5);
        OffscreenShot::Shoot(name);
    }

    // The game's own cards (their pictures are in the bundle): a deck of three and a hero.
    DeckManager* OpenFilledEditor() {
        // These are first copies, which is why the tests can ask for ids such as "Herbalist.1".
        // Definitions created by Own share strength 10, so level and rarity separate the cards:
        // the frost witch, R3 at level 7, comes out strongest.
        CardRef footman = Own("Footman", GS::RarityType::R1), archer = Own("Archer", GS::RarityType::R1), wolf = Own("Wolf", GS::RarityType::R1);
        CardRef herbalist = Own("Herbalist", GS::RarityType::R2, CT::Unit, 4), frost = Own("FrostWitch", GS::RarityType::R3, CT::Unit, 7);
        Own("StormMage", GS::RarityType::R3);
        Own("Necromancer", GS::RarityType::R4, CT::Unit, 2);
        CardRef hero = Own("Arthur", GS::RarityType::R2, CT::Hero, 3);
        // Own has to run first, since it makes sure the definitions exist. The picture names must
        // be in place before the editor opens and its tiles ask for them.
        for (const CardRef& c : {footman, archer, wolf, herbalist, frost, hero}) GS::FindCardData(c->Name())->cardImage = c->Name();
        for (const char* n : {"StormMage", "Necromancer"}) GS::FindCardData(n)->cardImage = n;
        // Wolf, Herbalist, StormMage and Necromancer stay out of the deck, which leaves free cards
        // to sacrifice, level or equip.
        PlayerData::SetDeck(hero->GetPlayerDataId(), {footman->GetPlayerDataId(), archer->GetPlayerDataId(), frost->GetPlayerDataId()}, 0);
        PlayerData::ResetDeckNewCardCount();
        PlayerData::AddDeckNewCardCount("Necromancer.1");
        return OpenEditor();
    }

    platform::assets::BundleSpriteLookup bundleSprites;
};

TEST_F(DeckEditorScreenshotTest, TheEditorShowsTheDeckPageAndTheRoster) {
    DeckManager* editor = OpenFilledEditor();
    ASSERT_NE(editor, nullptr);
    Shoot("deck_editor");
    EXPECT_TRUE(Near(270, 20, 0x161C30)) << "the backdrop above the top bar";
    EXPECT_TRUE(Near(24, 118, 0x4A87D5)) << "the back button";
    EXPECT_TRUE(Near(210, 197, 0xE9CF86)) << "the first deck's page dot is the active one";
    EXPECT_TRUE(Near(300, 197, 0x9398A7)) << "another deck's dot";
    EXPECT_TRUE(Near(80, 440, 0x32517A)) << "the first unit slot shows the footman";
    EXPECT_TRUE(Near(120, 640, 0x495370)) << "the units tab, active";
    EXPECT_TRUE(Near(198, 640, 0x333A4E)) << "the heroes tab, inactive";
    EXPECT_TRUE(Near(493, 670, 0x4179C0)) << "the sort button";
    EXPECT_TRUE(Near(60, 720, 0x4498B8)) << "the strongest card leads the roster: the frost witch";
    EXPECT_TRUE(Near(455, 900, 0x2A3043)) << "an empty roster place";
}

TEST_F(DeckEditorScreenshotTest, LevellingShowsThePanelAndThenTheResult) {
    // The coins are set before the panel opens, so that the level-up button probed below can be
    // enabled.
    SetResource(RT::Coin, 5000);
    DeckManager* editor = OpenFilledEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetLevelUp(true, *PlayerData::GetCard("Herbalist.1"));
    // Wolf and StormMage are in no deck, so a tap while levelling picks them as sacrifices. Cards
    // in a deck are veiled instead.
    editor->FindPoolCard("Wolf.1")->CardTap();
    editor->FindPoolCard("StormMage.1")->CardTap();
    game.AdvanceSeconds(3.5);
    Shoot("deck_levelup");
    EXPECT_TRUE(Near(96, 165, 0xEFD17D)) << "the levelled card's second star";
    EXPECT_TRUE(Near(190, 425, 0xDCB94F)) << "the coin of the price";
    EXPECT_TRUE(Near(420, 440, 0x54AF5C)) << "the level-up button, enabled";
    EXPECT_TRUE(Near(150, 495, 0x293044)) << "the tab bar under the panel";
    EXPECT_TRUE(Near(84, 600, 0x2B373B)) << "a card in a deck, veiled";
    EXPECT_TRUE(Near(330, 640, 0x4F7C6C)) << "a chosen sacrifice, marked green";
    editor->levelUpPanel->OnLevelUpButtonClicked();
    game.AdvanceSeconds(4.0);
    ASSERT_TRUE(CardUpgradeScreen::Instance() && CardUpgradeScreen::Instance()->Finish());
    Shoot("deck_levelup_result");
    EXPECT_TRUE(Near(20, 500, 0x070A12)) << "the editor dimmed under the result";
    EXPECT_TRUE(Near(150, 300, 0x16350F)) << "the green light behind the card";
    EXPECT_TRUE(Near(270, 800, 0x5AB362)) << "the OK button";
}

TEST_F(DeckEditorScreenshotTest, UseModeAndTheEvolvePopUp) {
    ResourcesPrice toTwo;
    toTwo.priceItems = {{RT::Coin, 100}, {RT::Soulstone, 5}};
    global.evolvePrice = {toTwo, toTwo, toTwo};
    // 500 coins cover the 100 asked, but 2 soulstones fall short of 5, so soulstones alone grey
    // out the evolve button.
    SetResource(RT::Coin, 500);
    SetResource(RT::Soulstone, 2);
    DeckManager* editor = OpenFilledEditor();
    ASSERT_NE(editor, nullptr);
    editor->CardUse(editor->FindPoolCard("StormMage.1")->gameObject());
    Shoot("deck_use_mode");
    EXPECT_TRUE(Near(250, 320, 0x752826, 24)) << "the hero slot crossed out in red from the units tab";
    EXPECT_TRUE(Near(300, 760, 0x453A87, 24)) << "the chosen storm mage in the use area";
    EXPECT_TRUE(Near(60, 760, 0x232737)) << "the use area's panel where the roster was";
    // Use mode is ended first, so the evolve popup opens over the ordinary editor.
    editor->OpenCard();
    game.AdvanceSeconds(0.5);
    editor->SetEvolve(*PlayerData::GetCard("Herbalist.1"));
    Shoot("deck_evolve");
    // Herbalist is R2 and the step leads to R3, hence three lit stars and a dark fourth.
    EXPECT_TRUE(Near(389, 428, 0xE8CD84)) << "the third star lit after the step";
    EXPECT_TRUE(Near(448, 428, 0x7F8494)) << "the fourth star dark";
    EXPECT_TRUE(Near(212, 566, 0xE5CA77)) << "the coin of the price";
    EXPECT_TRUE(Near(327, 566, 0xB69BEC)) << "the soulstone of the price";
    EXPECT_TRUE(Near(175, 725, 0x7AA9E2)) << "the back button";
    EXPECT_TRUE(Near(400, 740, 0x8F96A1)) << "the evolve button greyed: two of five soulstones";
}

}  // namespace
}  // namespace runemarch::test
