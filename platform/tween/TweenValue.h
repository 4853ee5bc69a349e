#pragma once
// What a tween needs from the type it animates: an unclamped linear blend (back and elastic eases
// overshoot, incremental loops go past the end) and a sum (relative ends). Any type with +, - and
// * float works as it is; specialise TweenValue for others.
#include <climits>
#include <cmath>

#include "platform/engine/Math.h"

namespace runemarch::platform::tween {

template <class T>
struct TweenValue {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
};

template <>
struct TweenValue<engine::Color> {
    using Color = engine::Color;
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};

// Counters (coins counting up on a label) round to the nearest whole number and saturate.
template <>
struct TweenValue<int> {
    static int Saturate(double v) {
        if (!(v == v)) return 0;
        if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(std::lround(v));
    }
    static int Lerp(int a, int b, float t) {
        return Saturate(static_cast<double>(a) + (static_cast<double>(b) - a) * static_cast<double>(t));
    }
    static int Add(int a, int b) { return Saturate(static_cast<double>(a) + b); }
};

}  // namespace runemarch::platform::tween
