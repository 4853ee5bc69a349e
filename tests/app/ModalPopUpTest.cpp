// The warning and purchase-confirmation popups made from their real templates.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/Log.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
namespace ui = platform::ui;
using Warning = WarningPopUpController;
using Confirm = ConfirmPurchasePopUpController;

class ModalPopUpTest : public ShellFixture {
protected:
    void SetUp() override {
        MakeShell();
        game.Step();
    }
    GameObject* Open(const char* name) {
        // Instantiating already makes the popup the current Instance(), so the builders can be
        // used right after this, before any frame has run.
        GameObject* p = ShellTemplates::Instantiate(name);
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    static std::string ButtonText(GameObject* button) {
        // A button's first child is its frame, and the label is the frame's child named Text.
        return button->GetChild(0)->FindChild("Text")->GetComponent<ui::Label>()->GetText();
    }
    // Copies share their name, so buttons are tapped where they are rather than by path.
    void TapOn(GameObject* o) { driver.TapAt(driver.ScreenPointOf(o)); }
    // Taps the full-screen area outside the window (near the top edge).
    void TapOutside() { driver.TapAt({540, 1880}); }
};

TEST_F(ModalPopUpTest, WarningShowsAtTheEndOfItsFirstFrameAndClosesThroughItsButtons) {
    GameObject* obj = Open("WarningPopUp");
    Warning* w = Warning::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(obj->GetComponent<ui::Canvas>()->sortingOrder, 250);
    // Still invisible until its first frame ends, so the player doesn't see the template's
    // unfilled contents.
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 0.0f);
    int calls[3] = {0, 0, 0};
    Warning::SetText("Title", "Body", false);
    Warning::SetButton(Warning::ButtonColor::Red, "One", false, [&] { ++calls[0]; });
    // A button may come without a callback; this one is there to take the middle place, so that
    // the third button's index and callback can be told apart from the others.
    Warning::SetButton(Warning::ButtonColor::Blue, "Two", false, nullptr);
    Warning::SetButton(Warning::ButtonColor::Green, "Three", false, [&] { ++calls[2]; });
    // The template and two copies after it, in button order.
    ASSERT_EQ(w->buttons->childCount(), 3);
    EXPECT_EQ(ButtonText(w->buttons->GetChild(2)), "Three");
    EXPECT_EQ(w->labelText->GetText(), "Title");
    EXPECT_EQ(Played("Pop_down"), 0);
    game.Step();
    EXPECT_TRUE(w->IsShown());
    EXPECT_FLOAT_EQ(w->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(Played("Pop_down"), 1);
    // The window starts at 95% of its size and grows to full size while the panel behind it
    // darkens to 0.85.
    EXPECT_FLOAT_EQ(w->backgroundRect->localScale().x, 0.95f);
    game.AdvanceSeconds(0.6);
    EXPECT_NEAR(w->backPanel->color.a, 0.85f, 1e-4);
    EXPECT_NEAR(w->backgroundRect->localScale().x, 1.0f, 1e-3);
    // Pressing the third calls the third callback, then the popup closes.
    TapOn(w->buttons->GetChild(2));
    EXPECT_EQ(calls[2], 1);
    EXPECT_EQ(calls[0], 0);
    EXPECT_TRUE(w->IsClosing());
    EXPECT_TRUE(w->antiTapPanel->activeSelf());
    // The window is hidden at once, but the object stays for the rest of the closing, with the
    // cover up against further taps.
    EXPECT_FALSE(w->backgroundRect->gameObject()->activeSelf());
    EXPECT_EQ(Played("Pop_down"), 2);
    // The handle turns false once the object is destroyed, whereas the raw pointer would dangle
    // and could not be tested. It has to be taken while the popup still exists.
    platform::engine::Ref<GameObject> handle(obj);
    game.AdvanceSeconds(0.3);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Warning::Instance(), nullptr);
    // The order is worked out again with the popup gone, and an entry left behind by it would show
    // in the list below.
    AppManager::SetOrder();
    EXPECT_TRUE(AppManager::instancesPopUps.empty());
}

TEST_F(ModalPopUpTest, OutsideTapsCloseOnlyWithCloseEverywhere) {
    // The warning keeps still by default...
    Open("WarningPopUp");
    Warning::SetButton(Warning::ButtonColor::Green, "OK", false, nullptr);
    game.Step(2);
    TapOutside();
    EXPECT_FALSE(Warning::Instance()->IsClosing());
    // The option takes effect on a popup that is already showing: the same tap that was ignored
    // now closes it.
    Warning::SetCloseEverywhere(true);
    TapOutside();
    EXPECT_TRUE(Warning::Instance()->IsClosing());
    // Lets the closing popup go before the next one opens, so that it can't take the following
    // tap.
    game.AdvanceSeconds(0.3);
    // ...the purchase confirmation closes unless told otherwise.
    Open("ConfirmPurchasePopUp");
    game.Step(2);
    TapOutside();
    EXPECT_TRUE(Confirm::Instance()->IsClosing());
    game.AdvanceSeconds(0.3);
    Open("ConfirmPurchasePopUp");
    // Set after opening, since the option belongs to the open popup; the confirmation opened
    // before this one closed on the same tap.
    Confirm::SetCloseEverywhere(false);
    game.Step(2);
    TapOutside();
    EXPECT_FALSE(Confirm::Instance()->IsClosing());
}

