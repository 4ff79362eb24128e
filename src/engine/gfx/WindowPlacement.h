#pragma once
// Where the window opens, and the size, place and fullscreen state it keeps between
// launches (a small key = value file in the data dir), worked out apart from SDL.
//
// A first launch opens the largest portrait 9:16 window that fits the display's usable
// area (the screen less task bars and docks) with a margin for the title bar, centred on it.
// A kept placement comes back as it was, unless the displays changed since (a monitor
// unplugged, a smaller resolution): then it is shrunk, keeping its shape, and moved onto
// the display it mostly lay on, or the first one.
#include <optional>
#include <string>
#include <vector>

// A rectangle of the desktop, in screen points.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
    static constexpr int kMinWidth = 180;
    static constexpr int kMinHeight = 320;
    static constexpr int kMaxSize = 16384;
    static constexpr int kMaxOffset = 100000;  // farthest a window's corner may sit from the origin
    static constexpr const char* kFileName = "window.ini";

    ScreenRect windowed;      // size and place out of fullscreen (kept while fullscreen)
    bool fullscreen = false;  // borderless desktop fullscreen
    bool operator==(const WindowPlacement&) const = default;

    // The first launch's window on a display with this usable area.
    static ScreenRect Opening(const ScreenRect& usable);
    // `kept` on the displays as they are now (usable areas, the first the primary one).
    static ScreenRect OnScreen(const ScreenRect& kept, const std::vector<ScreenRect>& displays);

    // The placement kept in `path`. Nothing, quietly, when there is no file; nothing with
    // `warning` (a line for the log) naming the fault when its content is not one this
    // program writes. The window opens before the log has its file, so the caller logs it.
    static std::optional<WindowPlacement> Read(const std::string& path, std::string* warning);
    // Writes the file whole or not at all; false with `error` set when it cannot.
    static bool Write(const std::string& path, const WindowPlacement& placement, std::string* error);
    // The file's text, and the placement in a text (nothing with `error` set).
    static std::string Format(const WindowPlacement& placement);
    static std::optional<WindowPlacement> Parse(const std::string& text, std::string* error);
};
