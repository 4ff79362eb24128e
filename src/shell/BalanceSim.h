#pragma once
// The balance simulator: one headless life of the real game, played by a bot for a number
// of game hours, sampled once per game minute. What a designer reads from it: how long the
// shop takes to reach each room and how coins and income grow.
#include "shell/BalanceBot.h"
#include "shell/EconomyChart.h"
#include "shell/EconomySample.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BalanceSim {
public:
    struct Options {
        double hours = 1;
        float frameDt = 1.0f / 60.0f;
        std::uint32_t seed = 1;
        BalanceBot::Policy policy = BalanceBot::Policy::Greedy;
        bool skipTutorial = false;
        std::string dataDir;  // the game's store; must be usable
        // The bot looks at the screen this often (game seconds).
        double thinkEvery = 1.0;
        // Set (from a signal handler, say) to end the run early; what was played is kept.
        const std::atomic<bool>* stop = nullptr;
    };

    struct Result {
        std::vector<EconomySample> samples;  // minute 0, 1, 2, … and the end
        std::vector<EconomyChart::RoomOpening> openings;  // rooms opened during the run
        int roomsAtStart = 0;
        long long frames = 0;
        double wallSeconds = 0;
        long long purchases = 0, skills = 0, tasks = 0, tutorialTaps = 0, randomEventTaps = 0;
        bool stoppedEarly = false;
    };

    // Runs the game; false with `error` when it cannot start on the data dir.
    static bool Run(const Options& options, Result* result, std::string* error);

    // The game's own name of a room ("Grooming Area").
    static std::string RoomName(int room);
    static EconomySample Sample(double seconds);
};
