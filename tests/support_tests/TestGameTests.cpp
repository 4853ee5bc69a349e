/*
 * Checks that the harness keeps its three clocks apart: game time stops at time scale 0, while
 * unscaled time and the fake device clock run on.
 */
#include <gtest/gtest.h>

#include "tests/support/TestGame.h"

using namespace runemarch;
using namespace runemarch::platform::engine;

TEST(TestGame, AdvancesScaledAndRealTimeAndTheDeviceClock) {
    test::TestGame game;
    double start = game.clock().NowUtcSeconds();
    game.AdvanceSeconds(1.0);
    EXPECT_NEAR(game.engine().time(), 1.0, 1e-6);
    game.engine().SetTimeScale(0);
    game.AdvanceRealSeconds(0.5);
    EXPECT_NEAR(game.engine().time(), 1.0, 1e-6);
    // 1.0 s played plus 0.5 s paused.
    EXPECT_NEAR(game.clock().NowUtcSeconds() - start, 1.5, 1e-3);
    auto* a = GameObject::Create("Canvas");
    GameObject::Create("Ok", a);
    EXPECT_NE(game.Find("Canvas/Ok"), nullptr);
}
