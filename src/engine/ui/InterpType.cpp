/*
 * Maps a tween's progress to eased progress. Each family is written once, as its In curve; Apply
 * derives the Out, InOut and OutIn forms by mirroring and joining that curve, and Ease turns an
 * enum value into a family and a variant by arithmetic, so the order of the enumerators is part of
 * the logic.
 */
#include "engine/ui/InterpType.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Curve = float (*)(float);

float InBack(float t) {
    // Below t = s / (s + 1), about 0.63, the result is negative: the curve first pulls back, so
    // callers must accept values outside 0..1.
    constexpr float s = 1.70158f;
    return t * t * ((s + 1.0f) * t - s);
}
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
float InSine(float t) { return 1.0f - std::cos(t * std::numbers::pi_v<float> * 0.5f); }
// The power alone gives about 0.001 at t = 0; OutIn evaluates in(0) at its midpoint and needs an
// exact 0 there.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float OutBounceCurve(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.0f - OutBounceCurve(1.0f - t); }

float Out(Curve in, float t) { return 1.0f - in(1.0f - t); }
float InOut(Curve in, float t) { return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f; }
float OutIn(Curve in, float t) { return t < 0.5f ? Out(in, t * 2.0f) * 0.5f : 0.5f + in(t * 2.0f - 1.0f) * 0.5f; }

// Variant 0 In, 1 Out, 2 InOut, 3 OutIn.
float Apply(Curve in, int variant, float t) {
    switch (variant) {
        case 0: return in(t);
        case 1: return Out(in, t);
        case 2: return InOut(in, t);
        default: return OutIn(in, t);
    }
}

}  // namespace

float Ease(InterpType type, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const int value = static_cast<int>(type);
    if (value >= static_cast<int>(InterpType::InBack) && value <= static_cast<int>(InterpType::InOutBack)) {
        return Apply(InBack, value - static_cast<int>(InterpType::InBack), t);
    }
    if (value >= static_cast<int>(InterpType::InQuad) && value <= static_cast<int>(InterpType::OutInBounce)) {
        static constexpr Curve kFamilies[] = {InQuad, InCubic, InQuart, InQuint, InSine, InExpo, InBounce};
        const int offset = value - static_cast<int>(InterpType::InQuad);
        // OutInBounce is 32, so offset 27 gives family 6 (InBounce) and variant 3 (OutIn).
        return Apply(kFamilies[offset / 4], offset % 4, t);
    }
    return t;  // Default, Linear and anything unknown
}
