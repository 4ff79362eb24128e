// Round pictures of the procedural art: coins, diamonds, icon glyphs, skill icons and the
// deterministic picture any unknown name gets.
#include "engine/gfx/SpriteArt.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace SpriteArt {

using ColourMath::Shade;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One outlined, softly shaded shape: the building block of every glyph.
template <class F>
void Blob(SdfPainter& p, const Box& b, RectF bbox, F&& sdf, Rgba c, float outlineScale = 0.8f) {
    // The gradient runs from the top to the bottom of bbox and not of the shape itself, so
    // enlarging bbox also shifts the shading of the visible part.
    p.FillOutlined(bbox, sdf, Paint::Vertical(Shade(c, 0.25f), Shade(c, -0.08f), bbox.y, bbox.y + bbox.h), OutlineOf(c),
                   OutlineWidth(b.s) * outlineScale);
}

// Takes points * 2 steps of kPi / points around the centre, the even ones on the outer radius and
// the odd ones on the inner. With points = 5 that makes ten vertices, 36 degrees apart. The
// default turn of -kPi / 2 puts the first vertex straight up, since y grows downwards. Equal radii
// give a regular polygon with twice as many corners as points, which is how Generic gets its
// hexagon.
std::vector<PointF> StarPoints(float cx, float cy, float outer, float inner, int points, float turn = -kPi / 2) {
    std::vector<PointF> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return v;
}

// Everything scales with s around cx, cy. The lobes have radius 0.55 s and sit 0.5 s to either
// side, so each reaches 0.05 s past the middle and they merge without a gap. The triangle's tip
// lies 1.05 s below cy, and subtracting 0.06 s from its distance grows and rounds it. The heart
// thus extends 0.7 s upwards but about 1.11 s downwards, so a caller has to place cy above the
// wanted middle, as Heart does with 0.42.
float HeartSdf(float x, float y, float cx, float cy, float s) {
    // Two lobes and a rounded point.
    const float l = Sdf::Circle(x, y, cx - s * 0.5f, cy - s * 0.15f, s * 0.55f);
    const float r = Sdf::Circle(x, y, cx + s * 0.5f, cy - s * 0.15f, s * 0.55f);
    const std::array<PointF, 3> tri{{{cx - s * 1.0f, cy + s * 0.05f}, {cx + s * 1.0f, cy + s * 0.05f}, {cx, cy + s * 1.05f}}};
    return Sdf::Union(Sdf::Union(l, r), Sdf::Polygon(x, y, tri) - s * 0.06f);
}

// A five-pointed star reaches a full radius up but only cos 36 degrees, about 0.81 of it, down.
// With the centre at 0.53 and radius 0.36 it runs from 0.17 to about 0.82, which balances it in
// the box; a centre of 0.5 would make it look too high. The rounding adds 0.03 on top of that.
void Star(SdfPainter& p, const Box& b, Rgba c) {
    const auto pts = StarPoints(b.X(0.5f), b.Y(0.53f), b.L(0.36f), b.L(0.17f), 5);
    // The vertices are computed once outside the lambda, because the lambda runs anew for each
    // sampled point.
    Blob(p, b, b.R(0.1f, 0.1f, 0.9f, 0.9f), [&](float x, float y) { return Sdf::Polygon(x, y, pts) - b.L(0.03f); }, c);
    Gloss(p, b.X(0.44f), b.Y(0.42f), b.L(0.05f), b.L(0.035f), 170);
}

void Heart(SdfPainter& p, const Box& b, Rgba c) {
    Blob(p, b, b.R(0.1f, 0.1f, 0.9f, 0.9f), [&](float x, float y) { return HeartSdf(x, y, b.X(0.5f), b.Y(0.42f), b.L(0.26f)); }, c);
    Gloss(p, b.X(0.36f), b.Y(0.34f), b.L(0.06f), b.L(0.04f), 170);
}

void Gear(SdfPainter& p, const Box& b) {
    const float cx = b.X(0.5f), cy = b.Y(0.5f);
    auto gear = [&](float x, float y) {
        float d = Sdf::Circle(x, y, cx, cy, b.L(0.25f));
        const float dx = x - cx, dy = y - cy;
        // Instead of placing eight teeth, the sample point is turned by steps of 45 degrees into
        // the tooth's own frame, so one box on the positive rx axis serves for all of them. A
        // tooth centred at 0.29 with half-length 0.08 spans 0.21 to 0.37. It therefore starts
        // inside the 0.25 disc and leaves no gap at its root.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4;
            const float rx = dx * std::cos(a) + dy * std::sin(a), ry = -dx * std::sin(a) + dy * std::cos(a);
            d = Sdf::Union(d, Sdf::RoundBox(rx, ry, b.L(0.29f), 0, b.L(0.08f), b.L(0.065f), b.L(0.025f)));
        }
        // The hole has radius 0.1 and the teeth begin at 0.21, so there is room to change either a
        // little before they meet.
        return Sdf::Subtract(d, Sdf::Circle(x, y, cx, cy, b.L(0.1f)));
    };
    Blob(p, b, b.R(0.05f, 0.05f, 0.95f, 0.95f), gear, {232, 236, 246, 255});
}

void Clipboard(SdfPainter& p, const Box& b, std::uint64_t) {
    Blob(p, b, b.R(0.2f, 0.14f, 0.8f, 0.88f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.52f), b.L(0.28f), b.L(0.35f), b.L(0.06f)); }, {214, 150, 96, 255});
    // The layers go from back to front: board, sheet, clip, rows. The sheet must come before the
    // clip, or it would cover the clip's lower half.
    Flat(p, b.R(0.25f, 0.22f, 0.75f, 0.84f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.54f), b.L(0.22f), b.L(0.29f), b.L(0.03f)); }, {255, 253, 246, 255});
    Blob(p, b, b.R(0.36f, 0.1f, 0.64f, 0.24f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.17f), b.L(0.12f), b.L(0.05f), b.L(0.04f)); }, {170, 176, 196, 255}, 0.6f);
    // The rows lie at 0.38, 0.53 and 0.68. In the lambdas yy is the sampled point while y is the
    // height of the row. The tick is made of two segments that share the point 0.35, y + 0.04;
    // moving that corner means changing it in both calls.
    for (int i = 0; i < 3; ++i) {
        const float y = b.Y(0.38f + 0.15f * i);
        Flat(p, b.R(0.3f, 0.3f, 0.72f, 0.86f), [&](float x, float yy) {
            return Sdf::Segment(x, yy, b.X(0.45f), y, b.X(0.66f), y, b.L(0.025f)); }, {150, 186, 232, 255});
        Flat(p, b.R(0.28f, 0.3f, 0.45f, 0.86f), [&](float x, float yy) {
            return Sdf::Union(Sdf::Segment(x, yy, b.X(0.31f), y, b.X(0.35f), y + b.L(0.04f), b.L(0.022f)),
                              Sdf::Segment(x, yy, b.X(0.35f), y + b.L(0.04f), b.X(0.41f), y - b.L(0.04f), b.L(0.022f))); },
             {96, 190, 96, 255});
    }
}

