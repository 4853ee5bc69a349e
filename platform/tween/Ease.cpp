/*
 * Turns elapsed time into the eased share of a tween's change. EaseSpec::Evaluate is the entry for
 * a whole ease choice: it clamps the progress, then reads a curve or calls a function for Custom,
 * and otherwise hands a time and duration to EaseValue. EaseValue reduces these to a fraction x
 * and picks a formula by ease, with small helpers for the bounce, polynomial and elastic families.
 * AnimationCurve keeps its keys sorted by time, and its binary searches depend on that order. One
 * name table serves both the lookup by ease and the parsing by name.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace runemarch::platform::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

struct EaseNameEntry {
    Ease ease;
    const char* name;
};
constexpr EaseNameEntry kEaseNames[] = {
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    {Ease::Custom, "Custom"},
};

// Four parabolas joined where each reaches 1. Since n is d squared, the first gives exactly 1 at x
// = 1/d; the second has its low point 0.75 at x = 1.5/d and is back at 1 at 2/d, as 0.25 + 0.75.
// Changing n or d alone would tear the joins.
float OutBounce(float x) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (x < 1.0f / d) return n * x * x;
    if (x < 2.0f / d) {
        x -= 1.5f / d;
        return n * x * x + 0.75f;
    }
    if (x < 2.5f / d) {
        x -= 2.25f / d;
        return n * x * x + 0.9375f;
    }
    x -= 2.625f / d;
    return n * x * x + 0.984375f;
}
float InBounce(float x) { return 1.0f - OutBounce(1.0f - x); }

float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

// The polynomial families: in = x^n, out = 1 - (1 - x)^n, in-out = the two halves joined.
float PolyIn(float x, int n) { return Pow(x, n); }
float PolyOut(float x, int n) { return 1.0f - Pow(1.0f - x, n); }
// The factor 2^(n-1) makes both halves meet at 0.5. For n = 3 and x = 0.5 the first formula gives
// 4 * 0.125 = 0.5 and the second 1 - 1/2 = 0.5.
float PolyInOut(float x, int n) {
    if (x < 0.5f) return Pow(2.0f, n - 1) * Pow(x, n);
    return 1.0f - Pow(-2.0f * x + 2.0f, n) / 2.0f;
}

// Elastic ease in the Penner form, in time units: the change is 1, so an amplitude below 1 is
// raised to 1 and its phase shift becomes a quarter period.
void ElasticShape(float& amplitude, float period, float& shift) {
    // Written as a negation so that a NaN amplitude is also raised to 1. From 1 upwards asin gets
    // an argument it accepts, and the shift makes amplitude * sin(shift * 2pi / period) equal 1,
    // so the wave meets the end of the change. At exactly 1 both branches give a quarter period.
    if (!(amplitude >= 1.0f)) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        shift = period / kTwoPi * std::asin(1.0f / amplitude);
    }
}

}  // namespace

const char* EaseName(Ease ease) {
    for (const auto& e : kEaseNames)
        if (e.ease == ease) return e.name;
    // A value outside the table reads as "Linear", whereas ParseEase reports an unknown name as
    // nullopt.
    return "Linear";
}

// The match is exact, including case. "Custom" parses too, but a curve or function still has to be
// set on the EaseSpec.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const auto& e : kEaseNames)
        if (name == e.name) return e.ease;
    return std::nullopt;
}

float EaseValue(Ease ease, float time, float d, float s, float p) {
    // The negated tests also catch NaN: a NaN duration counts as finished and a NaN time as the
    // start. After the clamps x lies in [0, 1] for a finite duration, which the formulas below
    // rely on.
    if (!(d > 0.0f)) return 1.0f;
    if (!(time > 0.0f)) time = 0.0f;
    if (time > d) time = d;
    const float x = time / d;
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom: return x;
        case Ease::InSine: return 1.0f - std::cos(x * kPi / 2.0f);
        case Ease::OutSine: return std::sin(x * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * x) - 1.0f) / 2.0f;
        case Ease::InQuad: return PolyIn(x, 2);
        case Ease::OutQuad: return PolyOut(x, 2);
        case Ease::InOutQuad: return PolyInOut(x, 2);
        case Ease::InCubic: return PolyIn(x, 3);
        case Ease::OutCubic: return PolyOut(x, 3);
        case Ease::InOutCubic: return PolyInOut(x, 3);
        case Ease::InQuart: return PolyIn(x, 4);
        case Ease::OutQuart: return PolyOut(x, 4);
        case Ease::InOutQuart: return PolyInOut(x, 4);
        case Ease::InQuint: return PolyIn(x, 5);
        case Ease::OutQuint: return PolyOut(x, 5);
        case Ease::InOutQuint: return PolyInOut(x, 5);
        // The power alone would give 2^-10, about 0.001, at x = 0, so the start is returned
        // exactly. OutExpo has the same gap at x = 1.
        case Ease::InExpo: return x == 0.0f ? 0.0f : std::exp2(10.0f * x - 10.0f);
        case Ease::OutExpo: return x == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * x);
        case Ease::InOutExpo:
            if (x == 0.0f) return 0.0f;
            if (x == 1.0f) return 1.0f;
            return x < 0.5f ? std::exp2(20.0f * x - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * x + 10.0f)) / 2.0f;
        // The max keeps the argument of sqrt from going below zero, which would give NaN.
        case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x));
        case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (x - 1.0f) * (x - 1.0f)));
        case Ease::InOutCirc:
            if (x < 0.5f) return (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * x * x))) / 2.0f;
            return (std::sqrt(std::max(0.0f, 1.0f - (-2.0f * x + 2.0f) * (-2.0f * x + 2.0f))) + 1.0f) / 2.0f;
        case Ease::InElastic: {
            if (x == 0.0f) return 0.0f;
            if (x == 1.0f) return 1.0f;
            // The period is in the unit of d, and so is the shift derived from it; that is why u
            // is multiplied by d again inside the sine.
            float period = p > 0.0f ? p : d * 0.3f, a = s, shift = 0;
            ElasticShape(a, period, shift);
            const float u = x - 1.0f;
            return -(a * std::exp2(10.0f * u) * std::sin((u * d - shift) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (x == 0.0f) return 0.0f;
            if (x == 1.0f) return 1.0f;
            float period = p > 0.0f ? p : d * 0.3f, a = s, shift = 0;
            ElasticShape(a, period, shift);
            // A decaying sine around 1. With d = 1, s = 1 and p = 0 the period is 0.3 and the
            // shift 0.075; at x = 0.15 the sine is 1, so the result is 1 + 2^-1.5, about 1.35.
            return a * std::exp2(-10.0f * x) * std::sin((x * d - shift) * kTwoPi / period) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (x == 0.0f) return 0.0f;
            if (x == 1.0f) return 1.0f;
            float period = p > 0.0f ? p : d * (0.3f * 1.5f), a = s, shift = 0;
            ElasticShape(a, period, shift);
            const float u = 2.0f * x - 1.0f;  // the Penner form's t/(d/2) - 1
            // Both halves share this wave. At u = 0 it equals -1/a, so the first formula tends to
            // 0.5 and the second gives 0.5, and the halves join.
            const float wave = std::sin((u * d - shift) * kTwoPi / period);
            if (u < 0.0f) return -0.5f * a * std::exp2(10.0f * u) * wave;
            return 0.5f * a * std::exp2(-10.0f * u) * wave + 1.0f;
        }
        // Negative while x < s / (s + 1), which is the pull back before the start. With the
        // default s, x = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
        case Ease::InBack: return x * x * ((s + 1.0f) * x - s);
        case Ease::OutBack: {
            const float u = x - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Both halves must use the same scaled overshoot. It cancels out at x = 0.5, where
            // each formula gives 0.5.
            const float s2 = s * 1.525f;
            if (x < 0.5f) {
                const float u = 2.0f * x;
                return u * u * ((s2 + 1.0f) * u - s2) / 2.0f;
            }
            const float u = 2.0f * x - 2.0f;
            return (u * u * ((s2 + 1.0f) * u + s2) + 2.0f) / 2.0f;
        }
        case Ease::InBounce: return InBounce(x);
        case Ease::OutBounce: return OutBounce(x);
        case Ease::InOutBounce:
            return x < 0.5f ? InBounce(2.0f * x) / 2.0f : OutBounce(2.0f * x - 1.0f) / 2.0f + 0.5f;
    }
    // Reached only by a value that is no named enumerator.
    return x;
}

// ---------------------------------------------------------------- AnimationCurve

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Evaluate and AddKey search by bisection and need this order. The stable sort leaves keys of
    // equal time in the order given.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Both facing tangents equal the line's slope, which makes the cubic a straight line: from (0,
    // 0) to (2, 4) the slope is 2 and time 1 reads 2. Equal times take slope 0 to avoid dividing
    // by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

int AnimationCurve::AddKey(Keyframe key) {
    // A key goes after existing keys of the same time. The returned index holds only until a key
    // with an earlier time is added.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // A NaN time also ends here. This test and the next one ensure that the search below finds a
    // key that is neither the first nor past the last, so both dereferences are valid.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment holding `time`: the first key later than it, and the one before.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f)) return k1.value;
    // One non-finite tangent on either side is enough to make the step. The value changes when
    // time reaches k1, because the search then moves on to the next segment.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float u = (time - k0.time) / dt;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    // Tangents are slopes per unit of time, so dt converts them to the 0 to 1 scale of u. At u = 0
    // only k0.value remains, at u = 1 only k1.value.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// ---------------------------------------------------------------- EaseSpec

float EaseSpec::Evaluate(float progress, float duration) const {
    if (!(progress > 0.0f)) progress = 0.0f;
    if (progress > 1.0f) progress = 1.0f;
    if (type == Ease::Custom) {
        // Progress 0.5 on a curve whose last key is at time 2 reads time 1. The result is not
        // clamped, so a curve may overshoot.
        if (curve) return curve->Evaluate(progress * curve->EndTime());
        // The inner test matters because calling an empty std::function throws.
        if (function && *function) return (*function)(progress);
        return progress;
    }
    // EaseValue would answer 1 for a zero duration even at progress 0, so this case is settled
    // before the call.
    if (!(duration > 0.0f)) return progress;
    return EaseValue(type, progress * duration, duration, overshootOrAmplitude, period);
}

}  // namespace runemarch::platform::tween
