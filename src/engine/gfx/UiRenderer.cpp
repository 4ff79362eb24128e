/*
 * Walks the UI tree depth first and turns each active node's components into fills, textures and
 * text on the renderer. Draw fixes the scaler, scale and canvas clip for the frame; DrawNode,
 * ToOutput and DrawText then read them, so nodes must be drawn through Draw. Alpha multiplies on
 * the way down, and clips are pushed and popped in pairs around each subtree. Pictures held in
 * memory go through PictureTexture and its upload list, while named sprites come from the
 * renderer's sprite cache.
 */
#include "engine/gfx/UiRenderer.h"

#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteCache.h"
#include "engine/gfx/SpriteFactory.h"
#include "engine/gfx/SpriteName.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTouchMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Alpha is multiplied in before clamping, and the added half rounds to the nearest byte: a colour
// alpha of 0.5 under a node alpha of 0.5 gives 0.25 * 255 + 0.5 = 64.25, stored as 64.
Rgba ToRgba(const UiColor& c, float alpha) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// The tint of a grey image loses its hue too, or a coloured tint would colour the grey
// picture again.
Rgba Grey(Rgba c) {
    // The weights add up to 1, so white stays white and the min keeps the rounded sum within a
    // byte. Pure red gives 0.299 * 255 + 0.5 = 76.7, stored as 76. Alpha is kept, so a grey image
    // still fades.
    const auto l = static_cast<std::uint8_t>(std::min(255.0f, 0.299f * c.r + 0.587f * c.g + 0.114f * c.b + 0.5f));
    return {l, l, l, c.a};
}

FillSpec FillOf(const UiImage& image) {
    FillSpec f;
    if (image.Type() != UiImage::ImageType::Filled) return f;
    f.amount = image.FillAmount();
    f.clockwise = image.FillClockwise();
    // The origin index means a different side for each method: 1 is the right for horizontal and
    // radial fills but the top for vertical ones. An index outside the listed ones falls back to
    // the left (horizontal) or the bottom (vertical and radial).
    const int o = image.FillOriginIndex();
    switch (image.Method()) {
        case UiImage::FillMethod::Horizontal:
            f.kind = FillKind::Horizontal;
            f.origin = o == 1 ? FillOrigin::Right : FillOrigin::Left;
            break;
        case UiImage::FillMethod::Vertical:
            f.kind = FillKind::Vertical;
            f.origin = o == 1 ? FillOrigin::Top : FillOrigin::Bottom;
            break;
        case UiImage::FillMethod::Radial360:
            f.kind = FillKind::Radial360;
            f.origin = o == 1 ? FillOrigin::Right : o == 2 ? FillOrigin::Top : o == 3 ? FillOrigin::Left : FillOrigin::Bottom;
            break;
    }
    return f;
}

// A plain rectangle filled only partly, as a filled image without a sprite shows.
RectF PartOf(RectF r, const FillSpec& f) {
    const float a = std::clamp(f.amount, 0.0f, 1.0f);
    if (f.kind == FillKind::Horizontal) {
        const float w = r.w * a;
        // Filling from the right moves the left edge instead of the right one: x 10, width 200 and
        // amount 0.25 give a strip 50 wide starting at 160. Output y grows downwards, so a fill
        // from the bottom moves y in the same way.
        return {f.origin == FillOrigin::Right ? r.x + r.w - w : r.x, r.y, w, r.h};
    }
    if (f.kind == FillKind::Vertical) {
        const float h = r.h * a;
        return {r.x, f.origin == FillOrigin::Top ? r.y : r.y + r.h - h, r.w, h};
    }
    return r;
}

// What a full-screen picture leaves to be seen of the shop (beside the canvas, through its
// corners): dimmed, as behind a panel's mask.
constexpr UiColor kBehindPictureShade{0.05f, 0.04f, 0.08f, 0.6f};

// A flat colour, not a picture: it can stretch to any shape of window.
bool IsFlat(const UiImage& image) {
    // Tests the texture before the name, as DrawImage does, so a node with a picture in memory
    // counts as a picture even if its name is empty. A filled image is never flat: stretched to
    // the window, its partial edge would move.
    return !image.Sprite().texture && image.Type() != UiImage::ImageType::Filled &&
           (image.SpriteName().empty() || SpriteName::Classify(image.SpriteName()).family == SpriteFamily::Blank);
}

}  // namespace

