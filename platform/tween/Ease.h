#pragma once
// Eases: how a tween's progress maps onto its change, and the authored animation curve that
// screens use as a hand-drawn ease (the loot tile's bounce, the penalty pop-in).
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace runemarch::platform::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Custom,  // an animation curve or a function (set through EaseSpec)
};

// The back ease's standard overshoot (about a 10% swing past the end), also the elastic ease's
// default amplitude.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The ease's name as layout files write it ("OutBack"), and back.
const char* EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

// Elapsed `time` of `duration` mapped to the eased share of the change: 0 at the start, 1 at
// the end (back and elastic eases leave that range on the way). `overshootOrAmplitude` is the
// back ease's overshoot or the elastic ease's amplitude (an amplitude below 1, the whole change,
// is raised to 1); `period` is the elastic period in the unit of `duration`, 0 for the standard
// 0.3 x duration (0.45 x for in-out). A zero duration counts as finished. Custom reads as Linear.
float EaseValue(Ease ease, float time, float duration, float overshootOrAmplitude = kDefaultOvershoot,
                float period = 0);
// The same on a progress in [0, 1] (a duration of 1).
inline float EaseValue(Ease ease, float t) { return EaseValue(ease, t, 1.0f); }

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

// Keyframes joined by cubic Hermite segments; before the first key and after the last the curve
// holds the end values. An infinite tangent makes a step (the segment holds its first value).
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line, and an S-curve with flat ends, between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Keeps the keys sorted by time; returns the new key's index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 without keys).
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // 0 for an empty curve.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

// A tween's whole ease choice.
struct EaseSpec {
    Ease type = Ease::OutQuad;
    float overshootOrAmplitude = kDefaultOvershoot;
    float period = 0;
    // For Custom: the curve is read over [0, its last key's time] as the tween runs; a function
    // takes the progress in [0, 1]. The curve wins when both are set.
    std::shared_ptr<const AnimationCurve> curve;
    std::shared_ptr<const std::function<float(float)>> function;

    EaseSpec() = default;
    EaseSpec(Ease e, float overshoot = kDefaultOvershoot, float p = 0)
        : type(e), overshootOrAmplitude(overshoot), period(p) {}

    // Progress in [0, 1] of a tween lasting `duration` seconds. A zero duration returns the
    // progress unchanged (0 or 1).
    float Evaluate(float progress, float duration) const;
};

}  // namespace runemarch::platform::tween
