#pragma once
// The drawing routines behind SpriteFactory, one per family. Every routine paints into an
// area of the image in the game's one style: soft pastel fills, rounded shapes, a deep
// outline of the fill's own hue and a small highlight.
#include "engine/gfx/SdfPainter.h"
#include "engine/gfx/SpriteName.h"

#include <cstdint>
#include <string>

namespace SpriteArt {

// A square drawing box with coordinates u, v in 0..1.
struct Box {
    float x = 0, y = 0, s = 1;
    float X(float u) const { return x + u * s; }
    float Y(float v) const { return y + v * s; }
    float L(float k) const { return k * s; }
    RectF R(float u0, float v0, float u1, float v1) const { return {X(u0), Y(v0), L(u1 - u0), L(v1 - v0)}; }
};

Box Square(RectF area, float scale = 1.0f);
inline RectF Around(float cx, float cy, float rx, float ry) { return {cx - rx, cy - ry, rx * 2, ry * 2}; }
inline float OutlineWidth(float size) { return std::max(1.2f, size * 0.045f); }
inline Rgba OutlineOf(Rgba c) { return ColourMath::Shade(c, -0.8f); }
// A flat fill of one shape, without outline or shading.
template <class F>
void Flat(SdfPainter& p, RectF bbox, F&& sdf, Rgba c) {
    p.Fill(bbox, sdf, Paint::Solid(c));
}
// A soft white gloss spot, the highlight every shape gets.
void Gloss(SdfPainter& p, float cx, float cy, float rx, float ry, std::uint8_t alpha = 150);

// Interface pieces (stretch to the whole area).
void Blank(SdfPainter& p, RectF area);
void Button(SdfPainter& p, RectF area, Rgba colour);
void Plate(SdfPainter& p, RectF area, Rgba colour);
void Panel(SdfPainter& p, RectF area);
void Bar(SdfPainter& p, RectF area, Rgba colour, bool track);
void Badge(SdfPainter& p, RectF area, Rgba colour);

// Round pictures (drawn in the centred square of the area).
void Close(SdfPainter& p, RectF area);
// An attention dot; red unless the name gives another colour ("dot_grey").
void RedDot(SdfPainter& p, RectF area, Rgba colour);
void Ring(SdfPainter& p, RectF area, Rgba colour, bool track);
void Arrow(SdfPainter& p, RectF area, Rgba colour, ArrowDirection direction);
void Coin(SdfPainter& p, RectF area);
void Diamond(SdfPainter& p, RectF area);
// A glyph for a subject word ("setting", "task", "egg", "apple", ...); false when unknown.
bool Glyph(SdfPainter& p, Box b, const std::string& subject, std::uint64_t hash);
void Icon(SdfPainter& p, RectF area, const std::string& subject, std::uint64_t hash, std::optional<Rgba> colour);
void Skill(SdfPainter& p, RectF area, const std::string& subject, std::uint64_t hash);
void Generic(SdfPainter& p, RectF area, std::uint64_t hash);
void Pet(SdfPainter& p, RectF area, const std::string& species, std::uint64_t hash, int variant);
void Machine(SdfPainter& p, RectF area, const std::string& subject, int stage, std::uint64_t hash);
void Card(SdfPainter& p, RectF area, const SpriteTraits& traits, const std::string& lowerName);

}  // namespace SpriteArt
