#pragma once
// The one random source of the game, so a seed (setting `seed`, flag --seed) replays a
// run exactly. The value mapping is our own rather than the standard distributions,
// whose output differs between library versions.
#include <cstdint>
#include <random>

class Random {
public:
    static void Seed(std::uint32_t seed);
    // An integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // A float in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float Value();

private:
    static std::mt19937& Source();
};