void Egg(SdfPainter& p, const Box& b, std::uint64_t hash) {
    const float cx = b.X(0.5f), cy = b.Y(0.53f);
    // The half-width depends on the height, which turns an ellipse into an egg: t is -1 at the top
    // and 1 at the bottom, so it goes from 0.25 * 0.88 = 0.22 to 0.25 * 1.12 = 0.28. The clamp
    // holds it in that range for points sampled above or below the egg, where t would otherwise
    // run on.
    auto egg = [&](float x, float y) {
        const float t = std::clamp((y - cy) / b.L(0.34f), -1.0f, 1.0f);
        const float rx = b.L(0.25f) * (1.0f + 0.12f * t);
        return Sdf::Ellipse(x, y, cx, cy, rx, b.L(0.34f));
    };
    Blob(p, b, b.R(0.15f, 0.1f, 0.85f, 0.95f), egg, {255, 244, 222, 255});
    // The hash decides just the colour of the spots; the shell and the places of the spots are the
    // same for every egg.
    const Rgba spot = ColourMath::Pastel(hash);
    const std::array<PointF, 4> spots{{{0.4f, 0.45f}, {0.6f, 0.6f}, {0.45f, 0.72f}, {0.62f, 0.36f}}};
    for (const auto& s : spots) {
        const float sx = b.X(s.x), sy = b.Y(s.y), r = b.L(0.045f);
        // Intersecting with the egg trims a spot at the shell's edge, so a spot moved outwards
        // would not spill over it.
        Flat(p, Around(sx, sy, r, r), [&](float x, float y) { return Sdf::Intersect(Sdf::Circle(x, y, sx, sy, r), egg(x, y)); },
             Shade(spot, -0.1f));
    }
    Gloss(p, b.X(0.41f), b.Y(0.32f), b.L(0.05f), b.L(0.08f), 170);
}

// The capsule machine of the draw panel: a glass dome full of eggs on a red body with a
// crank and a chute.
void EggMachine(SdfPainter& p, const Box& b) {
    const Rgba body{246, 104, 120, 255}, glass{214, 240, 255, 255}, metal{236, 238, 246, 255};
    const float cx = b.X(0.5f), domeY = b.Y(0.37f), domeR = b.L(0.29f);
    // Body: a wide base under a narrower neck that holds the dome.
    Blob(p, b, b.R(0.14f, 0.56f, 0.86f, 0.97f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, cx, b.Y(0.77f), b.L(0.34f), b.L(0.19f), b.L(0.07f)); }, body);
    // A thin lighter band from 0.615 to 0.665, laid over the upper part of the body, reads as its
    // lit edge.
    Flat(p, b.R(0.16f, 0.6f, 0.84f, 0.68f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, cx, b.Y(0.64f), b.L(0.31f), b.L(0.025f), b.L(0.02f)); }, ColourMath::Shade(body, 0.35f));
    Blob(p, b, b.R(0.26f, 0.52f, 0.74f, 0.62f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, cx, b.Y(0.575f), b.L(0.22f), b.L(0.04f), b.L(0.03f)); }, metal, 0.6f);
    // The glass dome with the eggs inside it.
    const auto dome = [&](float x, float y) { return Sdf::Circle(x, y, cx, domeY, domeR); };
    p.FillOutlined(Around(cx, domeY, domeR + b.L(0.03f), domeR + b.L(0.03f)), dome,
                   Paint::Vertical({236, 249, 255, 255}, glass, domeY - domeR, domeY + domeR), {70, 110, 150, 255},
                   OutlineWidth(b.s) * 0.8f);
    // An entry holds the egg's centre as fractions of the box, its tilt in radians and its colour.
    // The eggs are painted in this order, so where two meet the later one lies in front.
    const struct { float u, v, tilt; Rgba c; } eggs[] = {
        {0.36f, 0.52f, -0.3f, {255, 196, 90, 255}}, {0.5f, 0.55f, 0.1f, {150, 210, 130, 255}},
        {0.64f, 0.51f, 0.4f, {120, 180, 240, 255}}, {0.42f, 0.41f, 0.5f, {250, 142, 160, 255}},
        {0.58f, 0.4f, -0.4f, {190, 150, 236, 255}}, {0.5f, 0.28f, 0.2f, {255, 160, 110, 255}},
        {0.33f, 0.33f, -0.6f, {110, 206, 210, 255}}, {0.67f, 0.3f, 0.7f, {255, 214, 88, 255}}};
    for (const auto& e : eggs) {
        const float ex = b.X(e.u), ey = b.Y(e.v), rx = b.L(0.058f), ry = b.L(0.072f);
        const float c = std::cos(e.tilt), sn = std::sin(e.tilt);
        // The sample point is moved and turned into the egg's own frame, so an upright ellipse at
        // the origin comes out tilted. Adding 0.012 to the dome's distance shrinks the dome by
        // that much, which keeps eggs off the glass edge. The limit is 0.29 - 0.012 = 0.278 from
        // the dome's centre. The first egg sits about 0.205 away and reaches at most 0.072
        // further, to 0.277, so an egg moved further out would be clipped.
        auto egg = [&](float x, float y) {
            const float dx = x - ex, dy = y - ey;
            return Sdf::Intersect(Sdf::Ellipse(dx * c + dy * sn, -dx * sn + dy * c, 0, 0, rx, ry), dome(x, y) + b.L(0.012f));
        };
        // The bounds use ry in both directions: it is the longer half-axis, and a tilted egg can
        // reach nearly that far sideways.
        p.FillOutlined(Around(ex, ey, ry + b.L(0.02f), ry + b.L(0.02f)), egg,
                       Paint::Vertical(ColourMath::Shade(e.c, 0.3f), e.c, ey - ry, ey + ry), OutlineOf(e.c),
                       OutlineWidth(b.s) * 0.45f);
    }
    // The highlight has to follow the eggs to appear on the glass in front of them.
    Gloss(p, cx - domeR * 0.45f, domeY - domeR * 0.5f, domeR * 0.22f, domeR * 0.14f, 200);
    // The cap on top, the crank and the chute the egg rolls out of.
    Blob(p, b, b.R(0.4f, 0.02f, 0.6f, 0.12f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, cx, b.Y(0.075f), b.L(0.09f), b.L(0.04f), b.L(0.035f)); }, body, 0.6f);
    // The knob and the chute are each built as an outlined shape with a flat detail on top, so the
    // detail has to be painted second.
    Blob(p, b, b.R(0.52f, 0.66f, 0.8f, 0.9f), [&](float x, float y) {
        return Sdf::Circle(x, y, b.X(0.65f), b.Y(0.77f), b.L(0.08f)); }, metal, 0.6f);
    Flat(p, b.R(0.52f, 0.66f, 0.8f, 0.9f), [&](float x, float y) {
        return Sdf::Segment(x, y, b.X(0.6f), b.Y(0.77f), b.X(0.7f), b.Y(0.77f), b.L(0.022f)); }, {200, 70, 90, 255});
    Blob(p, b, b.R(0.22f, 0.7f, 0.48f, 0.9f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.35f), b.Y(0.8f), b.L(0.1f), b.L(0.07f), b.L(0.03f)); }, {90, 72, 96, 255}, 0.5f);
    Flat(p, b.R(0.22f, 0.7f, 0.48f, 0.9f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.35f), b.Y(0.82f), b.L(0.07f), b.L(0.035f), b.L(0.02f)); }, {50, 40, 56, 255});
}