TEST_F(ModalPopUpTest, TallWarningTextIsCappedAndTheWindowFollowsTheText) {
    std::string tall;
    for (int i = 0; i < 30; ++i) tall += "line\n";
    Open("WarningPopUp");
    Warning::SetText("T", tall, false);
    game.Step();
    Warning* w = Warning::Instance();
    EXPECT_FLOAT_EQ(w->infoRect->rect().height, 700.0f);
    // The capped 700 plus the fixed 500 around the text makes 1200, however many more lines there
    // are.
    EXPECT_FLOAT_EQ(w->backgroundRect->rect().height, 1200.0f);
    // The fitter has to be off once the cap applies, or it would size the rectangle to the full
    // text again.
    EXPECT_FALSE(w->infoSizeFitter->enabled());
    game.AdvanceSeconds(0.3);
    // A short text: the window is the text's height plus 500.
    Open("WarningPopUp");
    Warning::SetText("T", "short", false);
    game.Step();
    Warning* s = Warning::Instance();
    // The fraction is dropped before the 500 is added: a text 58.4 high would give a window of
    // 558, not 558.4.
    const float h = std::trunc(s->infoRect->rect().height);
    EXPECT_GT(h, 0.0f);
    EXPECT_LT(h, 700.0f);
    EXPECT_FLOAT_EQ(s->backgroundRect->rect().height, h + 500.0f);
}

TEST_F(ModalPopUpTest, ConfirmationButtonsLinesImageAndRefill) {
    Open("ConfirmPurchasePopUp");
    Confirm* c = Confirm::Instance();
    int bought = 0;
    // Without a second text the box on the right is hidden.
    Confirm::SetText("Buy gems?", std::nullopt, false);
    EXPECT_FALSE(c->rightBox->activeSelf());
    Confirm::SetButton(Confirm::ButtonColor::Green, Confirm::Currency::Gem, "50", [&] { ++bought; });
    Confirm::SetButton(Confirm::ButtonColor::Red, Confirm::Currency::Coin, "No", nullptr);
    // The gem button gets a sprite tag in front of its amount, while the red coin button shows its
    // text alone, so passing a currency does not always change the label.
    EXPECT_EQ(ButtonText(c->buttons->GetChild(0)), "<sprite name=Gem> 50");
    EXPECT_EQ(ButtonText(c->buttons->GetChild(1)), "No");
    Confirm::SetAddText("3 <sprite name=Arrow> <color=#00C800>5</color>");
    Confirm::SetAddText("second");
    EXPECT_EQ(c->textCount, 2);
    GameObject* lines = c->productTextData->gameObject()->parent();
    EXPECT_TRUE(c->productTextData->gameObject()->activeSelf());
    // Further lines go to the end of the same parent, so the newest is its last child.
    EXPECT_EQ(lines->GetChild(lines->childCount() - 1)->GetComponent<ui::Label>()->GetText(), "second");
    // The width is applied even when there is no sprite to show.
    Confirm::SetImage(nullptr, 250.0f);
    EXPECT_EQ(c->productImage->rectTransform()->size().x, 250.0f);
    // Refilled: the next button reuses the template; an earlier copy only closes.
    Confirm::ResetField();
    int second = 0;
    Confirm::SetButton(Confirm::ButtonColor::Blue, Confirm::Currency::None, "Again", [&] { ++second; });
    // Child 0 is the template, now reading Again, and child 1 is the No copy left from before the
    // refill.
    EXPECT_EQ(c->buttons->childCount(), 2);
    EXPECT_EQ(ButtonText(c->buttons->GetChild(0)), "Again");
    game.Step(2);
    EXPECT_FLOAT_EQ(c->backgroundRect->rect().height, c->mainRect->rect().height + 400.0f);
    TapOn(c->buttons->GetChild(1));
    EXPECT_TRUE(c->IsClosing());
    // Summing both counters covers the old callback and the new one: neither may run from the
    // leftover button.
    EXPECT_EQ(bought + second, 0);
}

TEST_F(ModalPopUpTest, ConfirmationWindowTakesItsContentHeightAsItIs) {
    // The warning rounds its text height down to a whole number; the confirmation does not.
    Open("ConfirmPurchasePopUp");
    Confirm* c = Confirm::Instance();
    // With the fitter running, the height set by hand would be replaced by the content's own, and
    // the fraction this test depends on would be lost.
    c->mainRect->GetComponent<ui::ContentSizeFitter>()->SetEnabled(false);
    c->mainRect->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, 330.5f);
    game.Step();
    EXPECT_FLOAT_EQ(c->saveInfoSize, 330.5f);
    // 330.5 + 400 = 730.5; a height rounded down would give 730.
    EXPECT_FLOAT_EQ(c->backgroundRect->rect().height, 730.5f);
}

