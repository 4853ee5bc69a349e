// The card information popup as the player sees it on the default window (540 x 960): the real
// template, the packed sprites and the game's font, rendered off-screen and probed at pixels.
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
#include "tests/collection/CardInfoFixture.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;
using GS = GameSetting;

// Renders the card popup off-screen with the real sprite bundle and font, then compares single
// pixels with expected colours. Setup loads the bundle and points the sprite, font and
// card-picture links at it, and teardown undoes the shared ones. Both tests open the same hero
// through one helper, shoot the frame under a name and probe the picture. A probe depends on the
// 540 x 960 layout, so moving a widget in the template means choosing new coordinates.
class CardInfoScreenshotTest : public CardInfoFixture, protected OffscreenShot {
protected:

    // The window size is set before the base setup, and the bundle is linked only after it. A
    // bundle that fails to load ends setup at the assertion; GoogleTest then skips the test body
    // but still runs the teardown.
    void SetUp() override {
        nearTolerance = 6;
        platform::ui::Screen::Set(540, 960);
        CardInfoFixture::SetUp();
        platform::ui::FontMetrics::Install(&metrics);
        auto bundle = platform::assets::AssetBundle::LoadFromFile(SpriteStorage::BundlePath());
        ASSERT_TRUE(bundle) << SpriteStorage::BundlePath();
        bundleSprites.SetBundle(bundle);
        // A raw pointer to a member of this fixture goes into a static link, so the teardown has
        // to clear it before the fixture dies.
        platform::ui::AssetLinks::sprites = &bundleSprites;
        SpriteStorage::Setup(bundle);
        platform::assets::Install(engine());
        MenuLinks::getCardImage = nullptr;  // the real card pictures
    }
    // Waits for the loader before resetting it, so that no picture is still decoding when its
    // state is dropped. The statics are cleared after that, which keeps the next test from
    // reaching objects of this one.
    void TearDown() override {
        platform::assets::TextureLoader::Shared().WaitIdle();
        platform::assets::TextureLoader::Shared().Reset();
        platform::ui::AssetLinks::sprites = nullptr;
        platform::ui::FontMetrics::Install(nullptr);
        SpriteStorage::ResetStatics();
    }

    // A frost hero at level 10 with a poison strike, a heal that opened at 10 and a buff still
    // locked, resistant to freezing and lightning.
    CardDeckInfoPopUp* OpenFrostHero(CardDeckInfoPopUp::Mode mode) {
        CardData* card = Card("Selwyn_Frostwarden", GS::RarityType::R3, {Effect(GS::DamageTypes::Frost, 0, 2), Effect(GS::DamageTypes::Poison, 3, 2)},
                              {Heal(5, 2), Buff(4, GS::ValueTypes::Integer, GS::AbilityTargetTypes::All, 2, 0)}, GS::CardTypes::Hero);
        card->strength = 12;
        card->freezeResistance = true;
        card->lightningResistance = true;
        CardDeckInfoPopUp* popUp = OpenPopUp();
        popUp->SetPopUp(DeckCard(card->cardName, 1, 10, GS::RarityType::R3, GS::GroupTypes::Friend, 12), nullptr);
        popUp->Show(mode, std::nullopt);
        platform::assets::TextureLoader::Shared().WaitIdle();  // the card picture decodes off the main thread
        // Runs after the wait, so the frames of this second can already use the decoded picture.
        game.AdvanceSeconds(1.0);
        return popUp;
    }

    platform::assets::BundleSpriteLookup bundleSprites;
};

TEST_F(CardInfoScreenshotTest, TheDefaultPopUpShowsTheCardOverTheDimmedScreen) {
    OpenFrostHero(CardDeckInfoPopUp::Mode::Default);
    Shoot("card_info_default");
    EXPECT_TRUE(Near(8, 8, 0x000000)) << "the screen under the dimming, outside the panel";
    EXPECT_TRUE(Near(270, 100, 0x000000)) << "above the panel";
    EXPECT_TRUE(Near(40, 480, 0x333B54)) << "the panel's face";
    EXPECT_TRUE(Near(470, 175, 0xCD4C4C)) << "the close button";
    EXPECT_TRUE(Near(75, 350, 0x2A6464)) << "the hero's portrait";
    // 12 of 40 is 30 percent of the bar: x = 260 lies inside the filled part and x = 440 beyond
    // it. The negative probe passes a wide tolerance of 40, so even a roughly similar green there
    // fails.
    EXPECT_TRUE(Near(260, 302, 0x49A651)) << "experience 12 of 40 fills the bar's start";
    EXPECT_FALSE(Near(440, 302, 0x49A651, 40)) << "and not its end";
    // Stars stand about 29 pixels apart, so x = 66, 125 and 183 hit the first, third and fifth.
    // The third and fifth lie on either side of the limit that rarity 3 sets.
    EXPECT_TRUE(Near(66, 423, 0xE5CA7F)) << "the first star, lit";
    EXPECT_TRUE(Near(125, 423, 0xE5CA7F)) << "the third star, lit (rarity 3)";
    EXPECT_TRUE(Near(183, 423, 0x777C8C)) << "the fifth star, dark";
    EXPECT_TRUE(Near(327, 372, 0x5D9DC4)) << "the freeze resistance, first of the two shown";
    EXPECT_TRUE(Near(378, 372, 0x8C74CB)) << "the lightning resistance";
    EXPECT_TRUE(Near(300, 582, 0x2C3349)) << "a row's plate";
    EXPECT_TRUE(Near(150, 800, 0x1F2332)) << "the description page";
}

TEST_F(CardInfoScreenshotTest, FullModeAddsTheButtonRowAndTheUnlockPageListsWhatOpensWithLevel) {
    CardDeckInfoPopUp* popUp = OpenFrostHero(CardDeckInfoPopUp::Mode::Full);
    // Pages count from zero, so 2 is the third page, the one with the unlock list. The single step
    // afterwards lets the change reach the frame that is shot.
    popUp->ChangeInfoPage(2);
    game.Step();
    Shoot("card_info_full");
    EXPECT_TRUE(Near(8, 8, 0x000000));
    EXPECT_TRUE(Near(40, 150, 0x333B54)) << "the taller panel reaches higher";
    EXPECT_TRUE(Near(62, 800, 0x52AE5A)) << "the equip button";
    EXPECT_TRUE(Near(212, 800, 0x4D8AD7)) << "the level-up button";
    EXPECT_TRUE(Near(362, 800, 0x8E66E4)) << "the evolve button, enabled below rarity 5";
    EXPECT_TRUE(Near(113, 674, 0x8A7C65)) << "the lock of the buff that opens at 15";
    // Probes 22 pixels above the buff's lock, on the heal's row. The hero is exactly level 10, so
    // this also checks that an ability opens at its level and not one later.
    EXPECT_FALSE(Near(113, 652, 0x8A7C65, 40)) << "no lock on the heal that opened at 10";
    // The dots at x = 248 and 292 lie evenly around 270, the middle of the 540-pixel window.
    EXPECT_TRUE(Near(292, 735, 0xE6CB7F)) << "the third page's dot is the active one";
    EXPECT_TRUE(Near(248, 735, 0x767C8F)) << "the first page's dot";
}

}  // namespace
}  // namespace runemarch::test
