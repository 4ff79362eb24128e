#pragma once
// The player services ask the task service to recompute its red dot after changes that can
// complete a task. The task service sits above them, so it plugs itself in here at start-up;
// until it does, a request does nothing.
#include <functional>

struct TaskRedDot {
    static inline std::function<void()> CheckRed;

    static void Request() {
        if (CheckRed) CheckRed();
    }
};