void Gift(SdfPainter& p, const Box& b, std::uint64_t) {
    const Rgba box{250, 120, 146, 255}, ribbon{255, 214, 88, 255};
    Blob(p, b, b.R(0.16f, 0.38f, 0.84f, 0.88f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.63f), b.L(0.3f), b.L(0.24f), b.L(0.05f)); }, box);
    Blob(p, b, b.R(0.1f, 0.28f, 0.9f, 0.48f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.38f), b.L(0.36f), b.L(0.09f), b.L(0.04f)); }, Shade(box, 0.12f));
    Flat(p, b.R(0.42f, 0.28f, 0.58f, 0.88f), [&](float x, float y) {
        // The ribbon's box runs from 0.28 to 0.88, slightly more than the gift, and the
        // intersection trims it to the outline of body and lid, 0.29 to 0.87. The two boxes in the
        // union repeat the numbers of the body and the lid above, so a change to either has to be
        // made here as well.
        return Sdf::Intersect(Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.58f), b.L(0.07f), b.L(0.3f), 0),
                              Sdf::Union(Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.63f), b.L(0.3f), b.L(0.24f), b.L(0.05f)),
                                         Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.38f), b.L(0.36f), b.L(0.09f), b.L(0.04f)))); }, ribbon);
    // Mirrors one loop of the bow about the middle. The centres fall at 0.38 and 0.62, and with a
    // half-width of 0.12 the loops touch at 0.5.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = b.X(0.5f + side * 0.12f), ey = b.Y(0.22f);
        Blob(p, b, Around(ex, ey, b.L(0.14f), b.L(0.1f)), [&](float x, float y) {
            return Sdf::Ellipse(x, y, ex, ey, b.L(0.12f), b.L(0.075f)); }, ribbon, 0.7f);
    }
}

void Person(SdfPainter& p, const Box& b, Rgba shirt, bool hat) {
    const Rgba skin{255, 216, 184, 255}, hair{120, 84, 66, 255};
    Blob(p, b, b.R(0.14f, 0.56f, 0.86f, 0.95f), [&](float x, float y) {
        // y - b.Y(0.9f) is negative above that line, so the intersection cuts the ellipse off
        // flat. What remains are shoulders from 0.92 - 0.32 = 0.6 down to 0.9. The head is drawn
        // afterwards and reaches to 0.61, so it slightly overlaps them and no gap shows at the
        // neck.
        return Sdf::Intersect(Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.92f), b.L(0.34f), b.L(0.32f)), y - b.Y(0.9f)); }, shirt);
    Blob(p, b, b.R(0.28f, 0.18f, 0.72f, 0.64f), [&](float x, float y) {
        return Sdf::Circle(x, y, b.X(0.5f), b.Y(0.41f), b.L(0.2f)); }, skin);
    Flat(p, b.R(0.28f, 0.18f, 0.72f, 0.45f), [&](float x, float y) {
        // The hair is the overlap of the head with an equal circle 0.25 higher. In the middle it
        // reaches from the top of the head at 0.21 down to 0.36, and it rises towards the sides.
        // As part of the head's own circle it cannot stick out; if the head moves or grows, the
        // first circle has to follow.
        return Sdf::Intersect(Sdf::Circle(x, y, b.X(0.5f), b.Y(0.41f), b.L(0.2f)),
                              Sdf::Circle(x, y, b.X(0.5f), b.Y(0.16f), b.L(0.2f))); }, hair);
    for (float side : {-1.0f, 1.0f}) {
        const float ex = b.X(0.5f + side * 0.075f), ey = b.Y(0.45f);
        Flat(p, Around(ex, ey, b.L(0.03f), b.L(0.04f)), [&](float x, float y) {
            return Sdf::Ellipse(x, y, ex, ey, b.L(0.022f), b.L(0.03f)); }, {60, 44, 50, 255});
    }
    // The crown spans 0.04 to 0.24 and the brim 0.21 to 0.27, joined into one shape so that a
    // single outline runs round both. The hat comes last because it has to cover the top of the
    // hair, which starts at 0.21.
    if (hat) {
        Blob(p, b, b.R(0.2f, 0.02f, 0.8f, 0.3f), [&](float x, float y) {
            return Sdf::Union(Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.14f), b.L(0.13f), b.L(0.1f), b.L(0.02f)),
                              Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.24f), b.L(0.24f), b.L(0.03f), b.L(0.03f))); },
             {70, 66, 90, 255}, 0.7f);
    }
}

void Clock(SdfPainter& p, const Box& b) {
    const float cx = b.X(0.5f), cy = b.Y(0.52f);
    Blob(p, b, b.R(0.1f, 0.1f, 0.9f, 0.94f), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, b.L(0.36f)); },
         {120, 180, 240, 255});
    Flat(p, b.R(0.18f, 0.2f, 0.82f, 0.84f), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, b.L(0.28f)); },
         {255, 253, 246, 255});
    // Both hands start at the centre and are joined into one fill. The red pin painted after them
    // has radius 0.04 against their 0.03, so it covers the joint.
    Flat(p, b.R(0.2f, 0.2f, 0.8f, 0.8f), [&](float x, float y) {
        return Sdf::Union(Sdf::Segment(x, y, cx, cy, cx, cy - b.L(0.19f), b.L(0.03f)),
                          Sdf::Segment(x, y, cx, cy, cx + b.L(0.13f), cy + b.L(0.06f), b.L(0.03f))); }, {70, 60, 90, 255});
    Flat(p, Around(cx, cy, b.L(0.05f), b.L(0.05f)), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, b.L(0.04f)); },
         {240, 100, 100, 255});
}

void House(SdfPainter& p, const Box& b, bool shop) {
    Blob(p, b, b.R(0.18f, 0.42f, 0.82f, 0.88f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.65f), b.L(0.28f), b.L(0.22f), b.L(0.03f)); }, {255, 240, 214, 255});
    const std::array<PointF, 3> roof{{{b.X(0.1f), b.Y(0.46f)}, {b.X(0.5f), b.Y(0.14f)}, {b.X(0.9f), b.Y(0.46f)}}};
    if (shop) {
        Blob(p, b, b.R(0.1f, 0.22f, 0.9f, 0.5f), [&](float x, float y) {
            return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.37f), b.L(0.38f), b.L(0.12f), b.L(0.05f)); }, {240, 104, 104, 255});
        // The stripes are centred at 0.26, 0.5 and 0.74 and are 0.12 wide, which leaves gaps of
        // the same 0.12 between them where the awning shows through.
        for (int i = 0; i < 3; ++i) {
            const float sx = b.X(0.26f + 0.24f * i);
            Flat(p, b.R(0.1f, 0.25f, 0.9f, 0.49f), [&](float x, float y) {
                return Sdf::Intersect(Sdf::RoundBox(x, y, sx, b.Y(0.37f), b.L(0.06f), b.L(0.11f), 0),
                                      Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.37f), b.L(0.37f), b.L(0.11f), b.L(0.05f))); },
                 {255, 250, 244, 255});
        }
    } else {
        // Subtracting 0.04 rounds the triangle's corners and also widens the roof to about 0.06
        // and 0.94, well past the walls, which span 0.22 to 0.78. The bounds are wider than the
        // triangle to make room for that.
        Blob(p, b, b.R(0.05f, 0.08f, 0.95f, 0.52f), [&](float x, float y) { return Sdf::Polygon(x, y, roof) - b.L(0.04f); },
             {240, 110, 100, 255});
    }
    // The door's lower edge, 0.75 + 0.12 = 0.87, meets that of the wall, 0.65 + 0.22, so the two
    // have to move together.
    Blob(p, b, b.R(0.4f, 0.58f, 0.6f, 0.88f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.75f), b.L(0.08f), b.L(0.12f), b.L(0.04f)); }, {190, 130, 86, 255}, 0.6f);
}

