// The debug console as a tester sees it in the phone-shaped window: the game's options over the
// menu, rendered off-screen and probed at a few pixels (RUNEMARCH_SHOTS=folder keeps the picture).
#include <gtest/gtest.h>

#include "app/DebugOptions.h"
#include "platform/debug/DebugConsole.h"
#include "platform/debug/DebugOverlay.h"
#include "tests/support/ScreenshotFixture.h"

#ifdef RUNEMARCH_DEBUG_CONSOLE

namespace runemarch::test {
namespace {

using platform::debug::DebugConsole;

class DebugConsoleScreenshotTest : public ScreenshotFixture {
protected:
    DebugConsoleScreenshotTest() {
        MakeShell();
        RegisterMarkerScenes();
        engine().LoadSceneNow(AppManager::kMenuScene);
        DebugConsole::Reset();
        DebugOptions::Register();
    }
    ~DebugConsoleScreenshotTest() override { DebugConsole::Reset(); }

    // The pixel (y down) a few pixels inside an object's left edge, at its middle height.
    std::pair<int, int> InsideLeftEdge(const char* path) {
        auto* rect = platform::ui::RectOf(engine().Find(path));
        if (!rect) {
            ADD_FAILURE() << "no rect at " << path;
            return {0, 0};
        }
        platform::engine::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        const platform::ui::CameraView view = platform::ui::MainView();
        const platform::engine::Vec3 low = view.WorldToScreenPoint(corners[0]);
        const platform::engine::Vec3 high = view.WorldToScreenPoint(corners[1]);
        return {int(low.x) + 4, 960 - int((low.y + high.y) / 2)};
    }
};

TEST_F(DebugConsoleScreenshotTest, TheOptionsStandReadableOverTheMenu) {
    DebugConsole::Toggle();
    game.Step(2);
    Shoot("debug_console");
    // The header band, the dark panel at the margin, and an option button in its own colour.
    EXPECT_TRUE(Near(270, 4, 0x212636));
    EXPECT_TRUE(Near(4, 600, 0x0D0F15, 6));
    auto [x, y] = InsideLeftEdge("DebugConsole/Panel/Scroll/Content/ResetCoin");
    EXPECT_TRUE(Near(x, y, 0x334D75));
    // Two buttons to a row, each at least 40 pixels high in the 540 x 960 window.
    auto* button = platform::ui::RectOf(engine().Find("DebugConsole/Panel/Scroll/Content/ResetCoin"));
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->size().y * 0.5f, 40);
    EXPECT_GE(button->size().x * 0.5f, 220);

    // The end of the list: the last options and the reminders under their title.
    auto* overlay = engine().FindObjectOfType<platform::debug::DebugOverlay>();
    ASSERT_NE(overlay, nullptr);
    overlay->scroll()->SetVerticalNormalizedPosition(0);
    game.Step(2);
    Shoot("debug_console_end");
    EXPECT_TRUE(driver.IsTopmostAt("DebugConsole/Panel/Scroll/Content/ModeV2"));
    EXPECT_EQ(driver.LabelText("DebugConsole/Panel/Scroll/Content/Heading Info"), "Scheduled reminders");
}

}  // namespace
}  // namespace runemarch::test
#endif
