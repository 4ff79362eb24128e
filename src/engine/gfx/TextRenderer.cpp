/*
 * Turns strings into textures holding all their lines and blits them through the Renderer, and
 * measures text for callers that need its size. Draw mends broken UTF-8, settles a size (searched
 * for under best fit), gets the texture from Render and aligns it in the box. Measuring and
 * rendering both break lines through TextLayout::Wrap with a Measurer, so at equal pixel size and
 * width they wrap alike. Two caches carry work between frames: m_blocks for textures and m_fits
 * for fitted sizes. Open comes first, since both paths take their fonts from m_fonts.
 */
#include "engine/gfx/TextRenderer.h"

#include "engine/core/Debuger.h"
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/Renderer.h"
#include "engine/core/Utf8.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int ToPixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }

// Copies a TTF surface (ARGB8888) over `dst` at (x, y).
void Compose(PixelImage& dst, SDL_Surface* s, int x, int y) {
    // SDL_ttf returns null when it cannot render; such a line then adds no pixels.
    if (!s) return;
    // A converted surface is a new one and is freed below; `s` itself stays the caller's to free.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        // The pitch counts bytes and may include padding, so rows are stepped on a byte pointer
        // before the cast.
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w; ++col) {
            const Uint32 v = px[col];
            const auto a = static_cast<std::uint8_t>(v >> 24);
            if (a == 0) continue;
            dst.Blend(x + col, y + row,
                      {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v), a}, 1.0f);
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != s) SDL_FreeSurface(argb);
}

}  // namespace

TextRenderer::TextRenderer(Renderer& renderer) : m_renderer(renderer) {}

bool TextRenderer::Open(std::string& error) { return m_fonts.Open(error); }

TextLayout::Measure TextRenderer::Measurer(bool cjk, int pixels, bool bold) {
    // The font is looked up on each call, and a missing font or failed measurement counts as width
    // 0. The view is copied because SDL_ttf needs a terminated string.
    return [this, cjk, pixels, bold](std::string_view s) -> float {
        if (s.empty()) return 0.0f;
        const auto font = m_fonts.Get(cjk, pixels, bold, 0);
        int w = 0, h = 0;
        if (!font || TTF_SizeUTF8(font.get(), std::string(s).c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w);
    };
}

// Gives the widest line, splitting only at newlines. The result is scaled back to the asked size:
// at 10.4 the font is 10 pixels, so a measured 100 becomes 104.
float TextRenderer::MeasureWidth(std::string_view text, float size, bool bold) {
    const std::string clean = Utf8::Sanitize(text);
    float widest = 0.0f;
    for (const TextLine& l : TextLayout::Wrap(clean, 0, Measurer(m_fonts.NeedsCjk(clean), ToPixels(size), bold))) {
        widest = std::max(widest, l.width);
    }
    // Fractional sizes measure in proportion to the whole pixel size used for the font.
    return widest * size / static_cast<float>(ToPixels(size));
}

TextMetrics TextRenderer::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    const std::string clean = Utf8::Sanitize(text);
    const int px = ToPixels(style.size);
    const bool cjk = m_fonts.NeedsCjk(clean);
    const auto lines = TextLayout::Wrap(clean, maxWidth, Measurer(cjk, px, style.bold));
    TextMetrics m;
    m.lines = static_cast<int>(lines.size());
    for (const auto& l : lines) m.width = std::max(m.width, l.width);
    const auto font = m_fonts.Get(cjk, px, style.bold, 0);
    if (font && m.lines > 0) {
        m.height = static_cast<float>(TTF_FontHeight(font.get())) +
                   static_cast<float>(m.lines - 1) * static_cast<float>(TTF_FontLineSkip(font.get())) * style.lineSpacing;
    }
    return m;
}

bool TextRenderer::FitsAt(std::string_view text, const TextStyle& style, float size, float boxWidth, float boxHeight) {
    TextStyle s = style;
    s.size = size;
    const TextMetrics m = Measure(text, s, style.wrap ? boxWidth : 0.0f);
    // The outline shrinks with the tried size, as it does in Draw: outline 2 at style size 40,
    // tried at 20, needs 2 * 2 * 20 / 40 = 2 pixels for both sides.
    const float margin = 2 * style.outline * size / std::max(style.size, 1.0f);
    if (m.width + margin > boxWidth + 0.5f) return false;
    // A single line may overhang a tight box a little (label boxes are often one em high).
    return style.wrap ? m.height <= boxHeight + 0.5f : m.height <= boxHeight * 1.6f + 1.0f;
}

bool TextRenderer::Fits(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight) {
    return FitsAt(text, style, style.size, boxWidth, boxHeight);
}