TEST_F(ModalPopUpTest, ConfirmationClosesBeforeItsCallbackWhichMayOpenTheNextPopUp) {
    Open("ConfirmPurchasePopUp");
    bool closingDuringCallback = false;
    Confirm::SetButton(Confirm::ButtonColor::Green, Confirm::Currency::Gem, "Buy", [&] {
        // Recorded inside the callback, because after the tap it could no longer be told whether
        // closing came before or after it.
        closingDuringCallback = Confirm::Instance()->IsClosing();
        ShellTemplates::Instantiate("WarningPopUp");
        Warning::SetText("Thanks", "", false);
    });
    game.Step(2);
    TapOn(Confirm::Instance()->buttons->GetChild(0));
    EXPECT_TRUE(closingDuringCallback);
    ASSERT_NE(Warning::Instance(), nullptr);
    EXPECT_EQ(Warning::Instance()->labelText->GetText(), "Thanks");
    // 100 above the 250 that a lone warning gets: the confirmation is closing but not yet gone
    // when the warning opens, and the warning has to lie on top of it.
    EXPECT_EQ(Warning::Instance()->GetComponent<ui::Canvas>()->sortingOrder, 350);
}

TEST_F(ModalPopUpTest, NewestInstanceAndBuildersWithoutAPopUp) {
    // The capture must exist before the calls whose message it is to catch.
    platform::system::LogCapture log;
    Warning::SetText("nobody", "here", false);
    Warning::SetButton(Warning::ButtonColor::Red, "x", false, nullptr);
    EXPECT_TRUE(log.Contains("no popup is open"));
    GameObject* first = Open("WarningPopUp");
    Open("WarningPopUp");
    Warning* second = Warning::Instance();
    // The older popup going away leaves the newest in place.
    platform::engine::Destroy(first);
    game.Step();
    // Only the popup that is current may clear the instance when it goes; otherwise the builders
    // would find nothing while the second is still open.
    EXPECT_EQ(Warning::Instance(), second);
}

TEST_F(ModalPopUpTest, LocalizedTextsAndButtonColours) {
    // A text is looked up by table name, a dot and the key, so Main.Text.OkBTN finds the row
    // Text.OkBTN, whose key contains a dot of its own.
    LocalizationManager::ReadTable("Main", "Key,English\nText.OkBTN,OK\nTitle,Careful\n");
    LocalizationManager::AutoLanguage();
    Open("WarningPopUp");
    Warning::SetText("Main.Title", "Main.Text.OkBTN", true);
    Warning::SetButton(Warning::ButtonColor::Green, "Main.Text.OkBTN", true, nullptr);
    Warning* w = Warning::Instance();
    EXPECT_EQ(w->labelText->GetText(), "Careful");
    EXPECT_EQ(ButtonText(w->button.get()), "OK");
    // The two popups number their colours separately, so a value cast from one enum to the other
    // can name a different colour.
    EXPECT_EQ(static_cast<int>(Warning::ButtonColor::Blue), 2);
    EXPECT_EQ(static_cast<int>(Confirm::ButtonColor::Red), 4);
    EXPECT_STREQ(Confirm::CurrencyName(Confirm::Currency::Coin), "Coin");
    // A colour paints the frame's two images with its pair of the template's sprites; the two
    // popups list their colours in different orders.
    auto looks = [](GameObject* button) {
        // The frame's first two children are the images that carry the colour; their sprite names
        // are joined with a space, and a missing sprite reads as none.
        GameObject* frame = button->GetChild(0);
        std::string names;
        for (int i = 0; i < 2; ++i) {
            const auto& sprite = frame->GetChild(i)->GetComponent<ui::Image>()->sprite;
            names += (sprite ? sprite->name() : std::string("none")) + (i == 0 ? " " : "");
        }
        return names;
    };
    Warning::SetButton(Warning::ButtonColor::Red, "No", false, nullptr);
    // Adding the red button leaves the template green, so a copy is painted without touching the
    // button it was copied from.
    EXPECT_EQ(looks(w->button.get()), "UI/Button_Green UI/Button_Green");
    EXPECT_EQ(looks(w->buttons->GetChild(1)), "UI/Button_Red UI/Button_Red");
    Open("ConfirmPurchasePopUp");
    Confirm* c = Confirm::Instance();
    Confirm::SetButton(Confirm::ButtonColor::Red, Confirm::Currency::None, "No", nullptr);
    Confirm::SetButton(Confirm::ButtonColor::Green, Confirm::Currency::Gem, "10", [] {});
    Confirm::SetButton(Confirm::ButtonColor::Blue, Confirm::Currency::None, "Later", nullptr);
    EXPECT_EQ(looks(c->buttons->GetChild(0)), "UI/Button_Red UI/Button_Red");
    EXPECT_EQ(looks(c->buttons->GetChild(1)), "UI/Button_Green UI/Button_Green");
    EXPECT_EQ(looks(c->buttons->GetChild(2)), "UI/Button_Blue UI/Button_Blue");
}

}  // namespace
}  // namespace runemarch::test
