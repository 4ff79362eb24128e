/*
 * Paints the sponsor strip from the rectangles the plugin works out for the window size, one for
 * the strip and one for its button. Nothing here handles a press or keeps state; the picture is
 * built afresh at each call. Shapes go down from back to front, so the band comes first and the
 * words come after what they lie on. Text size and gaps are shares of the strip's height, so the
 * content scales with it.
 */
#include "shell/SponsorStrip.h"

#include "config/Localization.h"
#include "engine/gfx/WorldCanvas.h"
#include "engine/native/DesktopPlugin.h"

#include <algorithm>
#include <array>

namespace {

constexpr Rgba kBand{255, 250, 238, 255};
constexpr Rgba kEdge{72, 56, 70, 255};
constexpr Rgba kTagFill{255, 196, 90, 255};
constexpr Rgba kInk{72, 56, 70, 255};


// Goes round the rectangle in order, so the outline does not cross itself.
std::array<PointF, 4> Corners(const DesktopPlugin::StripRect& r) {
    return {{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}};
}

}  // namespace

void SponsorStrip::Paint(const DesktopPlugin& plugin, WorldCanvas& canvas, float width, float height) {
    if (!plugin.BannerVisible() || width <= 0 || height <= 0) return;
    const DesktopPlugin::StripRect strip = plugin.BannerStrip(width, height);
    const DesktopPlugin::StripRect button = plugin.BannerRemoveButton(width, height);
    const auto band = Corners(strip);
    canvas.Polygon(band, kBand);
    // The edge towards the game, where the band ends.
    const float edgeY = plugin.BannerAtTop() ? strip.y + strip.height : strip.y;
    canvas.Line({strip.x, edgeY}, {strip.x + strip.width, edgeY}, std::max(2.0f, strip.height * 0.04f), kEdge);

    // For a strip 100 high: text 30, gap 20, tag 66 by 45. The tag starts 22.5 above midY, half
    // its height, which centres it.
    const float text = strip.height * 0.3f;
    const float midY = strip.y + strip.height * 0.5f;
    const float pad = strip.height * 0.2f;
    // The small "Ad" tag every banner carries.
    const DesktopPlugin::StripRect tag{strip.x + pad, midY - text * 0.75f, text * 2.2f, text * 1.5f};
    canvas.Polygon(Corners(tag), kTagFill);
    canvas.Text(Localization::IsChinese() ? "广告" : "Ad", {tag.x + tag.width * 0.5f, midY}, text * 0.8f, kInk, HAlign::Centre, false);
    canvas.Text(Localization::IsChinese() ? "泡泡尾巴宠物香波" : "Sudsy Tails pet shampoo",
                {tag.x + tag.width + pad, midY}, text, kInk, HAlign::Left, false);

    canvas.SpriteIn("btn_lvse", {button.x, button.y, button.width, button.height});
    canvas.Text(Localization::IsChinese() ? "去除广告" : "Remove ads", {button.x + button.width * 0.5f, midY}, text,
                {255, 255, 255, 255}, HAlign::Centre, true);
}
