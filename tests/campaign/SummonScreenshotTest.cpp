// The summoning screens as the player sees them on the default window (540 x 960): the real
// templates, the packed sprites and the game's font, rendered off-screen and probed at pixels.
// RUNEMARCH_SHOTS=folder keeps the pictures for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/SpriteStorage.h"
#include "platform/ui/Effects.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "tests/campaign/SummonFixture.h"

namespace runemarch::test {
namespace {

namespace render = platform::render;

class SummonScreenshotTest : public SummonFixture {
protected:
    SummonScreenshotTest() : metrics(fonts), shot(540, 960, &fonts) {}

    void SetUp() override {
        platform::ui::Screen::Set(540, 960);
        SummonFixture::SetUp();
        platform::ui::FontMetrics::Install(&metrics);
        auto bundle = platform::assets::AssetBundle::LoadFromFile(SpriteStorage::BundlePath());
        ASSERT_TRUE(bundle) << SpriteStorage::BundlePath();
        bundleSprites.SetBundle(bundle);
        platform::ui::AssetLinks::sprites = &bundleSprites;
        SpriteStorage::Setup(bundle);
        platform::assets::Install(engine());
        MenuLinks::getCardImage = nullptr;  // the real card pictures
        // The game's own cards in place of the fixture's, two per rarity, with their pictures and names.
        const char* real[5][2] = {{"Rat_Default", "Cave_Moth"}, {"Cellar_Spider", "Wolf_Alpha"}, {"Moss_Druid", "Bog_Witch"},
                                  {"Ice_Wraith", "Glacier_Knight"}, {"Dawn_Paladin", "Storm_Wyvern"}};
        const char* more[] = {"Bat_Default", "Thorn_Sprite", "Will_o_Wisp"};
        int seen[6] = {}, others = 0;
        for (CardData* c : units) {
            const int r = static_cast<int>(c->RarityType());
            const bool ours = c->cardName.size() == 3 && c->cardName[0] == 'U';
            c->cardName = c->cardImage = ours ? real[r - 1][seen[r]++] : more[others++ % 3];
        }
    }
    void TearDown() override {
        platform::assets::TextureLoader::Shared().WaitIdle();
        platform::assets::TextureLoader::Shared().Reset();
        platform::ui::AssetLinks::sprites = nullptr;
        platform::ui::FontMetrics::Install(nullptr);
        SpriteStorage::ResetStatics();
        SummonFixture::TearDown();
    }

    void Settle(double seconds) {
        platform::assets::TextureLoader::Shared().WaitIdle();
        game.AdvanceSeconds(seconds);
        platform::assets::TextureLoader::Shared().WaitIdle();
        game.Step();
    }
    void Shoot(const char* name) {
        shot.Present(render::BuildDrawList());
        ASSERT_TRUE(shot.ok()) << shot.error();
        if (const char* folder = std::getenv("RUNEMARCH_SHOTS")) shot.SavePng(std::string(folder) + "/" + name + ".png");
    }
    uint32_t Rgb(int x, int y) const { return shot.PixelAt(x, y) >> 8; }
    static int Channel(uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }
    static int Brightness(uint32_t rgb) { return Channel(rgb, 16) + Channel(rgb, 8) + Channel(rgb, 0); }