void Note(SdfPainter& p, const Box& b) {
    // Heads, stems and beam are united before painting, so one outline runs round the whole note.
    // Painted one by one, the parts would show outlines where they cross. The stems at 0.42 and
    // 0.79 lie just inside the right edges of the heads, at 0.44 and 0.81.
    Blob(p, b, b.R(0.1f, 0.1f, 0.9f, 0.9f), [&](float x, float y) {
        float d = Sdf::Ellipse(x, y, b.X(0.33f), b.Y(0.72f), b.L(0.11f), b.L(0.085f));
        d = Sdf::Union(d, Sdf::Ellipse(x, y, b.X(0.7f), b.Y(0.64f), b.L(0.11f), b.L(0.085f)));
        d = Sdf::Union(d, Sdf::Segment(x, y, b.X(0.42f), b.Y(0.7f), b.X(0.42f), b.Y(0.24f), b.L(0.035f)));
        d = Sdf::Union(d, Sdf::Segment(x, y, b.X(0.79f), b.Y(0.62f), b.X(0.79f), b.Y(0.18f), b.L(0.035f)));
        return Sdf::Union(d, Sdf::Segment(x, y, b.X(0.42f), b.Y(0.26f), b.X(0.79f), b.Y(0.19f), b.L(0.06f)));
    }, {150, 130, 236, 255});
}

void Lock(SdfPainter& p, const Box& b) {
    Blob(p, b, b.R(0.22f, 0.1f, 0.78f, 0.6f), [&](float x, float y) {
        // Taking fabs of a circle's distance and subtracting 0.05 leaves a ring, here between the
        // radii 0.12 and 0.22. The intersection keeps the part above 0.5, the shackle. Its cut
        // ends are hidden by the body painted next, which starts at 0.44, so the order of the two
        // matters.
        return Sdf::Intersect(std::fabs(Sdf::Circle(x, y, b.X(0.5f), b.Y(0.42f), b.L(0.17f))) - b.L(0.05f), y - b.Y(0.5f)); },
         {196, 202, 218, 255});
    Blob(p, b, b.R(0.18f, 0.42f, 0.82f, 0.9f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.66f), b.L(0.29f), b.L(0.22f), b.L(0.06f)); }, {255, 200, 70, 255});
    Flat(p, b.R(0.4f, 0.52f, 0.6f, 0.82f), [&](float x, float y) {
        return Sdf::Union(Sdf::Circle(x, y, b.X(0.5f), b.Y(0.62f), b.L(0.05f)),
                          Sdf::Segment(x, y, b.X(0.5f), b.Y(0.62f), b.X(0.5f), b.Y(0.74f), b.L(0.025f))); }, {120, 80, 40, 255});
}

void Disc(SdfPainter& p, const Box& b, Rgba c) {
    const float ow = OutlineWidth(b.s);
    // The radius gives up the outline's width, so that the outline has room inside the box.
    const float cx = b.X(0.5f), cy = b.Y(0.5f), r = b.L(0.5f) - ow;
    p.FillOutlined(Around(cx, cy, r, r), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, r); },
                   Paint::Solid(Shade(c, -0.25f)), OutlineOf(c), ow);
    // A second disc, smaller and moved up, leaves a rim of the darker first one that is thickest
    // at the bottom and gives the button its depth. It ends 0.06 + 0.93 = 0.99 r above the centre
    // but 0.93 - 0.06 = 0.87 r below it, so the rim is 0.01 r at the top and 0.13 r at the bottom.
    p.Fill(Around(cx, cy, r, r), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy - r * 0.06f, r * 0.93f); },
           Paint::Vertical(Shade(c, 0.3f), c, cy - r, cy + r));
    Gloss(p, cx - r * 0.45f, cy - r * 0.5f, r * 0.16f, r * 0.11f, 150);
}

void Info(SdfPainter& p, const Box& b) {
    Disc(p, b.s > 0 ? Box{b.X(0.12f), b.Y(0.12f), b.L(0.76f)} : b, {96, 168, 240, 255});
    // The letter is placed in the full box and not in the smaller one given to Disc. It still sits
    // in the middle, because the disc's box is centred too: 0.12 + 0.76 / 2 = 0.5.
    Flat(p, b.R(0.4f, 0.2f, 0.6f, 0.8f), [&](float x, float y) {
        return Sdf::Union(Sdf::Circle(x, y, b.X(0.5f), b.Y(0.32f), b.L(0.05f)),
                          Sdf::Segment(x, y, b.X(0.5f), b.Y(0.45f), b.X(0.5f), b.Y(0.68f), b.L(0.045f))); }, {255, 255, 255, 255});
}

void Check(SdfPainter& p, const Box& b) {
    // The two strokes share the point 0.42, 0.7, and their round ends of the same radius make a
    // smooth corner there.
    Blob(p, b, b.R(0.1f, 0.15f, 0.9f, 0.85f), [&](float x, float y) {
        return Sdf::Union(Sdf::Segment(x, y, b.X(0.24f), b.Y(0.52f), b.X(0.42f), b.Y(0.7f), b.L(0.08f)),
                          Sdf::Segment(x, y, b.X(0.42f), b.Y(0.7f), b.X(0.76f), b.Y(0.3f), b.L(0.08f))); }, {110, 204, 98, 255});
}

void PlusMinus(SdfPainter& p, const Box& b, bool plus) {
    const Rgba c = plus ? Rgba{110, 204, 98, 255} : Rgba{240, 104, 100, 255};
    Blob(p, b, b.R(0.12f, 0.12f, 0.88f, 0.88f), [&](float x, float y) {
        // The horizontal stroke serves both signs. The vertical one is joined to it before
        // painting, so the plus gets one outline with no line across its middle.
        float d = Sdf::Segment(x, y, b.X(0.24f), b.Y(0.5f), b.X(0.76f), b.Y(0.5f), b.L(0.085f));
        if (plus) d = Sdf::Union(d, Sdf::Segment(x, y, b.X(0.5f), b.Y(0.24f), b.X(0.5f), b.Y(0.76f), b.L(0.085f)));
        return d; }, c);
}

