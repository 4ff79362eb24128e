#pragma once
// The game's window: portrait, resizable, high-DPI aware, presented with vsync. Opening
// fails cleanly when there is no display so the caller can print one line that points to
// --headless. It opens at the largest portrait size the display's usable area holds, or
// at the size and place it kept from the last launch, brought back onto the displays
// (WindowPlacement); fullscreen is the borderless desktop kind.
#include "engine/gfx/WindowPlacement.h"

#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with Error() set when SDL has no video device or the window cannot be made.
    bool Open(const std::string& title, const std::optional<WindowPlacement>& kept = std::nullopt);
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    const std::string& Error() const { return m_error; }
    // How Open placed the window, for the log ("window: 405x720 at 480,24, fitted to ...").
    const std::string& Opening() const { return m_opening; }

    // Size in window points (what mouse and touch positions use).
    int Width() const;
    int Height() const;

    // Asks for a new size in points; the window reports the change as a Resized event.
    void SetSize(int width, int height);
    // Puts the window's top left at a point of the desktop.
    void SetPosition(int x, int y);
    // Hides or shows the window; it reports the change as a Hidden or Shown window event.
    void SetShown(bool shown);

    // Borderless fullscreen on the window's display, and back to the size and place it had.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // What to keep for the next launch: the windowed size and place (also while fullscreen).
    // The place is the top left of the window's frame where a window manager gives it one:
    // there a new window is put, so the window does not creep by its title bar each launch.
    WindowPlacement Placement() const;

    // The usable area of every display, the primary first (empty without displays).
    static std::vector<ScreenRect> UsableDisplayAreas();

    SDL_Window* Raw() const { return m_window; }

private:
    void SetIcon();

    ScreenRect WindowedRect() const;  // the drawing area, as SDL places and sizes it
    ScreenRect FramedRect() const;    // the same with its place at the frame's top left

    SDL_Window* m_window = nullptr;
    ScreenRect m_windowed;        // the size and place to return to from fullscreen
    ScreenRect m_windowedFramed;  // and to keep while fullscreen
    bool m_ownsVideo = false;
    std::string m_error;
    std::string m_opening;
};
