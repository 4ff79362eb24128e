#pragma once
// Frame times of the current frame, set by the frame loop before anything updates.
// Gameplay reads deltaTime (scaled by timeScale; 0 while the game stands still);
// interface animations and timers that ignore the time scale read unscaledDeltaTime.
struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline double unscaledTime = 0.0;  // unscaled seconds since this process life began
    static inline double time = 0.0;          // scaled seconds since this process life began
    static inline long long frameCount = 0;
    // Length of one fixed simulation step: scripts that move by a fixed amount per step
    // accumulate deltaTime and step this often (so they stand still at time scale 0).
    static inline float fixedDeltaTime = 0.02f;
};
