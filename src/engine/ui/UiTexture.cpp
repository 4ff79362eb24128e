/*
 * Stores a picture as tightly packed rows of four bytes per pixel and changes it by single pixels
 * or by a scaled copy of another picture. The constructor forces both sides to at least 1, which
 * the scaling relies on when it divides by them. SetPixel and CopyScaled raise the version
 * themselves, while painting through MutableData leaves that to the caller.
 */
#include "engine/ui/UiTexture.h"

#include <algorithm>
#include <cstring>

// The pixel buffer is sized from the corrected m_width and m_height, which works because they are
// declared before m_pixels. It starts as zeros, so fully transparent.
UiTexture::UiTexture(int width, int height, int depthBits)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_depthBits(std::max(0, depthBits)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0) {}

std::uint32_t UiTexture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4];
    // Red lands in the highest byte and alpha in the lowest: opaque red reads as 0xFF0000FF.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void UiTexture::SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
    MarkChanged();
}

void UiTexture::CopyScaled(const UiTexture& source) {
    // A copy onto itself changes nothing, so the version stays and no new upload is caused.
    if (&source == this) return;
    if (source.m_width == m_width && source.m_height == m_height) {
        std::memcpy(m_pixels.data(), source.m_pixels.data(), m_pixels.size());
    } else {
        // Source columns once; rows that repeat the previous source row are copied whole.
        const auto w = static_cast<std::size_t>(m_width);
        std::vector<std::size_t> columns(w);
        // Holds byte offsets, hence the 4: scaling a row of 4 pixels to 2 picks source pixels 0
        // and 2, stored as 0 and 8.
        for (std::size_t x = 0; x < w; ++x) columns[x] = x * static_cast<std::size_t>(source.m_width) / w * 4;
        int lastSy = -1;
        for (int y = 0; y < m_height; ++y) {
            // Scaling 2 rows to 4 gives source rows 0, 0, 1, 1. The product is taken in long long
            // so that it does not overflow an int.
            const int sy = static_cast<int>(static_cast<long long>(y) * source.m_height / m_height);
            std::uint8_t* dstRow = &m_pixels[static_cast<std::size_t>(y) * w * 4];
            if (sy == lastSy) {
                // There is a row above to copy from, because lastSy starts at -1 and row 0 never
                // matches it.
                std::memcpy(dstRow, dstRow - w * 4, w * 4);
                continue;
            }
            lastSy = sy;
            const std::uint8_t* srcRow = &source.m_pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.m_width) * 4];
            for (std::size_t x = 0; x < w; ++x) std::memcpy(dstRow + x * 4, srcRow + columns[x], 4);
        }
    }
    MarkChanged();
}