void Paper(SdfPainter& p, const Box& b, std::uint64_t hash) {
    // The step from 0.62, 0.12 to 0.78, 0.28 cuts the upper right corner off at 45 degrees.
    const std::array<PointF, 5> sheet{{{b.X(0.24f), b.Y(0.12f)}, {b.X(0.62f), b.Y(0.12f)}, {b.X(0.78f), b.Y(0.28f)},
                                       {b.X(0.78f), b.Y(0.88f)}, {b.X(0.24f), b.Y(0.88f)}}};
    Blob(p, b, b.R(0.18f, 0.06f, 0.84f, 0.94f), [&](float x, float y) { return Sdf::Polygon(x, y, sheet) - b.L(0.02f); },
         {255, 252, 242, 255});
    // The heading band is the one part coloured from the hash, so papers with different names can
    // be told apart by it.
    const Rgba band = ColourMath::Pastel(hash);
    Flat(p, b.R(0.3f, 0.24f, 0.62f, 0.4f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.45f), b.Y(0.32f), b.L(0.14f), b.L(0.06f), b.L(0.02f)); }, Shade(band, -0.1f));
    for (int i = 0; i < 3; ++i) {
        const float y = b.Y(0.5f + 0.11f * i);
        Flat(p, b.R(0.3f, 0.4f, 0.72f, 0.8f), [&](float x, float yy) {
            // The comparison counts as 0 or 1, so the third line ends at 0.60 and the other two at
            // 0.68, like the last line of a paragraph.
            return Sdf::Segment(x, yy, b.X(0.33f), y, b.X(0.68f - 0.08f * (i == 2)), y, b.L(0.022f)); }, {184, 190, 210, 255});
    }
}

void Chart(SdfPainter& p, const Box& b) {
    const std::array<Rgba, 3> colours{{{120, 190, 250, 255}, {255, 196, 80, 255}, {120, 210, 120, 255}}};
    const std::array<float, 3> heights{0.3f, 0.5f, 0.65f};
    for (int i = 0; i < 3; ++i) {
        // The bars stand on a common base at 0.82. A height of 0.5 gives a top of 0.32, and the
        // box below then gets its centre at 0.57 and a half-height of 0.25. colours and heights
        // are read with the same index and have to keep the same length as the loop.
        const float cx = b.X(0.28f + 0.22f * i), top = b.Y(0.82f - heights[i]);
        Blob(p, b, b.R(0.1f, 0.1f, 0.9f, 0.9f), [&](float x, float y) {
            return Sdf::RoundBox(x, y, cx, (top + b.Y(0.82f)) / 2, b.L(0.08f), (b.Y(0.82f) - top) / 2, b.L(0.03f)); }, colours[i], 0.7f);
    }
}

void Bolt(SdfPainter& p, const Box& b) {
    // The corners follow the outline in order, which Polygon relies on. The third and the sixth
    // are the inward notches that make the zigzag; swapping neighbours would let the edges cross.
    const std::array<PointF, 6> bolt{{{b.X(0.58f), b.Y(0.08f)}, {b.X(0.24f), b.Y(0.54f)}, {b.X(0.47f), b.Y(0.54f)},
                                      {b.X(0.4f), b.Y(0.92f)}, {b.X(0.78f), b.Y(0.42f)}, {b.X(0.54f), b.Y(0.42f)}}};
    Blob(p, b, b.R(0.15f, 0.02f, 0.85f, 0.98f), [&](float x, float y) { return Sdf::Polygon(x, y, bolt) - b.L(0.025f); },
         {255, 214, 70, 255});
}

void Cola(SdfPainter& p, const Box& b) {
    const std::array<PointF, 4> cup{{{b.X(0.28f), b.Y(0.3f)}, {b.X(0.72f), b.Y(0.3f)}, {b.X(0.64f), b.Y(0.9f)}, {b.X(0.36f), b.Y(0.9f)}}};
    // The straw comes first, so that the cup and the lid, which spans 0.235 to 0.325, hide its
    // lower end at 0.3.
    Flat(p, b.R(0.45f, 0.04f, 0.7f, 0.35f), [&](float x, float y) {
        return Sdf::Segment(x, y, b.X(0.52f), b.Y(0.3f), b.X(0.62f), b.Y(0.06f), b.L(0.03f)); }, {110, 200, 240, 255});
    Blob(p, b, b.R(0.22f, 0.26f, 0.78f, 0.94f), [&](float x, float y) { return Sdf::Polygon(x, y, cup) - b.L(0.02f); },
         {240, 96, 96, 255});
    Flat(p, b.R(0.28f, 0.5f, 0.72f, 0.66f), [&](float x, float y) {
        // fabs(y - b.Y(0.58f)) - b.L(0.05f) describes a level band from 0.53 to 0.63 without ends.
        // The intersection with the cup gives the band the cup's slanted sides. It uses the
        // polygon without the 0.02 of rounding, so the band stops just short of the cup's edge.
        return Sdf::Intersect(Sdf::Polygon(x, y, cup), std::fabs(y - b.Y(0.58f)) - b.L(0.05f)); }, {255, 250, 244, 255});
    Blob(p, b, b.R(0.22f, 0.22f, 0.78f, 0.34f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.28f), b.L(0.26f), b.L(0.045f), b.L(0.04f)); }, {255, 240, 230, 255}, 0.6f);
}

void Bell(SdfPainter& p, const Box& b) {
    const float cx = b.X(0.5f);
    Blob(p, b, b.R(0.12f, 0.1f, 0.88f, 0.84f), [&](float x, float y) {
        // The ellipse is cut off at 0.72, the middle of the rim, which spans 0.66 to 0.78 and so
        // covers the cut.
        const float dome = Sdf::Intersect(Sdf::Ellipse(x, y, cx, b.Y(0.52f), b.L(0.27f), b.L(0.36f)), y - b.Y(0.72f));
        const float rim = Sdf::RoundBox(x, y, cx, b.Y(0.72f), b.L(0.34f), b.L(0.06f), b.L(0.06f));
        return Sdf::Union(Sdf::Union(dome, rim), Sdf::Circle(x, y, cx, b.Y(0.15f), b.L(0.05f)));
    }, {255, 204, 70, 255});
    // Painted after the bell, the clapper lies in front of the rim: its top at 0.765 overlaps the
    // rim's lower edge at 0.78, which keeps the two connected.
    Blob(p, b, Around(cx, b.Y(0.83f), b.L(0.08f), b.L(0.08f)), [&](float x, float y) {
        return Sdf::Circle(x, y, cx, b.Y(0.83f), b.L(0.065f)); }, {240, 150, 60, 255}, 0.6f);
    Gloss(p, b.X(0.4f), b.Y(0.38f), b.L(0.04f), b.L(0.09f), 150);
}

void Screen(SdfPainter& p, const Box& b) {
    Blob(p, b, b.R(0.1f, 0.18f, 0.9f, 0.82f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.5f), b.L(0.38f), b.L(0.3f), b.L(0.08f)); }, {120, 100, 200, 255});
    const std::array<PointF, 3> play{{{b.X(0.42f), b.Y(0.36f)}, {b.X(0.64f), b.Y(0.5f)}, {b.X(0.42f), b.Y(0.64f)}}};
    Flat(p, b.R(0.35f, 0.3f, 0.7f, 0.7f), [&](float x, float y) { return Sdf::Polygon(x, y, play) - b.L(0.02f); }, {255, 255, 255, 255});
}

