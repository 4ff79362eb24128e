/*
 * Draws a frame in a fixed order: backdrop, viewport for the game area, world painter, panels,
 * then the overlay once the viewport is reset. The painters and the area finder sit in static
 * slots shared by all GameRenderer objects, and an empty slot skips its step. Screenshot draws a
 * fresh frame before saving, so it needs no earlier DrawFrame.
 */
#include "shell/GameRenderer.h"

#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiRenderer.h"
#include "engine/gfx/WorldCanvas.h"
#include "engine/ui/PanelManager.h"

#include <cmath>

namespace {

// A function-local static is built on first use, so a setter called during another file's static
// initialisation still finds it.
GameRenderer::WorldPainter& Painter() {
    static GameRenderer::WorldPainter painter;
    return painter;
}

GameRenderer::WorldPainter& OverlayPainter() {
    static GameRenderer::WorldPainter painter;
    return painter;
}

GameRenderer::AreaFinder& AreaSlot() {
    static GameRenderer::AreaFinder finder;
    return finder;
}

constexpr Rgba kBackdrop{250, 236, 214, 255};  // warm wall colour behind the shop

}  // namespace

void GameRenderer::SetWorldPainter(WorldPainter painter) { Painter() = std::move(painter); }
void GameRenderer::SetOverlayPainter(WorldPainter painter) { OverlayPainter() = std::move(painter); }
void GameRenderer::SetGameArea(AreaFinder finder) { AreaSlot() = std::move(finder); }

// m_ui is built from *m_renderer, so m_renderer must stay declared first in the class: it is then
// initialised before m_ui and destroyed after it.
GameRenderer::GameRenderer(std::unique_ptr<Renderer> renderer)
    : m_renderer(std::move(renderer)), m_ui(std::make_unique<UiRenderer>(*m_renderer)) {
    m_ui->InstallTextMeasurer();
}

GameRenderer::~GameRenderer() = default;

std::unique_ptr<GameRenderer> GameRenderer::Headless(int width, int height, std::string* error) {
    std::string err;
    auto renderer = Renderer::CreateHeadless(width, height, err);
    if (!renderer) {
        *error = err;
        return nullptr;
    }
    return std::make_unique<GameRenderer>(std::move(renderer));
}

void GameRenderer::DrawFrame() {
    m_renderer->BeginFrame(kBackdrop);
    const auto outputWidth = static_cast<float>(m_renderer->Width());
    const auto outputHeight = static_cast<float>(m_renderer->Height());
    if (AreaSlot()) {
        const RectF a = AreaSlot()(outputWidth, outputHeight);
        // lround takes halves away from zero, so an area starting at y = 50.5 begins at pixel 51.
        m_renderer->SetViewport(static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                                static_cast<int>(std::lround(a.w)), static_cast<int>(std::lround(a.h)));
    }
    if (Painter()) {
        WorldCanvas canvas(*m_renderer);
        Painter()(canvas, static_cast<float>(m_renderer->Width()), static_cast<float>(m_renderer->Height()));
    }
    PanelManager& panels = PanelManager::Instance();
    m_ui->Draw(panels.Canvas(), panels.Scaler());
    m_renderer->ResetViewport();
    if (OverlayPainter()) {
        WorldCanvas canvas(*m_renderer);
        OverlayPainter()(canvas, outputWidth, outputHeight);
    }
}

bool GameRenderer::Screenshot(const std::string& file, int* width, int* height, std::string* error) {
    DrawFrame();
    PngResult r = m_renderer->SavePng(file);
    // On failure width and height stay untouched; error must not be null.
    if (!r.ok) {
        *error = r.error.empty() ? "the screenshot could not be written" : r.error;
        return false;
    }
    *width = r.width;
    *height = r.height;
    return true;
}
