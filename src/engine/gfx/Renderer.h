#pragma once
// Draws frames into a window or, headless, into an off-screen picture with SDL's software
// renderer (no display needed), and saves the current frame as PNG. Everything the game
// draws goes through here: rectangles, anti-aliased polygons, ellipses and rings, and
// textures with a tint and a fill amount. Sprite and text textures are cached per renderer.
#include "engine/gfx/GfxTypes.h"
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/Texture.h"

#include <memory>
#include <span>
#include <string>

class Window;
class SpriteCache;
class TextRenderer;

struct PngResult {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string error;
};

class Renderer {
public:
    // Off-screen frames of width × height pixels; works without any display.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height, std::string& error);
    // Frames shown in the window (vsync; falls back to SDL's software renderer).
    static std::unique_ptr<Renderer> CreateForWindow(Window& window, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsHeadless() const;
    // Output size in pixels (a high-DPI window has more pixels than points).
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Start of a frame: picks up a resized window, clears and resets the counters.
    void BeginFrame(Rgba clear);
    void Clear(Rgba colour);
    void Present();

    void FillRect(RectF rect, Rgba colour);
    // A simple polygon (convex or not) with a one-pixel soft edge.
    void FillPolygon(std::span<const PointF> points, Rgba colour);
    void FillEllipse(PointF centre, float radiusX, float radiusY, Rgba colour);
    // An arc band of `thickness` around `radius`; angles in degrees, 0 = right, clockwise.
    void FillRing(PointF centre, float radius, float thickness, Rgba colour, float startDegrees = -90.0f,
                  float sweepDegrees = 360.0f);
    void DrawTexture(const Texture& texture, RectF dst, Rgba tint, const FillSpec& fill = {});

    // Clips later drawing to `rect` (inside the current clip) until PopClip.
    void PushClip(RectF rect);
    void PopClip();

    TexturePtr CreateTexture(const PixelImage& image);
    SpriteCache& Sprites() { return *m_sprites; }
    TextRenderer& Text() { return *m_text; }

    // The current frame as PNG. The file is written whole or not at all.
    PngResult SavePng(const std::string& path);
    PixelImage ReadPixels();

    int DrawCalls() const { return m_drawCalls; }

private:
    struct Impl;
    Renderer();
    bool Init(std::string& error);
    void RadialFill(const Texture& texture, RectF dst, Rgba tint, const FillSpec& fill);
    void ApplyClip();

    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<SpriteCache> m_sprites;
    std::unique_ptr<TextRenderer> m_text;
    int m_width = 0;
    int m_height = 0;
    int m_drawCalls = 0;
};