float TextRenderer::BestFitSize(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight) {
    auto fits = [&](float size) { return FitsAt(text, style, size, boxWidth, boxHeight); };
    if (fits(style.size)) return style.size;
    float lo = std::min(style.minSize, style.size), hi = style.size;
    // When even the smallest size is too big it is returned anyway, so the text may still overflow
    // its box.
    if (!fits(lo)) return lo;
    // Throughout the search `lo` fits and `hi` does not. From 10 to 40 the gap of 30 falls to 0.5
    // or less in six halvings.
    while (hi - lo > 0.5f) {
        const float mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return std::floor(lo);
}

namespace {

void AppendNumber(std::string& out, int value) {
    char digits[16];
    // The comma keeps neighbouring numbers apart, so 1 and 23 cannot read like 12 and 3.
    const int n = std::snprintf(digits, sizeof digits, "%d,", value);
    out.append(digits, static_cast<std::size_t>(std::max(0, n)));
}

}  // namespace

// Built into one reused buffer: a frame of cached labels allocates nothing.
const std::string& TextRenderer::BlockKey(std::string_view text, const TextStyle& s, int pixels, int wrapWidth) {
    // The returned reference is to m_key, which the next call overwrites. The text colour's alpha
    // is left out because Draw applies it as a tint, so a fading label keeps one texture.
    std::string& key = m_key;
    key.assign(text);
    key += '\x1f';
    for (int v : {pixels, wrapWidth, int{s.colour.r}, int{s.colour.g}, int{s.colour.b}, s.bold ? 1 : 0,
                  static_cast<int>(s.hAlign), ToPixels(s.outline * 4), int{s.outlineColour.r}, int{s.outlineColour.g},
                  int{s.outlineColour.b}, int{s.outlineColour.a}, s.shadow ? 1 : 0, int{s.shadowColour.a},
                  static_cast<int>(s.lineSpacing * 100)}) {
        AppendNumber(key, v);
    }
    return key;
}

// Expects valid UTF-8, which Draw ensures. The result points into m_blocks, so use it before
// another Render can change the cache; null means there is nothing to draw.
const TextRenderer::Block* TextRenderer::Render(std::string_view textView, const TextStyle& style, int px, int wrapWidth) {
    if (Block* hit = m_blocks.Find(BlockKey(textView, style, px, wrapWidth))) return hit;
    const std::string key = m_key;
    const std::string text(textView);

    const bool cjk = m_fonts.NeedsCjk(text);
    const auto font = m_fonts.Get(cjk, px, style.bold, 0);
    if (!font) return nullptr;
    // A positive outline is at least one pixel wide, so 0.3 still gives 1.
    const int outline = style.outline > 0 ? std::max(1, static_cast<int>(std::lround(style.outline))) : 0;
    const auto outlineFont = outline > 0 ? m_fonts.Get(cjk, px, style.bold, outline) : nullptr;
    // The offset grows with the font: 1 pixel at size 20, 3 at 42.
    const int shadow = style.shadow ? std::max(1, px / 14) : 0;
    const auto lines = TextLayout::Wrap(text, static_cast<float>(wrapWidth), Measurer(cjk, px, style.bold));

    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, l.width);
    const int skip = static_cast<int>(std::lround(TTF_FontLineSkip(font.get()) * style.lineSpacing));
    // The outline needs room on both sides, the shadow only right and below: a widest line of
    // 100.2 with outline 2 and shadow 3 gives 101 + 4 + 3 = 108.
    const int width = static_cast<int>(std::ceil(widest)) + 2 * outline + shadow;
    const int height = TTF_FontHeight(font.get()) + skip * (static_cast<int>(lines.size()) - 1) + 2 * outline + shadow;
    // No line has any width, so no texture is made or cached.
    if (width <= 2 * outline + shadow || height <= 0) return nullptr;
    // A runaway text (a save full of digits, a bad table row) is cut, not allowed to ask
    // for a texture larger than any renderer makes.
    constexpr int kMaxSide = 8192;
    if (width > kMaxSide || height > kMaxSide) {
        Debuger::LogWarning("text: a label of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is cut to fit");
    }
    const int imageWidth = std::min(width, kMaxSide), imageHeight = std::min(height, kMaxSide);

    PixelImage image(imageWidth, imageHeight);
    // Painted opaque; the style's alpha comes in when Draw tints the texture.
    const SDL_Color fg{style.colour.r, style.colour.g, style.colour.b, 255};
    const SDL_Color oc{style.outlineColour.r, style.outlineColour.g, style.outlineColour.b, style.outlineColour.a};
    const SDL_Color sc{style.shadowColour.r, style.shadowColour.g, style.shadowColour.b, style.shadowColour.a};
    int y = outline;
    for (const auto& line : lines) {
        // A blank line paints nothing but still moves `y` down by one skip.
        if (!line.text.empty()) {
            const float free = widest - line.width;
            // Lines align within the widest one, not the box: a line of 60 under a widest of 100
            // starts 20 further right when centred, 40 when right-aligned.
            const int x = outline + static_cast<int>(std::lround(style.hAlign == HAlign::Left ? 0.0f
                                                                : style.hAlign == HAlign::Centre ? free / 2 : free));
            auto render = [&](TTF_Font* f, SDL_Color c) { return TTF_RenderUTF8_Blended(f, line.text.c_str(), c); };
            // Shadow, outline and face are composed in that order, each over the last. Glyphs from
            // the outline font are larger by `outline` on every side, hence the shift back by that
            // much.
            if (shadow > 0) {
                SDL_Surface* s = render(outlineFont ? outlineFont.get() : font.get(), sc);
                Compose(image, s, x + shadow - (outlineFont ? outline : 0), y + shadow - (outlineFont ? outline : 0));
                SDL_FreeSurface(s);
            }
            if (outlineFont) {
                SDL_Surface* s = render(outlineFont.get(), oc);
                Compose(image, s, x - outline, y - outline);
                SDL_FreeSurface(s);
            }
            SDL_Surface* s = render(font.get(), fg);
            if (!s) Debuger::LogWarning(std::string("text: cannot render a line: ") + TTF_GetError());
            Compose(image, s, x, y);
            SDL_FreeSurface(s);
        }
        y += skip;
    }
    Block block{m_renderer.CreateTexture(image), static_cast<float>(outline)};
    ++m_rendered;
    // A failed texture is not cached, so the next Draw tries again.
    if (!block.texture) return nullptr;
    return &m_blocks.Put(key, std::move(block));
}

