// The summoning menu and the offer popup: the real templates opened from the registry, the gate
// panels' badges and countdown, each purchase path and its refusals, the odds text and the
// carousel's order.
#include <gtest/gtest.h>

#include "app/InfoPopUpController.h"
#include "data/Timer.h"
#include "data/TimersController.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/Preferences.h"
#include "tests/campaign/SummonFixture.h"

namespace runemarch::test {
namespace {

class SummonPurchaseTest : public SummonFixture {
protected:
    // A child of an active object, active or not (nullptr-safe for the assertion to report).
    GameObject* Sub(const std::string& root, const std::string& path) {
        GameObject* r = game.Find(root);
        return r ? r->FindChild(path) : nullptr;
    }
    // A missing object reads as not shown, and just the object's own active flag counts, not its
    // parents'.
    bool Shown(const std::string& root, const std::string& path) {
        GameObject* o = Sub(root, path);
        return o && o->activeSelf();
    }
};

TEST_F(SummonPurchaseTest, TheMenuListsOnePanelPerGateWithItsBadge) {
    // The chip belongs to the Unit gate, so that badge lights up while Daily, whose own chips were
    // not granted, stays without one.
    SetResource(RT::EpicUnitSummonChip, 1);
    ASSERT_NE(OpenMenu(), nullptr);
    for (const char* gate : {"Daily", "Unit", "Hero"}) ASSERT_NE(game.Find(std::string("SummoningPanel_") + gate), nullptr) << gate;
    ASSERT_NE(game.Find("Summoning_Scroll_View"), nullptr);
    EXPECT_FALSE(Shown("SummoningPanel_Daily", "AlertPanel")) << "no chips, no badge";
    EXPECT_TRUE(Shown("SummoningPanel_Unit", "AlertPanel"));
    EXPECT_EQ(driver.LabelText("SummoningPanel_Unit/Background/Name"), "Epic Unit");
    EXPECT_FALSE(Shown("SummoningPanel_Daily", "Background/Timer")) << "no countdown running";
}

TEST_F(SummonPurchaseTest, TheDailyGateSpendsOnlyTheFreeChipAndThenShowsTheSummonChips) {
    // Three ways to pay are available at once, so the counters below show which one the left
    // button picks first.
    SetResource(RT::FreeSummonChip, 1);
    SetResource(RT::SummonChip, 5);
    SetResource(RT::Gem, 1000);
    auto* offer = OpenOffer("Daily");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->free, SummoningInfoPopUpController::kFreeChip);
    EXPECT_EQ(driver.LabelText("BuyBTN_L/Label"), "Summon");
    EXPECT_EQ(driver.LabelRawText("BuyBTN_L/Cost"), "Free");
    EXPECT_EQ(driver.LabelRawText("BuyBTN_R/Cost"), "<sprite name=Gem> 900");
    EXPECT_TRUE(Shown("SummoningInfoPopUp(Clone)", "Buttons/Light")) << "the yellow look";
    ASSERT_TRUE(driver.Tap("BuyBTN_L"));
    EXPECT_EQ(Resource(RT::FreeSummonChip), 0);
    EXPECT_EQ(Resource(RT::SummonChip), 5);
    EXPECT_EQ(Resource(RT::Gem), 1000);
    EXPECT_EQ(SummoningPopUpController::GetRandomCard().size(), 1u);
    EXPECT_EQ(OwnedCards(), 1);
    // With the free chip gone the left button falls back to the summon chips, and one press would
    // spend the five together.
    EXPECT_EQ(driver.LabelRawText("BuyBTN_L/Cost"), "<sprite name=SChip> 5");
    offer->UpdateButtons();
    EXPECT_EQ(driver.LabelText("BuyBTN_L/Label"), "Summon x5");
}

// The free summon chip restarts its countdown when spent; the daily panel then shows the countdown
// instead of the badge, and when the chip comes back the countdown goes and the badge returns.
TEST_F(SummonPurchaseTest, SpendingTheFreeChipStartsItsCountdownOnTheDailyPanel) {
    auto* clock = engine().CreateObject("Timers")->AddComponent<TimersController>();
    // The controller gets a step to start before the chip is granted.
    game.Step();
    SetResource(RT::FreeSummonChip, 1);
    ASSERT_NE(OpenOffer("Daily"), nullptr);
    EXPECT_FALSE(Shown("SummoningInfoPopUp(Clone)", "NextTimer"));
    ASSERT_TRUE(driver.Tap("BuyBTN_L"));
    EXPECT_EQ(Resource(RT::FreeSummonChip), 0);
    const TimeSpan left = clock->GetResource(RT::FreeSummonChip);
    // A lower bound is enough here, since the clock keeps running: 86000 s is a little under 24
    // hours (86400 s).
    EXPECT_GT(left.ticks, TimeSpan::FromSeconds(86000).ticks);
    // The reveal opened by the purchase lies over the offer. Destroying it uncovers the offer, so
    // its timer and price can be checked and its back button tapped.
    for (auto* g : engine().FindObjectsOfType<SummoningGatesPopUpController>()) engine().Destroy(g->gameObject());
    game.Step();
    EXPECT_TRUE(Shown("SummoningInfoPopUp(Clone)", "NextTimer")) << "the offer shows the countdown too";
    // No free chip and no summon chip are left, so the left button asks for the single-card price
    // in gems. It shows that price even though the test granted no gems.
    EXPECT_EQ(driver.LabelRawText("BuyBTN_L/Cost"), "<sprite name=Gem> 100");
    ASSERT_TRUE(driver.Tap("BackBTN"));
    game.Step();
    EXPECT_FALSE(Shown("SummoningPanel_Daily", "AlertPanel"));
    ASSERT_TRUE(Shown("SummoningPanel_Daily", "Background/Timer"));
    const std::string text = driver.LabelText("SummoningPanel_Daily/Background/Timer/Text");
    EXPECT_EQ(text.rfind("Free summon in ", 0), 0u) << text;
    EXPECT_EQ(text, "Free summon in " + Timer::GetTimerString(clock->GetResource(RT::FreeSummonChip)));
    // The chip arrives: the countdown ends at the next fixed step and the badge is back.
    clock->RemoveResource(RT::FreeSummonChip);
    SetResource(RT::FreeSummonChip, 1);
    game.Step(3);
    EXPECT_FALSE(Shown("SummoningPanel_Daily", "Background/Timer"));
    EXPECT_TRUE(Shown("SummoningPanel_Daily", "AlertPanel"));
}

TEST_F(SummonPurchaseTest, TenSummonChipsGiveOneSummonOfTenCardsAndTheRightButtonStillCostsGems) {
    // The gems cover one ten-card price with 50 to spare: 950 - 900 = 50. Buying on the right
    // leaves the ten chips alone, and the left button then spends them without touching the last
    // 50 gems, which brings the owned cards to 20.
    SetResource(RT::SummonChip, 10);
    SetResource(RT::Gem, 950);
    ASSERT_NE(OpenOffer("Daily"), nullptr);
    ASSERT_TRUE(driver.Tap("BuyBTN_R"));
    EXPECT_EQ(Resource(RT::SummonChip), 10);
    EXPECT_EQ(Resource(RT::Gem), 50);
    EXPECT_EQ(OwnedCards(), 10);
    // The reveal is open above the offer; take it away to use the left button.
    for (auto* g : engine().FindObjectsOfType<SummoningGatesPopUpController>()) engine().Destroy(g->gameObject());
    game.Step();
    ASSERT_TRUE(driver.Tap("BuyBTN_L"));
    EXPECT_EQ(Resource(RT::SummonChip), 0);
    EXPECT_EQ(Resource(RT::Gem), 50);
    EXPECT_EQ(SummoningPopUpController::GetRandomCard().size(), 10u);
    EXPECT_EQ(OwnedCards(), 20);
}

// A kill right after any flush of a purchase finds the payment and the summoned cards stored
// together or neither: never the chips or gems spent without the cards.
struct PaidSummon {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* what;
    const char* gate;
    const char* button;
    GameSetting::ResourceType paidWith;
};

class SummonFlushTest : public SummonFixture, public ::testing::WithParamInterface<PaidSummon> {};

TEST_P(SummonFlushTest, ThePaymentAndTheSummonedCardsReachTheDiskInOneFlush) {
    using platform::prefs::PrefMap;
    const PaidSummon& c = GetParam();
    SetResource(RT::Experience, 10);  // a profile that has played stores its resources
    // Enough for one purchase: 1000 gems cover the 900 of the ten-card price, and one chip pays
    // for one card.
    SetResource(c.paidWith, c.paidWith == RT::Gem ? 1000 : 1);
    ASSERT_NE(OpenOffer(c.gate), nullptr);
    auto& prefs = dynamic_cast<platform::prefs::MemoryPreferences&>(platform::prefs::Preferences::Current());
    // Both saves come before the baseline is taken, so a difference found later comes from the
    // purchase and not from setup that was still unsaved.
    PlayerData::SaveResources();
    PlayerData::SaveAll();
    // Keeps the two keys that have to change together, so that other settings stored during the
    // purchase do not disturb the comparison. A key that is absent stays absent.
    auto pick = [](const PrefMap& m) {
        PrefMap out;
        for (const char* k : {"Resources", "CardsProgress"})
            if (auto it = m.find(k); it != m.end()) out.emplace(k, it->second);
        return out;
    };
    const PrefMap before = pick(prefs.Flushed());
    std::vector<PrefMap> stored;
    // Takes a copy at each flush. The hook refers to locals of this test, so it is removed again
    // once the tap is done.
    prefs.onFlush = [&](const PrefMap& m) { stored.push_back(pick(m)); };
    ASSERT_TRUE(driver.Tap(c.button));
    prefs.onFlush = nullptr;
    const PrefMap after = pick(prefs.Values());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(before.count("Resources") ? before.at("Resources") : "", after.at("Resources")) << "nothing was paid";
    EXPECT_NE(before.count("CardsProgress") ? before.at("CardsProgress") : "", after.at("CardsProgress"))
        << "no card was stored";
    ASSERT_FALSE(stored.empty());
    // The last flush has to match the values in memory; otherwise a kill after the purchase would
    // lose part of it.
    EXPECT_EQ(stored.back(), after) << "the purchase is not durable";
    // A flush holding the reduced Resources with the old CardsProgress equals neither snapshot and
    // fails here, with its index in the message.
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(stored[i] == before || stored[i] == after) << "flush " << i << " stored half the purchase";
}

INSTANTIATE_TEST_SUITE_P(EachPayment, SummonFlushTest,
                         ::testing::Values(PaidSummon{"FreeChip", "Daily", "BuyBTN_L", GameSetting::ResourceType::FreeSummonChip},
                                           PaidSummon{"EpicUnitChip", "Unit", "BuyBTN_L",
                                                      GameSetting::ResourceType::EpicUnitSummonChip},
                                           PaidSummon{"GemsForTen", "Daily", "BuyBTN_R", GameSetting::ResourceType::Gem}),
                         [](const ::testing::TestParamInfo<PaidSummon>& i) { return std::string(i.param.what); });

TEST_F(SummonPurchaseTest, AHugeChipCounterIsSpentAHundredAtATime) {
    // Fits in int32_t, whose top value is 2147483647, yet is far above the cap. One tap takes
    // kMaxChipsPerSummon chips and gives the same number of cards.
    SetResource(RT::EpicHeroSummonChip, 2000000000);
    ASSERT_NE(OpenOffer("Hero"), nullptr);
    ASSERT_TRUE(driver.Tap("BuyBTN_L"));
    EXPECT_EQ(Resource(RT::EpicHeroSummonChip), 2000000000 - SummoningInfoPopUpController::kMaxChipsPerSummon);
    EXPECT_EQ(OwnedCards(), SummoningInfoPopUpController::kMaxChipsPerSummon);
}

TEST_F(SummonPurchaseTest, RefusalsSpendNothingAndGiveNothing) {
    // The first case is one gem short, 99 against a price of 100. The other three have 500 gems,
    // so their refusal comes from the currency or the price text, not from the balance.
    struct Case {
        const char* what;
        const char* gate;
        int32_t gems;
        std::string price;
        PriceInfo::PurchasedCurrency currency;
        bool shop;
    } cases[] = {
        {"short of gems opens the shop", "Unit", 99, "100", PriceInfo::PurchasedCurrency::Gem, true},
        {"a coin price does nothing", "Hero", 500, "100", PriceInfo::PurchasedCurrency::Coin, false},
        {"a negative price is never a gift", "Hero", 500, "-100", PriceInfo::PurchasedCurrency::Gem, false},
        {"an unreadable price", "Hero", 500, "lots", PriceInfo::PurchasedCurrency::Gem, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entries are edited in place before the offer opens. Edits carry over to later cases,
        // so each case writes both price and currency; the third one thereby turns Hero back from
        // coins to gems.
        for (PriceInfo& p : prices.prices)
            if (p.id == std::string("Summon_") + c.gate + "_1") {
                p.price = c.price;
                p.currency = c.currency;
            }
        SetResource(RT::Gem, c.gems);
        ASSERT_NE(OpenOffer(c.gate), nullptr);
        ASSERT_TRUE(driver.Tap("BuyBTN_L"));
        EXPECT_EQ(Resource(RT::Gem), c.gems);
        EXPECT_EQ(OwnedCards(), 0);
        EXPECT_TRUE(SummoningPopUpController::GetRandomCard().empty());
        EXPECT_EQ(game.Find("ShopPopUp(Clone)") != nullptr, c.shop);
        EXPECT_EQ(game.Find("SummoningGatesPopUp(Clone)"), nullptr);
        // Root popups carry the (Clone) suffix. Clearing them keeps a shop or offer left by one
        // case from being found in the next.
        for (GameObject* root : engine().RootObjects())
            if (root->name.find("(Clone)") != std::string::npos) engine().Destroy(root);
        game.Step();
    }
}

TEST_F(SummonPurchaseTest, AGateWithoutAnyCardTakesNothingAndShowsAnEmptyCarousel) {
    // Index 1 is Unit. The chips and gems below cover both buttons, so the empty pool is the one
    // reason left to refuse.
    pools[1]->cards.clear();
    SetResource(RT::EpicUnitSummonChip, 2);
    SetResource(RT::Gem, 1000);
    auto* offer = OpenOffer("Unit");
    ASSERT_NE(offer, nullptr);
    game.AdvanceSeconds(7);  // the auto-advance comes and goes without cards
    ASSERT_TRUE(driver.Tap("BuyBTN_L"));
    ASSERT_TRUE(driver.Tap("BuyBTN_R"));
    EXPECT_EQ(Resource(RT::EpicUnitSummonChip), 2);
    EXPECT_EQ(Resource(RT::Gem), 1000);
    EXPECT_EQ(game.Find("SummoningGatesPopUp(Clone)"), nullptr);
}

TEST_F(SummonPurchaseTest, TheOddsTextGetsEveryPositiveChance) {
    // The zero is dropped, so this pool adds four arguments after the first pool's five, nine in
    // total.
    pools[1]->chance = {0, 55, 32, 10, 3};
    EXPECT_EQ(SummoningInfoPopUpController::OddsArguments({pools[0].get(), pools[1].get()}),
              (std::vector<std::string>{"60", "25", "10", "4", "1", "55", "32", "10", "3"}));
    ASSERT_NE(OpenOffer("Unit"), nullptr);
    ASSERT_TRUE(driver.Tap("InfoBTN"));
    ASSERT_NE(InfoPopUpController::Instance(), nullptr);
    // The Unit pool's one-star chance is zero, so its first figure, 55, has to land beside two
    // stars in the text.
    EXPECT_NE(driver.LabelText("InfoPopUp(Clone)/Background/Info").find("2 stars 55%"), std::string::npos);
}

TEST_F(SummonPurchaseTest, TheCarouselRingKeepsTheCentredCardInTheMiddleAndAdvancesByItself) {
    auto* offer = OpenOffer("Hero");
    ASSERT_NE(offer, nullptr);
    SummoningSnapScrolling* carousel = offer->SnapScrolling();
    ASSERT_NE(carousel, nullptr);
    const int n = static_cast<int>(units.size());
    ASSERT_EQ(offer->cards.size(), units.size());
    EXPECT_TRUE(carousel->isLoop);
    game.Step();
    std::vector<int> order = carousel->SiblingOrder();
    // With ten cards the middle is index 5, so a centred card 1 gives the order 6, 7, 8, 9, 0, 1,
    // 2, 3, 4, 5.
    EXPECT_EQ(order[static_cast<size_t>(n / 2)], carousel->targetPan) << "the centred card is the middle sibling";
    const int before = carousel->targetPan;
    game.AdvanceSeconds(2.9);
    EXPECT_EQ(carousel->targetPan, before);
    game.AdvanceSeconds(0.2);  // the first advance comes 3 s after opening
    EXPECT_EQ(carousel->targetPan, (before + 1) % n);
    game.AdvanceSeconds(1.0);
    order = carousel->SiblingOrder();
    EXPECT_EQ(order[static_cast<size_t>(n / 2)], carousel->targetPan);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % n) << "the ring keeps its order";
    EXPECT_EQ(driver.LabelText("CardInfo/Name").empty(), false);
}

TEST_F(SummonPurchaseTest, ADragMovesTheCarouselToAnotherCardAndDelaysTheAutoAdvance) {
    auto* offer = OpenOffer("Hero");
    ASSERT_NE(offer, nullptr);
    SummoningSnapScrolling* carousel = offer->SnapScrolling();
    game.Step(2);
    const int before = carousel->targetPan;
    const auto centre = driver.ScreenPointOf(game.Find("SummoningInfoPopUp(Clone)/Cards"));
    driver.Drag(centre, {centre.x - 460, centre.y}, 12);
    game.AdvanceSeconds(1.5);
    const int after = carousel->targetPan;
    EXPECT_NE(after, before) << "the drag carried the carousel on";
    EXPECT_EQ(carousel->NearestCard(), after) << "and it settled on the card it snapped to";
    // An advance after 3 s, as on opening, would already have happened by now.
    game.AdvanceSeconds(3.2);  // 4.7 s after the drag
    EXPECT_EQ(carousel->targetPan, after);
    game.AdvanceSeconds(0.6);  // 5.3 s
    EXPECT_NE(carousel->targetPan, after) << "the auto-advance comes 5 s after a drag";
}

TEST_F(SummonPurchaseTest, AShortCarouselDoesNotLoop) {
    // Index 2 is Hero; the first three of its ten cards remain.
    pools[2]->cards.resize(3);
    auto* offer = OpenOffer("Hero");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->SnapScrolling()->isLoop);
    // Long enough for several 3 s advances, yet the siblings keep their plain order.
    game.AdvanceSeconds(10);
    EXPECT_EQ(offer->SnapScrolling()->SiblingOrder(), (std::vector<int>{0, 1, 2}));
}