UiRenderer::~UiRenderer() {
    // The measurer holds a reference to the renderer's TextRenderer, so it is taken out before
    // that reference can dangle. Only the instance that installed one clears it.
    if (m_measurerInstalled) UiText::SetTextMeasurer(nullptr);
}

void UiRenderer::InstallTextMeasurer() {
    TextRenderer& text = m_renderer.Text();
    // Measures at the font size in reference pixels, without m_scale, so the width compares
    // directly with the UI's own rectangles. The lambda captures the TextRenderer and not this
    // object.
    UiText::SetTextMeasurer([&text](const UiText& t, const std::string& content) {
        return text.MeasureWidth(content, t.FontSize(), t.Bold());
    });
    m_measurerInstalled = true;
}

RectF UiRenderer::ToOutput(const UiRect& r) const {
    // Only the position goes through the letterbox offset; the size is merely scaled. At scale 0.5
    // a 200 by 100 rectangle becomes 100 by 50.
    const Vector2 p = m_scaler.ReferenceToWindow({r.x, r.y});
    return {p.x, p.y, r.width * m_scale, r.height * m_scale};
}

void UiRenderer::Draw(const UiNode& canvas, const UiCanvasScaler& scaler) {
    m_nodesDrawn = 0;
    // The list holds its pictures weakly, so it never keeps one alive; here the textures of those
    // whose last owner has gone are let go.
    std::erase_if(m_pictures, [](const UploadedPicture& p) { return p.source.expired(); });
    // The same letterboxing as the scaler, measured in output pixels (a high-DPI window
    // has more pixels than the points the scaler was told).
    m_scaler = scaler;
    // Only the member copy gets the output size; the caller's scaler keeps its own. The minimum of
    // one pixel keeps an empty output from reaching the scaler as zero.
    m_scaler.SetWindowSize(static_cast<float>(std::max(1, m_renderer.Width())), static_cast<float>(std::max(1, m_renderer.Height())));
    m_scale = m_scaler.Scale();
    const UiRect c = m_scaler.CanvasInWindow();
    m_canvasClip = {c.x, c.y, c.width, c.height};
    DrawNode(canvas, 1.0f, false);
}

