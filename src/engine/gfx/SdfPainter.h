#pragma once
// Paints shapes given as signed distance functions (negative inside, in pixels) into a
// PixelImage with anti-aliased edges. Sprites are painted once and cached, so evaluating
// a distance per pixel is affordable and gives smooth outlines at any size.
#include "engine/gfx/ColourMath.h"
#include "engine/gfx/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Sdf {

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

inline float Circle(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) - r; }

// Axis-aligned box centred at (cx, cy) with half sizes hw, hh and corner radius r.
inline float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    r = std::min({r, hw, hh});
    const float qx = std::fabs(x - cx) - hw + r;
    const float qy = std::fabs(y - cy) - hh + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Close to a true distance near the edge, which is all the anti-aliasing needs.
inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float nx = (x - cx) / rx;
    const float ny = (y - cy) / ry;
    const float k = Length(nx, ny);
    if (k < 1e-6f) return -std::min(rx, ry);
    const float grad = Length(nx / rx, ny / ry);
    return (k - 1.0f) * k / std::max(grad, 1e-6f);
}

// A capsule around the segment a-b.
inline float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(px - dx * t, py - dy * t) - r;
}

// Exact distance to a simple polygon.
inline float Polygon(float x, float y, std::span<const PointF> v) {
    if (v.size() < 3) return 1e9f;
    float d = 1e30f;
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        const float t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12f), 0.0f, 1.0f);
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }

}  // namespace Sdf

// A solid colour or a vertical gradient between y0 (top colour) and y1 (bottom colour).
struct Paint {
    Rgba top;
    Rgba bottom;
    float y0 = 0.0f;
    float y1 = 1.0f;

    static Paint Solid(Rgba c) { return {c, c, 0.0f, 1.0f}; }
    static Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) { return {top, bottom, y0, y1}; }
    Rgba At(float y) const {
        if (top == bottom) return top;
        const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return ColourMath::Mix(top, bottom, t);
    }
};

class SdfPainter {
public:
    explicit SdfPainter(PixelImage& image) : m_image(image) {}

    PixelImage& Image() { return m_image; }

    // Covers the pixels of `box` (grown by 2 px for the soft edge) where `sdf` is inside.
    // Works in 8 x 8 blocks: one distance at a block's centre tells when the whole block is
    // outside or inside, so only blocks on an edge are evaluated pixel by pixel. The margin
    // allows distance functions that grow up to 1.5 times faster than a true distance.
    template <class F>
    void Fill(RectF box, F&& sdf, const Paint& paint) {
        constexpr int kBlock = 8;
        const int x0 = std::max(0, static_cast<int>(std::floor(box.x - 2)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.y - 2)));
        const int x1 = std::min(m_image.Width(), static_cast<int>(std::ceil(box.x + box.w + 2)));
        const int y1 = std::min(m_image.Height(), static_cast<int>(std::ceil(box.y + box.h + 2)));
        for (int by = y0; by < y1; by += kBlock) {
            const int bh = std::min(kBlock, y1 - by);
            for (int bx = x0; bx < x1; bx += kBlock) {
                const int bw = std::min(kBlock, x1 - bx);
                const float reach = 1.5f * 0.5f * std::sqrt(static_cast<float>(bw * bw + bh * bh)) + 0.5f;
                const float dc = sdf(bx + bw * 0.5f, by + bh * 0.5f);
                if (dc > reach) continue;
                const bool solid = dc < -reach;
                for (int y = by; y < by + bh; ++y) {
                    const float py = y + 0.5f;
                    const Rgba colour = paint.At(py);
                    for (int x = bx; x < bx + bw; ++x) {
                        if (solid) {
                            m_image.Blend(x, y, colour, 1.0f);
                            continue;
                        }
                        const float d = sdf(x + 0.5f, py);
                        if (d < 0.5f) m_image.Blend(x, y, colour, std::min(1.0f, 0.5f - d));
                    }
                }
            }
        }
    }

    // The shape with a dark rim of `width` pixels around it, the style of every sprite.
    template <class F>
    void FillOutlined(RectF box, F&& sdf, const Paint& paint, Rgba outline, float width) {
        const RectF grown{box.x - width, box.y - width, box.w + 2 * width, box.h + 2 * width};
        Fill(grown, [&](float x, float y) { return sdf(x, y) - width; }, Paint::Solid(outline));
        Fill(box, sdf, paint);
    }

private:
    PixelImage& m_image;
};
