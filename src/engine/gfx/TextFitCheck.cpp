#include "engine/gfx/TextFitCheck.h"

#include "engine/gfx/TextRenderer.h"
#include "engine/gfx/UiRenderer.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

std::vector<TextOverflow> TextFitCheck::Find(const UiNode& root, UiCanvasScaler scaler, float outputWidth,
                                             float outputHeight) {
    scaler.SetWindowSize(std::max(1.0f, outputWidth), std::max(1.0f, outputHeight));
    m_scale = scaler.Scale();
    m_checked = 0;
    std::vector<TextOverflow> out;
    if (root.Parent() && !root.Parent()->ActiveInHierarchy()) return out;
    Visit(root, 1.0f, out);
    return out;
}

// The renderer's own rules of what shows: an inactive node hides its subtree, and so does
// one faded out.
void TextFitCheck::Visit(const UiNode& node, float alpha, std::vector<TextOverflow>& out) {
    if (!node.ActiveSelf()) return;
    alpha *= std::clamp(node.Alpha(), 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    const auto* text = node.GetComponent<UiText>();
    if (text && !text->Text().empty() && text->Color().a > 0.0f) {
        ++m_checked;
        // A scaled node (a card shown small, a pulsing button) is measured as laid out,
        // before its scale: a text that fits there keeps its proportions when scaled.
        const UiRect rect = node.Rect();
        const Vector2 s = node.WorldScale();
        const float boxWidth = s.x != 0.0f ? rect.width / std::abs(s.x) : rect.width;
        const float boxHeight = s.y != 0.0f ? rect.height / std::abs(s.y) : rect.height;
        const TextStyle style = UiRenderer::StyleFor(*text, m_scale);
        const float w = boxWidth * m_scale, h = boxHeight * m_scale;
        if (!m_text.Fits(text->Text(), style, w, h)) {
            // The width on one line (a wrapped text may have been broken inside a word), the
            // height as laid out in the box.
            const float width = m_text.MeasureWidth(text->Text(), style.size, style.bold);
            const TextMetrics m = m_text.Measure(text->Text(), style, style.wrap ? w : 0.0f);
            out.push_back({node.FullPath(), text->Text(), width / m_scale, m.height / m_scale, boxWidth, boxHeight});
        }
    }
    for (const auto& child : node.Children()) Visit(*child, alpha, out);
}
