/*
 * Paints a sprite from nothing but its name and a pixel size. The name is classified into traits,
 * and the family among them selects one SpriteArt routine, which receives the whole image as its
 * area plus whichever traits it needs. The native size comes from the same classification without
 * painting anything. No state is kept between calls; reuse of finished pictures is left to the
 * caller.
 */
#include "engine/gfx/SpriteFactory.h"

#include "engine/gfx/SpriteArt.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr Rgba kDefaultButton{255, 204, 70, 255};

// Colours found in the name win over the family's default. The switch has no default branch, so a
// new family without a case here would leave the image as it was constructed.
void PaintFamily(SdfPainter& p, const SpriteTraits& t, const std::string& lower, RectF area) {
    switch (t.family) {
        case SpriteFamily::Blank: SpriteArt::Blank(p, area); break;
        case SpriteFamily::Close: SpriteArt::Close(p, area); break;
        case SpriteFamily::RedDot: SpriteArt::RedDot(p, area, t.colour.value_or(Rgba{242, 72, 72, 255})); break;
        case SpriteFamily::Coin: SpriteArt::Coin(p, area); break;
        case SpriteFamily::Diamond: SpriteArt::Diamond(p, area); break;
        case SpriteFamily::Button: SpriteArt::Button(p, area, t.colour.value_or(kDefaultButton)); break;
        case SpriteFamily::Plate: SpriteArt::Plate(p, area, t.colour.value_or(kDefaultButton)); break;
        case SpriteFamily::Panel: SpriteArt::Panel(p, area); break;
        case SpriteFamily::Bar: SpriteArt::Bar(p, area, t.colour.value_or(Rgba{112, 204, 98, 255}), t.track); break;
        case SpriteFamily::Ring: SpriteArt::Ring(p, area, t.colour.value_or(Rgba{112, 204, 98, 255}), t.track); break;
        case SpriteFamily::Arrow: SpriteArt::Arrow(p, area, t.colour.value_or(kDefaultButton), t.direction); break;
        case SpriteFamily::Card: SpriteArt::Card(p, area, t, lower); break;
        case SpriteFamily::Pet: SpriteArt::Pet(p, area, t.subject, t.hash, t.variant); break;
        case SpriteFamily::Machine: SpriteArt::Machine(p, area, t.subject, t.stage, t.hash); break;
        case SpriteFamily::Skill: SpriteArt::Skill(p, area, t.subject, t.hash); break;
        case SpriteFamily::Icon: {
            // An icon button stands on a round plate of a soft, fairly bright colour.
            std::optional<Rgba> plate = t.colour;
            // The hue comes from the name's hash, so a name keeps its colour on every repaint: a
            // hash of 725 gives hue 5. An icon that has neither a colour nor the button trait
            // passes an empty plate on.
            if (!plate && t.button) plate = ColourMath::FromHsv(static_cast<float>(t.hash % 360), 0.45f, 0.95f);
            SpriteArt::Icon(p, area, t.subject, t.hash, plate);
            break;
        }
        case SpriteFamily::Badge: SpriteArt::Badge(p, area, t.colour.value_or(Rgba{120, 170, 240, 255})); break;
        case SpriteFamily::Generic: SpriteArt::Generic(p, area, t.hash); break;
    }
}

}  // namespace

// Each side is clamped on its own, so 0 becomes 1 and 4096 x 1024 becomes 2048 x 1024, which
// changes the proportions.
PixelImage SpriteFactory::Draw(std::string_view name, int width, int height) {
    width = std::clamp(width, 1, kMaxSide);
    height = std::clamp(height, 1, kMaxSide);
    PixelImage image(width, height);
    // The painter holds a reference to the image, so everything it draws lands directly in the
    // picture returned below.
    SdfPainter painter(image);
    std::string lower(name);
    // Taking unsigned char matters: std::tolower is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Classify gets the name as given; the lower-case copy goes only to the card routine.
    PaintFamily(painter, SpriteName::Classify(name), lower, {0, 0, static_cast<float>(width), static_cast<float>(height)});
    return image;
}

// Depends on the family alone, so all buttons report 420 x 150 whatever their colour.
std::pair<int, int> SpriteFactory::NativeSize(std::string_view name) {
    const SpriteTraits t = SpriteName::Classify(name);
    switch (t.family) {
        case SpriteFamily::Blank: return {100, 100};
        case SpriteFamily::Close: return {120, 120};
        case SpriteFamily::RedDot: return {48, 48};
        case SpriteFamily::Coin:
        case SpriteFamily::Diamond: return {96, 96};
        case SpriteFamily::Button: return {420, 150};
        case SpriteFamily::Plate: return {400, 140};
        case SpriteFamily::Panel: return {1200, 1400};
        case SpriteFamily::Bar: return {600, 48};
        case SpriteFamily::Ring: return {160, 160};
        case SpriteFamily::Arrow: return {120, 120};
        case SpriteFamily::Card: return {320, 420};
        case SpriteFamily::Pet: return {256, 256};
        case SpriteFamily::Machine: return {300, 300};
        case SpriteFamily::Skill: return {200, 200};
        case SpriteFamily::Icon: return {180, 180};
        case SpriteFamily::Badge: return {96, 96};
        case SpriteFamily::Generic: return {160, 160};
    }
    // Reached only by a value outside the cases above, and matches the Generic size.
    return {160, 160};
}
