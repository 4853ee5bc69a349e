// The top bar and the currency fly animation.
#include <gtest/gtest.h>

#include "app/FlyController.h"
#include "app/InfoPopUpController.h"
#include "app/RankPopUpController.h"
#include "app/TopBarController.h"
#include "platform/render/Fonts.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {
namespace {

using Item = TopBarController::TopBarItem;
using Prefab = FlyController::Prefab;

// Fixture for the bar and fly tests: one menu bar, one fly controller and one shop object, all on
// the scene canvas, with stamina 7, coins 150 and gems 20. The expected counter texts in the tests
// are built on these three starting numbers.
class TopBarTest : public MenuFixture {
protected:
    void SetUp() override {
        MakeServices();
        // The resources are stored before the bar is opened, so the bar can show them without a
        // later refresh. The first test depends on this when it reads "150" and "20" before
        // calling ShowAll.
        SetResource(RT::Stamina, 7);
        SetResource(RT::Coin, 150);
        SetResource(RT::Gem, 20);
        menuBar = Bar();
        GameObject* fly = Open("FlyController");
        fly->SetParent(SceneCanvas(), false);
        flyer = fly->GetComponent<FlyController>();
        shop = engine().CreateObject("ShopItem", SceneCanvas());
        // The flights receive this object as an argument of SpawnFly. It is given a rect first
        // because a plain created object need not have one to position.
        platform::ui::EnsureRect(shop)->SetAnchoredPosition({0, -400});
        game.Step(1);
    }
    // Opens one more bar with each call. SetUp uses it for the menu's bar, and the pop-up test
    // calls it again to have two bars alive at once.
    TopBarController* Bar() {
        GameObject* o = Open("TopBar");
        o->SetParent(SceneCanvas(), false);
        return o->GetComponent<TopBarController>();
    }
    // Icons still on screen (a destroyed one may linger in the tree, marked, until freed).
    int LiveIcons() const {
        int n = 0;
        // Counts direct children, so it relies on the flying icons being parented to the fly
        // controller's own object.
        for (const auto& c : flyer->gameObject()->children())
            if (c->IsAlive() && !c->destroyPending()) ++n;
        return n;
    }
    // Takes the bar as a parameter because the pop-up test has to tell the texts of two bars
    // apart.
    static std::string Gems(TopBarController* b) { return b->gemsText->GetText(); }

