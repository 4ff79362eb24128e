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
    if (len < 1e-4f || width <= 0) return;
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const std::array<PointF, 4> quad{{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}};
    m_renderer.FillPolygon(quad, colour);
}

void WorldCanvas::Outline(std::span<const PointF> points, float width, Rgba colour) {
    for (std::size_t i = 0; i < points.size() && points.size() >= 2; ++i) {
        Line(points[i], points[(i + 1) % points.size()], width, colour);
    }
}

void WorldCanvas::Ellipse(PointF centre, float rx, float ry, Rgba fill) { m_renderer.FillEllipse(centre, rx, ry, fill); }

void WorldCanvas::Shadow(PointF centre, float rx, float ry, float opacity) {
    constexpr int kLayers = 4;
    const float a = std::clamp(opacity, 0.0f, 1.0f) * 255.0f / kLayers;
    for (int i = 0; i < kLayers; ++i) {
        const float k = 1.0f - 0.12f * static_cast<float>(i);
        m_renderer.FillEllipse(centre, rx * k, ry * k, {40, 28, 48, static_cast<std::uint8_t>(a)});
    }
}

void WorldCanvas::Sprite(std::string_view name, PointF point, float scale, Rgba tint, PointF pivot) {
    const auto [nw, nh] = SpriteFactory::NativeSize(name);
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
    const float w = 4096.0f;
    const float x = align == HAlign::Left ? point.x : align == HAlign::Right ? point.x - w : point.x - w / 2;
    m_renderer.Text().Draw(text, style, {x, point.y - size, w, size * 2});
}

void WorldCanvas::Ring(PointF centre, float radius, float thickness, float fillAmount, Rgba fill, Rgba track) {
    m_renderer.FillRing(centre, radius, thickness + 2, track);
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount > 0) m_renderer.FillRing(centre, radius, thickness, fill, -90.0f, 360.0f * amount);
}

void WorldCanvas::Bar(RectF rect, float fillAmount, Rgba fill, Rgba track) {
    if (rect.IsEmpty()) return;
    SpriteIn("bar_bg", rect, track);
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (TexturePtr t = m_renderer.Sprites().Get("bar_white", rect.w, rect.h)) {
        m_renderer.DrawTexture(*t, SpriteCache::Snap(rect, *t), fill, {FillKind::Horizontal, amount, FillOrigin::Left, true});
    }
}
