/*
 * Turns layer numbers into 32-bit masks and tests them; a layer outside the range gives an empty
 * mask, so it is contained in no mask, not even Everything.
 */
#pragma once
// Layer masks: bit n stands for layer n (0 … 31).
#include <cstdint>
#include <initializer_list>

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
    static constexpr std::uint32_t Nothing = 0u;

    static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    static constexpr std::uint32_t Of(int layer) { return IsValidLayer(layer) ? (1u << layer) : 0u; }
    // Layers {0, 3} give 1 | 8 = 9; duplicates change nothing.
    static constexpr std::uint32_t Of(std::initializer_list<int> layers) {
        std::uint32_t mask = 0;
        for (int layer : layers) mask |= Of(layer);
        return mask;
    }
    static constexpr bool Contains(std::uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};
