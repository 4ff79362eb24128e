/*
 * Turns a sprite name and drawn size into a texture, painting only when no suitable one is cached.
 * Sizes are first rounded to steps, and the rounded sides join the name and a grey marker in the
 * key. On a miss the picture is painted, uploaded through the renderer and stored. Lookups share
 * the m_key buffer, so each Key call overwrites the result of the one before.
 */
#include "engine/gfx/SpriteCache.h"

#include "engine/gfx/Renderer.h"
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/SpriteFactory.h"

#include <algorithm>
#include <cmath>

// Sides from 33 to 63 round up to multiples of 2, 64 to 127 to multiples of 4, so 101 becomes 104.
int SpriteCache::QuantizeSide(float pixels) {
    const int s = std::clamp(static_cast<int>(std::ceil(pixels)), 1, SpriteFactory::kMaxSide);
    if (s <= 32) return s;
    int step = 2;
    while (step * 16 * 2 <= s) step *= 2;  // about 1/16 of the side
    return std::min(SpriteFactory::kMaxSide, (s + step - 1) / step * step);
}

namespace {

// Must change together with the step choice in QuantizeSide.
int StepOf(int side) {
    if (side <= 32) return 1;
    int step = 2;
    while (step * 16 * 2 <= side) step *= 2;
    return step;
}

}  // namespace

const std::string& SpriteCache::Key(std::string_view name, int w, int h, bool grey) {
    m_key.assign(name);
    m_key += grey ? '\x1e' : '\x1f';
    m_key += std::to_string(w);
    m_key += 'x';
    m_key += std::to_string(h);
    return m_key;
}

TexturePtr SpriteCache::Get(std::string_view name, float width, float height, bool grey) {
    const int w = QuantizeSide(width), h = QuantizeSide(height);
    if (TexturePtr* hit = m_cache.Find(Key(name, w, h, grey))) return *hit;
    // A picture one size step away serves too, so sizes wobbling across a step boundary
    // (tweens, rounding) do not repaint.
    const int sw = StepOf(w), sh = StepOf(h);
    // At 100 x 100 this tries sides of 96, 100 and 104, so the returned texture may differ from w
    // x h.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || w + dx * sw < 1 || h + dy * sh < 1) continue;
            if (TexturePtr* near = m_cache.Find(Key(name, w + dx * sw, h + dy * sh, grey))) return *near;
        }
    }
    PixelImage picture = SpriteFactory::Draw(name, w, h);
    if (grey) picture.Desaturate();
    TexturePtr texture = m_renderer.CreateTexture(picture);
    // The neighbour probes left another size in m_key.
    Key(name, w, h, grey);
    ++m_painted;
    // A failed texture is not stored, so the next request paints again.
    if (texture) m_cache.Put(m_key, texture);
    return texture;
}

TexturePtr SpriteCache::GetPainted(std::string_view name, float width, float height,
                                   const std::function<PixelImage(int, int)>& paint) {
    const int w = QuantizeSide(width), h = QuantizeSide(height);
    // A leading control character keeps these apart from the sprites the factory paints.
    std::string key = "\x02";
    key += name;
    if (TexturePtr* hit = m_cache.Find(Key(key, w, h, false))) return *hit;
    TexturePtr texture = m_renderer.CreateTexture(paint(w, h));
    ++m_painted;
    if (texture) m_cache.Put(Key(key, w, h, false), texture);
    return texture;
}

RectF SpriteCache::Snap(RectF rect, const Texture& texture) {
    const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
    // Wanting 101, a texture of 104 passes, as 3 is within 10.1.
    auto close = [](float want, float have) { return std::fabs(want - have) <= std::max(2.0f, want * 0.1f); };
    if (!close(rect.w, tw) || !close(rect.h, th)) return rect;
    return {std::round(rect.x + (rect.w - tw) / 2), std::round(rect.y + (rect.h - th) / 2), tw, th};
}