    render::FontLibrary fonts;
    render::TtfFontMetrics metrics;
    render::OffscreenBackend shot;
    platform::assets::BundleSpriteLookup bundleSprites;
};

TEST_F(SummonScreenshotTest, TheMenuAndTheOfferShowTheGates) {
    SetResource(RT::FreeSummonChip, 1);
    ASSERT_NE(OpenMenu(), nullptr);
    Settle(0.5);
    Shoot("summon_menu");
    ASSERT_TRUE(driver.Tap("SummoningPanel_Daily"));
    Settle(1.0);
    Shoot("summon_offer");
}

// The first card of a unit summon, 0.6 s after the burst: the card stands in the gate's light with
// its name plate below, over the dark reveal backdrop.
TEST_F(SummonScreenshotTest, TheRevealShowsTheCardInTheGatesLight) {
    SetResource(RT::EpicUnitSummonChip, 1);
    ASSERT_NE(OpenOffer("Unit"), nullptr);
    ASSERT_TRUE(driver.Tap("BuyBTN_L"));
    Settle(3.0);
    Shoot("summon_charge");
    Settle(1.7);
    Shoot("summon_reveal");
    // The corners stay the reveal's near-black backdrop.
    EXPECT_LT(Brightness(Rgb(10, 10)), 60) << std::hex << Rgb(10, 10);
    EXPECT_LT(Brightness(Rgb(530, 950)), 60) << std::hex << Rgb(530, 950);
    // The card's golden frame at its left edge (card 280 x 400 around (270, 420)).
    const uint32_t frame = Rgb(141, 420);
    EXPECT_GT(Channel(frame, 16), 180) << std::hex << frame;
    EXPECT_GT(Channel(frame, 16), Channel(frame, 0) + 60) << "gold, not grey: " << std::hex << frame;
    // The name plate below the card is darker than the glow above the card.
    EXPECT_GT(Brightness(Rgb(270, 150)), Brightness(Rgb(40, 790))) << "the gate's glow over the plate";
}

// Ten cards in the result list: the row starts at the left edge and runs off to the right.
TEST_F(SummonScreenshotTest, ALongResultRowStartsAtTheLeftEdge) {
    SetResource(RT::EpicUnitSummonChip, 10);
    ASSERT_NE(OpenOffer("Unit"), nullptr);
    ASSERT_TRUE(driver.Tap("BuyBTN_L"));
    ASSERT_TRUE(game.StepUntil([] { return SummoningResultPopUpController::Instance() != nullptr; }, 20000));
    Settle(0.5);
    Shoot("summon_result");
    // The first row's picture begins 20 px from the left (40 canvas units of padding).
    EXPECT_GT(Brightness(Rgb(40, 420)), 150) << std::hex << Rgb(40, 420);
    EXPECT_LT(Brightness(Rgb(8, 420)), 90) << std::hex << Rgb(8, 420);
}

// On the default window: once the carousel rests, the card standing over the viewport's centre
// is the one the popup names above it and the one lit, both right after opening and after an advance.
TEST_F(SummonScreenshotTest, TheCardOverTheCentreIsTheNamedAndLitOne) {
    auto* offer = OpenOffer("Hero");
    ASSERT_NE(offer, nullptr);
    GameObject* viewport = game.Find("SummoningInfoPopUp(Clone)/Cards/Viewport");
    ASSERT_NE(viewport, nullptr);
    for (double rest : {1.5, 2.7}) {  // at rest, then 1.2 s after the first advance (3 s)
        Settle(rest);
        Shoot(rest < 2 ? "summon_carousel" : "summon_carousel_next");
        SCOPED_TRACE(rest);
        const float centre = driver.ScreenPointOf(viewport).x;
        size_t nearest = 0;
        float best = 1e9f;
        for (size_t i = 0; i < offer->cards.size(); ++i) {
            const float d = std::abs(driver.ScreenPointOf(offer->cards[i].get()).x - centre);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        EXPECT_LT(best, 20.0f) << "a card rests on the centre (cards stand 225 px apart)";
        EXPECT_EQ(static_cast<int>(nearest), offer->SnapScrolling()->targetPan);
        GameObject* card = offer->cards[nearest].get();
        const auto* data = card->GetComponent<SummoningCardData>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(driver.LabelText("CardInfo/Name"), LocalizationManager::Localize(data->CardName()));
        GameObject* stars = game.Find("SummoningInfoPopUp(Clone)/CardInfo/Stars");
        ASSERT_NE(stars, nullptr);
        int shown = 0;
        for (int s = 0; s < stars->childCount(); ++s) shown += stars->GetChild(s)->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, data->Rarity());
        for (size_t i = 0; i < offer->cards.size(); ++i) {
            const auto* overlay = offer->cards[i]->GetChild(2)->GetComponent<platform::ui::CanvasGroup>();
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->alpha > 0.5f, i == nearest) << "card " << i << " alpha " << overlay->alpha;
        }
    }
}

}  // namespace
}  // namespace runemarch::test
