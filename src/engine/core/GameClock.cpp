/*
 * Keeps the wall clock and advances the Time fields once per frame. BeginFrame feeds both, while
 * Now picks between the stored virtual time and the system clock plus an offset, depending on the
 * mode. All state besides the Time fields sits in one ClockState.
 */
#include "engine/core/GameClock.h"

#include "engine/core/Time.h"

#include <cmath>

namespace {

struct ClockState {
    GameClock::Mode mode = GameClock::Mode::Real;
    GameClock::TimePoint virtualNow{};
    std::chrono::system_clock::duration offset{};  // console shifts in Real mode
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

std::chrono::system_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

void GameClock::SetMode(Mode mode) {
    ClockState& s = Clock();
    // Virtual time starts from the shifted real time, so Now does not jump. Setting Virtual again
    // leaves the clock where it is.
    if (mode == Mode::Virtual && s.mode != Mode::Virtual) s.virtualNow = std::chrono::system_clock::now() + s.offset;
    s.mode = mode;
}

GameClock::Mode GameClock::GetMode() { return Clock().mode; }

void GameClock::BeginFrame(float unscaledDt) {
    const float dt = std::isfinite(unscaledDt) && unscaledDt > 0.0f ? unscaledDt : 0.0f;
    const float scale = std::isfinite(Time::timeScale) && Time::timeScale > 0.0f ? Time::timeScale : 0.0f;
    Time::unscaledDeltaTime = dt;
    // The scale touches only the scaled fields: with dt 0.5 and scale 2, time gains 1.0 but the
    // virtual clock gains 0.5. A scale of 0 stops time alone.
    Time::deltaTime = dt * scale;
    Time::unscaledTime += dt;
    Time::time += Time::deltaTime;
    ++Time::frameCount;
    if (Clock().mode == Mode::Virtual) Clock().virtualNow += Seconds(dt);
}

GameClock::TimePoint GameClock::Now() {
    const ClockState& s = Clock();
    return s.mode == Mode::Virtual ? s.virtualNow : std::chrono::system_clock::now() + s.offset;
}

void GameClock::MoveBy(double seconds) {
    if (!std::isfinite(seconds)) return;
    ClockState& s = Clock();
    if (s.mode == Mode::Virtual) s.virtualNow += Seconds(seconds);
    else s.offset += Seconds(seconds);
}

// Real mode does not read this value, and a later switch to Virtual overwrites it.
void GameClock::SetNow(TimePoint now) { Clock().virtualNow = now; }

void GameClock::Reset() {
    Clock() = ClockState{};
    Time::deltaTime = 0.0f;
    Time::unscaledDeltaTime = 0.0f;
    Time::timeScale = 1.0f;
    Time::unscaledTime = 0.0;
    Time::time = 0.0;
    Time::frameCount = 0;
}
