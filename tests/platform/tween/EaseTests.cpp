// Each ease family against its closed form, and the animation curve's Hermite segments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/tween/Ease.h"

namespace runemarch::platform::tween {
namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolas of equal curvature, 7.5625 = 2.75^2, that meet at height 1. The first reaches 1
// at x = 1/2.75; the second has its low point 0.75 at 1.5/2.75 and climbs 0.25 over 0.5/2.75 to
// either side. The later arcs dip to 0.9375 and 0.984375.
double OutBounceRef(double x) {
    if (x < 1 / 2.75) return 7.5625 * x * x;
    if (x < 2 / 2.75) return 7.5625 * (x - 1.5 / 2.75) * (x - 1.5 / 2.75) + 0.75;
    if (x < 2.5 / 2.75) return 7.5625 * (x - 2.25 / 2.75) * (x - 2.25 / 2.75) + 0.9375;
    return 7.5625 * (x - 2.625 / 2.75) * (x - 2.625 / 2.75) + 0.984375;
}

// std::function is needed because the back eases capture their overshoot, which a plain function
// pointer could not hold.
struct EaseCase {
    Ease ease;
    std::function<double(double)> closedForm;
};

TEST(Ease, EveryFamilyMatchesItsClosedForm) {
    // The in-out back form uses the overshoot enlarged by 1.525; the one-sided forms use it as it
    // is.
    const double s = 1.70158, s2 = s * 1.525;
    const EaseCase cases[] = {
        {Ease::Linear, [](double x) { return x; }},
        {Ease::InSine, [](double x) { return 1 - std::cos(x * kPi / 2); }},
        {Ease::OutSine, [](double x) { return std::sin(x * kPi / 2); }},
        {Ease::InOutSine, [](double x) { return -(std::cos(kPi * x) - 1) / 2; }},
        {Ease::InQuad, [](double x) { return x * x; }},
        {Ease::OutQuad, [](double x) { return x * (2 - x); }},
        {Ease::InOutQuad, [](double x) { return x < 0.5 ? 2 * x * x : -1 + (4 - 2 * x) * x; }},
        {Ease::InCubic, [](double x) { return x * x * x; }},
        {Ease::OutCubic, [](double x) { return std::pow(x - 1, 3) + 1; }},
        {Ease::InOutCubic, [](double x) { return x < 0.5 ? 4 * x * x * x : (x - 1) * (2 * x - 2) * (2 * x - 2) + 1; }},
        {Ease::InQuart, [](double x) { return std::pow(x, 4); }},
        {Ease::OutQuart, [](double x) { return 1 - std::pow(x - 1, 4); }},
        {Ease::InOutQuart, [](double x) { return x < 0.5 ? 8 * std::pow(x, 4) : 1 - 8 * std::pow(x - 1, 4); }},
        {Ease::InQuint, [](double x) { return std::pow(x, 5); }},
        {Ease::OutQuint, [](double x) { return 1 + std::pow(x - 1, 5); }},
        {Ease::InOutQuint, [](double x) { return x < 0.5 ? 16 * std::pow(x, 5) : 1 + 16 * std::pow(x - 1, 5); }},
        {Ease::InExpo, [](double x) { return x == 0 ? 0 : std::pow(2, 10 * (x - 1)); }},
        {Ease::OutExpo, [](double x) { return x == 1 ? 1 : 1 - std::pow(2, -10 * x); }},
        {Ease::InOutExpo,
         [](double x) {
             // The ends are pinned because the exponential never reaches them: at x = 0 the
             // formula gives 2^-10 / 2, about 0.0005, far outside the tolerance.
             if (x == 0 || x == 1) return x;
             return x < 0.5 ? std::pow(2, 20 * x - 10) / 2 : (2 - std::pow(2, -20 * x + 10)) / 2;
         }},
        {Ease::InCirc, [](double x) { return 1 - std::sqrt(1 - x * x); }},
        {Ease::OutCirc, [](double x) { return std::sqrt(1 - (x - 1) * (x - 1)); }},
        {Ease::InOutCirc,
         [](double x) {
             return x < 0.5 ? (1 - std::sqrt(1 - 4 * x * x)) / 2 : (std::sqrt(1 - (2 * x - 2) * (2 * x - 2)) + 1) / 2;
         }},
        {Ease::InBack, [s](double x) { return x * x * ((s + 1) * x - s); }},
        {Ease::OutBack, [s](double x) { return (x - 1) * (x - 1) * ((s + 1) * (x - 1) + s) + 1; }},
        {Ease::InOutBack,
         [s2](double x) {
             if (x < 0.5) return (2 * x) * (2 * x) * ((s2 + 1) * 2 * x - s2) / 2;
             const double u = 2 * x - 2;
             return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
         }},
        {Ease::OutBounce, OutBounceRef},
        {Ease::InBounce, [](double x) { return 1 - OutBounceRef(1 - x); }},
        {Ease::InOutBounce,
         [](double x) { return x < 0.5 ? (1 - OutBounceRef(1 - 2 * x)) / 2 : (1 + OutBounceRef(2 * x - 1)) / 2; }},
    };
    for (const auto& c : cases) {
        // The sample 0.5 sits on the branch point of the in-out families. Omitting the other
        // arguments also checks their defaults, since the formulas assume duration 1 and overshoot
        // 1.70158.
        for (double x : {0.0, 0.1, 0.25, 0.5, 0.6, 0.75, 0.9, 1.0}) {
            EXPECT_NEAR(EaseValue(c.ease, static_cast<float>(x)), c.closedForm(x), 2e-5)
                << EaseName(c.ease) << " at " << x;
        }
    }
}

// Penner's elastic with the change 1 over duration d: period p (default 0.3 d, 0.45 d in-out),
// amplitude a >= 1 and shift p / 2pi * asin(1 / a).
double OutElasticRef(double t, double d, double a, double p) {
    if (t == 0) return 0;
    // Without this the decaying swing would still leave a remainder of up to a * 2^-10 at the end.
    if (t == d) return 1;
    // This shift makes the sine equal -1/a at t = 0, so the curve starts at a * (-1/a) + 1 = 0
    // without a jump.
    const double sh = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2, -10 * t / d) * std::sin((t - sh) * (2 * kPi) / p) + 1;
}
double InElasticRef(double t, double d, double a, double p) {
    if (t == 0) return 0;
    if (t == d) return 1;
    const double sh = p / (2 * kPi) * std::asin(1 / a);
    // u runs from -1 to 0, so the swing grows from 2^-10 to full size. At u = 0 the sine is -1/a
    // and the result is 1.
    const double u = t / d - 1;
    return -(a * std::pow(2, 10 * u) * std::sin((u * d - sh) * (2 * kPi) / p));
}
double InOutElasticRef(double t, double d, double a, double p) {
    if (t == 0) return 0;
    if (t == d) return 1;
    const double sh = p / (2 * kPi) * std::asin(1 / a);
    // u runs from -1 to 1 with 0 at half time. There w is -1/a, so the two branches give 0.5 and
    // -0.5 + 1 and meet.
    const double u = t / (d / 2) - 1;
    const double w = std::sin((u * d - sh) * (2 * kPi) / p);
    return u < 0 ? -0.5 * a * std::pow(2, 10 * u) * w : 0.5 * a * std::pow(2, -10 * u) * w + 1;
}

