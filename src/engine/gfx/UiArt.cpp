// Interface pieces of the procedural art: buttons, boards, bars, badges, dots, rings, arrows.
#include "engine/gfx/SpriteArt.h"

#include <array>
#include <cmath>

namespace SpriteArt {

using ColourMath::Shade;
using ColourMath::WithAlpha;

// Takes the shorter side times `scale` and centres it on both axes. A 200 by 100 area at scale 1
// gives a side of 100, starting 50 right of area.x and level with area.y.
Box Square(RectF area, float scale) {
    const float s = std::min(area.w, area.h) * scale;
    return {area.x + (area.w - s) * 0.5f, area.y + (area.h - s) * 0.5f, s};
}

void Gloss(SdfPainter& p, float cx, float cy, float rx, float ry, std::uint8_t alpha) {
    p.Fill(Around(cx, cy, rx, ry), [&](float x, float y) { return Sdf::Ellipse(x, y, cx, cy, rx, ry); },
           Paint::Solid({255, 255, 255, alpha}));
}

void Blank(SdfPainter& p, RectF area) {
    p.Fill(area, [&](float x, float y) {
        // The box reaches one pixel past the area on every side, so the distance is still -1 at
        // the area's border and no soft edge falls inside it.
        return Sdf::RoundBox(x, y, area.x + area.w / 2, area.y + area.h / 2, area.w / 2 + 1, area.h / 2 + 1, 0);
    }, Paint::Solid({255, 255, 255, 255}));
}

void Button(SdfPainter& p, RectF area, Rgba c) {
    const float u = std::min(area.w, area.h);
    const float ow = OutlineWidth(u);
    // The body is inset by the outline width on all sides, which leaves the outline room inside
    // the area.
    const float x0 = area.x + ow, y0 = area.y + ow, w = area.w - 2 * ow, h = area.h - 2 * ow;
    // Corners follow the height but stop at half the width, or a tall narrow button would get
    // corners wider than itself. With w 200 and h 100 the radius is 42.
    const float r = std::min(h * 0.42f, w * 0.5f);
    const float lip = h * 0.13f;
    const float cx = x0 + w / 2;
    // Base in the lip shade with the outline, then the face raised above the lip.
    p.FillOutlined({x0, y0, w, h}, [&](float x, float y) { return Sdf::RoundBox(x, y, cx, y0 + h / 2, w / 2, h / 2, r); },
                   Paint::Solid(Shade(c, -0.32f)), OutlineOf(c), ow);
    // The face shares the base's top edge but is shorter by the lip, so the darker base shows as a
    // strip at the bottom: h 100 leaves 87 for the face and 13 for the lip.
    const float fh = h - lip;
    p.Fill({x0, y0, w, fh}, [&](float x, float y) { return Sdf::RoundBox(x, y, cx, y0 + fh / 2, w / 2, fh / 2, r); },
           Paint::Vertical(Shade(c, 0.28f), Shade(c, -0.04f), y0, y0 + fh));
    // Gloss band along the top and a small shine at the left.
    const float gh = fh * 0.16f;
    // The band stops a little over half a corner radius short of each side, which keeps its ends
    // out of the rounded corners.
    const float gx0 = x0 + r * 0.55f, gx1 = x0 + w - r * 0.55f, gy = y0 + fh * 0.2f;
    p.Fill({gx0 - gh, gy - gh, gx1 - gx0 + 2 * gh, 2 * gh},
           [&](float x, float y) { return Sdf::Segment(x, y, gx0, gy, gx1, gy, gh * 0.5f); },
           Paint::Solid({255, 255, 255, 95}));
    Gloss(p, x0 + r * 0.55f, y0 + fh * 0.32f, std::max(1.5f, h * 0.07f), std::max(1.5f, h * 0.07f), 200);
}

void Plate(SdfPainter& p, RectF area, Rgba c) {
    const float u = std::min(area.w, area.h);
    const float ow = OutlineWidth(u) * 0.8f;
    const float x0 = area.x + ow, y0 = area.y + ow, w = area.w - 2 * ow, h = area.h - 2 * ow;
    // The radius grows with the shorter side up to a cap: u 100 gives 22, while u 200 would give
    // 44 and is held at 40.
    const float r = std::min(u * 0.22f, 40.0f);
    p.FillOutlined({x0, y0, w, h},
                   [&](float x, float y) { return Sdf::RoundBox(x, y, x0 + w / 2, y0 + h / 2, w / 2, h / 2, r); },
                   Paint::Vertical(Shade(c, 0.22f), Shade(c, -0.06f), y0, y0 + h), Shade(c, -0.6f), ow);
    const float inset = std::max(2.0f, u * 0.08f);
    p.Fill({x0, y0, w, h}, [&](float x, float y) {
        return Sdf::Subtract(Sdf::RoundBox(x, y, x0 + w / 2, y0 + h / 2, w / 2 - inset, h / 2 - inset, r * 0.7f),
                             Sdf::RoundBox(x, y, x0 + w / 2, y0 + h / 2 + inset * 0.5f, w / 2 - inset, h / 2 - inset * 0.5f, r * 0.7f));
    }, Paint::Solid({255, 255, 255, 110}));
}

void Panel(SdfPainter& p, RectF area) {
    const Rgba rim{255, 206, 130, 255};
    const Rgba body{255, 249, 236, 255};
    const float u = std::min(area.w, area.h);
    // Outline, band and corner radius scale with the shorter side between fixed limits, so small
    // panels keep a visible frame and large ones don't get a clumsy one. For u 200 they are 4, 9
    // and 16; for u 1000 the outline and band stop at 6 and 26.
    const float ow = std::max(1.5f, std::min(u * 0.02f, 6.0f));
    const float band = std::max(4.0f, std::min(u * 0.045f, 26.0f));
    const float x0 = area.x + ow, y0 = area.y + ow, w = area.w - 2 * ow, h = area.h - 2 * ow;
    const float r = std::max(6.0f, std::min(u * 0.08f, 60.0f));
    const float cx = x0 + w / 2, cy = y0 + h / 2;
    p.FillOutlined({x0, y0, w, h}, [&](float x, float y) { return Sdf::RoundBox(x, y, cx, cy, w / 2, h / 2, r); },
                   Paint::Vertical(Shade(rim, 0.2f), rim, y0, y0 + h), Rgba{150, 98, 64, 255}, ow);
    p.Fill({x0 + band, y0 + band, w - 2 * band, h - 2 * band}, [&](float x, float y) {
        // The inner corner is tighter than the outer one because it lies inside the band: r 16 and
        // band 9 give 10.6. The floor of 2 keeps it rounded when the band uses up the radius.
        return Sdf::RoundBox(x, y, cx, cy, w / 2 - band, h / 2 - band, std::max(2.0f, r - band * 0.6f));
    }, Paint::Vertical(body, Rgba{253, 239, 214, 255}, y0, y0 + h));
    // A faint inner line keeps the band from looking flat.
    p.Fill({x0, y0, w, h}, [&](float x, float y) {
        const float d = Sdf::RoundBox(x, y, cx, cy, w / 2 - band * 0.45f, h / 2 - band * 0.45f, std::max(2.0f, r - band * 0.3f));
        // Taking the absolute distance turns the filled box into a line along its edge, and the
        // subtracted value is half the line's thickness. The line runs 45% of the way into the
        // band.
        return std::fabs(d) - std::max(0.6f, band * 0.08f);
    }, Paint::Solid({255, 255, 255, 150}));
}

void Bar(SdfPainter& p, RectF area, Rgba c, bool track) {
    const float h = area.h, w = area.w;
    const float ow = OutlineWidth(std::min(w, h)) * 0.8f;
    // Half the shorter side less the outline gives fully round ends, for upright bars as well as
    // flat ones.
    const float r = std::min(w, h) * 0.5f - ow;
    const float cx = area.x + w / 2, cy = area.y + h / 2;
    auto shape = [&](float x, float y) { return Sdf::RoundBox(x, y, cx, cy, w / 2 - ow, h / 2 - ow, r); };
    if (track) {
        p.FillOutlined(area, shape, Paint::Vertical({70, 58, 84, 200}, {110, 98, 126, 190}, area.y, area.y + h),
                       {60, 44, 66, 230}, ow);
        // A track is the dark, translucent groove and gets no gloss. It shares `shape` with the
        // coloured bar, so both have the same contour when drawn over the same area.
        return;
    }
    p.FillOutlined(area, shape, Paint::Vertical(Shade(c, 0.25f), Shade(c, -0.12f), area.y, area.y + h), OutlineOf(c), ow);
    const float gy = area.y + h * 0.34f, gh = h * 0.1f;
    const float gx0 = area.x + r, gx1 = area.x + w - r;
    if (gx1 > gx0)
        p.Fill(area, [&](float x, float y) { return Sdf::Segment(x, y, gx0, gy, gx1, gy, gh); }, Paint::Solid({255, 255, 255, 110}));
}

void Badge(SdfPainter& p, RectF area, Rgba c) {
    const float u = std::min(area.w, area.h);
    const float ow = OutlineWidth(u);
    // An area more than 1.3 times as wide as it is high becomes a pill of full width; otherwise
    // the badge is a circle on the shorter side. At height 40, width 60 makes a pill, while width
    // 50 stays below 52 and makes a circle 40 across.
    const float w = area.w > area.h * 1.3f ? area.w : u;
    const float cx = area.x + area.w / 2, cy = area.y + area.h / 2;
    const float hw = w / 2 - ow, hh = u / 2 - ow;
    p.FillOutlined(Around(cx, cy, hw, hh), [&](float x, float y) { return Sdf::RoundBox(x, y, cx, cy, hw, hh, hh); },
                   Paint::Vertical(Shade(c, 0.3f), Shade(c, -0.08f), cy - hh, cy + hh), OutlineOf(c), ow);
    // The shine is placed from the left end in units of hh, so it keeps its place on the round end
    // however wide the pill is.
    Gloss(p, cx - hw + hh * 0.7f, cy - hh * 0.45f, hh * 0.28f, hh * 0.2f, 170);
}

void Close(SdfPainter& p, RectF area) {
    const Box b = Square(area);
    const Rgba c{244, 104, 100, 255};
    const float ow = OutlineWidth(b.s);
    const float cx = b.X(0.5f), cy = b.Y(0.5f), r = b.L(0.5f) - ow;
    p.FillOutlined(Around(cx, cy, r, r), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, r); },
                   Paint::Vertical(Shade(c, 0.3f), Shade(c, -0.1f), cy - r, cy + r), OutlineOf(c), ow);
    const float k = b.L(0.2f), t = b.L(0.075f);
    auto cross = [&](float x, float y) {
        // Both strokes are joined into one shape before the outline is drawn. Outlined one by one,
        // the second would draw its dark edge across the first.
        return Sdf::Union(Sdf::Segment(x, y, cx - k, cy - k, cx + k, cy + k, t),
                          Sdf::Segment(x, y, cx - k, cy + k, cx + k, cy - k, t));
    };
    // The strokes reach k from the centre and their round ends add t, so the box needs k + t on
    // each side. For a side of 100 that is 27.5.
    p.FillOutlined(Around(cx, cy, k + t, k + t), cross, Paint::Solid({255, 255, 255, 255}), OutlineOf(c), ow * 0.7f);
    Gloss(p, b.X(0.5f), b.Y(0.15f), b.L(0.1f), b.L(0.045f), 170);
}

