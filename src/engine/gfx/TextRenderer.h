#pragma once
// Labels: UTF-8 text set in the game's fonts (Chinese in the CJK font), wrapped within a
// width, aligned in a box, with an optional outline or shadow so it reads on buttons, and
// shrunk to fit its box when asked. Rendered blocks are cached as textures keyed by text,
// size, colour and style in a bounded LRU cache.
#include "engine/gfx/FontSet.h"
#include "engine/gfx/GfxTypes.h"
#include "engine/gfx/LruCache.h"
#include "engine/gfx/TextLayout.h"
#include "engine/gfx/Texture.h"

#include <cstddef>
#include <string>
#include <string_view>

class Renderer;

struct TextStyle {
    float size = 24.0f;  // pixels
    Rgba colour{255, 255, 255, 255};
    bool bold = false;
    HAlign hAlign = HAlign::Centre;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;            // wrap within the box's width
    float outline = 0.0f;         // pixels; 0 = none
    Rgba outlineColour{70, 46, 52, 255};
    bool shadow = false;
    Rgba shadowColour{40, 24, 40, 120};
    float lineSpacing = 1.0f;
    bool bestFit = false;         // shrink (down to minSize) until the text fits its box
    float minSize = 8.0f;
};

struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
};

class TextRenderer {
public:
    static constexpr std::size_t kDefaultCapacity = 256;

    explicit TextRenderer(Renderer& renderer);

    bool Open(std::string& error);
    FontSet& Fonts() { return m_fonts; }

    // Width of `text` on one line.
    float MeasureWidth(std::string_view text, float size, bool bold);
    // Size of the laid-out block; maxWidth > 0 wraps.
    TextMetrics Measure(std::string_view text, const TextStyle& style, float maxWidth);
    // Whether the text fits the box at its own size, unshrunk: its width (with the outline),
    // and its height when wrapping; a single line may overhang a tight box a little.
    bool Fits(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight);
    // The largest size from style.size down to style.minSize at which the text fits the
    // box, as Fits measures it.
    float BestFitSize(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight);

    // Draws the text aligned in `box`; `alpha` fades it. Returns where the block landed.
    RectF Draw(std::string_view text, const TextStyle& style, RectF box, float alpha = 1.0f);

    std::size_t CacheSize() const { return m_blocks.Size(); }
    void SetCacheCapacity(std::size_t capacity) { m_blocks.SetCapacity(capacity); }
    int RenderCount() const { return m_rendered; }

private:
    struct Block {
        TexturePtr texture;
        float inset = 0.0f;  // outline margin around the glyphs
    };

    const Block* Render(std::string_view text, const TextStyle& style, int pixels, int wrapWidth);
    const std::string& BlockKey(std::string_view text, const TextStyle& style, int pixels, int wrapWidth);
    TextLayout::Measure Measurer(bool cjk, int pixels, bool bold);
    bool FitsAt(std::string_view text, const TextStyle& style, float size, float boxWidth, float boxHeight);

    Renderer& m_renderer;
    FontSet m_fonts;
    LruCache<std::string, Block> m_blocks{kDefaultCapacity};
    LruCache<std::string, float> m_fits{1024};
    std::string m_key;
    std::string m_fitKey;
    int m_rendered = 0;
};