TEST(Ease, ElasticFollowsPennerWithAmplitudeAndPeriod) {
    struct Params {
        float d, a, p;
    };
    // Default amplitude and period; a custom pair; a longer tween with an explicit period.
    for (Params q : {Params{1, 1.70158f, 0}, Params{1, 2.0f, 0.4f}, Params{2, 1.5f, 0.3f}}) {
        // The ends are left out here because they are checked for exact equality further down.
        for (double x : {0.1, 0.3, 0.5, 0.7, 0.95}) {
            const double t = x * q.d;
            // A period of 0 selects the default, which scales with the duration. An explicit one
            // does not: the last set keeps 0.3 although its duration is 2.
            const double pOut = q.p > 0 ? q.p : 0.3 * q.d;
            const double pInOut = q.p > 0 ? q.p : 0.45 * q.d;
            const float ft = static_cast<float>(t);
            EXPECT_NEAR(EaseValue(Ease::OutElastic, ft, q.d, q.a, q.p), OutElasticRef(t, q.d, q.a, pOut), 1e-4);
            EXPECT_NEAR(EaseValue(Ease::InElastic, ft, q.d, q.a, q.p), InElasticRef(t, q.d, q.a, pOut), 1e-4);
            EXPECT_NEAR(EaseValue(Ease::InOutElastic, ft, q.d, q.a, q.p), InOutElasticRef(t, q.d, q.a, pInOut), 1e-4);
        }
    }
    // An amplitude below the change is raised to it: the shift becomes a quarter period.
    for (float x : {0.2f, 0.5f, 0.8f}) {
        // asin(1 / 0.3) has no real value, so the amplitude must be raised to 1 first. Then
        // asin(1) is a quarter turn and the shift is 0.3 / 4 = 0.075, the constant used below.
        EXPECT_NEAR(EaseValue(Ease::OutElastic, x, 1, 0.3f, 0), EaseValue(Ease::OutElastic, x, 1, 1.0f, 0), 1e-6);
        const double quarter = std::pow(2, -10 * x) * std::sin((x - 0.075) * 2 * kPi / 0.3) + 1;
        EXPECT_NEAR(EaseValue(Ease::OutElastic, x, 1, 0.3f, 0), quarter, 1e-4);
    }
    // The elastic end overshoots and the ends are exact.
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_EQ(EaseValue(Ease::OutElastic, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(Ease::InElastic, 0.0f), 0.0f);
}

TEST(Ease, BackOvershootIsAParameter) {
    // Overshoot 4 (press feedback) swings further past the end than the default.
    const float x = 0.6f;
    const double s = 4.0;
    // The fourth argument is the overshoot for back eases and the amplitude for elastic ones. Here
    // x - 1 is -0.4, so the value is 0.16 * (5 * -0.4 + 4) + 1 = 1.32.
    EXPECT_NEAR(EaseValue(Ease::OutBack, x, 1, 4.0f), (x - 1) * (x - 1) * ((s + 1) * (x - 1) + s) + 1, 1e-5);
    EXPECT_GT(EaseValue(Ease::OutBack, x, 1, 4.0f), EaseValue(Ease::OutBack, x, 1, kDefaultOvershoot));
    // Overshoot 0 makes the back ease a plain cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.5f, 1, 0.0f), 0.125, 1e-6);
}

TEST(Ease, OutOfRangeTimeAndZeroDurationClamp) {
    EXPECT_EQ(EaseValue(Ease::InQuad, -1.0f, 1.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::InQuad, 5.0f, 1.0f), 1.0f);
    // A zero duration counts as finished even at time 0, which avoids dividing 0 by 0.
    EXPECT_EQ(EaseValue(Ease::OutElastic, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(EaseValue(Ease::InQuad, 0.5f, 2.0f), 0.0625f);  // progress 0.25
}

TEST(Ease, NamesRoundTrip) {
    // The loop relies on Custom being the last enumerator and on values without gaps from 0; an
    // ease added after Custom would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::Custom); ++i) {
        const Ease e = static_cast<Ease>(i);
        ASSERT_TRUE(ParseEase(EaseName(e)).has_value()) << i;
        EXPECT_EQ(*ParseEase(EaseName(e)), e);
    }
    // Parsing is case-sensitive.
    EXPECT_FALSE(ParseEase("outback").has_value());
}

TEST(AnimationCurve, HermiteSegmentsWithTangents) {
    // Flat tangents: the smoothstep 3u^2 - 2u^3.
    AnimationCurve flat{{0, 0, 0, 0}, {1, 1, 0, 0}};
    // 3/16 - 2/64 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6);
    // Leaving the first key with slope 2 adds h10 * dt * 2 = 0.25 at the middle.
    AnimationCurve steep{{0, 0, 0, 2}, {1, 1, 0, 0}};
    EXPECT_NEAR(steep.Evaluate(0.5f), 0.75f, 1e-6);
    // Segment length scales the tangents: keys 2 s apart, slope 0.5 in and out.
    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 1);
    // Here u = 0.25: the value part gives 0.15625, the outgoing tangent 0.140625 * 2 * 0.5 and the
    // incoming one -0.046875 * 2 * 0.5, which sum to 0.25. Without the factor 2 for the segment
    // length the line would bend.
    EXPECT_NEAR(line.Evaluate(0.5f), 0.25f, 1e-6);
    EXPECT_NEAR(line.Evaluate(1.5f), 0.75f, 1e-6);
    // Outside the keys the ends hold; a bounce curve with three keys finds the right segment.
    EXPECT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(line.Evaluate(3.0f), 1.0f);
    // The keys are added out of time order, so AddKey has to sort them for the segment search to
    // work.
    AnimationCurve bounce;
    bounce.AddKey(1.0f, 1.0f);
    bounce.AddKey(0.0f, 0.0f);
    bounce.AddKey(Keyframe{0.6f, 1.2f, 0, 0});
    ASSERT_EQ(bounce.length(), 3);
    EXPECT_EQ(bounce.keys()[1].time, 0.6f);
    EXPECT_NEAR(bounce.Evaluate(0.6f), 1.2f, 1e-6);
    // Halfway between 1.2 and 1.0. This also shows that a key added with only time and value gets
    // a flat incoming tangent.
    EXPECT_NEAR(bounce.Evaluate(0.8f), 1.1f, 1e-6);  // midpoint of a flat-tangent segment
    // An infinite tangent is a step.
    AnimationCurve step{{0, 0, 0, INFINITY}, {1, 1, 0, 0}};
    // The left key's value holds up to the next key; putting infinity through the Hermite formula
    // would not give a finite result.
    EXPECT_EQ(step.Evaluate(0.9f), 0.0f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, AsACustomEaseIsReadOverItsWholeLength) {
    // A custom ease takes its shape from either a curve or a function, and the two halves of this
    // test set one each.
    EaseSpec curved(Ease::Custom);
    curved.curve = std::make_shared<const AnimationCurve>(AnimationCurve::Linear(0, 0, 2, 1));
    // Progress 0.5 reads the curve at its time 1 of 2.
    EXPECT_NEAR(curved.Evaluate(0.5f, 3.0f), 0.5f, 1e-6);
    EaseSpec fn(Ease::Custom);
    fn.function = std::make_shared<const std::function<float(float)>>([](float t) { return t * t * t; });
    // The function receives the progress itself: 0.5^3 = 0.125.
    EXPECT_NEAR(fn.Evaluate(0.5f, 1.0f), 0.125f, 1e-6);
}

}  // namespace
}  // namespace runemarch::platform::tween
