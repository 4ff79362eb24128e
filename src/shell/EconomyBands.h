#pragma once
// Many simulated games of the same length taken together: per game minute the 10th, 50th
// and 90th percentile of coins on hand, coins earned so far, income per second, customers
// served and rooms built, and per room how many runs reached it and when. Percentiles are
// nearest-rank: each is the value of one of the runs, so amounts stay exact.
#include "shell/EconomySample.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EconomyBands {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Spread {
        std::string p10 = "0", p50 = "0", p90 = "0";  // as the runs' tables write them
    };

    struct Row {
        long long minute = 0;
        double seconds = 0;
        int runs = 0;  // runs that lasted to this row
        Spread coins, coinsEarned, incomeSec, customersServed, roomsBuilt;
    };

    struct Opening {
        int room = 0;
        int runs = 0;       // runs combined
        int fromStart = 0;  // runs in which the room was open from the start
        int reached = 0;    // runs that opened it during play
        double p10 = 0, p50 = 0, p90 = 0;  // game seconds, over the runs that opened it
    };

    // Rows are matched by their place in each run's table; the runs must agree on the
    // minute of every row they share (runs of one length and frame step do).
    static std::vector<Row> Combine(const std::vector<std::vector<EconomySample>>& runs,
                                    const std::vector<std::string>& names);
    // Opening times are those of the table's rows: the first sample that shows the room.
    static std::vector<Opening> Openings(const std::vector<std::vector<EconomySample>>& runs);

    // The nearest-rank percentile `p` (0 < p ≤ 100) of `count` values: its index among them
    // sorted ascending.
    static std::size_t Rank(double p, std::size_t count);

    static std::string Header();
    static void Write(std::ostream& out, const std::vector<Row>& rows);
    // A table Write made (`name` labels the errors).
    static std::vector<Row> Read(std::string_view text, const std::string& name);
    // Whether a table's first line is the combined one (else it is one run's).
    static bool IsCombined(std::string_view text);

    // The median shop of combined rows: each row's 50th percentiles as one sample.
    static std::vector<EconomySample> Median(const std::vector<Row>& rows);
};
