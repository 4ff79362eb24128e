// Room furniture for the stage pictures: the room's piece (desk, bathtub, dresser, bed,
// pool) in a palette that grows richer with the stage tier, with one more decoration per
// step inside the tier.
#include "engine/gfx/SpriteArt.h"

#include <array>
#include <cmath>

namespace SpriteArt {

using ColourMath::Shade;

namespace {

// Draws one piece of furniture as layered shapes, later calls painting over earlier ones. Machine
// turns the stage number into a tier, which picks a Tier palette, and a step, which sets how many
// sparkles are added; the subject word picks the drawing function. The drawing functions share one
// painter, box and palette and keep no state, so the order of calls is what decides which part
// covers which. Shapes are signed distance functions, negative inside: subtracting a constant
// grows a shape, and taking the absolute value first turns it into a ring.
struct Tier {
    Rgba main;
    Rgba accent;
    Rgba trim;
};

// Tier 4 has no case of its own and lands in default together with any number outside 1 to 3, so a
// new tier needs a case here as well as a higher upper bound in Machine's clamp.
Tier TierOf(int tier) {
    switch (tier) {
        case 1: return {{214, 166, 116, 255}, {150, 200, 240, 255}, {186, 136, 96, 255}};
        case 2: return {{140, 214, 184, 255}, {250, 170, 192, 255}, {255, 250, 240, 255}};
        case 3: return {{190, 162, 240, 255}, {255, 210, 100, 255}, {255, 214, 110, 255}};
        default: return {{255, 232, 242, 255}, {255, 196, 60, 255}, {255, 200, 60, 255}};
    }
}

template <class F>
void MachinePart(SdfPainter& p, const Box& b, RectF bbox, F&& sdf, Rgba c) {
    // The gradient runs over the height of bbox and not of the shape, so enlarging a bbox to make
    // room also shifts the colours inside the shape.
    p.FillOutlined(bbox, sdf, Paint::Vertical(Shade(c, 0.22f), Shade(c, -0.08f), bbox.y, bbox.y + bbox.h), OutlineOf(c),
                   OutlineWidth(b.s) * 0.7f);
}

auto RBox(const Box& b, float u0, float v0, float u1, float v1, float r) {
    // The corner numbers are copied but the box is held by reference, so the returned function
    // must not outlive the caller's box. The two corners become a centre and half sizes: u from
    // 0.6 to 0.82 gives centre 0.71 and half width 0.11.
    return [=, &b](float x, float y) {
        return Sdf::RoundBox(x, y, b.X((u0 + u1) / 2), b.Y((v0 + v1) / 2), b.L((u1 - u0) / 2), b.L((v1 - v0) / 2), b.L(r));
    };
}

void Sparkle(SdfPainter& p, const Box& b, float u, float v, float size, Rgba c) {
    std::array<PointF, 8> pts{};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        // Eight points 45 degrees apart alternate between the full radius and three tenths of it,
        // which makes a star with four long tips. With size 0.07 the notches between the tips sit
        // at 0.021.
        const float r = b.L(i % 2 == 0 ? size : size * 0.3f);
        pts[static_cast<std::size_t>(i)] = {b.X(u) + std::cos(a) * r, b.Y(v) + std::sin(a) * r};
    }
    MachinePart(p, b, Around(b.X(u), b.Y(v), b.L(size) + 3, b.L(size) + 3), [&](float x, float y) { return Sdf::Polygon(x, y, pts); }, c);
}

void Desk(SdfPainter& p, const Box& b, const Tier& t) {
    MachinePart(p, b, b.R(0.6f, 0.16f, 0.84f, 0.44f), RBox(b, 0.6f, 0.18f, 0.82f, 0.38f, 0.03f), {110, 120, 150, 255});
    Flat(p, b.R(0.62f, 0.2f, 0.8f, 0.36f), RBox(b, 0.63f, 0.21f, 0.79f, 0.33f, 0.02f), {170, 230, 250, 255});
    MachinePart(p, b, b.R(0.12f, 0.44f, 0.88f, 0.9f), RBox(b, 0.14f, 0.46f, 0.86f, 0.88f, 0.05f), t.main);
    MachinePart(p, b, b.R(0.06f, 0.36f, 0.94f, 0.52f), RBox(b, 0.08f, 0.38f, 0.92f, 0.48f, 0.04f), Shade(t.main, 0.3f));
    Flat(p, b.R(0.3f, 0.54f, 0.7f, 0.82f), RBox(b, 0.32f, 0.56f, 0.68f, 0.8f, 0.06f), t.accent);
    // The bell on the counter.
    MachinePart(p, b, b.R(0.2f, 0.24f, 0.42f, 0.4f), [&](float x, float y) {
        // The term y minus 0.36 is negative above that height, so the intersection keeps the upper
        // half of the circle as a dome. The flat plate spans 0.35 to 0.38 and so rests on the
        // upper edge of the counter top.
        return Sdf::Union(Sdf::Intersect(Sdf::Circle(x, y, b.X(0.31f), b.Y(0.36f), b.L(0.08f)), y - b.Y(0.36f)),
                          Sdf::RoundBox(x, y, b.X(0.31f), b.Y(0.365f), b.L(0.1f), b.L(0.015f), b.L(0.01f))); }, {255, 206, 70, 255});
}

void Tub(SdfPainter& p, const Box& b, const Tier& t) {
    // The feet are painted first so that the tub covers their upper parts; they reach down to
    // 0.905 while the tub ends at 0.84.
    for (float u : {0.24f, 0.76f}) {
        MachinePart(p, b, Around(b.X(u), b.Y(0.86f), b.L(0.06f), b.L(0.06f)), [&](float x, float y) {
            return Sdf::Circle(x, y, b.X(u), b.Y(0.86f), b.L(0.045f)); }, t.trim);
    }
    MachinePart(p, b, b.R(0.02f, 0.26f, 0.24f, 0.52f), [&](float x, float y) {
        return Sdf::Union(Sdf::Segment(x, y, b.X(0.14f), b.Y(0.5f), b.X(0.14f), b.Y(0.32f), b.L(0.025f)),
                          Sdf::Segment(x, y, b.X(0.14f), b.Y(0.32f), b.X(0.24f), b.Y(0.32f), b.L(0.025f))); }, {200, 206, 220, 255});
    auto tub = [&](float x, float y) {
        // The rounded box would reach up to 0.32; the second term is negative below 0.44 and cuts
        // off what lies above, leaving a flat top edge for the rim to cover.
        return Sdf::Intersect(Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.58f), b.L(0.38f), b.L(0.26f), b.L(0.2f)), b.Y(0.44f) - y);
    };
    MachinePart(p, b, b.R(0.1f, 0.42f, 0.9f, 0.86f), [&](float x, float y) {
        return Sdf::Union(tub(x, y), Sdf::RoundBox(x, y, b.X(0.5f), b.Y(0.44f), b.L(0.4f), b.L(0.04f), b.L(0.04f))); }, t.main);
    Flat(p, b.R(0.14f, 0.38f, 0.86f, 0.5f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.44f), b.L(0.35f), b.L(0.03f)); }, {120, 200, 250, 255});
    const std::array<PointF, 5> bubbles{{{0.3f, 0.36f}, {0.42f, 0.3f}, {0.55f, 0.34f}, {0.66f, 0.29f}, {0.5f, 0.24f}}};
    for (const auto& bb : bubbles) {
        MachinePart(p, b, Around(b.X(bb.x), b.Y(bb.y), b.L(0.08f), b.L(0.08f)), [&](float x, float y) {
            return Sdf::Circle(x, y, b.X(bb.x), b.Y(bb.y), b.L(0.06f)); }, {250, 252, 255, 255});
    }
    Flat(p, b.R(0.2f, 0.55f, 0.8f, 0.75f), RBox(b, 0.3f, 0.6f, 0.7f, 0.66f, 0.03f), Shade(t.accent, 0.2f));
}

