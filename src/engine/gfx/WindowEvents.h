#pragma once
// The window's input as plain records, so the game's window loop needs no SDL: the mouse
// is the one finger (click = tap, drag = pan), the wheel scrolls, a few keys act. The
// window going out of sight (minimised, hidden, the system sending the application to the
// background) and coming back are Background and Foreground: the application's pause.
#include <vector>

struct WindowEvent {
    enum class Kind { Quit, PointerDown, PointerMove, PointerUp, Wheel, Key, Resized, FocusGained, FocusLost,
                      Background, Foreground };
    enum class KeyCode { Other, Escape, F11, F12, M };
    Kind kind = Kind::Quit;
    float x = 0;  // window points
    float y = 0;
    float wheel = 0;  // steps, positive away from the user
    KeyCode key = KeyCode::Other;
};

class WindowEvents {
public:
    // Every event waiting since the last call.
    static std::vector<WindowEvent> Poll();
    // Seconds since the window loop began, from the high-resolution counter.
    static double Seconds();
    // Posts a quit request (SIGTERM handler, tests).
    static void PushQuit();

    // Input as a player would give it, queued for the next Poll (scripted window sessions).
    // Positions in window points.
    static void PushPointer(WindowEvent::Kind kind, float x, float y);
    static void PushWheel(float x, float y, int steps);
    static void PushKey(WindowEvent::KeyCode key);
    // What the window system sends when the player minimises the window and restores it.
    static void PushMinimised();
    static void PushRestored();
};
