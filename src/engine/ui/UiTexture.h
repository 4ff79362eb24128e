#pragma once
// A picture in memory that the UI shows as it is, such as the frames of a video: rows of
// straight-alpha RGBA bytes. Every change counts up Version(), so the renderer uploads the
// picture again only after it changed.
#include <cstdint>
#include <string>
#include <vector>

class UiTexture {
public:
    // Sizes below 1 pixel become 1. `depthBits` records the depth buffer a render target
    // was asked for; a 2D picture draws nothing with it.
    UiTexture(int width, int height, int depthBits = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int DepthBits() const { return m_depthBits; }
    std::uint64_t Version() const { return m_version; }

    const std::uint8_t* Data() const { return m_pixels.data(); }
    // For painting: the caller changes the bytes, then calls MarkChanged.
    std::uint8_t* MutableData() { return m_pixels.data(); }
    void MarkChanged() { ++m_version; }

    // Red, green, blue, alpha of a pixel; outside the picture reads clear.
    std::uint32_t PixelAt(int x, int y) const;
    void SetPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

    // This picture becomes `source` scaled to this size (nearest pixel).
    void CopyScaled(const UiTexture& source);

private:
    int m_width;
    int m_height;
    int m_depthBits;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_version = 1;
};
