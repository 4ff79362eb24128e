// pawlor-tools sim: the balance simulator. Runs the real game headless with a bot player
// and reports how the economy grows.
#include "numbers/UnitConversion.h"
#include "shell/BalanceSim.h"
#include "shell/EconomyChart.h"
#include "shell/EconomyCsv.h"
#include "tools/ToolRegistry.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Plays the real game with a bot for a set number of game hours and reports how its economy grew.
// Setup binds the options, then Run checks them, opens the output files, picks a data dir and
// hands everything to BalanceSim. The samples and room openings that come back feed the CSV table,
// the SVG chart and the printed summary. A signal sets g_stop, which the simulation is given as a
// pointer; a run cut short still writes its results but ends with a failure status.
constexpr double kMaxHours = 24.0 * 30;

struct Options {
    double hours = 1;
    double frameDt = 1.0 / 60.0;
    long long seed = 1;
    std::string policy = "greedy";
    bool skipTutorial = false;
    std::string dataDir;
    std::string csv;
    std::string svg;
};

// Has static lifetime, so the pointer given to the simulation and the signal handler can both use
// it at any time.
std::atomic<bool> g_stop{false};

extern "C" void OnSimStopSignal(int) { g_stop = true; }

[[noreturn]] void Fail(const std::string& message, int code) {
    std::cerr << "sim: " << message << '\n';
    throw CLI::RuntimeError(code);
}