// Returns the rectangle covered by the texture, margins included, or an empty one at the box's
// corner when nothing is drawn.
RectF TextRenderer::Draw(std::string_view text, const TextStyle& style, RectF box, float alpha) {
    if (text.empty() || alpha <= 0.0f || style.colour.a == 0) return {box.x, box.y, 0, 0};
    // Valid text (nearly all of it) is used in place; only broken text is copied and mended.
    std::string mended;
    if (!Utf8::IsValid(text)) mended = Utf8::Sanitize(text);
    const std::string_view clean = mended.empty() ? text : std::string_view(mended);
    float size = style.size;
    // The search lays the text out several times, so its result is kept per text, box and style
    // values. Box sides count in whole pixels: 120.2 and 120.7 share an entry.
    if (style.bestFit) {
        m_fitKey.assign(clean);
        m_fitKey += '\x1f';
        for (int v : {ToPixels(style.size), static_cast<int>(box.w), static_cast<int>(box.h), style.bold ? 1 : 0,
                      style.wrap ? 1 : 0, static_cast<int>(style.minSize)}) {
            AppendNumber(m_fitKey, v);
        }
        if (float* hit = m_fits.Find(m_fitKey)) size = *hit;
        else size = m_fits.Put(m_fitKey, BestFitSize(clean, style, box.w, box.h));
    }
    const int px = ToPixels(size);
    TextStyle scaled = style;
    scaled.outline = style.outline * size / std::max(style.size, 1.0f);
    // At least 1, because 0 would tell Wrap not to wrap at all.
    const int wrapWidth = style.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    const Block* block = Render(clean, scaled, px, wrapWidth);
    if (!block) return {box.x, box.y, 0, 0};
    const float w = static_cast<float>(block->texture->Width()), h = static_cast<float>(block->texture->Height());
    // Align the glyphs (not the outline margin) with the box, on whole pixels for crisp text.
    const float gw = w - 2 * block->inset, gh = h - 2 * block->inset;
    float x = box.x, y = box.y;
    if (style.hAlign == HAlign::Centre) x += (box.w - gw) / 2;
    else if (style.hAlign == HAlign::Right) x += box.w - gw;
    if (style.vAlign == VAlign::Middle) y += (box.h - gh) / 2;
    else if (style.vAlign == VAlign::Bottom) y += box.h - gh;
    // Moves the texture out by its margin so the glyphs land on the aligned spot: with x = 10 and
    // inset 2 it starts at 8.
    const RectF dst{std::round(x - block->inset), std::round(y - block->inset), w, h};
    const auto a = static_cast<std::uint8_t>(std::clamp(style.colour.a * alpha, 0.0f, 255.0f));
    // White leaves the painted colours as they are; only the alpha changes.
    m_renderer.DrawTexture(*block->texture, dst, {255, 255, 255, a});
    return dst;
}