void Apple(SdfPainter& p, const Box& b) {
    Blob(p, b, b.R(0.12f, 0.2f, 0.88f, 0.92f), [&](float x, float y) {
        // The circles have radius 0.25 and centres 0.2 apart, so they overlap widely and leave a
        // small dent at the top and the bottom, as an apple has.
        return Sdf::Union(Sdf::Circle(x, y, b.X(0.4f), b.Y(0.58f), b.L(0.25f)), Sdf::Circle(x, y, b.X(0.6f), b.Y(0.58f), b.L(0.25f))); },
         {240, 90, 90, 255});
    Blob(p, b, b.R(0.45f, 0.08f, 0.8f, 0.36f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.62f), b.Y(0.24f), b.L(0.12f), b.L(0.06f)); }, {110, 200, 96, 255}, 0.6f);
    Gloss(p, b.X(0.34f), b.Y(0.46f), b.L(0.05f), b.L(0.07f), 160);
}

void Carrot(SdfPainter& p, const Box& b) {
    // The leaves go first because the body has to cover their lower ends: they reach down to 0.36,
    // while the body with its rounding starts at about 0.28.
    for (float a : {-0.12f, 0.0f, 0.12f}) {
        Blob(p, b, b.R(0.3f, 0.05f, 0.7f, 0.4f), [&](float x, float y) {
            return Sdf::Ellipse(x, y, b.X(0.5f + a), b.Y(0.22f), b.L(0.05f), b.L(0.14f)); }, {110, 200, 96, 255}, 0.6f);
    }
    const std::array<PointF, 3> body{{{b.X(0.3f), b.Y(0.34f)}, {b.X(0.7f), b.Y(0.34f)}, {b.X(0.5f), b.Y(0.92f)}}};
    Blob(p, b, b.R(0.22f, 0.28f, 0.78f, 0.96f), [&](float x, float y) { return Sdf::Polygon(x, y, body) - b.L(0.06f); },
         {255, 150, 60, 255});
}

void Pattern(SdfPainter& p, const Box& b, std::uint64_t hash) {
    const Rgba c = ColourMath::Pastel(hash);
    // The tile is kept as a lambda because it is needed twice, as the painted shape and as the
    // limit for the marks on it.
    auto tile = [&](float x, float y) { return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.5f), b.L(0.34f), b.L(0.3f), b.L(0.06f)); };
    Blob(p, b, b.R(0.1f, 0.14f, 0.9f, 0.86f), tile, c);
    // Bit 7 of the hash chooses the pattern, 0 for stripes and 1 for dots, so a name keeps its
    // pattern between runs as long as its hash stays the same.
    const bool stripes = (hash >> 7) % 2 == 0;
    Flat(p, b.R(0.14f, 0.18f, 0.86f, 0.82f), [&](float x, float y) {
        const float cell = b.L(0.12f);
        // Measuring from the box's corner makes the pattern move along with the picture. It also
        // keeps lx and ly positive over the tile, which matters because fmod returns negative
        // results for negative input and would break the repeat.
        const float lx = x - b.X(0), ly = y - b.Y(0);
        // lx + ly is constant along a diagonal. fmod folds it into a period of two cells, and fabs
        // gives the distance from that period's middle. With a cell of 0.12 the period is 0.24,
        // and values within 0.042 of 0.12 are painted, which makes slanted stripes. The dots
        // repeat one circle every 0.18 in both directions, centred at 0.09 with a radius of about
        // 0.034.
        float d = stripes ? std::fabs(std::fmod(lx + ly, cell * 2) - cell) - cell * 0.35f
                          : Sdf::Circle(std::fmod(lx, cell * 1.5f), std::fmod(ly, cell * 1.5f), cell * 0.75f, cell * 0.75f, cell * 0.28f);
        // Adding 0.03 pulls the limit inwards, so the marks end before the tile's edge and leave a
        // plain border.
        return Sdf::Intersect(d, tile(x, y) + b.L(0.03f));
    }, Shade(c, 0.45f));
}

void Sign(SdfPainter& p, const Box& b, std::uint64_t hash) {
    Blob(p, b, b.R(0.42f, 0.4f, 0.58f, 0.94f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.7f), b.L(0.04f), b.L(0.22f), b.L(0.02f)); }, {190, 130, 86, 255}, 0.6f);
    Blob(p, b, b.R(0.1f, 0.12f, 0.9f, 0.56f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.34f), b.L(0.38f), b.L(0.2f), b.L(0.06f)); }, ColourMath::Pastel(hash));
    // The star takes a box of its own, 0.28 wide. Its middle is 0.36 + 0.14 = 0.5 across and 0.2 +
    // 0.14 = 0.34 down, which is the centre of the board.
    Star(p, Box{b.X(0.36f), b.Y(0.2f), b.L(0.28f)}, {255, 214, 80, 255});
}

void Mailbox(SdfPainter& p, const Box& b) {
    Blob(p, b, b.R(0.44f, 0.5f, 0.56f, 0.94f), [&](float x, float y) {
        return Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.72f), b.L(0.035f), b.L(0.2f), b.L(0.02f)); }, {190, 130, 86, 255}, 0.6f);
    Blob(p, b, b.R(0.16f, 0.16f, 0.84f, 0.58f), [&](float x, float y) {
        // The rounded top is an ellipse cut off at 0.45, the middle of the lower box. The box
        // itself begins at 0.34, so the two overlap and the union shows no seam.
        return Sdf::Union(Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.45f), b.L(0.32f), b.L(0.11f), b.L(0.03f)),
                          Sdf::Intersect(Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.36f), b.L(0.32f), b.L(0.16f)), y - b.Y(0.45f))); },
         {96, 160, 236, 255});
    Blob(p, b, b.R(0.66f, 0.14f, 0.86f, 0.44f), [&](float x, float y) {
        return Sdf::Union(Sdf::Segment(x, y, b.X(0.72f), b.Y(0.4f), b.X(0.72f), b.Y(0.2f), b.L(0.025f)),
                          Sdf::RoundBox(x, y, b.X(0.78f), b.Y(0.22f), b.L(0.06f), b.L(0.04f), b.L(0.01f))); }, {240, 96, 96, 255}, 0.5f);
}

void Bone(SdfPainter& p, const Box& b) {
    Blob(p, b, b.R(0.08f, 0.25f, 0.92f, 0.75f), [&](float x, float y) {
        float d = Sdf::Segment(x, y, b.X(0.28f), b.Y(0.5f), b.X(0.72f), b.Y(0.5f), b.L(0.08f));
        // The four knobs come from combining two columns with two rows. Those at one end are 0.18
        // apart with radius 0.1, so they just overlap and keep the notch between them.
        for (float u : {0.22f, 0.78f}) {
            for (float v : {0.41f, 0.59f}) d = Sdf::Union(d, Sdf::Circle(x, y, b.X(u), b.Y(v), b.L(0.1f)));
        }
        return d; }, {255, 246, 228, 255});
}

