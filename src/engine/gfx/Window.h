#pragma once
// The game's window: portrait, resizable, high-DPI aware, presented with vsync. Opening
// fails cleanly when there is no display so the caller can print one line that points to
// --headless.
#include <string>

struct SDL_Window;

class Window {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with Error() set when SDL has no video device or the window cannot be made.
    bool Open(const std::string& title, int width = kDefaultWidth, int height = kDefaultHeight);
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    const std::string& Error() const { return m_error; }

    // Size in window points (what mouse and touch positions use).
    int Width() const;
    int Height() const;

    // Asks for a new size in points; the window reports the change as a Resized event.
    void SetSize(int width, int height);
    // Hides or shows the window; it reports the change as a Hidden or Shown window event.
    void SetShown(bool shown);

    SDL_Window* Raw() const { return m_window; }

private:
    void SetIcon();

    SDL_Window* m_window = nullptr;
    bool m_ownsVideo = false;
    std::string m_error;
};