void Dresser(SdfPainter& p, const Box& b, const Tier& t) {
    MachinePart(p, b, b.R(0.26f, 0.06f, 0.74f, 0.56f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.31f), b.L(0.2f), b.L(0.23f)); }, t.trim);
    Flat(p, b.R(0.3f, 0.1f, 0.7f, 0.52f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.31f), b.L(0.15f), b.L(0.18f)); }, {196, 236, 252, 255});
    Flat(p, b.R(0.3f, 0.1f, 0.7f, 0.52f), [&](float x, float y) {
        // Clipping to the same ellipse as the glass keeps the streak off the frame if its end
        // points are moved; change both ellipses together.
        return Sdf::Intersect(Sdf::Segment(x, y, b.X(0.42f), b.Y(0.36f), b.X(0.56f), b.Y(0.2f), b.L(0.02f)),
                              Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.31f), b.L(0.15f), b.L(0.18f))); }, {255, 255, 255, 200});
    MachinePart(p, b, b.R(0.12f, 0.52f, 0.88f, 0.92f), RBox(b, 0.14f, 0.54f, 0.86f, 0.9f, 0.04f), t.main);
    for (float v : {0.63f, 0.8f}) {
        Flat(p, b.R(0.2f, v - 0.08f, 0.8f, v + 0.08f), RBox(b, 0.2f, v - 0.065f, 0.8f, v + 0.065f, 0.03f), Shade(t.main, 0.25f));
        MachinePart(p, b, Around(b.X(0.5f), b.Y(v), b.L(0.04f), b.L(0.04f)), [&](float x, float y) {
            return Sdf::Circle(x, y, b.X(0.5f), b.Y(v), b.L(0.025f)); }, t.accent);
    }
}