void Paw(SdfPainter& p, const Box& b, Rgba c) {
    Flat(p, b.R(0, 0, 1, 1), [&](float x, float y) {
        float d = Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.62f), b.L(0.2f), b.L(0.16f));
        // The toes are stored as fractions and mirrored about 0.5; the conversion to pixels
        // happens in the loop below.
        const std::array<PointF, 4> toes{{{0.26f, 0.42f}, {0.41f, 0.3f}, {0.59f, 0.3f}, {0.74f, 0.42f}}};
        for (const auto& t : toes) d = Sdf::Union(d, Sdf::Ellipse(x, y, b.X(t.x), b.Y(t.y), b.L(0.075f), b.L(0.09f)));
        return d; }, c);
}

}  // namespace

void Coin(SdfPainter& p, RectF area) {
    const Box b = Square(area);
    const float ow = OutlineWidth(b.s);
    const float cx = b.X(0.5f), cy = b.Y(0.5f), r = b.L(0.5f) - ow;
    p.FillOutlined(Around(cx, cy, r, r), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, r); },
                   Paint::Vertical({255, 222, 110, 255}, {230, 146, 36, 255}, cy - r, cy + r), {150, 84, 30, 255}, ow);
    const float ri = r * 0.74f;
    // The inner disc's gradient runs the other way from the rim's, darker at the top and lighter
    // at the bottom, which makes the face look sunken.
    p.Fill(Around(cx, cy, ri, ri), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, ri); },
           Paint::Vertical({240, 166, 46, 255}, {255, 226, 120, 255}, cy - ri, cy + ri));
    // The paw's box starts 0.8 ri up and left of the centre and is 1.6 ri wide, so it is centred
    // on the coin.
    Paw(p, Box{cx - ri * 0.8f, cy - ri * 0.8f, ri * 1.6f}, {222, 142, 34, 255});
    p.Fill(Around(cx, cy, r, r), [&](float x, float y) {
        // A glint on the rim: the first part is a ring from 0.81 r to 0.91 r, the second keeps the
        // side where (x - cx) + (y - cy) is below -0.5 r. The top of the ring, at 0, -0.86 r,
        // gives -0.86 r and is kept, while its right end gives +0.86 r and is dropped. What is
        // left is an arc around the upper left.
        return Sdf::Intersect(std::fabs(Sdf::Circle(x, y, cx, cy, r * 0.86f)) - r * 0.05f, (x - cx) + (y - cy) + r * 0.5f); },
           Paint::Solid({255, 255, 255, 120}));
    Gloss(p, cx - r * 0.45f, cy - r * 0.5f, r * 0.14f, r * 0.1f, 210);
}

void Diamond(SdfPainter& p, RectF area) {
    const Box b = Square(area);
    const float ow = OutlineWidth(b.s);
    const std::array<PointF, 6> gem{{{b.X(0.08f), b.Y(0.38f)}, {b.X(0.28f), b.Y(0.14f)}, {b.X(0.72f), b.Y(0.14f)},
                                     {b.X(0.92f), b.Y(0.38f)}, {b.X(0.5f), b.Y(0.9f)}, {b.X(0.5f), b.Y(0.9f)}}};
    const std::array<PointF, 5> outline{{gem[0], gem[1], gem[2], gem[3], gem[4]}};
    const Rgba base{110, 200, 255, 255};
    p.FillOutlined(b.R(0, 0, 1, 1), [&](float x, float y) { return Sdf::Polygon(x, y, outline) - b.L(0.02f); },
                   Paint::Solid(base), {40, 84, 160, 255}, ow);
    // The facets reuse the corners of gem, so they follow the outline when it changes. The inner
    // points 0.36, 0.38 and 0.64, 0.38 are written out again in the left and right facets and have
    // to agree. Areas that no facet covers, such as the middle below the table, keep the base
    // colour.
    const std::array<PointF, 4> table{{gem[1], gem[2], {b.X(0.64f), b.Y(0.38f)}, {b.X(0.36f), b.Y(0.38f)}}};
    p.Fill(b.R(0, 0, 1, 1), [&](float x, float y) { return Sdf::Polygon(x, y, table); }, Paint::Solid({200, 240, 255, 255}));
    const std::array<PointF, 3> left{{gem[0], {b.X(0.36f), b.Y(0.38f)}, gem[4]}};
    p.Fill(b.R(0, 0, 1, 1), [&](float x, float y) { return Sdf::Polygon(x, y, left); }, Paint::Solid({150, 220, 255, 255}));
    const std::array<PointF, 3> right{{gem[3], {b.X(0.64f), b.Y(0.38f)}, gem[4]}};
    p.Fill(b.R(0, 0, 1, 1), [&](float x, float y) { return Sdf::Polygon(x, y, right); }, Paint::Solid({70, 160, 240, 255}));
    // Four points and a turn of 0 give a cross-shaped sparkle with its tips right, down, left and
    // up. The inner radius of 0.025 against 0.09 makes the tips thin.
    const auto sparkle = StarPoints(b.X(0.3f), b.Y(0.3f), b.L(0.09f), b.L(0.025f), 4, 0);
    p.Fill(b.R(0, 0, 1, 1), [&](float x, float y) { return Sdf::Polygon(x, y, sparkle); }, Paint::Solid({255, 255, 255, 230}));
}

