#pragma once
// A scripted session in the real window (`pawlor --input-script FILE`): the script's lines
// become mouse, wheel and key events queued to the window exactly as a player's input
// arrives, so the whole window stack (event decoding, letterboxing, panels, the shop) runs
// as it does for a player. The window loop calls Run once a frame with the real clock.
//
// Lines (positions in reference pixels of the 1536 x 2726 screen, origin top left):
//   wait S                   let S seconds pass
//   click X Y | click PATH   press and release at a point or the centre of a visible control
//   drag X1 Y1 X2 Y2 S       press, move over S seconds, release
//   wheel X Y N              turn the wheel N steps over a point (positive away from the user)
//   key esc|f11|f12|m        press and release a key
//   minimise | restore       the window system's report of the player minimising the window
//                            and restoring it (the application's pause and resume)
//   hide | show              hide the window and show it again
//   resize W H               ask for a window of W x H points
//   move X Y                 put the window's top left at X, Y on the desktop (points)
//   screenshot FILE          save the current frame as PNG
//   expect open|closed PANEL check whether a panel is showing
//   expect muted|unmuted     check the master mute
//   expect fullscreen|windowed  check whether the window is fullscreen
//   quit                     close the window as the player would
// Blank lines and lines starting with '#' are skipped. A line that cannot be read stops the
// load; a step that fails at run time (no such control, a failed check) is logged as an
// error and counted, and the session goes on.
#include "engine/scene/Vector2.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class WindowScript {
public:
    // What the window offers the script.
    struct Hooks {
        std::function<Vector2(Vector2 reference)> toWindow;  // reference pixel -> window point
        std::function<void(int width, int height)> resize;
        std::function<void(int x, int y)> move;
        std::function<void(bool shown)> setShown;
        std::function<bool(const std::string& file, std::string* error)> screenshot;
        std::function<void()> quit;
        std::function<bool()> fullscreen;  // whether the window is fullscreen now
    };

    // The script in `file`, or nothing with `error` naming the line that cannot be read.
    static std::optional<WindowScript> Load(const std::string& file, std::string* error);
    static std::optional<WindowScript> Parse(const std::string& text, std::string* error);

    // Plays the steps due at `now` (seconds of a steady clock). Each step that sends input
    // ends the frame's share, so the window polls that input before the next step runs.
    void Run(double now, const Hooks& hooks);

    bool Finished() const { return m_next >= m_steps.size(); }
    int Failures() const { return m_failures; }
    std::size_t StepCount() const { return m_steps.size(); }

private:
    struct Step {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest;  // everything after the verb (a control path may hold spaces)
    };
    // True when the step is done; false to be called again in a later frame.
    bool Play(const Step& step, double now, const Hooks& hooks, bool* sentInput);
    void Fail(const Step& step, const std::string& message);
    std::optional<Vector2> Point(const Step& step, std::size_t first);

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_started = false;  // the current step has begun
    double m_stepStart = 0;
    int m_phase = 0;
    Vector2 m_at{};
    int m_failures = 0;
};