void RedDot(SdfPainter& p, RectF area, Rgba c) {
    const Box b = Square(area);
    const float ow = std::max(1.0f, b.L(0.05f));
    const float rim = b.L(0.1f);
    // Outline, white rim and coloured disc share the half side. A side of 40 gives an outline of
    // 2, a rim of 4 and a disc radius of 14, which add up to 20.
    const float cx = b.X(0.5f), cy = b.Y(0.5f), r = b.L(0.5f) - ow - rim;
    p.FillOutlined(Around(cx, cy, r + rim, r + rim), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, r + rim); },
                   Paint::Solid({255, 255, 255, 255}), OutlineOf(c), ow);
    // Painted after the white disc, which stays visible as the rim around it.
    p.Fill(Around(cx, cy, r, r), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, r); },
           Paint::Vertical(Shade(c, 0.3f), c, cy - r, cy + r));
    Gloss(p, cx - r * 0.35f, cy - r * 0.4f, r * 0.3f, r * 0.22f, 190);
}

void Ring(SdfPainter& p, RectF area, Rgba c, bool track) {
    const Box b = Square(area);
    const float ow = OutlineWidth(b.s) * 0.8f;
    const float cx = b.X(0.5f), cy = b.Y(0.5f);
    const float half = b.L(0.08f);
    // `mid` is the radius of the ring's centre line. Adding `half` and the outline brings it back
    // to half the side, so the outline ends at the edge of the square.
    const float mid = b.L(0.5f) - ow - half;
    // The distance to the centre line less half the thickness is negative inside the ring and
    // positive both outside it and in the hole.
    auto ring = [&](float x, float y) { return std::fabs(Sdf::Circle(x, y, cx, cy, mid)) - half; };
    if (track) {
        p.FillOutlined(b.R(0, 0, 1, 1), ring, Paint::Solid({70, 58, 84, 170}), {60, 44, 66, 210}, ow);
        return;
    }
    p.FillOutlined(b.R(0, 0, 1, 1), ring, Paint::Vertical(Shade(c, 0.25f), Shade(c, -0.1f), b.Y(0), b.Y(1)), OutlineOf(c), ow);
}

