/*
 * Maps draws of one shared generator onto ranges. Replay depends on the order and number of draws,
 * so an added or dropped call shifts later results.
 */
#include "engine/core/Random.h"

std::mt19937& Random::Source() {
    static std::mt19937 source(std::random_device{}());
    return source;
}

void Random::Seed(std::uint32_t seed) { Source().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because max - min can exceed an int. For -2 to 3 the span is 5; a draw of
    // 2147483648 picks 2 and returns 0.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo.
    const std::uint64_t pick = (static_cast<std::uint64_t>(Source()()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float Random::Range(float min, float max) {
    const float t = Value();
    const float v = min + (max - min) * t;
    // Rounding must not step outside the asked interval.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return v < lo ? lo : v > hi ? hi : v;
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(Source()()) / static_cast<double>(std::mt19937::max()));
}
