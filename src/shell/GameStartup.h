#pragma once
// The start-up steps that act on the player record: its first-run grants or the
// settlement of the time away, the tutorial kick-off and the scene parts the tutorial
// has unlocked.
class GameStartup {
public:
    // Step 10: the tutorial starts at its first step for a player who has not done it.
    static void GuideKickoff();
    // Step 11: first run (starting coins and diamonds) or return (cool-downs, visitor buff,
    // welfare, and the offline reward panel after more than 300 s away).
    static void SettleFirstRunOrReturn();
    // Step 12.
    static void OpenSceneParts();

    // Whole seconds from the last leave to now, truncated toward zero (negative when the
    // clock was turned back).
    static long long ElapsedSinceLastLeave();
    static constexpr int kOfflinePanelAfterSeconds = 300;
};