    // These are plain pointers to objects the engine owns. After a test destroys such an object
    // and steps a frame, the pointer must not be followed again.
    TopBarController* menuBar = nullptr;
    FlyController* flyer = nullptr;
    GameObject* shop = nullptr;
};

TEST_F(TopBarTest, ShowsTheProfileAndTheBarsAScreenAsksFor) {
    // A screen that asks for no bar (the deck editor) still shows the counters from its first frame.
    EXPECT_EQ(menuBar->coinText->GetText(), "150");
    EXPECT_EQ(Gems(menuBar), "20");

    TopBarController::ShowAll();
    EXPECT_EQ(menuBar->rankText->GetText(), "1");
    EXPECT_EQ(menuBar->staminaText->GetText(), "7/12");
    EXPECT_EQ(menuBar->coinText->GetText(), "150");
    EXPECT_EQ(Gems(menuBar), "20");
    // The text of the buttonless gem bar is filled although ShowAll leaves that bar hidden, so
    // showing it later reveals a current number.
    EXPECT_EQ(menuBar->gemsTextNoBTN->GetText(), "20");
    for (auto* bar : {&menuBar->rankBar, &menuBar->staminaBar, &menuBar->coinBar, &menuBar->gemBar})
        EXPECT_TRUE((*bar)->activeSelf());
    EXPECT_FALSE(menuBar->gemBarNoBTN->activeSelf());

    // The cast values 7 and -1 travel in the same list as a real item. They must neither crash the
    // call nor keep the real item from being hidden or shown.
    TopBarController::HideItem({Item::GemBar, static_cast<Item>(7)});
    TopBarController::ShowItem({Item::GemBarNoBTN, static_cast<Item>(-1)});
    EXPECT_FALSE(menuBar->gemBar->activeSelf());
    EXPECT_TRUE(menuBar->gemBarNoBTN->activeSelf());
    TopBarController::HideAll();
    EXPECT_FALSE(menuBar->rankBar->activeSelf());
    EXPECT_FALSE(menuBar->gemBarNoBTN->activeSelf());

    // Every resource change refreshes the numbers.
    TopBarController::ShowAll();
    // AddResource refreshes the bar by itself: 150 + 25 gives "175" with no call to UpdateValues.
    // SetResource does not, which the pop-up test makes use of.
    PlayerData::AddResource(RT::Coin, 25);
    EXPECT_EQ(menuBar->coinText->GetText(), "175");
}

// Measured with the game's own font: a long count shrinks to fit on one line inside its box, and
// its centred glyphs keep clear of its bar's icon and of the gem bar's shop button (a four-digit
// gem count used to run under the button).
TEST_F(TopBarTest, LongCountsShrinkInsideTheirPlatesClearOfTheIconAndTheShopButton) {
    platform::render::FontLibrary fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    platform::render::TtfFontMetrics metrics(fonts);
    platform::ui::FontMetrics::Install(&metrics);
    // Install stores a global pointer to a local object, so it must be cleared on every way out, a
    // failed ASSERT included. Locals are destroyed in reverse order, so this guard, declared after
    // fonts and metrics, uninstalls the pointer while both still exist.
    struct Restore {
        ~Restore() { platform::ui::FontMetrics::Install(nullptr); }
    } restore;
    using platform::engine::Vec3;
    struct Span {
        float left, right;
    };
    // Horizontal extent of an object in world units. Taking the minimum and maximum over all four
    // corners makes the result independent of the order in which the corners are returned.
    auto span = [](GameObject* o) {
        Vec3 c[4];
        o->GetComponent<platform::ui::RectTransform>()->GetWorldCorners(c);
        return Span{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].x, c[1].x, c[2].x, c[3].x})};
    };
    // Two spans are apart when one ends before the other begins. The small tolerance lets touching
    // edges pass: 0 to 10 and 10 to 20 count as apart.
    auto apart = [](Span a, Span b) { return a.right <= b.left + 1e-4f || b.right <= a.left + 1e-4f; };

    SetResource(RT::Stamina, 999);
    SetResource(RT::Coin, 9999999);
    SetResource(RT::Gem, 99999);
    TopBarController::ShowAll();
    // ShowAll does not show this bar, so it is switched on by hand to be measured along with the
    // others.
    menuBar->gemBarNoBTN->SetActive(true);
    TopBarController::UpdateValues();
    // Rendered size and rendered font size are results of drawing, so frames have to pass between
    // changing the texts and measuring them.
    game.Step(2);

    for (platform::ui::Label* text : {menuBar->rankText.get(), menuBar->staminaText.get(), menuBar->coinText.get(),
                                      menuBar->gemsText.get(), menuBar->gemsTextNoBTN.get()}) {
        ASSERT_NE(text, nullptr);
        GameObject* bar = text->gameObject()->parent();
        const std::string where = bar->name + " \"" + text->GetText() + "\"";
        const float width = text->gameObject()->GetComponent<platform::ui::RectTransform>()->rect().width;
        EXPECT_LE(text->renderedSize().x, width + 0.01f) << where;
        // Shrinking has a floor: the text must fit its box without going below the label's own
        // minimum font size.
        EXPECT_GE(text->renderedFontSize(), text->fontSizeMin) << where;
        const Span box = span(text->gameObject());
        // renderedSize and width are both in the label's local units, so their ratio turns the
        // world-space box into the world-space width of the glyphs. With a local width of 100, a
        // world box of 50 and a text of 80, half is 50 * 80 / 100 / 2 = 20.
        const float half = (box.right - box.left) * text->renderedSize().x / width / 2;
        const float middle = (box.left + box.right) / 2;
        // The text is centred, so the glyphs reach equally far to both sides of the box's middle.
        // Testing the whole box instead would report an overlap where the box merely passes under
        // an icon.
        const Span glyphs{middle - half, middle + half};
        for (const char* neighbour : {"Icon", "ShopBTN"}) {
            // A bar may lack one of these children, and that pair is then skipped.
            if (GameObject* n = bar->FindChild(neighbour)) {
                EXPECT_TRUE(apart(glyphs, span(n))) << where << " / " << neighbour;
            }
        }
    }
    // The count has to fit by getting smaller, not by being cut or abbreviated: all five digits
    // are still in the text.
    EXPECT_EQ(menuBar->gemsText->GetText(), "99999");
}

