#pragma once
// Sprite textures by name and drawn size, painted by SpriteFactory on first use. Sizes are
// rounded to a few percent so a tween that scales a button reuses one texture, and the
// cache keeps the most recently used pictures only.
#include "engine/gfx/GfxTypes.h"
#include "engine/gfx/LruCache.h"
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/Texture.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class Renderer;

class SpriteCache {
public:
    static constexpr std::size_t kDefaultCapacity = 384;

    explicit SpriteCache(Renderer& renderer) : m_renderer(renderer) {}

    // The picture of `name` for drawing at about width × height pixels, in grey when asked
    // (cards not yet owned); nullptr only when the renderer cannot make textures.
    TexturePtr Get(std::string_view name, float width, float height, bool grey = false);

    // A picture the caller paints itself (soft shadows and the like), cached like a sprite
    // under `name` at about width × height pixels.
    TexturePtr GetPainted(std::string_view name, float width, float height,
                          const std::function<PixelImage(int width, int height)>& paint);

    std::size_t Size() const { return m_cache.Size(); }
    void SetCapacity(std::size_t capacity) { m_cache.SetCapacity(capacity); }
    int PaintedCount() const { return m_painted; }

    // The side a texture is painted at for a drawn side of `pixels`.
    static int QuantizeSide(float pixels);
    // Where to draw `texture` for `rect`: its own size centred on the rect, on whole
    // pixels, when that is within a few percent (an unscaled blit is several times faster
    // in the software renderer and crisper); the rect itself otherwise.
    static RectF Snap(RectF rect, const Texture& texture);

private:
    const std::string& Key(std::string_view name, int width, int height, bool grey);

    Renderer& m_renderer;
    LruCache<std::string, TexturePtr> m_cache{kDefaultCapacity};
    std::string m_key;
    int m_painted = 0;
};
