// Cute animal faces for pets and customers: the species comes from the name, the fur from
// the species' palette picked by the name's number or hash.
#include "engine/gfx/SpriteArt.h"

#include <array>
#include <cmath>

namespace SpriteArt {

using ColourMath::Shade;

namespace {

// Paints an animal face from back to front with signed distance shapes, so a later call covers an
// earlier one. Pet settles the species first and then its Fur, since the palette depends on the
// species, and after that draws ears, head, markings, muzzle or beak, eyes, blush and gloss. The
// species string steers the details along the way, so a new species may need a place in FurOf,
// Ears and the branches of Pet. Nothing changes between calls: the same word, hash and variant
// lead to the same choices.
struct Fur {
    Rgba main;
    Rgba accent;  // ears, patches
    Rgba muzzle;
};

// The hash picks by position, so reordering or extending the list gives existing pets another
// species: hash 9 takes index 3, the hamster.
const std::array<const char*, 6> kCommonSpecies{"dog", "cat", "rabbit", "hamster", "parrot", "fox"};

std::string SpeciesOf(const std::string& word, std::uint64_t hash) {
    if (word == "puppy") return "dog";
    if (word == "kitten") return "cat";
    if (word == "bunny") return "rabbit";
    if (word == "mouse") return "hamster";
    if (word == "bird" || word == "chick" || word == "duck" || word == "owl") return "parrot";
    if (word == "pet" || word == "customer" || word == "guest" || word.empty()) return kCommonSpecies[hash % kCommonSpecies.size()];
    // Unknown words pass through unchanged. They then get the fallback coat in FurOf and the plain
    // round ears, so such a word still yields a face.
    return word;
}

Fur FurOf(const std::string& species, int pick) {
    const auto i = static_cast<std::size_t>(pick);
    if (species == "dog") {
        static const std::array<Fur, 5> f{{{{236, 190, 130, 255}, {168, 110, 70, 255}, {255, 240, 220, 255}},
                                           {{255, 250, 240, 255}, {150, 110, 90, 255}, {255, 255, 255, 255}},
                                           {{200, 150, 110, 255}, {110, 80, 64, 255}, {250, 226, 200, 255}},
                                           {{250, 220, 160, 255}, {226, 160, 90, 255}, {255, 246, 226, 255}},
                                           {{170, 170, 186, 255}, {100, 100, 120, 255}, {236, 236, 244, 255}}}};
        return f[i % f.size()];
    }
    if (species == "cat") {
        static const std::array<Fur, 5> f{{{{255, 196, 120, 255}, {236, 140, 70, 255}, {255, 244, 228, 255}},
                                           {{200, 204, 220, 255}, {130, 136, 160, 255}, {245, 246, 252, 255}},
                                           {{255, 252, 246, 255}, {255, 180, 120, 255}, {255, 255, 255, 255}},
                                           {{110, 104, 120, 255}, {70, 64, 80, 255}, {230, 226, 236, 255}},
                                           {{230, 200, 170, 255}, {150, 110, 90, 255}, {255, 244, 230, 255}}}};
        return f[i % f.size()];
    }
    if (species == "rabbit") return {{255, 252, 248, 255}, {250, 180, 196, 255}, {255, 255, 255, 255}};
    if (species == "hamster") return {{250, 206, 140, 255}, {250, 176, 170, 255}, {255, 248, 236, 255}};
    if (species == "parrot") {
        static const std::array<Fur, 3> f{{{{120, 210, 110, 255}, {255, 200, 70, 255}, {255, 240, 120, 255}},
                                           {{100, 180, 250, 255}, {255, 214, 90, 255}, {255, 246, 180, 255}},
                                           {{250, 120, 110, 255}, {255, 214, 90, 255}, {255, 240, 160, 255}}}};
        // With three coats, the hash's picks 0 to 4 wrap to 0, 1, 2, 0, 1, so the first two coats
        // each answer to two picks and the third to one.
        return f[i % f.size()];
    }
    if (species == "fox") return {{255, 160, 80, 255}, {110, 70, 60, 255}, {255, 250, 244, 255}};
    if (species == "bear") return {{196, 140, 100, 255}, {150, 100, 70, 255}, {246, 222, 190, 255}};
    if (species == "panda") return {{255, 255, 255, 255}, {70, 66, 80, 255}, {255, 255, 255, 255}};
    if (species == "pig") return {{255, 196, 206, 255}, {246, 150, 170, 255}, {255, 170, 186, 255}};
    if (species == "frog") return {{140, 214, 110, 255}, {100, 170, 80, 255}, {220, 250, 190, 255}};
    return {{236, 190, 130, 255}, {168, 110, 70, 255}, {255, 240, 220, 255}};
}

template <class F>
void PetPart(SdfPainter& p, const Box& b, RectF bbox, F&& sdf, Rgba c) {
    p.FillOutlined(bbox, sdf, Paint::Vertical(Shade(c, 0.18f), Shade(c, -0.06f), bbox.y, bbox.y + bbox.h),
                   OutlineOf(c), OutlineWidth(b.s) * 0.75f);
}

void Ears(SdfPainter& p, const Box& b, const std::string& sp, const Fur& fur) {
    const Rgba inner{255, 186, 196, 255};
    // Positions are written as 0.5 plus side times an offset, so one set of numbers serves both
    // halves; a shape that leaves side out would be painted twice.
    for (float side : {-1.0f, 1.0f}) {
        const float ex = b.X(0.5f + side * 0.24f);
        if (sp == "cat" || sp == "fox") {
            const std::array<PointF, 3> ear{{{b.X(0.5f + side * 0.1f), b.Y(0.32f)}, {b.X(0.5f + side * 0.33f), b.Y(0.13f)},
                                             {b.X(0.5f + side * 0.36f), b.Y(0.45f)}}};
            // Subtracting 0.04 grows the triangle and rounds its corners, so the ear ends up
            // larger than its three points suggest. The head, painted later, covers the inner
            // base.
            PetPart(p, b, b.R(0, 0, 1, 0.6f), [&](float x, float y) { return Sdf::Polygon(x, y, ear) - b.L(0.04f); },
                 sp == "fox" ? fur.main : fur.accent);
            const std::array<PointF, 3> in{{{b.X(0.5f + side * 0.18f), b.Y(0.32f)}, {b.X(0.5f + side * 0.31f), b.Y(0.21f)},
                                            {b.X(0.5f + side * 0.33f), b.Y(0.39f)}}};
            Flat(p, b.R(0, 0, 1, 0.6f), [&](float x, float y) { return Sdf::Polygon(x, y, in) - b.L(0.01f); },
                 sp == "fox" ? fur.accent : inner);
        } else if (sp == "rabbit") {
            const float cx = b.X(0.5f + side * 0.13f);
            PetPart(p, b, b.R(0, 0, 1, 0.5f), [&](float x, float y) { return Sdf::Ellipse(x, y, cx, b.Y(0.2f), b.L(0.08f), b.L(0.2f)); }, fur.main);
            Flat(p, b.R(0, 0, 1, 0.5f), [&](float x, float y) { return Sdf::Ellipse(x, y, cx, b.Y(0.22f), b.L(0.04f), b.L(0.14f)); }, inner);
        } else if (sp == "dog") {
            PetPart(p, b, b.R(0, 0.1f, 1, 0.8f), [&](float x, float y) {
                return Sdf::Ellipse(x, y, b.X(0.5f + side * 0.34f), b.Y(0.46f), b.L(0.1f), b.L(0.2f)); }, fur.accent);
        } else if (sp == "parrot") {
            // The crest sits across the middle and has no mirrored half, so it is drawn on one of
            // the two passes; its feathers stand at 0.44, 0.51 and 0.58.
            if (side > 0) {
                for (int i = 0; i < 3; ++i) {
                    const float fx = b.X(0.44f + 0.07f * i);
                    PetPart(p, b, b.R(0.3f, 0, 0.8f, 0.4f), [&](float x, float y) {
                        return Sdf::Ellipse(x, y, fx, b.Y(0.17f), b.L(0.04f), b.L(0.1f)); }, fur.accent);
                }
            }
        } else if (sp != "frog") {
            // Hamster, bear, panda, pig and unknown words share these round ears. Frogs are kept
            // out because Pet adds their eye bulges after the head.
            const float r = sp == "hamster" ? 0.09f : 0.1f;
            const Rgba c = (sp == "panda") ? fur.accent : (sp == "pig" ? fur.accent : fur.main);
            PetPart(p, b, b.R(0, 0, 1, 0.6f), [&](float x, float y) { return Sdf::Circle(x, y, ex, b.Y(0.3f), b.L(r)); }, c);
            if (sp != "panda") Flat(p, b.R(0, 0, 1, 0.6f), [&](float x, float y) { return Sdf::Circle(x, y, ex, b.Y(0.3f), b.L(r * 0.5f)); }, inner);
        }
    }
}

}  // namespace

void Pet(SdfPainter& p, RectF area, const std::string& word, std::uint64_t hash, int variant) {
    const Box b = Square(area);
    const std::string sp = SpeciesOf(word, hash);
    // A variant above zero fixes the coat, otherwise the hash from bit 8 up does: hash 768 shifted
    // right by 8 is 3, the dog's fourth coat. The patch and stripe tests below read lower bits, so
    // markings can differ between pets with the same coat.
    const Fur fur = FurOf(sp, variant > 0 ? variant : static_cast<int>((hash >> 8) % 5));
    const float cx = b.X(0.5f), cy = b.Y(0.58f);
    const float hw = sp == "hamster" || sp == "pig" ? 0.37f : 0.34f;
    const float hh = sp == "rabbit" ? 0.29f : 0.3f;

    // Floppy dog ears hang in front of the head; every other kind of ear sits behind it.
    if (sp != "dog") Ears(p, b, sp, fur);
    PetPart(p, b, b.R(0.08f, 0.2f, 0.92f, 0.96f), [&](float x, float y) { return Sdf::Ellipse(x, y, cx, cy, b.L(hw), b.L(hh)); }, fur.main);
    if (sp == "dog") Ears(p, b, sp, fur);
    if (sp == "frog") {
        for (float side : {-1.0f, 1.0f}) {
            PetPart(p, b, b.R(0, 0.1f, 1, 0.6f), [&](float x, float y) {
                return Sdf::Circle(x, y, b.X(0.5f + side * 0.18f), b.Y(0.34f), b.L(0.11f)); }, fur.main);
        }
    }
    // Markings clipped to the face.
    auto face = [&](float x, float y) { return Sdf::Ellipse(x, y, cx, cy, b.L(hw), b.L(hh)); };
    // Bit 3 of the hash decides: 16 gives a patch, 8 does not. The patch lies where the left eye
    // goes, so the eyes must be painted after it.
    if (sp == "dog" && (hash >> 3) % 2 == 0) {
        Flat(p, b.R(0.2f, 0.3f, 0.55f, 0.7f), [&](float x, float y) {
            return Sdf::Intersect(face(x, y), Sdf::Ellipse(x, y, b.X(0.37f), b.Y(0.5f), b.L(0.12f), b.L(0.11f))); }, fur.accent);
    }
    if (sp == "cat" && (hash >> 5) % 2 == 0) {
        for (int i = -1; i <= 1; ++i) {
            Flat(p, b.R(0.3f, 0.25f, 0.7f, 0.45f), [&](float x, float y) {
                // The three strokes lean towards each other, from 0.42, 0.5 and 0.58 at the top to
                // 0.44, 0.5 and 0.56. They start at the head's upper edge, 0.58 - 0.3 = 0.28, so
                // without the clip their round ends would stick out.
                return Sdf::Intersect(face(x, y), Sdf::Segment(x, y, b.X(0.5f + i * 0.08f), b.Y(0.28f), b.X(0.5f + i * 0.06f), b.Y(0.38f), b.L(0.02f))); },
                 fur.accent);
        }
    }
    if (sp == "fox") {
        for (float side : {-1.0f, 1.0f}) {
            Flat(p, b.R(0.1f, 0.5f, 0.9f, 0.9f), [&](float x, float y) {
                // The two ellipses meet at the middle line, since offset and half width are both
                // 0.17, and they reach past the head's outline, which the clip trims.
                return Sdf::Intersect(face(x, y), Sdf::Ellipse(x, y, b.X(0.5f + side * 0.17f), b.Y(0.74f), b.L(0.17f), b.L(0.14f))); }, fur.muzzle);
        }
    }
    if (sp == "panda") {
        for (float side : {-1.0f, 1.0f}) {
            Flat(p, b.R(0.2f, 0.4f, 0.8f, 0.7f), [&](float x, float y) {
                return Sdf::Ellipse(x, y, b.X(0.5f + side * 0.13f), b.Y(0.56f), b.L(0.08f), b.L(0.1f)); }, fur.accent);
        }
    }
    // Muzzle or beak.
    const float mx = cx, my = b.Y(0.7f);
    if (sp == "parrot") {
        const std::array<PointF, 3> beak{{{b.X(0.42f), b.Y(0.63f)}, {b.X(0.58f), b.Y(0.63f)}, {b.X(0.5f), b.Y(0.8f)}}};
        PetPart(p, b, b.R(0.35f, 0.55f, 0.65f, 0.85f), [&](float x, float y) { return Sdf::Polygon(x, y, beak) - b.L(0.03f); }, {255, 184, 60, 255});
    } else {
        const bool bigMuzzle = sp == "dog" || sp == "bear" || sp == "pig";
        if (bigMuzzle) {
            PetPart(p, b, Around(mx, my, b.L(0.16f), b.L(0.12f)), [&](float x, float y) {
                return Sdf::Ellipse(x, y, mx, my, b.L(sp == "pig" ? 0.1f : 0.13f), b.L(sp == "pig" ? 0.075f : 0.095f)); }, fur.muzzle);
        }
        if (sp == "pig") {
            for (float side : {-1.0f, 1.0f}) {
                Flat(p, Around(mx + side * b.L(0.035f), my, b.L(0.03f), b.L(0.03f)), [&](float x, float y) {
                    return Sdf::Ellipse(x, y, mx + side * b.L(0.035f), my, b.L(0.018f), b.L(0.028f)); }, {170, 90, 110, 255});
            }
        } else if (sp != "frog") {
            const float ny = b.Y(bigMuzzle ? 0.66f : 0.67f);
            const std::array<PointF, 3> nose{{{mx - b.L(0.045f), ny - b.L(0.02f)}, {mx + b.L(0.045f), ny - b.L(0.02f)}, {mx, ny + b.L(0.03f)}}};
            Flat(p, Around(mx, ny, b.L(0.07f), b.L(0.06f)), [&](float x, float y) { return Sdf::Polygon(x, y, nose) - b.L(0.015f); },
                 (sp == "cat" || sp == "rabbit" || sp == "hamster") ? Rgba{240, 130, 150, 255} : Rgba{70, 52, 56, 255});
            // The little "w" mouth.
            for (float side : {-1.0f, 1.0f}) {
                // The sideways offset equals the arc radius, 0.035, which makes the two arcs meet
                // on the middle line under the nose; change both together.
                const float ax = mx + side * b.L(0.035f), ay = ny + b.L(0.035f);
                Flat(p, Around(ax, ay, b.L(0.06f), b.L(0.06f)), [&](float x, float y) {
                    return Sdf::Intersect(std::fabs(Sdf::Circle(x, y, ax, ay, b.L(0.035f))) - b.L(0.009f), ay - y); },
                     {70, 52, 56, 255});
            }
        } else {
            Flat(p, b.R(0.3f, 0.6f, 0.7f, 0.85f), [&](float x, float y) {
                // The cut at 0.66 lies below the circle's centre at 0.62, so what is left is a
                // wide, shallow smile with its lowest point near 0.76.
                return Sdf::Intersect(std::fabs(Sdf::Circle(x, y, mx, b.Y(0.62f), b.L(0.14f))) - b.L(0.012f), b.Y(0.66f) - y); },
                 {70, 90, 56, 255});
        }
    }
    // Eyes with a sparkle, then blush.
    const float eyeY = sp == "frog" ? b.Y(0.34f) : b.Y(0.56f);
    for (float side : {-1.0f, 1.0f}) {
        const float ex = b.X(0.5f + side * (sp == "frog" ? 0.18f : 0.14f));
        const float er = b.L(0.045f);
        Flat(p, Around(ex, eyeY, er * 1.3f, er * 1.5f), [&](float x, float y) { return Sdf::Ellipse(x, y, ex, eyeY, er, er * 1.2f); },
             {50, 40, 50, 255});
        Flat(p, Around(ex, eyeY, er, er), [&](float x, float y) {
            // The offset does not use side, so both highlights sit up and to the left in their
            // eye, as if lit from one direction.
            return Sdf::Circle(x, y, ex - er * 0.3f, eyeY - er * 0.4f, er * 0.38f); }, {255, 255, 255, 255});
        const float bx = b.X(0.5f + side * 0.24f), by = b.Y(0.68f);
        Flat(p, Around(bx, by, b.L(0.07f), b.L(0.05f)), [&](float x, float y) { return Sdf::Ellipse(x, y, bx, by, b.L(0.055f), b.L(0.032f)); },
             {255, 130, 150, 110});
    }
    Gloss(p, b.X(0.36f), b.Y(0.4f), b.L(0.05f), b.L(0.03f), 120);
}

}  // namespace SpriteArt
