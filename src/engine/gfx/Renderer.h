#pragma once
// Draws frames into a window or, headless, into an off-screen picture with SDL's software
// renderer (no display needed), and saves the current frame as PNG. Everything the game
// draws goes through here: rectangles, anti-aliased polygons, ellipses and rings, and
// textures with a tint and a fill amount. Sprite and text textures are cached per renderer.
#include "engine/gfx/GfxTypes.h"
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/Texture.h"

#include <cstdint>
#include <functional>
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
    // Output size in pixels (a high-DPI window has more pixels than points); inside a
    // viewport, the viewport's size.
    int Width() const { return m_inViewport ? m_viewWidth : m_width; }
    int Height() const { return m_inViewport ? m_viewHeight : m_height; }

    // Later drawing goes into that part of the output (whole pixels, clipped to it), its top
    // left as 0,0 and its size as Width() and Height(), until ResetViewport or the next
    // frame: so a game keeps to its part of the window while a strip holds a band of it.
    void SetViewport(int x, int y, int width, int height);
    void ResetViewport();

    // Start of a frame: picks up a resized window, clears and resets the counters.
    void BeginFrame(Rgba clear);
    // Picks up a resized window's output size now (input between a resize and the next
    // frame is then mapped with the new size).
    void SyncOutputSize();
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

    // A picture of the whole output, repainted by `paint` only when `key` differs from the
    // last one or the output size changed, then copied opaque over the frame: for what stays
    // put between frames (the shop's floors and walls), so a frame costs one copy instead of
    // hundreds of polygons. Where no such picture can be kept, `paint` draws straight into
    // the frame every time.
    void DrawCachedLayer(std::uint64_t key, const std::function<void()>& paint);
    int LayerRepaints() const { return m_layerRepaints; }
    // A small picture of width x height painted once by `paint` and kept under `key` among
    // the most recently used ones, then drawn with its top left at `at` (whole pixels). For
    // figures that look the same frame after frame wherever they stand. `paint` draws with
    // the picture's top left at `origin` (the picture's own 0,0, or `at` itself where no
    // picture can be kept).
    void DrawCachedPicture(std::uint64_t key, int width, int height, PointF at,
                           const std::function<void(PointF origin)>& paint);
    int PicturePaints() const { return m_picturePaints; }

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
    bool m_inViewport = false;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_drawCalls = 0;
    int m_layerRepaints = 0;
    int m_picturePaints = 0;
};
