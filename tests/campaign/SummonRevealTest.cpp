// The gate reveal's timeline and the result list: one card, ten cards, taps, the empty result,
// and the claim.
#include <gtest/gtest.h>

#include "platform/ui/Effects.h"
#include "tests/campaign/SummonFixture.h"

namespace runemarch::test {
namespace {

class SummonRevealTest : public SummonFixture {
protected:
    // A summon of `cards` cards paid with unit chips, revealed from the offer popup.
    SummoningGatesPopUpController* Buy(int cards) {
        // One chip buys one card and the left button spends the whole counter here, so the chip
        // count sets the size of the summon.
        SetResource(RT::EpicUnitSummonChip, cards);
        if (!OpenOffer("Unit") || !driver.Tap("BuyBTN_L")) return nullptr;
        auto gates = engine().FindObjectsOfType<SummoningGatesPopUpController>();
        return gates.empty() ? nullptr : gates.front();
    }
    // Looks through the emitters under the explosion, inactive ones included; one that is playing
    // is enough.
    bool Burst(SummoningGatesPopUpController* g) {
        for (auto* e : g->explosionFX->GetComponentsInChildren<platform::ui::ParticleEmitter>(true))
            if (e->isPlaying()) return true;
        return false;
    }
    // The container empties when a revealed card goes, so 0 marks the gap between two cards.
    int ShownCards(SummoningGatesPopUpController* g) { return g->cards->childCount(); }
};

TEST_F(SummonRevealTest, OneCardBurstsAtFourSecondsIsHeldFiveThenTheResultListOpens) {
    auto* g = Buy(1);
    ASSERT_NE(g, nullptr);
    // Times add up from the opening: the burst at 4 s, the card at 4.075 s, its hold until 9.075
    // s, the fade until 10.075 s and the list at 11.325 s. The checks sit on either side of these
    // moments, at 3.9, 4.04, 4.1, 8.9, 10.2 and 11.4 s.
    game.AdvanceSeconds(3.9);
    EXPECT_FALSE(Burst(g));
    EXPECT_EQ(Played("Summon_gates_start"), 1) << "the charge-up sound from 2 s";
    game.AdvanceSeconds(0.14);
    EXPECT_TRUE(Burst(g));
    EXPECT_EQ(ShownCards(g), 0);
    game.AdvanceSeconds(0.06);
    EXPECT_EQ(ShownCards(g), 1) << "the card 0.075 s after the burst";
    EXPECT_EQ(Played("Summon_gates_ready"), 1);
    EXPECT_NE(driver.LabelText("SummoningGatesPopUp(Clone)/CardInfo/Name"), "");
    game.AdvanceSeconds(4.8);  // 8.9 s
    EXPECT_EQ(ShownCards(g), 1) << "held for 5 s";
    game.AdvanceSeconds(1.3);  // 10.2 s
    EXPECT_EQ(ShownCards(g), 0) << "faded out during the next second";
    EXPECT_EQ(SummoningResultPopUpController::Instance(), nullptr);
    game.AdvanceSeconds(1.2);  // 11.4 s
    ASSERT_NE(SummoningResultPopUpController::Instance(), nullptr) << "1.25 s after the close";
    EXPECT_EQ(Played("Summon_gates_start"), 1) << "no short sequence ran";
}

TEST_F(SummonRevealTest, TenCardsShowFromTheLastOfTheResultToTheFirst) {
    auto* g = Buy(10);
    ASSERT_NE(g, nullptr);
    const auto result = SummoningPopUpController::GetRandomCard();
    ASSERT_EQ(result.size(), 10u);
    std::vector<std::string> shown;
    auto name = [&] { return driver.LabelText("SummoningGatesPopUp(Clone)/CardInfo/Name"); };
    ASSERT_TRUE(game.StepUntil([&] { return ShownCards(g) == 1; }, 2000));
    shown.push_back(name());
    for (int i = 0; i < 9; ++i) {
        // Waiting for the empty container first keeps one card from being read twice. The names
        // could not tell, because the roll may give the same unit again.
        ASSERT_TRUE(game.StepUntil([&] { return ShownCards(g) == 0; }, 2000));
        ASSERT_TRUE(game.StepUntil([&] { return ShownCards(g) == 1; }, 2000));
        shown.push_back(name());
    }
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(shown[i], LocalizationManager::Localize("Unit.Name." + result[9 - i]->CardName())) << i;
    EXPECT_EQ(Played("Summon_gates_start"), 10) << "the full sequence and nine short ones";
}

TEST_F(SummonRevealTest, TapsHurryTheChargeUpAndTheHold) {
    auto* g = Buy(2);
    ASSERT_NE(g, nullptr);
    // At 1 s the charge-up sound, due at 2 s, has not begun, so the tap skips it and goes to the
    // burst. The card follows within the next 0.1 s, as its delay is 0.075 s.
    game.AdvanceSeconds(1.0);
    ASSERT_TRUE(driver.Tap("SummoningGatesPopUp(Clone)/ScreenButton"));
    EXPECT_TRUE(Burst(g)) << "a tap in the first 2 s bursts at once";
    EXPECT_EQ(Played("Summon_gates_start"), 0) << "the start sound was not yet playing";
    game.AdvanceSeconds(0.1);
    EXPECT_EQ(ShownCards(g), 1);
    game.AdvanceSeconds(0.5);
    ASSERT_TRUE(driver.Tap("SummoningGatesPopUp(Clone)/ScreenButton"));
    game.AdvanceSeconds(1.05);
    EXPECT_EQ(ShownCards(g), 0) << "a tap during the hold fades the card at once";
    game.AdvanceSeconds(0.1);
    // The first card's sound was skipped, so this single play belongs to the second card.
    EXPECT_EQ(Played("Summon_gates_start"), 1) << "the next card's short sequence began";
}

TEST_F(SummonRevealTest, TheResultListAddsARowPerCardAndTheClaimClosesBoth) {
    auto* g = Buy(3);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(game.StepUntil([] { return SummoningResultPopUpController::Instance() != nullptr; }, 5000));
    game.Step();
    auto* list = SummoningResultPopUpController::Instance();
    // The rows follow this result from first to last, unlike the reveal, which goes through it
    // backwards.
    const auto& result = SummoningPopUpController::GetRandomCard();
    ASSERT_EQ(list->content->gameObject()->childCount(), 3);
    EXPECT_EQ(list->content->pivot().x, 0.0f) << "three cards start at the left edge";
    for (int i = 0; i < 3; ++i) {
        GameObject* row = list->content->gameObject()->GetChild(i);
        EXPECT_EQ(row->GetComponent<SummoningCardData>()->cardData, result[static_cast<size_t>(i)]);
        int stars = 0;
        // Child 3 of a row holds the stars; an active star adds 1 and an inactive one 0, so a
        // three-star unit must give 3.
        for (int s = 0; s < row->GetChild(3)->childCount(); ++s) stars += row->GetChild(3)->GetChild(s)->activeSelf();
        EXPECT_EQ(stars, static_cast<int>(result[static_cast<size_t>(i)]->RarityType()));
    }
    EXPECT_EQ(OwnedCards(), 3);
    EXPECT_EQ(Resource(RT::EpicUnitSummonChip), 0);
    ASSERT_TRUE(driver.Tap("SummoningClaimBTN"));
    game.Step();
    EXPECT_EQ(SummoningResultPopUpController::Instance(), nullptr);
    // The list and the gate reveal beneath it are both gone, while the offer stays open.
    EXPECT_TRUE(engine().FindObjectsOfType<SummoningGatesPopUpController>().empty());
    ASSERT_NE(SummoningInfoPopUpController::Instance(), nullptr);
    EXPECT_EQ(SummoningInfoPopUpController::Instance()->free, SummoningInfoPopUpController::kPaid);
    // Three chips were spent on three cards, so the left button is back on the single-card price.
    EXPECT_EQ(driver.LabelRawText("BuyBTN_L/Cost"), "<sprite name=Gem> 100") << "the spent chips show as gone";
}

// The summoning lesson raises the popup base order while the result list is open; the list sorts
// above the lesson's overlay.
TEST_F(SummonRevealTest, TheResultListSortsWithTheRaisedPopUpOrder) {
    auto* g = Buy(1);
    ASSERT_NE(g, nullptr);
    // The order is raised while the reveal still runs, so it is in place when the list opens.
    AppManager::SetOrder(5500);
    ASSERT_TRUE(game.StepUntil([] { return SummoningResultPopUpController::Instance() != nullptr; }, 2000));
    EXPECT_GT(SummoningResultPopUpController::Instance()->GetComponent<platform::ui::Canvas>()->sortingOrder, 5500);
    AppManager::SetOrder(-5500);
}

TEST_F(SummonRevealTest, AnEmptyResultGoesStraightToAnEmptyList) {
    ASSERT_NE(OpenMenu(), nullptr);
    // With no cards to pick from, asking for three yields an empty result instead of a failure.
    SummoningPopUpController::SetSummonCard({});
    SummoningPopUpController::GenerateRandomCard(3);
    GameObject* gate = MenuLinks::Open(AssetsManager::SummoningGatesPopUp());
    ASSERT_NE(gate, nullptr);
    // With nothing to show there is no 4 s charge-up; the list is there after little more than a
    // second.
    game.AdvanceSeconds(1.4);
    ASSERT_NE(SummoningResultPopUpController::Instance(), nullptr);
    EXPECT_EQ(SummoningResultPopUpController::Instance()->content->gameObject()->childCount(), 0);
}

}  // namespace
}  // namespace runemarch::test