void PetBed(SdfPainter& p, const Box& b, const Tier& t) {
    MachinePart(p, b, b.R(0.06f, 0.36f, 0.94f, 0.92f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.64f), b.L(0.42f), b.L(0.24f)); }, t.main);
    Flat(p, b.R(0.16f, 0.46f, 0.84f, 0.8f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.63f), b.L(0.31f), b.L(0.14f)); }, Shade(t.accent, 0.35f));
    MachinePart(p, b, b.R(0.22f, 0.46f, 0.5f, 0.68f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.36f), b.Y(0.57f), b.L(0.12f), b.L(0.07f)); }, {255, 252, 246, 255});
    MachinePart(p, b, b.R(0.52f, 0.54f, 0.78f, 0.7f), [&](float x, float y) {
        float d = Sdf::Segment(x, y, b.X(0.58f), b.Y(0.62f), b.X(0.72f), b.Y(0.62f), b.L(0.02f));
        for (float u : {0.57f, 0.73f}) {
            // The bone is a shaft with two knobs at either end, joined into one distance so that
            // the outline follows the whole silhouette instead of crossing it at the joints.
            for (float v : {0.6f, 0.64f}) d = Sdf::Union(d, Sdf::Circle(x, y, b.X(u), b.Y(v), b.L(0.022f)));
        }
        return d; }, {255, 240, 214, 255});
}

void Pool(SdfPainter& p, const Box& b, const Tier& t) {
    MachinePart(p, b, b.R(0.04f, 0.34f, 0.96f, 0.9f), RBox(b, 0.06f, 0.36f, 0.94f, 0.88f, 0.12f), Shade(t.main, 0.35f));
    p.Fill(b.R(0.1f, 0.4f, 0.9f, 0.84f), RBox(b, 0.12f, 0.42f, 0.88f, 0.82f, 0.09f),
           Paint::Vertical({140, 220, 255, 255}, {70, 160, 236, 255}, b.Y(0.42f), b.Y(0.82f)));
    for (float v : {0.55f, 0.7f}) {
        Flat(p, b.R(0.16f, v - 0.04f, 0.6f, v + 0.04f), [&](float x, float y) {
            return Sdf::Segment(x, y, b.X(0.22f), b.Y(v), b.X(0.42f), b.Y(v), b.L(0.012f)); }, {255, 255, 255, 170});
    }
    MachinePart(p, b, b.R(0.56f, 0.52f, 0.84f, 0.78f), [&](float x, float y) {
        // The absolute value turns the ellipse's edge into a centre line and the subtraction gives
        // it a thickness of 0.07, so a hole remains where the water shows through.
        return std::fabs(Sdf::Ellipse(x, y, b.X(0.7f), b.Y(0.65f), b.L(0.1f), b.L(0.07f))) - b.L(0.035f); }, t.accent);
    MachinePart(p, b, b.R(0.74f, 0.14f, 0.96f, 0.5f), [&](float x, float y) {
        float d = Sdf::Segment(x, y, b.X(0.8f), b.Y(0.46f), b.X(0.8f), b.Y(0.2f), b.L(0.018f));
        d = Sdf::Union(d, Sdf::Segment(x, y, b.X(0.9f), b.Y(0.46f), b.X(0.9f), b.Y(0.2f), b.L(0.018f)));
        for (float v : {0.28f, 0.38f}) d = Sdf::Union(d, Sdf::Segment(x, y, b.X(0.8f), b.Y(v), b.X(0.9f), b.Y(v), b.L(0.014f)));
        return d; }, {210, 216, 230, 255});
}