void UiRenderer::DrawNode(const UiNode& node, float alpha, bool inCanvasClip) {
    // An inactive or fully faded node returns before its children, so the whole subtree is
    // skipped. Otherwise alpha passes down as a product: 0.5 on a parent and 0.5 on a child draw
    // the child at 0.25.
    if (!node.ActiveSelf()) return;
    alpha *= std::clamp(node.Alpha(), 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    // Screen covers (the dim masks behind panels) reach the window's edges; everything else
    // stays on the canvas, off the letterbox bars. Covers only ever sit on covers.
    const bool cover = !inCanvasClip && node.FillsRoot();
    // The clip is pushed once per branch, at the first node that is neither a cover nor allowed
    // beyond the canvas. Everything below gets inCanvasClip, so a descendant that fills the root
    // no longer counts as a cover.
    const bool clipsToCanvas = !inCanvasClip && !cover && !node.DrawsBeyondCanvas();
    if (clipsToCanvas) m_renderer.PushClip(m_canvasClip);
    const RectF rect = ToOutput(node.Rect());
    const RectF screen{0.0f, 0.0f, static_cast<float>(m_renderer.Width()), static_cast<float>(m_renderer.Height())};
    bool drew = false;
    for (const auto& component : node.Components()) {
        if (const auto* image = dynamic_cast<const UiImage*>(component.get())) {
            const bool flat = IsFlat(*image);
            // A picture cannot take every shape of window: it stays on the canvas over a shade
            // of the whole window, for it hides the shop as a mask does.
            if (cover && !flat) ShadeWindow(alpha * std::clamp(image->Color().a, 0.0f, 1.0f));
            // Only a flat cover is stretched to the window. No canvas clip has been pushed for a
            // cover at this point, which is what lets it and the shade reach the letterbox bars.
            DrawImage(*image, node, cover && flat ? screen : rect, alpha);
            drew = true;
        } else if (const auto* raw = dynamic_cast<const UiRawImage*>(component.get())) {
            DrawRawImage(*raw, rect, alpha);
            drew = true;
        }
    }
    // A second pass puts the node's texts above its images, whatever order the components were
    // added in.
    for (const auto& component : node.Components()) {
        if (const auto* text = dynamic_cast<const UiText*>(component.get())) {
            DrawText(*text, rect, alpha);
            drew = true;
        }
    }
    // Counts nodes, not components: one with an image and a text adds 1, even if the drawing call
    // itself found nothing visible to draw.
    m_nodesDrawn += drew ? 1 : 0;
    const bool clips = node.GetComponent<UiScrollRect>() != nullptr || node.GetComponent<UiRectMask>() != nullptr;
    // Pushed after the node's own images and texts, so a viewport or mask cuts only its children.
    if (clips) m_renderer.PushClip(rect);
    for (const auto& child : node.Children()) DrawNode(*child, alpha, inCanvasClip || clipsToCanvas);
    // Clips come off in the reverse order of pushing, the node's own before the canvas's. Nothing
    // may return between the pushes and these pops, or the clip would leak into later siblings.
    if (clips) m_renderer.PopClip();
    if (clipsToCanvas) m_renderer.PopClip();
}

void UiRenderer::ShadeWindow(float alpha) {
    const Rgba shade = ToRgba(kBehindPictureShade, alpha);
    if (shade.a == 0) return;
    m_renderer.FillRect({0.0f, 0.0f, static_cast<float>(m_renderer.Width()), static_cast<float>(m_renderer.Height())}, shade);
}

void UiRenderer::DrawImage(const UiImage& image, const UiNode& node, RectF rect, float alpha) {
    Rgba tint = ToRgba(image.Color(), alpha);
    // Tests the rounded byte, so an alpha below about 0.002 already skips the drawing.
    if (tint.a == 0 || rect.IsEmpty()) return;
    if (image.Grayscale()) tint = Grey(tint);
    const FillSpec fill = FillOf(image);
    if (fill.kind != FillKind::None && fill.amount <= 0.0f) return;
    if (const auto* mask = node.GetComponent<UiTouchMask>()) {
        if (const auto hole = mask->Hole()) {
            // Everything but the hole: four bands around it.
            const RectF h = ToOutput(*hole);
            // Whole pixels: bands meeting at a fraction leave a bright seam between them.
            const float left = std::round(rect.x), right = std::round(rect.x + rect.w);
            const float top = std::round(rect.y), bottom = std::round(rect.y + rect.h);
            // Clamping the hole to the mask keeps every band's width and height from going
            // negative. A hole wholly outside collapses to nothing and the bands cover the full
            // mask.
            const float x0 = std::clamp(std::round(h.x), left, right), x1 = std::clamp(std::round(h.x + h.w), left, right);
            const float y0 = std::clamp(std::round(h.y), top, bottom), y1 = std::clamp(std::round(h.y + h.h), top, bottom);
            // The top and bottom bands take the full width and the side bands only the hole's
            // height, so none overlap; a translucent tint would show darker where two met. For a
            // mask of 100 by 100 and a hole from 30,40 to 60,70 the top is 40 high, the bottom 30,
            // and the sides are 30 and 40 wide.
            m_renderer.FillRect({left, top, right - left, y0 - top}, tint);
            m_renderer.FillRect({left, y1, right - left, bottom - y1}, tint);
            m_renderer.FillRect({left, y0, x0 - left, y1 - y0}, tint);
            m_renderer.FillRect({x1, y0, right - x1, y1 - y0}, tint);
            return;
        }
    }
    // A picture in memory wins over the sprite name, which is not looked at when one is set.
    if (const auto& picture = image.Sprite().texture) {
        RectF dst = rect;
        if (image.PreserveAspect()) {
            // The smaller ratio makes the whole picture fit, and the rest is split evenly: 200 by
            // 100 in a 100 by 100 box gives k = 0.5, a 100 by 50 picture and 25 pixels free above
            // and below.
            const float k = std::min(rect.w / static_cast<float>(picture->Width()), rect.h / static_cast<float>(picture->Height()));
            dst = {rect.x + (rect.w - picture->Width() * k) / 2, rect.y + (rect.h - picture->Height() * k) / 2,
                   picture->Width() * k, picture->Height() * k};
        }
        if (TexturePtr t = PictureTexture(picture)) m_renderer.DrawTexture(*t, dst, tint, fill);
        return;
    }
    if (image.SpriteName().empty()) {
        m_renderer.FillRect(PartOf(rect, fill), tint);
        return;
    }
    RectF dst = rect;
    if (image.PreserveAspect()) {
        // The native size serves only for the proportions; the sprite itself is requested below at
        // its size on screen.
        const auto [nw, nh] = SpriteFactory::NativeSize(image.SpriteName());
        const float k = std::min(rect.w / static_cast<float>(nw), rect.h / static_cast<float>(nh));
        dst = {rect.x + (rect.w - nw * k) / 2, rect.y + (rect.h - nh * k) / 2, nw * k, nh * k};
    }
    if (TexturePtr t = m_renderer.Sprites().Get(image.SpriteName(), dst.w, dst.h, image.Grayscale())) {
        m_renderer.DrawTexture(*t, SpriteCache::Snap(dst, *t), tint, fill);
    }
}

TextStyle UiRenderer::StyleFor(const UiText& text, float scale) {
    TextStyle s;
    s.size = std::max(1.0f, text.FontSize() * scale);
    const UiColor& c = text.Color();
    // The colour is made opaque because DrawText passes the text's alpha to the renderer
    // separately; leaving it here would fade the text twice. It also keeps a fading text on one
    // cached block, as the cache is keyed by colour.
    s.colour = ToRgba({c.r, c.g, c.b, 1.0f}, 1.0f);
    s.bold = text.Bold();
    s.wrap = text.Wrap();
    switch (text.Align()) {
        case UiText::Alignment::UpperLeft: s.hAlign = HAlign::Left; s.vAlign = VAlign::Top; break;
        case UiText::Alignment::UpperCenter: s.hAlign = HAlign::Centre; s.vAlign = VAlign::Top; break;
        case UiText::Alignment::UpperRight: s.hAlign = HAlign::Right; s.vAlign = VAlign::Top; break;
        case UiText::Alignment::MiddleLeft: s.hAlign = HAlign::Left; s.vAlign = VAlign::Middle; break;
        case UiText::Alignment::MiddleCenter: s.hAlign = HAlign::Centre; s.vAlign = VAlign::Middle; break;
        case UiText::Alignment::MiddleRight: s.hAlign = HAlign::Right; s.vAlign = VAlign::Middle; break;
        case UiText::Alignment::LowerLeft: s.hAlign = HAlign::Left; s.vAlign = VAlign::Bottom; break;
        case UiText::Alignment::LowerCenter: s.hAlign = HAlign::Centre; s.vAlign = VAlign::Bottom; break;
        case UiText::Alignment::LowerRight: s.hAlign = HAlign::Right; s.vAlign = VAlign::Bottom; break;
    }
    // White (1.0) and yellow (0.886) pass the threshold, pure green (0.587) does not. The outline
    // is 8% of the size, so 24 pixels get 1.92, and never thinner than one pixel.
    const float luma = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    if (luma > 0.72f) s.outline = std::max(1.0f, s.size * 0.08f);
    s.bestFit = true;
    // Text may shrink to 40% of its size but the limit stays at 6 pixels or more: 30 may go down
    // to 12, while 10 stops at 6.
    s.minSize = std::max(6.0f, s.size * 0.4f);
    return s;
}

void UiRenderer::DrawText(const UiText& text, RectF rect, float alpha) {
    if (text.Text().empty()) return;
    const float a = alpha * std::clamp(text.Color().a, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    m_renderer.Text().Draw(text.Text(), StyleFor(text, m_scale), rect, a);
}

void UiRenderer::DrawRawImage(const UiRawImage& image, RectF rect, float alpha) {
    const Rgba tint = ToRgba(image.Color(), alpha);
    // The null test must come before PictureTexture, which reads the picture without checking it.
    if (tint.a == 0 || rect.IsEmpty() || !image.Texture()) return;
    if (TexturePtr t = PictureTexture(image.Texture())) m_renderer.DrawTexture(*t, rect, tint);
}

TexturePtr UiRenderer::PictureTexture(const std::shared_ptr<const UiTexture>& picture) {
    // Pictures are matched by identity, not content. An expired entry locks to null and cannot
    // match, since both callers pass a picture they have checked.
    auto it = std::find_if(m_pictures.begin(), m_pictures.end(),
                           [&](const UploadedPicture& p) { return p.source.lock() == picture; });
    if (it != m_pictures.end() && it->version == picture->Version()) return it->texture;
    PixelImage pixels(picture->Width(), picture->Height());
    // Four bytes per pixel with no padding between rows on either side. The cast comes first so
    // that the product is worked out in size_t and not in int.
    std::memcpy(pixels.Data(), picture->Data(), static_cast<std::size_t>(picture->Width()) * picture->Height() * 4);
    TexturePtr texture = m_renderer.CreateTexture(pixels);
    if (it == m_pictures.end()) {
        m_pictures.push_back({picture, picture->Version(), texture});
    } else {
        // The entry is reused for a changed picture, so a video keeps one texture in the list
        // instead of one per frame.
        it->version = picture->Version();
        it->texture = texture;
    }
    return texture;
}
