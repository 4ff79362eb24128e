#pragma once
// Draws one frame of the game: the shop seen through the camera, then the panels. The
// window presents it; headless runs draw into an off-screen picture for screenshots.
#include "engine/gfx/GfxTypes.h"

#include <functional>
#include <memory>
#include <string>

class Renderer;
class UiRenderer;
class WorldCanvas;

class GameRenderer {
public:
    // The shop paints itself through this (set by the shop; none draws only the floor).
    using WorldPainter = std::function<void(WorldCanvas& canvas, float width, float height)>;
    static void SetWorldPainter(WorldPainter painter);
    // What the platform draws beside the game (the plugin's banner), after the panels, over
    // the whole output.
    static void SetOverlayPainter(WorldPainter painter);
    // Where the game lies in an output of that size, in its pixels (the platform may hold a
    // band of it); none: all of it. The shop and the panels are drawn there only.
    using AreaFinder = std::function<RectF(float width, float height)>;
    static void SetGameArea(AreaFinder finder);

    explicit GameRenderer(std::unique_ptr<Renderer> renderer);
    ~GameRenderer();

    void DrawFrame();
    // Draws the current state and saves it as PNG.
    bool Screenshot(const std::string& file, int* width, int* height, std::string* error);
    Renderer& Output() { return *m_renderer; }

    // An off-screen renderer of the given size (no display needed).
    static std::unique_ptr<GameRenderer> Headless(int width, int height, std::string* error);

private:
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<UiRenderer> m_ui;
};