void Gadget(SdfPainter& p, const Box& b, const Tier& t, std::uint64_t hash) {
    MachinePart(p, b, b.R(0.14f, 0.2f, 0.86f, 0.9f), RBox(b, 0.16f, 0.22f, 0.84f, 0.88f, 0.08f), t.main);
    Flat(p, b.R(0.24f, 0.3f, 0.76f, 0.56f), RBox(b, 0.26f, 0.32f, 0.74f, 0.54f, 0.04f), {180, 236, 250, 255});
    // The hash matters to this fallback piece alone, where it colours both knobs; the named pieces
    // ignore it.
    const Rgba knob = ColourMath::Pastel(hash);
    for (float u : {0.36f, 0.64f}) {
        MachinePart(p, b, Around(b.X(u), b.Y(0.72f), b.L(0.08f), b.L(0.08f)), [&](float x, float y) {
            return Sdf::Circle(x, y, b.X(u), b.Y(0.72f), b.L(0.06f)); }, knob);
    }
}

}  // namespace

void Machine(SdfPainter& p, RectF area, const std::string& subject, int stage, std::uint64_t hash) {
    const Box b = Square(area);
    const int r = std::max(1, stage);
    // Integer division groups the stages in fives, and the top tier is open-ended: stage 8 gives 7
    // / 5 + 1 = tier 2 with step 3, and stage 21 would give 5 but is held at 4 while its step
    // starts again at 1.
    const int tier = std::clamp((r - 1) / 5 + 1, 1, 4);
    const int step = (r - 1) % 5 + 1;
    const Tier t = TierOf(tier);

    p.Fill(b.R(0.05f, 0.8f, 0.95f, 0.98f), [&](float x, float y) {
        return Sdf::Ellipse(x, y, b.X(0.5f), b.Y(0.9f), b.L(0.42f), b.L(0.06f)); }, Paint::Solid({60, 40, 70, 50}));
    if (subject == "frontdesk" || subject == "desk" || subject == "counter" || subject == "cashier") Desk(p, b, t);
    else if (subject == "bathtub" || subject == "bath" || subject == "tub" || subject == "shower") Tub(p, b, t);
    else if (subject == "dresser" || subject == "table") Dresser(p, b, t);
    else if (subject == "bed" || subject == "sofa") PetBed(p, b, t);
    else if (subject == "swimmingpool" || subject == "pool" || subject == "spa") Pool(p, b, t);
    else Gadget(p, b, t, hash);

    // One more ornament per step, a crown on the top tier.
    const std::array<PointF, 4> spots{{{0.1f, 0.16f}, {0.9f, 0.14f}, {0.16f, 0.34f}, {0.86f, 0.32f}}};
    // Step 1 adds nothing and step 5 fills all four spots, so a new tier starts without sparkles:
    // stage 5 shows four and stage 6 none.
    for (int i = 0; i < step - 1 && i < 4; ++i) {
        Sparkle(p, b, spots[static_cast<std::size_t>(i)].x, spots[static_cast<std::size_t>(i)].y, 0.07f,
                i % 2 == 0 ? Rgba{255, 220, 90, 255} : Rgba{255, 170, 200, 255});
    }
    // The crown comes last because it overlaps tall pieces, such as the dresser's mirror, whose
    // top at 0.08 lies behind the crown's base at 0.14.
    if (tier >= 4) {
        const std::array<PointF, 7> crown{{{b.X(0.38f), b.Y(0.14f)}, {b.X(0.42f), b.Y(0.04f)}, {b.X(0.46f), b.Y(0.1f)},
                                           {b.X(0.5f), b.Y(0.02f)}, {b.X(0.54f), b.Y(0.1f)}, {b.X(0.58f), b.Y(0.04f)},
                                           {b.X(0.62f), b.Y(0.14f)}}};
        MachinePart(p, b, b.R(0.34f, 0, 0.66f, 0.18f), [&](float x, float y) { return Sdf::Polygon(x, y, crown) - b.L(0.01f); },
             {255, 206, 60, 255});
    }
}

}  // namespace SpriteArt