TEST_F(TopBarTest, APopUpsOwnBarIsInUseUntilItClosesThenTheMenuBarRefreshesAtOnce) {
    TopBarController::ShowAll();
    TopBarController* popUpBar = Bar();
    game.Step(1);
    // The bar opened last becomes the instance, so the static calls below act on the pop-up's bar
    // until it is gone.
    EXPECT_EQ(TopBarController::Instance(), popUpBar);
    TopBarController::ShowAll();
    PlayerData::AddResource(RT::Gem, 5);
    EXPECT_EQ(Gems(popUpBar), "25");
    SetResource(RT::Gem, 40);  // changed behind the bars' backs
    engine().Destroy(popUpBar->gameObject());
    // Destroy takes effect with the frame. After it, the closed bar has left the global list, and
    // the menu bar has picked up 40 with no UpdateValues call here.
    game.Step(1);
    EXPECT_EQ(TopBarController::Instance(), menuBar);
    EXPECT_EQ(GlobalSetting::TopBarControllers().size(), 1u);
    EXPECT_EQ(Gems(menuBar), "40");
    engine().Destroy(menuBar->gameObject());
    game.Step(1);
    EXPECT_EQ(TopBarController::Instance(), nullptr);
    TopBarController::UpdateValues();  // nothing to refresh
}

// A flight holds the counter back and releases the purchase in shares, one per landing. For 35
// gems on 8 icons that is five landings of 4 and three of 5: 20 + 20 + 15 = 55. These steps match
// dividing what is left by the icons left and rounding down, as in 35 / 8 = 4 and later 15 / 3 =
// 5.
TEST_F(TopBarTest, BoughtGemsCountUpAsTheyLandAndReachTheTotalWithTheLast) {
    TopBarController::ShowAll();
    const int32_t icons = FlyController::IconCount(35);
    // Fatal on purpose: the nine texts expected below are the start value plus exactly eight
    // landings.
    ASSERT_EQ(icons, 8);
    // Read at each landing: two icons may land in the same frame.
    std::vector<std::string> shown{Gems(menuBar)};
    // The flight is started before the gems are added. With no flight under way, AddResource would
    // put the full 55 on the bar at once. The callback runs after the counter has moved, so its
    // first entry is already "24".
    flyer->SpawnFly(500, icons, shop, nullptr, Prefab::Gem, [&] { shown.push_back(Gems(menuBar)); });
    PlayerData::AddResource(RT::Gem, 35);
    EXPECT_EQ(Gems(menuBar), "20");
    game.AdvanceSeconds(4.0);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(shown, (std::vector<std::string>{"20", "24", "28", "32", "36", "40", "45", "50", "55"}));
    EXPECT_GE(Played("Gem"), 1);  // one per landing, but never twice within the sound's anti-repeat window
    EXPECT_EQ(flyer->flyGemCount, 0);
    // The flight count drops to zero with the last landing, but the icon objects go a little
    // later, so more time passes before checking that none is left.
    game.AdvanceSeconds(0.3);
    game.Step(2);
    EXPECT_TRUE(flyer->gems.empty());
    EXPECT_EQ(LiveIcons(), 0);
}

// Three coins carry 30 and the first landing shows 160. The purchase made in that callback raises
// the total to 200 and the icons in flight to 2 + 2, so the missing 40 is spread again as 10 per
// landing.
TEST_F(TopBarTest, CoinsBoughtWhileCoinsFlyContinueFromTheShownNumber) {
    TopBarController::ShowAll();
    std::vector<std::string> shown;
    auto landed = [&] { shown.push_back(menuBar->coinText->GetText()); };
    flyer->SpawnFly(500, 3, shop, nullptr, Prefab::Coin, [&] {
        landed();
        // Without this condition each landing of the first flight would buy again. The second
        // flight gets the plain recorder as its callback, so it cannot start a third.
        if (shown.size() == 1) {  // a second purchase while two coins still fly
            flyer->SpawnFly(500, 2, shop, nullptr, Prefab::Coin, landed);
            PlayerData::AddResource(RT::Coin, 20);
        }
    });
    PlayerData::AddResource(RT::Coin, 30);
    game.AdvanceSeconds(4.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"160", "170", "180", "190", "200"}));
    EXPECT_EQ(menuBar->coinText->GetText(), "200");
}

