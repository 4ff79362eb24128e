#pragma once
// Scales the reference canvas (1536 x 2726 by default) to the window. The scale follows
// the window's width (match 0), its height (match 1) or a blend (log-space, as canvas
// scalers do); the scaled canvas is centred in the window, leaving bars where the aspects
// differ (letterboxing). The caller picks the match from the screen aspect, usually with
// MatchForAspect so the whole canvas stays visible.
#include "engine/scene/Vector2.h"
#include "engine/ui/UiGeometry.h"

class UiCanvasScaler {
public:
    static constexpr float kReferenceWidth = 1536.0f;
    static constexpr float kReferenceHeight = 2726.0f;

    void SetReferenceResolution(float width, float height);
    Vector2 ReferenceResolution() const { return {m_referenceWidth, m_referenceHeight}; }
    // Window size in pixels; zero or negative sizes are refused with an error.
    void SetWindowSize(float width, float height);
    Vector2 WindowSize() const { return {m_windowWidth, m_windowHeight}; }
    void SetMatch(float match);  // clamped to 0..1
    float Match() const { return m_match; }

    // 1 (match height) for windows wider than the reference aspect, else 0 (match width).
    static float MatchForAspect(float windowWidth, float windowHeight, float referenceWidth = kReferenceWidth,
                                float referenceHeight = kReferenceHeight);

    // Window pixels per reference pixel (kept from the last change of the sizes or the match:
    // every HUD placement reads it).
    float Scale() const { return m_scale; }
    // Where the canvas lies in the window, in window pixels.
    UiRect CanvasInWindow() const;

    Vector2 ReferenceToWindow(Vector2 reference) const;
    Vector2 WindowToReference(Vector2 window) const;
    // True when a window point falls on the canvas, not on a letterbox bar.
    bool IsOnCanvas(Vector2 window) const;

private:
    float m_referenceWidth = kReferenceWidth;
    float m_referenceHeight = kReferenceHeight;
    float m_windowWidth = kReferenceWidth;
    float m_windowHeight = kReferenceHeight;
    float m_match = 0.0f;
    float m_scale = ScaleFor(kReferenceWidth, kReferenceHeight, kReferenceWidth, kReferenceHeight, 0.0f);

    static float ScaleFor(float windowWidth, float windowHeight, float referenceWidth, float referenceHeight,
                          float match);
    void KeepScale() {
        m_scale = ScaleFor(m_windowWidth, m_windowHeight, m_referenceWidth, m_referenceHeight, m_match);
    }
};