// Rounds to whole seconds first, so a carry reaches the minutes and hours: 3599.6 becomes 3600 and
// prints as 1:00:00. Hours are not wrapped into days, so 93600 seconds print as 26:00:00.
std::string Clock(double seconds) {
    const long long s = std::llround(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// An output file is opened before the game runs: a wrong path costs no simulation.
std::unique_ptr<std::ofstream> OpenOutput(const std::string& path) {
    // A null stream means that the output was not asked for; Run tests for it before writing.
    if (path.empty()) return nullptr;
    // An existing file is emptied here, before the simulation has produced anything.
    auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*out) Fail("cannot write " + path, kToolExitBadInput);
    return out;
}

// A fresh data dir of its own under the temporary directory, removed afterwards.
struct TemporaryDataDir {
    std::string path;
    TemporaryDataDir() {
        // mkdtemp replaces the six X in place, so the pattern must be a writable string, and path
        // is taken from it only after success.
        std::string pattern = (fs::temp_directory_path() / "pawlor-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Fail("cannot make a temporary data dir", kToolExitFailure);
        path = pattern;
    }
    ~TemporaryDataDir() {
        // The error_code form does not throw on a failed removal. That matters because the
        // destructor may run while an exception from Fail is passing through.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void PrintSummary(const Options& o, const BalanceSim::Result& r) {
    // Needs at least one sample, as back() on an empty vector is undefined. This last one
    // describes the end of play, even after an early stop.
    const EconomySample& last = r.samples.back();
    std::cout << fmt::format("sim: {} h of play, policy {}, seed {}, frame {:.6g} s{}\n", o.hours, o.policy, o.seed,
                             o.frameDt, o.skipTutorial ? ", tutorial skipped" : "");
    if (r.stoppedEarly) std::cout << fmt::format("interrupted after {} of play\n", Clock(last.seconds));
    // The three loops split the rooms between them: those open at the start, those opened during
    // play, and those above roomsBuilt. With one room at the start and three built at the end,
    // room 1 comes from the first, the openings tell of rooms 2 and 3, and room 4 onwards is not
    // reached.
    for (int room = 1; room <= r.roomsAtStart; ++room) {
        std::cout << fmt::format("room {} {}: open from the start\n", room, BalanceSim::RoomName(room));
    }
    for (const auto& opening : r.openings) {
        std::cout << fmt::format("room {} {}: opened at {}\n", opening.room, opening.name, Clock(opening.seconds));
    }
    for (int room = last.roomsBuilt + 1; room <= EconomySample::kRooms; ++room) {
        std::cout << fmt::format("room {} {}: not reached\n", room, BalanceSim::RoomName(room));
    }
    std::cout << fmt::format("coins at the end: {} ({})\n", UnitConversion::StringDisplay(last.coins), last.coins);
    std::cout << fmt::format("income per second at the end: {:.6g}\n", last.incomeSec);
    std::cout << fmt::format("customers served: {}\n", last.customersServed);
    std::cout << fmt::format("bot: {} purchases, {} skills taken, {} tasks claimed, {} tutorial taps, {} random event taps\n",
                             r.purchases, r.skills, r.tasks, r.tutorialTaps, r.randomEventTaps);
    std::cout << fmt::format("simulated {} frames in {:.2f} s of wall time\n", r.frames, r.wallSeconds);
}

void Run(const Options& o) {
    // Written as !(x > 0) so that NaN, for which every ordered comparison is false, is refused
    // too. The upper limit works out as 24 * 30 = 720 hours.
    if (!(o.hours > 0) || o.hours > kMaxHours) Fail(fmt::format("--hours must lie in (0, {}]", kMaxHours), kToolExitBadInput);
    if (!(o.frameDt > 0) || o.frameDt > 1) Fail("--frame-dt must lie in (0, 1] seconds", kToolExitBadInput);
    // The upper bound is 2^32 - 1, so the later cast to uint32_t keeps the value. Parsing into a
    // wider signed type lets -1 be refused instead of wrapping round.
    if (o.seed < 0 || o.seed > 4294967295LL) Fail("--seed must lie in 0 … 4294967295", kToolExitBadInput);
    const auto policy = BalanceBot::ParsePolicy(o.policy);
    if (!policy) Fail("unknown --policy " + o.policy + " (greedy or idle)", kToolExitBadInput);
    // Opened after the options are checked and before a temporary data dir is made, so a bad path
    // leaves no directory behind.
    auto csv = OpenOutput(o.csv);
    auto svg = OpenOutput(o.svg);

    // Lives to the end of Run, because the simulation works in this directory. It stays null with
    // --data-dir, and the player's own directory is therefore never removed.
    std::unique_ptr<TemporaryDataDir> temporary;
    BalanceSim::Options sim;
    sim.hours = o.hours;
    sim.frameDt = static_cast<float>(o.frameDt);
    sim.seed = static_cast<std::uint32_t>(o.seed);
    sim.policy = *policy;
    sim.skipTutorial = o.skipTutorial;
    if (o.dataDir.empty()) {
        temporary = std::make_unique<TemporaryDataDir>();
        sim.dataDir = temporary->path;
    } else {
        sim.dataDir = o.dataDir;
    }

    // Ctrl-C ends the run early: the table, the chart and the summary cover what was played,
    // and the temporary data dir goes.
    sim.stop = &g_stop;
    std::signal(SIGINT, OnSimStopSignal);
    std::signal(SIGTERM, OnSimStopSignal);

    BalanceSim::Result result;
    std::string error;
    if (!BalanceSim::Run(sim, &result, &error)) Fail(error, kToolExitFailure);

    if (csv) {
        EconomyCsv::Write(*csv, result.samples);
        // Written data may still sit in the buffer, so a full disk can show only here. The flush
        // brings such an error out while it can still change the exit status.
        if (!csv->flush()) Fail("cannot write " + o.csv, kToolExitFailure);
    }
    if (svg) {
        const std::string title = fmt::format("Pawlor economy: {} h, policy {}, seed {}", o.hours, o.policy, o.seed);
        *svg << EconomyChart::Svg(result.samples, result.openings, title);
        if (!svg->flush()) Fail("cannot write " + o.svg, kToolExitFailure);
    }
    PrintSummary(o, result);
    // Comes last on purpose: the files and summary are complete for the time played, yet a script
    // can tell from the status that the run was cut short.
    if (result.stoppedEarly) Fail("interrupted: the files and the summary cover part of the run", kToolExitFailure);
}

void Setup(CLI::App& sub) {
    // Shared with the callback, which runs after Setup has returned.
    auto o = std::make_shared<Options>();
    // The numeric limits are checked in Run, not declared here, so a value out of range ends with
    // this tool's bad-input code instead of a CLI11 validation status.
    sub.add_option("--hours", o->hours, "game hours to play (default 1, at most 720)");
    sub.add_option("--frame-dt", o->frameDt, "seconds of one frame (default 1/60)");
    sub.add_option("--seed", o->seed, "seed of the game's random source (default 1); the same seed gives the same run");
    sub.add_option("--policy", o->policy,
                   "how the bot plays: greedy (default) builds the next room as soon as it can pay for it, else buys "
                   "the cheapest affordable upgrade step, takes every offered skill and claims every finished task; "
                   "idle never buys and never taps");
    sub.add_flag("--skip-tutorial", o->skipTutorial,
                 "start as a player who has finished the tutorial (the console's tutorial skip); without it the bot "
                 "answers each tutorial step");
    sub.add_option("--data-dir", o->dataDir,
                   "data dir whose store the game uses (default: a fresh temporary one, removed afterwards); a save "
                   "found there is played on and kept");
    sub.add_option("--csv", o->csv,
                   "write one row per game minute: minute, seconds, coins, income_per_sec, the price, machine and "
                   "speed levels of rooms 1 to 5 (0 while not built), rooms_built, customers_served");
    sub.add_option("--svg", o->svg,
                   "write a chart of coins and income per second over game time on a log scale, each room's opening "
                   "marked");
    sub.footer(
        "The bot plays the real game headless, the same code as the window, through its own\n"
        "controls: the main panel, the upgrade panel, the shop centre, the skill and task\n"
        "panels and the investor in the shop. It looks at the screen once per game second.\n"
        "Rewarded videos are watched to the end. At the end a summary tells when each room\n"
        "opened, the coins and the income per second, the customers served and the wall time.\n"
        "Ctrl-C ends a long run early; the files and the summary then cover what was played.\n"
        "\n"
        "Example:\n"
        "  pawlor-tools sim --hours 24 --policy greedy --skip-tutorial --csv day.csv --svg day.svg\n"
        "\n"
        "Exit status: 0 done, 1 the game could not run (an unusable data dir) or the run was\n"
        "interrupted, 2 a wrong option or an output file that cannot be written.");
    sub.callback([o] { Run(*o); });
}

const ToolRegistry::Add kSimTool("sim", "balance simulator: the real game played by a bot for some game hours", Setup);

}  // namespace
