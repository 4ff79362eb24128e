#pragma once
// A CPU picture in straight-alpha RGBA8. Procedural sprites and composed text are painted
// here once and then uploaded as textures.
#include "engine/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }

    Rgba At(int x, int y) const;
    void Set(int x, int y, Rgba colour);
    // Porter-Duff "over" of `colour` at `coverage` (0..1) onto the pixel. Inline with fast
    // paths for opaque sources and opaque or empty pixels: painting sprites is mostly this.
    void Blend(int x, int y, Rgba colour, float coverage) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        const float sa = (colour.a * (1.0f / 255.0f)) * (coverage < 0.0f ? 0.0f : coverage > 1.0f ? 1.0f : coverage);
        if (sa <= 0.0f) return;
        std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4];
        if (sa >= 0.999f || p[3] == 0) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = static_cast<std::uint8_t>(sa * 255.0f + 0.5f);
            return;
        }
        if (p[3] == 255) {
            auto lerp = [sa](std::uint8_t s, std::uint8_t d) { return static_cast<std::uint8_t>(d + (s - d) * sa + 0.5f); };
            p[0] = lerp(colour.r, p[0]);
            p[1] = lerp(colour.g, p[1]);
            p[2] = lerp(colour.b, p[2]);
            return;
        }
        BlendSlow(p, colour, sa);
    }
    // Composes `src` over this image with its top-left corner at (dx, dy).
    void Draw(const PixelImage& src, int dx, int dy);

    // Greys the picture by luminance, a little lighter than the colours were: how locked
    // or not-yet-owned pictures show.
    void Desaturate();

    int CountOpaque(std::uint8_t minAlpha = 16) const;
    std::uint64_t Hash() const;

    // Rows of RGBA bytes, `Width() * 4` bytes each.
    const std::uint8_t* Data() const { return m_pixels.data(); }
    std::uint8_t* Data() { return m_pixels.data(); }

private:
    static void BlendSlow(std::uint8_t* p, Rgba colour, float sa);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};
