#include "engine/gfx/Window.h"

#include "engine/core/Debuger.h"
#include "engine/gfx/SpriteFactory.h"

#include <SDL2/SDL.h>

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int width, int height) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    m_ownsVideo = true;
    // Without a display SDL quietly picks its invisible "offscreen" or "dummy" driver; a
    // window nobody can see is no window, unless that driver was asked for on purpose.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcmp(asked, driver) == 0)) {
        m_error = "no display available (DISPLAY and WAYLAND_DISPLAY lead nowhere)";
        Close();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        m_error = std::string("cannot open a window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 180, 320);
    SetIcon();
    Debuger::Log("window: " + std::to_string(width) + "x" + std::to_string(height) + " on " +
                 (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?"));
    return true;
}

void Window::SetIcon() {
    // The shop's puppy, painted like every other picture.
    PixelImage icon = SpriteFactory::Draw("vonta4_dog01", 64, 64);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.Data(), icon.Width(), icon.Height(), 32, icon.Width() * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

void Window::Close() {
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_ownsVideo = false;
}

int Window::Width() const {
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    return w;
}

int Window::Height() const {
    int w = 0, h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    return h;
}

void Window::SetSize(int width, int height) {
    if (m_window && width > 0 && height > 0) SDL_SetWindowSize(m_window, width, height);
}

void Window::SetShown(bool shown) {
    if (!m_window) return;
    if (shown) SDL_ShowWindow(m_window);
    else SDL_HideWindow(m_window);
}
