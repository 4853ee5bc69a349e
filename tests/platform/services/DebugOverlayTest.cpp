// The debug console on screen: the key opens it over the game, its buttons run their options,
// a long list scrolls, the info lines follow, and it outlives scene changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug/DebugConsole.h"
#include "platform/debug/DebugOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/input/PointerSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/UiDriver.h"

#ifdef RUNEMARCH_DEBUG_CONSOLE

namespace runemarch::test {
namespace {

namespace ui = platform::ui;
using platform::debug::DebugConsole;
using platform::debug::DebugOverlay;
using platform::engine::GameObject;
using platform::input::Key;

// Drives the debug overlay the way a player would, through a scripted finger and scripted keys, on
// top of a game canvas that counts the taps reaching it. DebugConsole keeps the options, the info
// provider and the open state as global data; the overlay installed in the engine shows them and
// runs an option when its button is tapped. The tests find its objects by path and read back
// labels, order and scroll position. Input takes effect when a frame runs, so each scripted key or
// toggle is followed by some.
constexpr const char* kContent = "DebugConsole/Panel/Scroll/Content/";

class DebugOverlayTest : public ::testing::Test {
protected:
    DebugOverlayTest() : uiSystem(engine, &finger), driver(engine, finger) {
        ui::Screen::Set(1080, 1920);
        // The console's state is static, so options left by another test in the same process would
        // turn up in these lists.
        DebugConsole::Reset();
        uiSystem.input().SetKeySource(&keys);
        // The game underneath: a full-screen button on the top canvas a game has.
        GameObject* canvas = engine.CreateObject("GameCanvas");
        ui::EnsureRect(canvas);
        // The overlay has to draw and take taps above this order.
        canvas->AddComponent<ui::Canvas>()->sortingOrder = 32000;
        canvas->AddComponent<ui::CanvasScaler>();
        GameObject* b = engine.CreateObject("GameButton", canvas);
        ui::RectTransform* r = ui::EnsureRect(b);
        // Anchors from corner to corner with no extra size make the button fill the canvas, so a
        // tap that gets past the overlay is counted in gameTaps.
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        b->AddComponent<ui::Image>();
        b->AddComponent<ui::Button>()->onClick.AddListener([this] { ++gameTaps; });
    }
    ~DebugOverlayTest() override {
        DebugConsole::Reset();
        ui::Screen::Reset();
    }
    void PressConsoleKey() {
        keys.Tap(DebugOverlay::kToggleKey);
        driver.Frames(1);
    }
    // Gives the names of the list's rows in child order, or nothing when the panel does not exist.
    // Children waiting to be destroyed are still attached, so they are skipped; otherwise a
    // rebuilt list could show old and new rows together.
    std::vector<std::string> ContentNames() const {
        std::vector<std::string> out;
        GameObject* content = engine.Find("DebugConsole/Panel/Scroll/Content");
        for (int i = 0; content && i < content->childCount(); ++i)
            if (!content->GetChild(i)->destroyPending()) out.push_back(content->GetChild(i)->name);
        return out;
    }

