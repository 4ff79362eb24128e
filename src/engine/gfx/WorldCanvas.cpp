/*
 * Turns scene shapes into renderer calls. Flat shapes go out directly as polygons, ellipses and
 * rings. Shadows, sprites and bars ask the sprite cache for a texture of the wanted size, snap it
 * and draw it with a tint; if no texture comes back, that picture is left out. The cached calls
 * pass a key and a paint callback to the renderer. The canvas itself holds only the renderer
 * reference, so what is drawn first lies underneath.
 */
#include "engine/gfx/WorldCanvas.h"

#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteCache.h"
#include "engine/gfx/SpriteFactory.h"
#include "engine/gfx/TextRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

void WorldCanvas::Polygon(std::span<const PointF> points, Rgba fill) { m_renderer.FillPolygon(points, fill); }

void WorldCanvas::Line(PointF a, PointF b, float width, Rgba colour) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // A segment this short has no usable direction, and the division by len below would blow up.
    // Repeated points in an Outline end here too.
    if (len < 1e-4f || width <= 0) return;
    // The normal scaled to half the width. From (0,0) to (10,0) with width 4 it is (0, 2), so the
    // quad's corners lie at y = 2 and y = -2.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const std::array<PointF, 4> quad{{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}};
    m_renderer.FillPolygon(quad, colour);
}

void WorldCanvas::Outline(std::span<const PointF> points, float width, Rgba colour) {
    // The modulo joins the last point back to the first. Fewer than two points draw nothing;
    // exactly two draw the same edge twice, once each way.
    for (std::size_t i = 0; i < points.size() && points.size() >= 2; ++i) {
        Line(points[i], points[(i + 1) % points.size()], width, colour);
    }
}

void WorldCanvas::Ellipse(PointF centre, float rx, float ry, Rgba fill) { m_renderer.FillEllipse(centre, rx, ry, fill); }

void WorldCanvas::Shadow(PointF centre, float rx, float ry, float opacity) {
    if (rx <= 0 || ry <= 0) return;
    // One soft picture per size, scaled: a shadow under every person and station each frame
    // must cost a copy, not a stack of polygons.
    const auto paint = [](int w, int h) {
        PixelImage image(w, h);
        const float cx = w * 0.5f, cy = h * 0.5f;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Measured from pixel centres and scaled by the half size, so r is 1 at the
                // ellipse's rim for any width and height.
                const float dx = (x + 0.5f - cx) / cx, dy = (y + 0.5f - cy) / cy;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Dense in the middle, fading over the outer third: the stacked look of a
                // contact shadow.
                const float a = std::clamp((1.0f - r) / 0.36f, 0.0f, 1.0f);
                // Full alpha up to r = 0.64, about half at r = 0.82, nothing from r = 1 outwards.
                if (a > 0) image.Set(x, y, {40, 28, 48, static_cast<std::uint8_t>(a * 255.0f + 0.5f)});
            }
        }
        return image;
    };
    const RectF rect{centre.x - rx, centre.y - ry, rx * 2, ry * 2};
    if (TexturePtr t = m_renderer.Sprites().GetPainted("shadow", rect.w, rect.h, paint)) {
        // Opacity goes into the tint and not the picture, so one picture serves every opacity. The
        // default 0.28 gives 0.28 * 0.9 * 255 = 64.
        const auto alpha = static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 0.9f * 255.0f + 0.5f);
        m_renderer.DrawTexture(*t, SpriteCache::Snap(rect, *t), {255, 255, 255, alpha});
    }
}

void WorldCanvas::Sprite(std::string_view name, PointF point, float scale, Rgba tint, PointF pivot) {
    const auto [nw, nh] = SpriteFactory::NativeSize(name);
    // A 100 x 200 sprite at scale 0.5 is 50 x 100; with the default pivot at (300, 400) its top
    // left corner is (275, 300).
    const float w = static_cast<float>(nw) * scale, h = static_cast<float>(nh) * scale;
    SpriteIn(name, {point.x - w * pivot.x, point.y - h * pivot.y, w, h}, tint);
}

void WorldCanvas::SpriteIn(std::string_view name, RectF rect, Rgba tint) {
    if (rect.w < 0.5f || rect.h < 0.5f) return;
    if (TexturePtr t = m_renderer.Sprites().Get(name, rect.w, rect.h)) m_renderer.DrawTexture(*t, SpriteCache::Snap(rect, *t), tint);
}

void WorldCanvas::Text(std::string_view text, PointF point, float size, Rgba colour, HAlign align, bool outline) {
    TextStyle style;
    style.size = size;
    style.colour = colour;
    style.bold = true;
    style.hAlign = align;
    style.vAlign = VAlign::Middle;
    style.outline = outline ? std::max(1.0f, size * 0.09f) : 0.0f;
    // The box is far wider than a label, so alignment works against the point: its left edge,
    // right edge or middle is put there. Its height of twice the size centres the text on point.y.
    const float w = 4096.0f;
    const float x = align == HAlign::Left ? point.x : align == HAlign::Right ? point.x - w : point.x - w / 2;
    m_renderer.Text().Draw(text, style, {x, point.y - size, w, size * 2});
}

void WorldCanvas::Ring(PointF centre, float radius, float thickness, float fillAmount, Rgba fill, Rgba track) {
    // Drawn first and 2 thicker than the fill, so the track still shows beside a full ring.
    m_renderer.FillRing(centre, radius, thickness + 2, track);
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // -90 degrees is the top; an amount of 0.25 sweeps 90 degrees from there.
    if (amount > 0) m_renderer.FillRing(centre, radius, thickness, fill, -90.0f, 360.0f * amount);
}

void WorldCanvas::Bar(RectF rect, float fillAmount, Rgba fill, Rgba track) {
    if (rect.IsEmpty()) return;
    SpriteIn("bar_bg", rect, track);
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    // Asked for at the whole bar's size whatever the amount, so progress changes only the fill
    // setting below, not the texture size.
    if (TexturePtr t = m_renderer.Sprites().Get("bar_white", rect.w, rect.h)) {
        m_renderer.DrawTexture(*t, SpriteCache::Snap(rect, *t), fill, {FillKind::Horizontal, amount, FillOrigin::Left, true});
    }
}

void WorldCanvas::CachedLayer(std::uint64_t key, const std::function<void()>& paint) {
    m_renderer.DrawCachedLayer(key, paint);
}

void WorldCanvas::CachedFigure(std::uint64_t key, PointF anchor, RectF box,
                               const std::function<void(PointF anchor)>& paint) {
    // The anchor sits on a whole pixel of the picture, a one-pixel margin keeps soft edges.
    const float left = std::floor(box.x) - 1, top = std::floor(box.y) - 1;
    // box is relative to the anchor. With x = -10.3 and w = 20.6, left is -12 and the right edge
    // rounds up to 11, so the picture is 11 + 12 + 1 = 24 wide.
    const int w = static_cast<int>(std::ceil(box.x + box.w) - left) + 1;
    const int h = static_cast<int>(std::ceil(box.y + box.h) - top) + 1;
    const PointF at{std::round(anchor.x) + left, std::round(anchor.y) + top};
    // Subtracting left and top undoes the shift in `at`: with left = -12 the figure's anchor falls
    // 12 pixels into the picture.
    m_renderer.DrawCachedPicture(key, w, h, at, [&](PointF origin) { paint({origin.x - left, origin.y - top}); });
}
