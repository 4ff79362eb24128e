#pragma once
// Runs one `pawlor-tools sim --seed K` process per seed, a number of them at a time, each
// writing its table into a folder as K.csv (its summary as K.txt): nothing is shared, so
// every run is exactly the run of that seed alone.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class SeedRunner {
public:
    struct Options {
        std::vector<std::uint32_t> seeds;
        std::vector<std::string> simArgs;  // the options every run gets besides --seed and --csv
        std::string folder;                // where K.csv, K.txt and K.err go
        int jobs = 1;
        bool progress = false;  // a progress line on standard error
        const std::atomic<bool>* stop = nullptr;
    };

    // Seeds in order of the list ("1-64", "3,5,9", "1-4,10"); false with `error` when the
    // text is none, has a seed twice or a seed beyond 0 … 4294967295.
    static bool ParseSeeds(const std::string& text, std::vector<std::uint32_t>* seeds, std::string* error);

    // Runs them all; false with `error` when one could not start or failed, or on `stop`
    // (running ones are ended then).
    static bool Run(const Options& options, std::string* error);
};
