// Transform shortcuts: world and local moves, single axes, scale, rotation modes, punches and
// shakes (the camera shake included).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "tests/platform/tween/TweenFixture.h"

namespace runemarch::platform::tween {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

// Runs the transform shortcuts on objects of a real engine and compares positions, scales and
// angles with values worked out by hand. Each test starts tweens, steps the engine through the
// fixture's Tick, then reads the transform, since a tween changes nothing until a frame runs. Most
// steps are quarter seconds, which add up exactly in binary, so half of a one-second tween falls
// on a frame. The punch and shake tests also call the path builders directly, to check the swing
// points apart from their playback.
class TransformTweensTest : public tweentest::TweenFixture {
protected:
    // Linear makes half the time half the way. The ease must be set before a tween is created,
    // because existing tweens keep the default they were made with.
    TransformTweensTest() { tweens.defaultEase = Ease::Linear; }
};

// A tolerance of 0 demands exact equality.
void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(TransformTweensTest, MovesInWorldAndLocalSpaceAndSingleAxes) {
    GameObject* board = engine.CreateObject("Board");
    board->transform().localPosition = {10, 0, 0};
    // The offset and the scale keep world and local values apart: world x 14 is local (14 - 10) /
    // 2 = 2, so halfway the card is at world 12 but local 1.
    board->transform().localScale = {2, 2, 2};
    GameObject* card = engine.CreateObject("Card", board);
    GameObject* coin = engine.CreateObject("Coin", board);
    Move(card->transform(), {14, 2, 0}, 1);
    MoveX(coin->transform(), 16, 1);
    Tick(0.25, 2);
    ExpectVec(card->transform().position(), {12, 1, 0});
    ExpectVec(card->transform().localPosition, {1, 0.5f, 0});
    // The parent's scale turns this local 3 into the world y of 6 expected below.
    coin->transform().localPosition.y = 3;  // another axis moved meanwhile stays moved
    Tick(0.25, 2);
    ExpectVec(card->transform().position(), {14, 2, 0});
    ExpectVec(coin->transform().position(), {16, 6, 0});

    GameObject* bird = engine.CreateObject("Bird");
    LocalMove(bird->transform(), {2, 4, 0}, 1);
    // The card starts at local y 1, that is world 2 halved, and reaches 0 within the two frames.
    LocalMoveY(card->transform(), 0, 0.5f);
    Tick(0.25, 2);
    ExpectVec(bird->transform().localPosition, {1, 2, 0});
    EXPECT_NEAR(card->transform().localPosition.y, 0.0f, 1e-6);
}

TEST_F(TransformTweensTest, ScaleAndRotationModes) {
    GameObject* button = engine.CreateObject("Button");
    Transform& t = button->transform();
    Scale(t, 0.5f, 1);
    GameObject* bar = engine.CreateObject("Bar");
    ScaleY(bar->transform(), 3, 1);
    t.localEulerAngles = {0, 0, 350};
    LocalRotate(t, {0, 0, 10}, 1);  // the short way: +20 degrees, through 360
    GameObject* hand = engine.CreateObject("ClockHand");
    // The short way to -360 would be no turn at all; this mode keeps the full turn, so halfway
    // reads -180.
    LocalRotate(hand->transform(), {0, 0, -360}, 1, RotateMode::FastBeyond360).SetRelative();
    GameObject* wing = engine.CreateObject("Wing");
    wing->transform().localEulerAngles = {0, 0, 30};
    Rotate(wing->transform(), {0, 0, 0}, 1);
    Tick(0.25, 2);
    EXPECT_NEAR(t.localScale.x, 0.75f, 1e-6);
    EXPECT_NEAR(t.localScale.y, 0.75f, 1e-6);
    ExpectVec(bar->transform().localScale, {1, 2, 1});
    // The stored angle is not wrapped: 350 goes on to 360 and 370, not to 0 and 10.
    EXPECT_NEAR(t.localEulerAngles.z, 360.0f, 1e-4);
    EXPECT_NEAR(hand->transform().localEulerAngles.z, -180.0f, 1e-4);
    EXPECT_NEAR(wing->transform().eulerAngles().z, 15.0f, 1e-4);
    Tick(0.25, 2);
    EXPECT_NEAR(t.localEulerAngles.z, 370.0f, 1e-4);
    EXPECT_NEAR(hand->transform().localEulerAngles.z, -360.0f, 1e-4);
}

TEST_F(TransformTweensTest, ShortcutsDieWithTheirObject) {
    GameObject* card = engine.CreateObject("Card");
    int completes = 0;
    Tween move = Move(card->transform(), {5, 5, 0}, 1).OnComplete([&] { ++completes; });
    Tween punch = PunchScale(card->transform(), {0.2f, 0.2f, 0.2f}, 1);
    Tick(0.25);
    engine.Destroy(card);
    // Six frames are 1.5 s, past the end of both tweens, so a survivor would have completed by
    // now.
    Tick(0.25, 6);  // the object is freed after the first of these frames
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(completes, 0);
}

TEST_F(TransformTweensTest, PunchSwingsOutAndBackAndEndsWhereItStarted) {
    // Swings a second times the duration (at least two), each smaller, elasticity scaling the
    // swings the other way.
    const auto path = PunchPath({1, 0, 0}, 0.5f, 10, 1.0f);
    // 10 x 0.5 s gives five swings, plus the closing zero. Each swing loses a fifth of the
    // strength.
    ASSERT_EQ(path.size(), 6u);
    const float xs[] = {1.0f, -0.8f, 0.6f, -0.4f, 0.2f, 0.0f};
    for (size_t i = 0; i < path.size(); ++i) EXPECT_NEAR(path[i].x, xs[i], 1e-6) << i;
    // The badge wiggle: vibrato 0 still punches once and bounces back once.
    const auto wiggle = PunchPath({0, 0, -8}, 0.4f, 0, 0.2f);
    ASSERT_EQ(wiggle.size(), 3u);
    EXPECT_NEAR(wiggle[0].z, -8.0f, 1e-6);
    // The second of two swings has half the strength, turned round and scaled by elasticity: 8 x
    // 0.5 x 0.2 = 0.8.
    EXPECT_NEAR(wiggle[1].z, 0.8f, 1e-6);

    GameObject* badge = engine.CreateObject("Badge");
    badge->transform().localPosition = {3, 3, 0};
    badge->transform().localScale = {1, 1, 1};
    PunchPosition(badge->transform(), {0, 1, 0}, 0.5f, 10, 1.0f);
    PunchScale(badge->transform(), {0.5f, 0.5f, 0.5f}, 0.5f, 10, 0.0f);
    float highest = 3, lowest = 3, smallest = 1;
    for (int i = 0; i < 30; ++i) {
        Tick(1.0 / 60);
        highest = std::max(highest, badge->transform().localPosition.y);
        lowest = std::min(lowest, badge->transform().localPosition.y);
        smallest = std::min(smallest, badge->transform().localScale.x);
    }
    // Frames can miss the exact peaks of 4 and 2.2, so both bounds leave room.
    EXPECT_GT(highest, 3.9f);
    EXPECT_LT(lowest, 2.5f);          // elasticity 1 swings below the start
    EXPECT_GE(smallest, 1.0f - 1e-6f);  // elasticity 0 never goes below it
    // Exact, because any leftover would add up over repeated punches.
    ExpectVec(badge->transform().localPosition, {3, 3, 0}, 0);
    ExpectVec(badge->transform().localScale, {1, 1, 1}, 0);
}

TEST_F(TransformTweensTest, CameraShakeStaysWithinStrengthAndReturns) {
    GameObject* camera = engine.CreateObject("Main Camera");
    camera->transform().localPosition = {0, 0, -10};
    int done = 0;
    ShakePosition(camera->transform(), 0.5f, 0.25f, 20, 90).OnComplete([&] { ++done; });
    float widest = 0;
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        Tick(1.0 / 60);
        const Vec3 p = camera->transform().localPosition;
        EXPECT_EQ(p.z, -10.0f);  // a single strength leaves the view axis alone
        const float r = std::sqrt(p.x * p.x + p.y * p.y);
        widest = std::max(widest, r);
        // The upper bound on the radius alone would also pass for a shake that never moved.
        moved = moved || r > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(widest, 0.25f + 1e-5f);
    EXPECT_EQ(done, 1);
    ExpectVec(camera->transform().localPosition, {0, 0, -10}, 0);

    // The path: each swing about the opposite way of the last (randomness 0: exactly), fading.
    const auto straight = ShakePath({1, 1, 0}, 0.5f, 20, 0, true, tweens);
    ASSERT_EQ(straight.size(), 11u);
    // The last point is left out: it is zero, so its dot product could not be negative.
    for (size_t i = 1; i + 1 < straight.size(); ++i) {
        const Vec3 a = straight[i - 1], b = straight[i];
        EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0f, 1e-4) << i;  // on one line
        EXPECT_LT(a.x * b.x + a.y * b.y, 0.0f) << i;          // opposite ways
        EXPECT_LT(b.Length(), a.Length()) << i;
    }
    // Same seed, same shake.
    tweens.SetRandomSeed(7);
    const auto first = ShakePath({1, 1, 1}, 0.5f, 10, 90, false, tweens);
    // The first path has used up random numbers, so the seed must be set again.
    tweens.SetRandomSeed(7);
    EXPECT_EQ(ShakePath({1, 1, 1}, 0.5f, 10, 90, false, tweens), first);
    // Without fading every swing keeps the full radius of 1 in x and y; only the closing point is
    // skipped.
    for (size_t i = 0; i + 1 < first.size(); ++i) EXPECT_NEAR(std::hypot(first[i].x, first[i].y), 1.0f, 1e-5);
}

}  // namespace
}  // namespace runemarch::platform::tween