void Arrow(SdfPainter& p, RectF area, Rgba c, ArrowDirection dir) {
    const Box b = Square(area);
    // Right-pointing arrow in unit coordinates, rotated for the other directions.
    std::array<PointF, 7> unit{{{0.14f, 0.38f}, {0.5f, 0.38f}, {0.5f, 0.18f}, {0.86f, 0.5f}, {0.5f, 0.82f}, {0.5f, 0.62f}, {0.14f, 0.62f}}};
    std::array<PointF, 7> pts{};
    for (std::size_t i = 0; i < unit.size(); ++i) {
        float u = unit[i].x, v = unit[i].y;
        // With y growing downwards, the tip at (0.86, 0.5) goes to (0.14, 0.5) for Left, (0.5,
        // 0.86) for Down and (0.5, 0.14) for Up. Up must swap before it flips, since the flip has
        // to act on the new vertical value.
        switch (dir) {
            case ArrowDirection::Right: break;
            case ArrowDirection::Left: u = 1 - u; break;
            case ArrowDirection::Down: std::swap(u, v); break;
            case ArrowDirection::Up: std::swap(u, v); v = 1 - v; break;
        }
        pts[i] = {b.X(u), b.Y(v)};
    }
    const float ow = OutlineWidth(b.s);
    const float round = b.L(0.04f);
    // Subtracting `round` grows the polygon by that distance and rounds its outer corners, so the
    // tip at 0.86 reaches about 0.9 of the side.
    p.FillOutlined(b.R(0, 0, 1, 1), [&](float x, float y) { return Sdf::Polygon(x, y, pts) - round; },
                   Paint::Vertical(Shade(c, 0.3f), Shade(c, -0.1f), b.Y(0.2f), b.Y(0.8f)), OutlineOf(c), ow);
    Gloss(p, (pts[0].x + pts[1].x) / 2, (pts[0].y * 0.6f + pts[6].y * 0.4f), b.L(0.08f), b.L(0.04f), 140);
}

}  // namespace SpriteArt