// Compares s with whole words, case included, and the first list that holds it wins. On false
// nothing has been painted, so Icon and Skill can draw a fallback into the same place. A new word
// has to go into one list only, since a second entry further down would never be reached.
bool Glyph(SdfPainter& p, Box b, const std::string& s, std::uint64_t hash) {
    auto is = [&](std::initializer_list<const char*> words) {
        for (const char* w : words) {
            if (s == w) return true;
        }
        return false;
    };
    if (is({"setting", "settings", "gear", "shezhi"})) Gear(p, b);
    else if (is({"task", "renwu", "list"})) Clipboard(p, b, hash);
    else if (is({"egg"})) Egg(p, b, hash);
    else if (is({"gacha"})) EggMachine(p, b);
    else if (is({"gift", "welfare", "fuli"})) Gift(p, b, hash);
    else if (is({"manager", "people", "customer", "receptionist", "washman", "massagist", "breeder"}))
        Person(p, b, ColourMath::Pastel(hash), false);
    else if (is({"investor", "rich"})) Person(p, b, {96, 150, 230, 255}, true);
    else if (is({"offline", "clock", "time"})) Clock(p, b);
    else if (is({"shop", "store", "build"})) House(p, b, true);
    else if (is({"home"})) House(p, b, false);
    else if (is({"music", "sound", "voice"})) Note(p, b);
    else if (is({"star"})) Star(p, b, {255, 210, 70, 255});
    else if (is({"heart"})) Heart(p, b, {250, 110, 140, 255});
    else if (is({"lock"})) Lock(p, b);
    else if (is({"info", "question"})) Info(p, b);
    else if (is({"check", "ok"})) Check(p, b);
    else if (is({"plus", "add"})) PlusMinus(p, b, true);
    else if (is({"minus"})) PlusMinus(p, b, false);
    else if (is({"leaflet", "paper"})) Paper(p, b, hash);
    else if (is({"stats", "chart"})) Chart(p, b);
    else if (is({"speed"})) Bolt(p, b);
    else if (is({"cola"})) Cola(p, b);
    else if (is({"bell", "sauna"})) Bell(p, b);
    else if (is({"ad", "video"})) Screen(p, b);
    else if (is({"apple", "fruit", "buffet"})) Apple(p, b);
    else if (is({"carrot", "vegetables"})) Carrot(p, b);
    else if (is({"mat", "welcomemat", "carpet", "floor", "wallpaper", "mural", "curtain", "showercurtain", "windowcurtains"}))
        Pattern(p, b, hash);
    else if (is({"sign", "billboard"})) Sign(p, b, hash);
    else if (is({"mailbox"})) Mailbox(p, b);
    else if (is({"bone", "treat"})) Bone(p, b);
    else if (is({"card", "cards", "kapai"})) {
        // The card is drawn by the regular card painter in an upright area 0.64 wide and 0.88
        // high. Just the hash is handed on to it.
        SpriteTraits mini;
        mini.hash = hash;
        Card(p, b.R(0.18f, 0.06f, 0.82f, 0.94f), mini, "card_star");
    }
    else if (is({"growup", "upgrade", "levelup", "up"})) Arrow(p, b.R(0.08f, 0.08f, 0.92f, 0.92f), {110, 204, 98, 255}, ArrowDirection::Up);
    else if (is({"coin", "gold"})) Coin(p, b.R(0.1f, 0.1f, 0.9f, 0.9f));
    else if (is({"diamond", "gem"})) Diamond(p, b.R(0.1f, 0.1f, 0.9f, 0.9f));
    else return false;
    return true;
}

void Icon(SdfPainter& p, RectF area, const std::string& subject, std::uint64_t hash, std::optional<Rgba> colour) {
    const Box b = Square(area);
    // With a colour the glyph sits in a smaller box on a disc, from 0.16 to 0.84 across and 0.14
    // to 0.82 down, slightly raised. An unknown subject gets a star there. Without a colour the
    // glyph fills the square, and an unknown subject gets the picture Generic derives from the
    // hash.
    if (colour) {
        Disc(p, b, *colour);
        if (!Glyph(p, Box{b.X(0.16f), b.Y(0.14f), b.L(0.68f)}, subject, hash)) Star(p, Box{b.X(0.16f), b.Y(0.14f), b.L(0.68f)}, {255, 230, 120, 255});
        return;
    }
    if (!Glyph(p, b, subject, hash)) Generic(p, area, hash);
}

void Skill(SdfPainter& p, RectF area, const std::string& subject, std::uint64_t hash) {
    const Box b = Square(area);
    const float ow = OutlineWidth(b.s);
    const float cx = b.X(0.5f), cy = b.Y(0.5f), r = b.L(0.5f) - ow;
    // A golden rim around a sky disc marks skills apart from plain icons.
    p.FillOutlined(Around(cx, cy, r, r), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, r); },
                   Paint::Vertical({255, 226, 120, 255}, {236, 156, 44, 255}, cy - r, cy + r), {140, 80, 30, 255}, ow);
    // Radius 0.82 r leaves 0.18 r of the golden disc visible as the rim, so this fill has to
    // follow the one above.
    p.Fill(Around(cx, cy, r, r), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, r * 0.82f); },
           Paint::Vertical({190, 232, 255, 255}, {120, 186, 246, 255}, cy - r, cy + r));
    std::string g = subject;
    // These three subjects show a person here. Without the mapping, "add" would reach Glyph and
    // come out as a plus sign. An empty subject is settled by the hash: an odd one gives "speed",
    // an even one "star".
    if (g == "people" || g == "add" || g == "customer") g = "people";
    else if (g.empty()) g = (hash % 2) ? "speed" : "star";
    const Box inner{b.X(0.18f), b.Y(0.16f), b.L(0.64f)};
    if (!Glyph(p, inner, g, hash)) Star(p, inner, {255, 210, 70, 255});
    Gloss(p, cx - r * 0.5f, cy - r * 0.55f, r * 0.14f, r * 0.09f, 190);
}

void Generic(SdfPainter& p, RectF area, std::uint64_t hash) {
    const Box b = Square(area, 0.94f);
    const Rgba c = ColourMath::Pastel(hash);
    const float cx = b.X(0.5f), cy = b.Y(0.5f);
    // Takes the shape from the bits above the lowest 24. If hash >> 24 is 10, the remainder is 4
    // and a heart is drawn; a remainder of 5 has no case of its own and falls to the flower in
    // default.
    const int shape = static_cast<int>((hash >> 24) % 6);
    const RectF all = b.R(0, 0, 1, 1);
    switch (shape) {
        case 0: Blob(p, b, all, [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, b.L(0.42f)); }, c, 1.0f); break;
        case 1: Blob(p, b, all, [&](float x, float y) { return Sdf::RoundBox(x, y, cx, cy, b.L(0.4f), b.L(0.4f), b.L(0.12f)); }, c, 1.0f); break;
        case 2: {
            // Equal radii turn three points into six corners at the same distance, a hexagon, and
            // the turn of 0 puts one of them at the right.
            const auto hex = StarPoints(cx, cy, b.L(0.44f), b.L(0.44f), 3, 0);
            Blob(p, b, all, [&](float x, float y) { return Sdf::Polygon(x, y, hex) - b.L(0.03f); }, c, 1.0f);
            break;
        }
        case 3: Star(p, b, c); break;
        case 4: Heart(p, b, c); break;
        default: {
            auto flower = [&](float x, float y) {
                // Starts far larger than any distance in the picture, so the first petal replaces
                // it. The five petals have radius 0.17 and lie 0.22 from the centre, which leaves
                // a small opening of about 0.05 in the middle. The disc of radius 0.11 painted
                // after the switch covers it.
                float d = 1e9f;
                for (int i = 0; i < 5; ++i) {
                    const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
                    d = Sdf::Union(d, Sdf::Circle(x, y, cx + std::cos(a) * b.L(0.22f), cy + std::sin(a) * b.L(0.22f), b.L(0.17f)));
                }
                return d;
            };
            Blob(p, b, all, flower, c, 1.0f);
            break;
        }
    }
    // A contrasting centre makes the picture read as intended rather than blank.
    const Rgba centre = ColourMath::Pastel(hash * 31 + 7);
    // The centre's colour comes from the same hash through hash * 31 + 7, so a name keeps both its
    // colours. The product may exceed 64 bits, which for an unsigned type wraps around in a
    // defined way.
    Blob(p, b, Around(cx, cy, b.L(0.14f), b.L(0.14f)), [&](float x, float y) { return Sdf::Circle(x, y, cx, cy, b.L(0.11f)); },
         Shade(centre, 0.2f), 0.6f);
    Gloss(p, b.X(0.36f), b.Y(0.3f), b.L(0.06f), b.L(0.04f), 170);
}

}  // namespace SpriteArt
