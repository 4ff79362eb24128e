/*
 * Fits the reference canvas into the window and converts points between the two. The setters store
 * sizes and match, then refresh the cached scale through KeepScale; the conversions read that
 * scale and the centred rectangle. A refused size leaves the earlier values in place, which keeps
 * zero out of the divisions and logarithms.
 */
#include "engine/ui/UiCanvasScaler.h"

#include "engine/core/Debuger.h"

#include <algorithm>
#include <cmath>
#include <string>

void UiCanvasScaler::SetReferenceResolution(float width, float height) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        Debuger::LogError("UiCanvasScaler: reference resolution must be positive, got " + std::to_string(width) +
                          " x " + std::to_string(height));
        return;
    }
    m_referenceWidth = width;
    m_referenceHeight = height;
    KeepScale();
}

void UiCanvasScaler::SetWindowSize(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        Debuger::LogError("UiCanvasScaler: window size must be positive, got " + std::to_string(width) + " x " +
                          std::to_string(height));
        return;
    }
    m_windowWidth = width;
    m_windowHeight = height;
    KeepScale();
}

void UiCanvasScaler::SetMatch(float match) {
    // Clamp would hand NaN back, and the scale would become NaN with it.
    m_match = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
    KeepScale();
}

float UiCanvasScaler::MatchForAspect(float windowWidth, float windowHeight, float referenceWidth, float referenceHeight) {
    if (!(windowHeight > 0.0f) || !(referenceHeight > 0.0f)) return 0.0f;
    // A 1920 x 1080 window has aspect 1.78 against 0.56 for 1536 x 2726, so height decides and the
    // side bars take the spare width.
    return windowWidth / windowHeight > referenceWidth / referenceHeight ? 1.0f : 0.0f;
}

float UiCanvasScaler::ScaleFor(float windowWidth, float windowHeight, float referenceWidth, float referenceHeight,
                               float match) {
    // Blending in log space keeps a half match halfway between the two scales' ratios.
    const float byWidth = std::log2(windowWidth / referenceWidth);
    const float byHeight = std::log2(windowHeight / referenceHeight);
    // Ratios 2 and 0.5 at match 0.5 have logs 1 and -1, giving scale 1; a plain average would give
    // 1.25.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiRect UiCanvasScaler::CanvasInWindow() const {
    const float s = Scale();
    const float w = m_referenceWidth * s;
    const float h = m_referenceHeight * s;
    // The offsets turn negative when the scaled canvas is larger than the window, so it overhangs
    // equally on both sides.
    return {(m_windowWidth - w) * 0.5f, (m_windowHeight - h) * 0.5f, w, h};
}

Vector2 UiCanvasScaler::ReferenceToWindow(Vector2 reference) const {
    const UiRect canvas = CanvasInWindow();
    const float s = Scale();
    return {canvas.x + reference.x * s, canvas.y + reference.y * s};
}

Vector2 UiCanvasScaler::WindowToReference(Vector2 window) const {
    const UiRect canvas = CanvasInWindow();
    const float s = Scale();
    // A point on a bar is not clamped: it comes out below zero or beyond the reference size.
    return {(window.x - canvas.x) / s, (window.y - canvas.y) / s};
}

bool UiCanvasScaler::IsOnCanvas(Vector2 window) const { return CanvasInWindow().Contains(window); }
