#pragma once
// How a tween repeats: Once plays one run; Loop starts every run again from the start;
// PingPang runs back and forth. The repeat count is the number of runs; -1 never ends.
enum class RepeatType : int {
    Once = 0,
    Loop = 1,
    PingPang = 2,
};
