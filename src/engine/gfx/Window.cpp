/*
 * Owns one SDL window together with the video subsystem it needs, from Open until Close. Open
 * starts video, refuses an invisible driver, chooses a rectangle, creates the window and only then
 * goes fullscreen; when it fails, no window or video is left held. The two saved rectangles are
 * refreshed on entering fullscreen, then used by SetFullscreen to return and by Placement to
 * report the windowed place. Without a window the size queries give zero and the setters do
 * nothing.
 */
#include "engine/gfx/Window.h"

#include "engine/core/Debuger.h"
#include "engine/gfx/SpriteFactory.h"

#include <SDL2/SDL.h>

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, const std::optional<WindowPlacement>& kept) {
    // Lets Open be called again: SDL counts subsystem starts, so the previous one has to be given
    // back first.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    // Set as soon as video has started, so that Close on the later failure paths shuts it down
    // again.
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
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

    const std::vector<ScreenRect> displays = UsableDisplayAreas();
    auto text = [](const ScreenRect& r) {
        return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," + std::to_string(r.y);
    };
    // Used as it stands only when there is neither a kept placement nor a display that reports its
    // size.
    ScreenRect rect{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), 540, 960};
    std::string how = "no display reports its size";
    if (kept) {
        rect = WindowPlacement::OnScreen(kept->windowed, displays);
        // An unchanged rectangle means the kept place still fits; the comparison only chooses the
        // words for the log.
        how = rect == kept->windowed ? "as it was left" : "brought onto the display (it was left " + text(kept->windowed) + ")";
    } else if (!displays.empty()) {
        rect = WindowPlacement::Opening(displays.front());
        how = "fitted to the usable area " + text(displays.front());
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    m_window = SDL_CreateWindow(title.c_str(), rect.x, rect.y, rect.w, rect.h, flags);
    if (!m_window) {
        // SDL's message is read before Close, whose own SDL calls could replace it.
        m_error = std::string("cannot open a window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    // Read back rather than taken from rect, because the window manager may have given another
    // size or place, and a centred position is only a marker until SDL resolves it.
    m_windowed = WindowedRect();
    m_windowedFramed = m_windowed;
    SDL_SetWindowMinimumSize(m_window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    SetIcon();
    m_opening = "window: " + text(m_windowed) + ", " + how + ", on " +
                (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
    if (kept && kept->fullscreen) {
        // Fullscreen comes after the windowed opening so there is a real windowed rectangle to
        // return to. It may be refused, which is why IsFullscreen is asked again; Open succeeds
        // either way.
        SetFullscreen(true);
        if (IsFullscreen()) m_opening += ", fullscreen";
    }
    return true;
}

std::vector<ScreenRect> Window::UsableDisplayAreas() {
    std::vector<ScreenRect> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        // Falls back to the display's full bounds when the usable ones are unavailable, and skips
        // it when both fail. A negative count from SDL runs no loop and gives an empty list.
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

void Window::SetIcon() {
    // The shop's puppy, painted like every other picture.
    PixelImage icon = SpriteFactory::Draw("vonta4_dog01", 64, 64);
    // The surface borrows the icon's pixels, so icon must outlive it. The row length is 64 * 4 =
    // 256 bytes, and RGBA32 means red, green, blue, alpha in memory order on any processor.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.Data(), icon.Width(), icon.Height(), 32, icon.Width() * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
}

void Window::Close() {
    // The window goes before the subsystem it belongs to. Clearing the pointer and the flag makes
    // a second call do nothing, as when the destructor follows an explicit Close.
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

void Window::SetPosition(int x, int y) {
    if (m_window) SDL_SetWindowPosition(m_window, x, y);
}

void Window::SetShown(bool shown) {
    if (!m_window) return;
    if (shown) SDL_ShowWindow(m_window);
    else SDL_HideWindow(m_window);
}

ScreenRect Window::WindowedRect() const {
    ScreenRect r;
    if (!m_window) return r;
    SDL_GetWindowPosition(m_window, &r.x, &r.y);
    SDL_GetWindowSize(m_window, &r.w, &r.h);
    return r;
}

ScreenRect Window::FramedRect() const {
    ScreenRect r = WindowedRect();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (m_window && SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0) {
        // Moves the place from the drawing area to the frame and leaves the size alone: an area at
        // 105,130 with a 5 pixel left border and a 30 pixel title bar gives 100,100. If the
        // borders are unknown the place stays as it is.
        r.x -= left;
        r.y -= top;
    }
    return r;
}

bool Window::IsFullscreen() const {
    // The desktop flag is made of several bits and includes the plain fullscreen one, so the whole
    // mask is compared and not just tested for non-zero.
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::SetFullscreen(bool fullscreen) {
    if (!m_window || fullscreen == IsFullscreen()) return;
    if (fullscreen) {
        // Taken before the switch, since afterwards SDL reports the fullscreen size and place.
        m_windowed = WindowedRect();
        m_windowedFramed = FramedRect();
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debuger::LogWarning(std::string("window: fullscreen cannot be ") + (fullscreen ? "entered" : "left") + " (" +
                            SDL_GetError() + ")");
        return;
    }
    if (!fullscreen) {
        // Window managers differ in what they give back: the size and place it had are asked for.
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        // Uses the unframed rectangle, which was read through the matching SDL getters; the framed
        // one would shift the window by its borders.
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    }
    Debuger::Log(fullscreen ? std::string("window: fullscreen")
                            : "window: windowed again, " + std::to_string(m_windowed.w) + "x" + std::to_string(m_windowed.h));
}

WindowPlacement Window::Placement() const {
    WindowPlacement p;
    p.fullscreen = IsFullscreen();
    // While fullscreen the live rectangle is the display's, so the one saved on entering is
    // reported.
    p.windowed = p.fullscreen ? m_windowedFramed : FramedRect();
    return p;
}