TEST_F(TopBarTest, ClosingTheShopMidFlightBurstsEveryIconAndShowsTheRealCounters) {
    TopBarController::ShowAll();
    flyer->SpawnFly(500, 5, shop, nullptr, Prefab::Gem);
    flyer->SpawnFly(500, 4, shop, nullptr, Prefab::Coin);
    PlayerData::AddResource(RT::Gem, 30);
    PlayerData::AddResource(RT::Coin, 400);
    // Three frames are too short for a landing, so both counters must still show the numbers from
    // before the purchase.
    game.Step(3);
    EXPECT_EQ(Gems(menuBar), "20");
    EXPECT_EQ(menuBar->coinText->GetText(), "150");
    // Here None stands for both kinds, whereas SpawnFly with None launches nothing. The held-back
    // amounts are released inside this call, so the full 20 + 30 and 150 + 400 are on the bar
    // before another frame runs.
    flyer->FlyAllDestroy(Prefab::None);
    EXPECT_EQ(flyer->flyGemCount, 0);
    EXPECT_EQ(flyer->flyCoinCount, 0);
    EXPECT_EQ(Gems(menuBar), "50");
    EXPECT_EQ(menuBar->coinText->GetText(), "550");
    game.AdvanceSeconds(0.3);
    game.Step(2);
    EXPECT_EQ(LiveIcons(), 0);
    // Burst icons did not land, so no landing sound may be heard.
    EXPECT_EQ(Played("Gem") + Played("Coin"), 0);
}

// Amounts of 1 and below give no icons, and a large amount is capped at 15. SpawnFly in turn has
// to accept a zero or negative number and a missing kind without creating anything.
TEST_F(TopBarTest, NothingFliesForNoIconsOrNoKind) {
    EXPECT_EQ(FlyController::IconCount(0), 0);
    EXPECT_EQ(FlyController::IconCount(-10), 0);
    EXPECT_EQ(FlyController::IconCount(1), 0);
    EXPECT_EQ(FlyController::IconCount(1000), 15);
    flyer->SpawnFly(500, 0, shop, nullptr, Prefab::Gem);
    flyer->SpawnFly(500, -3, shop, nullptr, Prefab::Coin);
    flyer->SpawnFly(500, 4, shop, nullptr, Prefab::None);
    EXPECT_EQ(LiveIcons(), 0);
    EXPECT_EQ(flyer->flyGemCount + flyer->flyCoinCount, 0);
    // Shows that the refused flights hold nothing back: with no gem in the air the displayed count
    // is the real one, 20 + 10.
    PlayerData::AddResource(RT::Gem, 10);
    EXPECT_EQ(FlyController::GetGemCount(), 30);
}

TEST_F(TopBarTest, TapsOpenTheRankPopUpAndTheBubbles) {
    TopBarController::ShowAll();
    ASSERT_TRUE(driver.Tap("TopBar(Clone)/RankBar"));
    game.Step(1);
    EXPECT_NE(RankPopUpController::Instance(), nullptr);
    // The pop-up is removed and a frame passes, so it no longer covers the bar when the next tap
    // is made.
    engine().Destroy(RankPopUpController::Instance()->gameObject());
    game.Step(1);

    ASSERT_TRUE(driver.Tap("TopBar(Clone)/StaminaBar"));
    InfoPopUpController* info = InfoPopUpController::Instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->label, LocalizationManager::Localize("Info.TopBar.StaminaInfoLabel"));
    EXPECT_TRUE(info->add.empty());  // no stamina timer runs: no countdown line
    // The bubble keeps the rect of the bar that was tapped, which ties it to the stamina bar and
    // not to the top bar as a whole.
    EXPECT_EQ(info->saveRect.get(), platform::ui::RectOf(menuBar->staminaBar.get()));
    EXPECT_EQ((Taps()), (std::vector<std::string>{"Rank_tap", "Stamina_tap"}));
}

}  // namespace
}  // namespace runemarch::test
