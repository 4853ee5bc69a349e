// Card tap input through the real ray cast and pointer events on the first battle: a tap chooses
// and drops the attacker, a long press opens the card information (once, and the release selects
// nothing), sliding off drops the press, the tutorial's tap block keeps only the press feedback,
// a frozen card only says no, and a boss is no target while other enemies stand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SoundManager.h"
#include "battle/AttackController.h"
#include "battle/CardBase.h"
#include "battle/CardController.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/CardData.h"
#include "data/GlobalSetting.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "tests/support/BattleDriver.h"

namespace runemarch::test {
namespace {

using GT = GameSetting::GroupTypes;

class CardTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless->BootToFirstBattle()) << headless->error();
        ASSERT_TRUE(game().StepUntil([] { return BattleDriver::PlayerTurnOpen(); }, 60 * 30));
        audio = dynamic_cast<platform::audio::RecordingAudioDevice*>(&platform::audio::AudioDevice::Current());
        ASSERT_NE(audio, nullptr);
        std::vector<platform::audio::ClipPtr> clips;
        for (const char* c : {"Card_select", "Card_deselect"}) clips.push_back(audio->AddClip(c, 0.1f));
        SoundManager::Instance()->SetClipsList(std::move(clips));
        SoundManager::Instance()->delay = 0.0f;
        audio->ClearCalls();
    }
    // The cards whose information popup opened so far; each popup is closed once counted, so
    // the field is tappable again.
    const std::vector<DeckCard>& Opened() {
        if (CardDeckInfoPopUp* popUp = CardDeckInfoPopUp::Instance()) {
            opened.push_back(popUp->cardConfig);
            game().engine().Destroy(popUp->gameObject());
            game().Step();
        }
        return opened;
    }

    TestGame& game() { return headless->game(); }
    UiDriver& ui() { return headless->ui(); }

    // A living unit of a side (not its hero or boss).
    CardBase* Unit(GT side) {
        for (const auto& c : *FieldController::instance()->GetCards(side))
            if (c && c->CardType() == GameSetting::CardTypes::Unit) return c.get();
        ADD_FAILURE() << "no unit on that side";
        return nullptr;
    }
    // Cards of one kind share a name: taps go to a card's own place on screen.
    void TapCard(CardBase* card) { ui().TapAt(ui().ScreenPointOf(card->gameObject())); }
    static std::string PathOf(CardBase* card) { return card->gameObject()->Path(); }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& c : audio->PlayedClips()) n += c == clip;
        return n;
    }
    static float ButtonScale(CardBase* card) { return card->Tap()->button->transform().localScale.x; }

    std::unique_ptr<HeadlessGame> headless = std::make_unique<HeadlessGame>();
    platform::audio::RecordingAudioDevice* audio = nullptr;
    std::vector<DeckCard> opened;
};

TEST_F(CardTapTest, TapChoosesTheAttackerAndASecondTapDropsIt) {
    CardBase* unit = Unit(GT::Friend);
    TapCard(unit);
    EXPECT_TRUE(unit->UI()->IsHighlight());
    EXPECT_EQ(Played("Card_select"), 1);
    ASSERT_NE(AttackController::instance(), nullptr);
    EXPECT_EQ(AttackController::instance()->attackCard.get(), unit);

    ui().Seconds(0.3);
    TapCard(unit);
    EXPECT_FALSE(unit->UI()->IsHighlight());
    EXPECT_EQ(Played("Card_deselect"), 1);
    for (const auto& c : *FieldController::instance()->GetCards(GT::Friend))
        EXPECT_TRUE(c->UI()->IsActive()) << c->CardName() << ": the veils are lifted";
    EXPECT_TRUE(Opened().empty());
}

