#pragma once
// The one clock of the game. Each frame it turns the frame's unscaled duration into the
// Time fields (scaled by Time::timeScale), and it keeps the local wall clock Now():
// the system clock in the window, a virtual clock in headless runs that frames move
// forward and the console moves by whole seconds, so time-away and cool-down logic can
// be tested without waiting.
#include <chrono>

class GameClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    enum class Mode { Real, Virtual };

    // Real (the default) follows the system clock; Virtual starts at the current system
    // time and from then on moves only with frames and MoveBy.
    static void SetMode(Mode mode);
    static Mode GetMode();

    // Sets the frame's Time fields from its unscaled duration (negative or not-a-number
    // durations count as 0) and moves the virtual clock by it.
    static void BeginFrame(float unscaledDt);

    // The local wall clock.
    static TimePoint Now();
    // Moves the wall clock by `seconds` (either sign). In the window the shift is kept as
    // an offset over the system clock.
    static void MoveBy(double seconds);
    // Puts the virtual clock at `now` (Virtual mode; tests).
    static void SetNow(TimePoint now);

    // Back to the state of a fresh process: Time fields zeroed, time scale 1, Real mode.
    static void Reset();
};
