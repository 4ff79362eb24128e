// Cards: a framed picture window with a pet face or an item glyph and a name plate strip.
#include "engine/gfx/SpriteArt.h"

#include <array>
#include <cmath>

namespace SpriteArt {

using ColourMath::Shade;

namespace {

// Pairs a word looked for inside the item's name with a glyph name that Glyph knows. The first hit
// in table order wins, so a name holding two of these words takes the earlier entry. The search is
// case-sensitive, hence the lower-case name.
const std::array<std::pair<const char*, const char*>, 18> kItemWords{{
    {"welcomemat", "mat"}, {"receptionist", "receptionist"}, {"washman", "washman"}, {"massagist", "massagist"},
    {"breeder", "breeder"}, {"showercurtain", "curtain"}, {"windowcurtain", "curtain"}, {"wallpaper", "wallpaper"},
    {"billboard", "billboard"}, {"mailbox", "mailbox"}, {"carpet", "carpet"}, {"floor", "floor"}, {"mural", "mural"},
    {"fruit", "fruit"}, {"vegetable", "vegetables"}, {"sauna", "sauna"}, {"buffet", "buffet"}, {"sign", "sign"},
}};

// Picked by hash when no word matches; hash 10 gives 10 % 8 = 2, the gift. Glyph draws its "card"
// picture by calling Card with the same hash, so "card" must not be listed here or the two would
// call each other without end.
const std::array<const char*, 8> kFallbackGlyphs{"star", "heart", "gift", "bell", "egg", "bone", "apple", "music"};

std::string ItemGlyphFor(const std::string& lowerName, std::uint64_t hash) {
    for (const auto& [word, glyph] : kItemWords) {
        if (lowerName.find(word) != std::string::npos) return glyph;
    }
    return kFallbackGlyphs[hash % kFallbackGlyphs.size()];
}

}  // namespace

void Card(SdfPainter& p, RectF area, const SpriteTraits& traits, const std::string& lowerName) {
    // Cards are portrait; a wide area gets a centred card rather than a squashed one.
    RectF c = area;
    // The limit (0.82) is a little above the width chosen (0.78), so nearly card-shaped areas keep
    // their full width. A 100 by 100 area gives a card 78 wide, moved 11 to the right.
    if (c.w > c.h * 0.82f) {
        c.w = c.h * 0.78f;
        c.x = area.x + (area.w - c.w) / 2;
    }
    const bool isPet = !traits.subject.empty();
    const Rgba frame = isPet ? Rgba{255, 200, 80, 255} : ColourMath::Pastel(traits.hash);
    const float u = std::min(c.w, c.h);
    const float ow = OutlineWidth(u) * 0.8f;
    const float cx = c.x + c.w / 2;
    const float r = u * 0.09f;
    p.FillOutlined({c.x + ow, c.y + ow, c.w - 2 * ow, c.h - 2 * ow}, [&](float x, float y) {
        return Sdf::RoundBox(x, y, cx, c.y + c.h / 2, c.w / 2 - ow, c.h / 2 - ow, r); },
        Paint::Vertical(Shade(frame, 0.3f), Shade(frame, -0.1f), c.y, c.y + c.h), OutlineOf(frame), ow);

    const float inset = u * 0.08f;
    // Subtracting the inset from the height puts the window's lower edge at exactly 0.72 of the
    // card's height. The name plate spans 0.77 to 0.91, which leaves a strip of frame between
    // them.
    const RectF win{c.x + inset, c.y + inset, c.w - 2 * inset, c.h * 0.72f - inset};
    const Rgba skyTop = isPet ? Rgba{200, 236, 255, 255} : Rgba{255, 250, 236, 255};
    const Rgba skyBottom = isPet ? Rgba{236, 250, 255, 255} : Shade(frame, 0.7f);
    p.FillOutlined(win, [&](float x, float y) {
        return Sdf::RoundBox(x, y, win.x + win.w / 2, win.y + win.h / 2, win.w / 2, win.h / 2, r * 0.6f); },
        Paint::Vertical(skyTop, skyBottom, win.y, win.y + win.h), Shade(frame, -0.45f), ow * 0.6f);
    const float gr = std::min(win.w, win.h) * 0.42f;
    p.Fill(win, [&](float x, float y) { return Sdf::Circle(x, y, win.x + win.w / 2, win.y + win.h * 0.55f, gr); },
           Paint::Solid({255, 255, 255, 90}));

    const RectF pic = isPet ? RectF{win.x + win.w * 0.02f, win.y + win.h * 0.03f, win.w * 0.96f, win.h * 0.96f}
                            : RectF{win.x + win.w * 0.08f, win.y + win.h * 0.06f, win.w * 0.84f, win.h * 0.9f};
    if (isPet) {
        Pet(p, pic, traits.subject, traits.hash, traits.variant);
    } else {
        // Glyph returns false without drawing when it does not know the name, and the hash-based
        // picture then fills the window instead.
        const Box gb = Square(pic, 0.9f);
        if (!Glyph(p, gb, ItemGlyphFor(lowerName, traits.hash), traits.hash)) Generic(p, pic, traits.hash);
    }

    // Name plate strip and two corner stars.
    const float py = c.y + c.h * 0.84f, ph = c.h * 0.07f;
    p.FillOutlined({c.x + inset, py - ph, c.w - 2 * inset, ph * 2}, [&](float x, float y) {
        return Sdf::RoundBox(x, y, cx, py, c.w / 2 - inset * 1.2f, ph, ph); },
        Paint::Solid({255, 252, 244, 255}), Shade(frame, -0.45f), ow * 0.6f);
    for (float side : {-1.0f, 1.0f}) {
        const float sx = cx + side * (c.w / 2 - inset * 1.1f), sy = c.y + inset * 1.1f, sr = inset * 0.75f;
        std::array<PointF, 10> star{};
        for (int i = 0; i < 10; ++i) {
            // Starts straight up, since y grows downwards, and turns 36 degrees per point; even
            // points are tips and odd ones the notches between them.
            const float a = -1.5708f + static_cast<float>(i) * 0.6283f;
            const float rr = (i % 2 == 0) ? sr : sr * 0.45f;
            star[static_cast<std::size_t>(i)] = {sx + std::cos(a) * rr, sy + std::sin(a) * rr};
        }
        p.FillOutlined(Around(sx, sy, sr, sr), [&](float x, float y) { return Sdf::Polygon(x, y, star); },
                       Paint::Solid({255, 226, 100, 255}), {150, 90, 30, 255}, ow * 0.5f);
    }
}

}  // namespace SpriteArt
