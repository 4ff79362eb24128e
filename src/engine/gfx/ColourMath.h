#pragma once
// Colour helpers for the procedural art: mixing, shading and a pastel palette from a hash.
#include "engine/gfx/GfxTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ColourMath {

inline std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {ToByte(a.r + (b.r - a.r) * t), ToByte(a.g + (b.g - a.g) * t), ToByte(a.b + (b.b - a.b) * t),
            ToByte(a.a + (b.a - a.a) * t)};
}

inline Rgba WithAlpha(Rgba c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

// Towards white (t > 0) or towards a deep, slightly warm shade (t < 0) rather than grey,
// which keeps outlines friendly instead of dirty.
inline Rgba Shade(Rgba c, float t) {
    if (t >= 0) return Mix(c, Rgba{255, 255, 255, c.a}, t);
    const Rgba deep{static_cast<std::uint8_t>(c.r * 0.35f + 20), static_cast<std::uint8_t>(c.g * 0.30f + 10),
                    static_cast<std::uint8_t>(c.b * 0.35f + 25), c.a};
    return Mix(c, deep, -t);
}

inline Rgba FromHsv(float h, float s, float v, std::uint8_t a = 255) {
    h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f);
    const float c = v * s;
    const float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    if (h < 60) { r = c; g = x; }
    else if (h < 120) { r = x; g = c; }
    else if (h < 180) { g = c; b = x; }
    else if (h < 240) { g = x; b = c; }
    else if (h < 300) { r = x; b = c; }
    else { r = c; b = x; }
    return {ToByte((r + m) * 255), ToByte((g + m) * 255), ToByte((b + m) * 255), a};
}

// A soft pastel picked by a hash: the hue varies, saturation and value stay friendly.
inline Rgba Pastel(std::uint64_t hash) {
    const float hue = static_cast<float>(hash % 360);
    const float sat = 0.38f + static_cast<float>((hash >> 12) % 20) / 100.0f;
    const float val = 0.88f + static_cast<float>((hash >> 20) % 10) / 100.0f;
    return FromHsv(hue, sat, val);
}

}  // namespace ColourMath
