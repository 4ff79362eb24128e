/*
 * Stores a picture as a flat byte array, four bytes per pixel and row after row, and edits it in
 * place. Reads outside the picture give transparent black and writes there are dropped, so
 * painters may run over the edges. Draw sends each visible source pixel through the inline Blend,
 * which falls back to BlendSlow for partly transparent targets.
 */
#include "engine/gfx/PixelImage.h"

#include <algorithm>
#include <cmath>

// Negative sizes become 0. The buffer size uses the clamped members, which works because they are
// declared before m_pixels.
PixelImage::PixelImage(int width, int height)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0) {}

Rgba PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// Needs sa > 0, which Blend ensures, or oa could be zero in the division. With sa and da both 0.5,
// oa is 0.75 and the source gets 0.5 / 0.75, two thirds of the colour.
void PixelImage::BlendSlow(std::uint8_t* p, Rgba c, float sa) {
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        const float v = (s * sa + d * da * (1.0f - sa)) / oa;
        return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
}

void PixelImage::Draw(const PixelImage& src, int dx, int dy) {
    for (int y = 0; y < src.m_height; ++y) {
        for (int x = 0; x < src.m_width; ++x) {
            const Rgba c = src.At(x, y);
            if (c.a != 0) Blend(dx + x, dy + y, c, 1.0f);
        }
    }
}

void PixelImage::Desaturate() {
    for (std::size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        const float luma = 0.299f * m_pixels[i] + 0.587f * m_pixels[i + 1] + 0.114f * m_pixels[i + 2];
        // Squeezes the range as well as lifting it: black becomes 30 and white 246. Alpha is left
        // alone.
        const auto grey = static_cast<std::uint8_t>(std::clamp(luma * 0.85f + 30.0f, 0.0f, 255.0f));
        m_pixels[i] = m_pixels[i + 1] = m_pixels[i + 2] = grey;
    }
}

int PixelImage::CountOpaque(std::uint8_t minAlpha) const {
    int n = 0;
    for (std::size_t i = 3; i < m_pixels.size(); i += 4) n += m_pixels[i] >= minAlpha ? 1 : 0;
    return n;
}

std::uint64_t PixelImage::Hash() const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::uint8_t b : m_pixels) {
        h ^= b;
        h *= 1099511628211ull;
    }
    // Mixing in the size separates pictures with equal bytes but different shapes, such as blank
    // 2x8 and 4x4 ones.
    return h ^ (static_cast<std::uint64_t>(m_width) << 32) ^ static_cast<std::uint64_t>(m_height);
}