TEST_F(CardTapTest, LongPressOpensTheInformationOnceAndTheReleaseSelectsNothing) {
    CardBase* unit = Unit(GT::Friend);
    ASSERT_TRUE(ui().PressAndHold(PathOf(unit), GlobalSetting::CardLongTapDelay() + 0.3));
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(opened[0].Name(), unit->CardData()->CardName());
    EXPECT_EQ(opened[0].Level(), unit->Level());
    EXPECT_EQ(opened[0].GroupType(), GT::Friend);
    EXPECT_FALSE(unit->UI()->IsHighlight());
    EXPECT_EQ(Played("Card_select"), 0);

    // The tutorial's long-press block: holding does nothing, the tap still chooses.
    unit->Tap()->SetLongPressBlock(true);
    ASSERT_TRUE(ui().PressAndHold(PathOf(unit), GlobalSetting::CardLongTapDelay() + 0.3));
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_TRUE(unit->UI()->IsHighlight());
}

TEST_F(CardTapTest, HoldingJustUnderTheDelayIsATap) {
    CardBase* unit = Unit(GT::Friend);
    ASSERT_TRUE(ui().PressAndHold(PathOf(unit), GlobalSetting::CardLongTapDelay() - 0.1));
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(unit->UI()->IsHighlight());
}

TEST_F(CardTapTest, SlidingOffTheCardDropsThePress) {
    CardBase* unit = Unit(GT::Friend);
    const auto from = ui().ScreenPointOf(unit->gameObject());
    ui().Drag(from, {from.x, 480.0f}, 10, false);  // onto the banner between the sides
    ui().Seconds(GlobalSetting::CardLongTapDelay() + 0.2);
    EXPECT_TRUE(Opened().empty()) << "a finger off the card counts no long press";
    ui().Drag({from.x, 480.0f}, {from.x, 481.0f}, 1, true);
    ui().Seconds(0.3);
    EXPECT_FALSE(unit->UI()->IsHighlight());
    EXPECT_EQ(Played("Card_select") + Played("Card_deselect"), 0);
    EXPECT_NEAR(ButtonScale(unit), unit->Tap()->startScale.x, 1e-3f);
}

TEST_F(CardTapTest, TapBlockKeepsOnlyThePressFeedback) {
    CardBase* unit = Unit(GT::Friend);
    unit->Tap()->SetTapPressBlock(true);
    const float rest = unit->Tap()->startScale.x;
    ui().Drag(ui().ScreenPointOf(unit->gameObject()), ui().ScreenPointOf(unit->gameObject()), 1, false);
    ui().Seconds(0.2);
    EXPECT_NEAR(ButtonScale(unit), rest * 0.9f, 0.02f) << "the card shrinks while pressed";
    ui().Drag(ui().ScreenPointOf(unit->gameObject()), ui().ScreenPointOf(unit->gameObject()), 1, true);
    ui().Seconds(0.3);
    EXPECT_NEAR(ButtonScale(unit), rest, 1e-3f) << "and grows back";
    EXPECT_FALSE(unit->UI()->IsHighlight());
    EXPECT_EQ(Played("Card_select") + Played("Card_deselect"), 0);
}

TEST_F(CardTapTest, FrozenOrDeadCardOnlySaysNo) {
    CardBase* unit = Unit(GT::Friend);
    unit->Cntrl()->frost = true;
    TapCard(unit);
    EXPECT_FALSE(unit->UI()->IsHighlight());
    EXPECT_EQ(Played("Card_deselect"), 1);
    unit->Cntrl()->frost = false;
    unit->Cntrl()->dead = true;
    ui().Seconds(0.3);
    TapCard(unit);
    EXPECT_FALSE(unit->UI()->IsHighlight());
    EXPECT_EQ(Played("Card_deselect"), 2);
    EXPECT_EQ(Played("Card_select"), 0);
}

TEST_F(CardTapTest, ABossIsNoTargetWhileOtherEnemiesStand) {
    CardBase* enemy = Unit(GT::Enemy);
    enemy->cardType = GameSetting::CardTypes::Boss;
    TapCard(enemy);
    EXPECT_EQ(Played("Card_deselect"), 0);

    CardBase* other = nullptr;
    for (const auto& c : *FieldController::instance()->GetCards(GT::Enemy))
        if (c.get() != enemy) other = c.get();
    ASSERT_NE(other, nullptr);
    ui().Seconds(0.3);
    TapCard(other);
    EXPECT_EQ(Played("Card_deselect"), 1) << "any other enemy answers the tap";
}

}  // namespace
}  // namespace runemarch::test
