#pragma once
// Drawing primitives for the shop scene, in screen pixels: floors and walls as polygons,
// ellipses and soft shadows, sprites standing at a point, labels, progress rings and bars.
// The shop decides what to draw; this only knows how.
#include "engine/gfx/GfxTypes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

class Renderer;

class WorldCanvas {
public:
    explicit WorldCanvas(Renderer& renderer) : m_renderer(renderer) {}

    void Polygon(std::span<const PointF> points, Rgba fill);
    // A band of `width` pixels from a to b with rounded-off ends left square.
    void Line(PointF a, PointF b, float width, Rgba colour);
    // The polygon's edges as lines (closed).
    void Outline(std::span<const PointF> points, float width, Rgba colour);
    void Ellipse(PointF centre, float radiusX, float radiusY, Rgba fill);
    // A soft contact shadow: stacked ellipses fading outwards.
    void Shadow(PointF centre, float radiusX, float radiusY, float opacity = 0.28f);

    // The sprite at its native size times `scale`, its `pivot` (fractions of its size,
    // default bottom centre: where it stands) at `point`.
    void Sprite(std::string_view name, PointF point, float scale, Rgba tint = {}, PointF pivot = {0.5f, 1.0f});
    void SpriteIn(std::string_view name, RectF rect, Rgba tint = {});

    // A label centred (or aligned) on `point`, outlined for reading over the scene.
    void Text(std::string_view text, PointF point, float size, Rgba colour, HAlign align = HAlign::Centre,
              bool outline = true);

    // Progress ring: the track all round, the fill clockwise from the top.
    void Ring(PointF centre, float radius, float thickness, float fillAmount, Rgba fill,
              Rgba track = {60, 44, 66, 150});
    // Progress or hit-point bar with rounded ends; `track` tints the dark track.
    void Bar(RectF rect, float fillAmount, Rgba fill, Rgba track = {255, 255, 255, 255});

    // What `paint` draws, kept as one picture and repainted only when `key` changes (the
    // shop's ground under a still camera).
    void CachedLayer(std::uint64_t key, const std::function<void()>& paint);
    // A figure that looks the same wherever it stands (a person of one outfit and size):
    // painted once into a picture of `box` (its extent around the anchor, in pixels) and then
    // copied to `anchor`. `paint` draws the figure around the anchor point it is given.
    void CachedFigure(std::uint64_t key, PointF anchor, RectF box, const std::function<void(PointF anchor)>& paint);

private:
    Renderer& m_renderer;
};