    platform::engine::Engine engine;
    platform::input::ScriptedPointerSource finger;
    platform::input::ScriptedKeySource keys;
    // Declared after the engine and both sources it reads, so it is gone before they are.
    ui::UiSystem uiSystem;
    UiDriver driver;
    int gameTaps = 0;
};

TEST_F(DebugOverlayTest, TheConsoleKeyOpensItOverTheGameAndItsButtonsRunTheirOptions) {
    std::vector<std::string> ran;
    DebugConsole::Register("Coin", "AddCoin", [&] { ran.push_back("AddCoin"); });
    DebugConsole::Register("Coin", "ResetCoin", [&] { ran.push_back("ResetCoin"); });
    DebugOverlay* overlay = DebugOverlay::Install(engine);
    driver.Frames(1);
    EXPECT_FALSE(overlay->shown());
    driver.Tap("GameCanvas/GameButton");
    EXPECT_EQ(gameTaps, 1);  // closed, it takes no tap

    PressConsoleKey();
    ASSERT_TRUE(DebugConsole::IsOpen());
    EXPECT_TRUE(overlay->shown());
    EXPECT_TRUE(driver.IsTopmostAt(std::string(kContent) + "AddCoin"));
    EXPECT_EQ(driver.LabelText(std::string(kContent) + "AddCoin/Text"), "AddCoin");
    driver.Tap("GameCanvas/GameButton");  // a tap beside the buttons lands on the panel
    EXPECT_EQ(gameTaps, 1);

    ASSERT_TRUE(driver.Tap(std::string(kContent) + "AddCoin"));
    driver.Tap(std::string(kContent) + "AddCoin");
    // Two taps, two runs: pressing an option neither closes the panel nor disables the button.
    EXPECT_EQ(ran, (std::vector<std::string>{"AddCoin", "AddCoin"}));
    EXPECT_TRUE(overlay->shown());  // stays open for the next press
    EXPECT_EQ(driver.LabelText("DebugConsole/Panel/Header/Status"), "Ran AddCoin");

    ASSERT_TRUE(driver.Tap("DebugConsole/Panel/Header/Close"));
    driver.Frames(1);
    EXPECT_FALSE(DebugConsole::IsOpen());
    EXPECT_FALSE(overlay->shown());
    driver.Tap("GameCanvas/GameButton");
    EXPECT_EQ(gameTaps, 2);
    PressConsoleKey();
    EXPECT_TRUE(overlay->shown());
    PressConsoleKey();
    EXPECT_FALSE(overlay->shown());
}

TEST_F(DebugOverlayTest, OptionsStandUnderTheirCategoriesInOrderAndLateOnesShowAtTheNextOpening) {
    auto nothing = [] {};
    DebugConsole::Register("Save", "Reset", nothing);
    DebugConsole::Register("Coin", "AddCoin", nothing);
    DebugConsole::Register("Save", "Backup", nothing);
    DebugOverlay* overlay = DebugOverlay::Install(engine);
    EXPECT_EQ(DebugOverlay::Install(engine), overlay);  // one per engine
    DebugConsole::Toggle();
    driver.Frames(1);
    // Categories stand in the order of their first registration, and an option joins its category
    // wherever it was registered: Backup came after AddCoin but stands beside Reset. The info
    // block closes the list.
    EXPECT_EQ(ContentNames(), (std::vector<std::string>{"Heading Save", "Reset", "Backup", "Heading Coin", "AddCoin",
                                                         "Heading Info", "Info"}));
    // Two to a row: the second of a category beside the first, the next category below them.
    const auto reset = driver.ScreenPointOf(engine.Find(std::string(kContent) + "Reset"));
    const auto backup = driver.ScreenPointOf(engine.Find(std::string(kContent) + "Backup"));
    const auto coin = driver.ScreenPointOf(engine.Find(std::string(kContent) + "AddCoin"));
    EXPECT_FLOAT_EQ(reset.y, backup.y);
    EXPECT_LT(reset.x, backup.x);
    EXPECT_LT(coin.y, reset.y);

    DebugConsole::Register("Coin", "AddGem", nothing);
    // The frame between the two toggles lets the overlay see the console closed before it opens
    // again with the new option.
    DebugConsole::Toggle();
    driver.Frames(1);
    DebugConsole::Toggle();
    driver.Frames(1);
    EXPECT_EQ(ContentNames(), (std::vector<std::string>{"Heading Save", "Reset", "Backup", "Heading Coin", "AddCoin",
                                                         "AddGem", "Heading Info", "Info"}));
}

TEST_F(DebugOverlayTest, ALongListScrollsByKeysAndDrags) {
    int last = 0;
    // Four options to a category: 0 to 3 go to Group0, 76 to 79 to Group19. That is far more than
    // one screen holds, and each option stores its own index when run.
    for (int i = 0; i < 80; ++i)
        DebugConsole::Register("Group" + std::to_string(i / 4), "Option" + std::to_string(i), [&last, i] { last = i; });
    DebugOverlay* overlay = DebugOverlay::Install(engine);
    PressConsoleKey();
    const std::string bottom = std::string(kContent) + "Option79";
    EXPECT_TRUE(driver.IsTopmostAt(std::string(kContent) + "Option0"));
    EXPECT_FALSE(driver.IsTopmostAt(bottom));  // below the view, masked off
    // The normalised position is 1 at the top and 0 at the bottom.
    EXPECT_NEAR(overlay->scroll()->verticalNormalizedPosition(), 1, 1e-4);

    keys.Tap(Key::End);
    driver.Frames(2);
    ASSERT_TRUE(driver.IsTopmostAt(bottom));
    driver.Tap(bottom);
    EXPECT_EQ(last, 79);
    keys.Tap(Key::Home);
    driver.Frames(2);
    EXPECT_TRUE(driver.IsTopmostAt(std::string(kContent) + "Option0"));
    keys.Tap(Key::PageDown);
    driver.Frames(2);
    const float afterPage = overlay->scroll()->verticalNormalizedPosition();
    EXPECT_LT(afterPage, 1);
    // One page down must move the view without reaching the end, so a single page is shorter than
    // the list.
    EXPECT_GT(afterPage, 0);
    keys.Tap(Key::Up);
    driver.Frames(2);
    EXPECT_GT(overlay->scroll()->verticalNormalizedPosition(), afterPage);

    // A finger's drag upwards brings later options up; it runs none of them.
    keys.Tap(Key::Home);
    driver.Frames(2);
    // No option has the index -1, so any run during the drag would change it.
    last = -1;
    driver.Drag({540, 600}, {540, 1400}, 10);  // screen y grows upwards
    driver.Frames(5);
    EXPECT_LT(overlay->scroll()->verticalNormalizedPosition(), 1);
    EXPECT_EQ(last, -1);
    // Reopened, it starts at the top again.
    PressConsoleKey();
    PressConsoleKey();
    EXPECT_NEAR(overlay->scroll()->verticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(DebugOverlayTest, InfoLinesFollowWhatTheOptionsDoAndThePanelOutlivesSceneChanges) {
    std::vector<std::string> reminders;
    DebugConsole::SetInfoProvider("Scheduled", [&] { return reminders; });
    // The number is the list's size before the push, so the first is Reminder 0 and the second
    // Reminder 1.
    DebugConsole::Register("Notes", "Schedule", [&] { reminders.push_back("Reminder " + std::to_string(reminders.size())); });
    DebugConsole::Register("Scene", "Load", [&] { engine.LoadScene(0); });
    platform::engine::SceneInfo scene;
    scene.buildIndex = 0;
    scene.name = "Empty";
    scene.build = [this] { engine.CreateObject("Marker"); };
    engine.RegisterScene(scene);
    DebugOverlay::Install(engine);
    PressConsoleKey();
    // The object keeps the name Heading Info while its label shows the provider's title.
    EXPECT_EQ(driver.LabelText(std::string(kContent) + "Heading Info"), "Scheduled");
    EXPECT_EQ(driver.LabelText(std::string(kContent) + "Info"), "(none)");
    driver.Tap(std::string(kContent) + "Schedule");
    driver.Tap(std::string(kContent) + "Schedule");
    EXPECT_EQ(driver.LabelText(std::string(kContent) + "Info"), "Reminder 0\nReminder 1");

    driver.Tap(std::string(kContent) + "Load");
    driver.Frames(2);
    ASSERT_NE(engine.Find("Marker"), nullptr);
    // The scene load destroys the game's own canvas, while the overlay stays and is still on top.
    EXPECT_EQ(engine.Find("GameCanvas"), nullptr);
    EXPECT_TRUE(driver.IsTopmostAt(std::string(kContent) + "Schedule"));
    EXPECT_EQ(driver.LabelText("DebugConsole/Panel/Header/Status"), "Ran Load");
}

}  // namespace
}  // namespace runemarch::test
#endif