// The menu scene as the game loads it: its bottom bar's summon button opens the real summoning
// menu in place of the menu's own view, and the back button brings the menu back.
TEST_F(SummonPurchaseTest, TheMenusSummonButtonOpensTheSummoningMenu) {
    ASSERT_TRUE(RegisterGameScenes(engine()));
    ASSERT_TRUE(engine().LoadSceneNow(AppManager::kMenuScene));
    game.Step(1);
    // The logo screen comes first; skipping it and waiting lets the main view appear before its
    // button is tapped.
    ASSERT_TRUE(driver.Tap("Canvas/Logo/SkipBTN"));
    game.AdvanceSeconds(1.5);
    ASSERT_TRUE(driver.Tap("Canvas/MainUI/BottomBar/Buttons/SummonBTN"));
    game.Step(2);
    ASSERT_NE(SummoningPopUpController::Instance(), nullptr);
    EXPECT_NE(game.Find("SummoningPanel_Unit"), nullptr);
    // Find passes over inactive objects, so nothing found here, together with a hit after the back
    // button, shows the view was hidden and not destroyed.
    EXPECT_FALSE(game.Find("Canvas/MainUI")) << "the menu's own view is hidden underneath";
    ASSERT_TRUE(driver.Tap("SummoningPopUp(Clone)/BackBTN"));
    game.Step(2);
    EXPECT_EQ(SummoningPopUpController::Instance(), nullptr);
    EXPECT_NE(game.Find("Canvas/MainUI"), nullptr);
}

TEST_F(SummonPurchaseTest, BackButtonsCloseTheOfferThenTheMenu) {
    ASSERT_NE(OpenOffer("Daily"), nullptr);
    // Both popups have a BackBTN. The first tap reaches the offer's and leaves the menu active;
    // the same call closes the menu once the offer is gone.
    ASSERT_TRUE(driver.Tap("BackBTN"));
    game.Step();
    EXPECT_EQ(SummoningInfoPopUpController::Instance(), nullptr);
    ASSERT_NE(SummoningPopUpController::Instance(), nullptr);
    EXPECT_TRUE(SummoningPopUpController::Instance()->gameObject()->activeSelf());
    ASSERT_TRUE(driver.Tap("BackBTN"));
    game.Step();
    EXPECT_EQ(SummoningPopUpController::Instance(), nullptr);
}

}  // namespace
}  // namespace runemarch::test
