// pawlor-tools sim: the balance simulator. Runs the real game headless with a bot player
// and reports how the economy grows.
#include "config/TableFiles.h"
#include "numbers/UnitConversion.h"
#include "shell/BalanceSim.h"
#include "shell/EconomyBands.h"
#include "shell/EconomyChart.h"
#include "shell/EconomyCsv.h"
#include "tools/SeedRunner.h"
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
#include <sstream>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// 720 hours, the limit that the help of --hours names; the two have to change together.
constexpr double kMaxHours = 24.0 * 30;

struct Options {
    double hours = 1;
    double frameDt = 1.0 / 60.0;
    // Wider than the 32-bit seed the game takes, so that Run can refuse a negative or too large
    // number instead of letting it wrap.
    long long seed = 1;
    std::string policy = "greedy";
    bool skipTutorial = false;
    std::string dataDir;
    // An empty path for the table or the chart means that it was not asked for.
    std::string csv;
    std::string svg;
    std::string tables;
    // Many seeds at once.
    std::string seeds;
    int jobs = 0;  // 0: one per core
    std::string keep;
    bool quiet = false;
};

// Set by the signal handler and read through a pointer by BalanceSim or SeedRunner. Nothing here
// clears it, so it serves one run per process.
std::atomic<bool> g_stop{false};

// Does no more than store the flag, since little else is allowed in a signal handler; the printing
// and tidying are left to the normal flow.
extern "C" void OnSimStopSignal(int) { g_stop = true; }

// Ctrl-C and SIGTERM end a run early. Without SA_RESTART, so that a wait for the runs of
// many seeds returns and looks at the flag.
void CatchStopSignals() {
    // The braces zero the structure, so sa_flags carries no SA_RESTART. The word struct is needed
    // because a function has the same name.
    struct sigaction action {};
    action.sa_handler = OnSimStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// Throws, so that a TemporaryDataDir further up the stack still removes its folder; calling exit
// would skip its destructor.
[[noreturn]] void Fail(const std::string& message, int code) {
    std::cerr << "sim: " << message << '\n';
    throw CLI::RuntimeError(code);
}

// Rounding before splitting keeps the seconds below 60: 59.6 becomes 60 and shows as 0:01:00.
std::string Clock(double seconds) {
    const long long s = std::llround(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// An output file is opened before the game runs: a wrong path costs no simulation.
std::unique_ptr<std::ofstream> OpenOutput(const std::string& path) {
    // Null tells the callers that this output was not asked for, and they skip the writing.
    if (path.empty()) return nullptr;
    // An existing file is emptied at this moment, not when the results are written. Where inputs
    // are read as well, RefuseOverwrite has to come first.
    auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*out) Fail("cannot write " + path, kToolExitBadInput);
    return out;
}

// A fresh data dir of its own under the temporary directory, removed afterwards.
struct TemporaryDataDir {
    // Held through a unique_ptr by its users. A copy would be a mistake: the destructor of each
    // copy removes the same folder.
    std::string path;
    TemporaryDataDir() {
        std::string pattern = (fs::temp_directory_path() / "pawlor-sim-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the real name. If it fails,
        // the exception leaves the constructor and no destructor runs, which is right as no folder
        // was made.
        if (!::mkdtemp(pattern.data())) Fail("cannot make a temporary data dir", kToolExitFailure);
        path = pattern;
    }
    ~TemporaryDataDir() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal; the destructor may be running
        // because of Fail's exception, and a second one would end the program.
        fs::remove_all(path, ec);
    }
};

void PrintSummary(const Options& o, const BalanceSim::Result& r) {
    // Needs at least one sample, as back() on an empty list is undefined.
    const EconomySample& last = r.samples.back();
    std::cout << fmt::format("sim: {} h of play, policy {}, seed {}, frame {:.6g} s{}\n", o.hours, o.policy, o.seed,
                             o.frameDt, o.skipTutorial ? ", tutorial skipped" : "");
    if (r.stoppedEarly) std::cout << fmt::format("interrupted after {} of play\n", Clock(last.seconds));
    // Three loops cover the rooms, taking them as built in number order. With one room at the
    // start and three built at the end, room 1 comes from this loop, rooms 2 and 3 from the
    // openings, and the others are not reached.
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

void LoadTables(const std::string& dir) {
    // Without a directory the compiled-in tables stay in use.
    if (dir.empty()) return;
    try {
        TableFiles::Load(dir);
    } catch (const TableFiles::Error& e) {
        Fail(e.what(), kToolExitBadInput);
    }
}

// Reads in binary mode, so the parsers see the bytes of the file unchanged; an empty file gives an
// empty text, which is left to them to judge.
std::string ReadInput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path, kToolExitBadInput);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// --- many runs taken together ---------------------------------------------------------

std::string Percentiles(double p10, double p50, double p90) {
    return fmt::format("p10 {}, p50 {}, p90 {}", Clock(p10), Clock(p50), Clock(p90));
}

// `rows` must not be empty, as the closing figures come from its last row. The openings are worked
// out from the separate runs, which still hold each game's own course.
void PrintCombinedSummary(const std::vector<std::vector<EconomySample>>& runs, const std::vector<EconomyBands::Row>& rows) {
    std::cout << fmt::format("sim: {} runs combined (room openings to the game minute of the tables)\n", runs.size());
    for (const EconomyBands::Opening& o : EconomyBands::Openings(runs)) {
        std::string line = fmt::format("room {} {}: ", o.room, BalanceSim::RoomName(o.room));
        if (o.fromStart == o.runs) {
            line += fmt::format("open from the start in {} of {} runs", o.fromStart, o.runs);
        } else {
            // `reached` leaves out the runs that had the room from the start. With 10 runs, 3 open
            // from the start and 5 opened in play, the line says reached by 8 of 10.
            line += fmt::format("reached by {} of {} runs", o.reached + o.fromStart, o.runs);
            if (o.fromStart) line += fmt::format(" ({} open from the start)", o.fromStart);
            // The percentiles describe openings during play, so they are left out when no run has
            // one.
            if (o.reached) line += ", opened at " + Percentiles(o.p10, o.p50, o.p90);
        }
        std::cout << line << '\n';
    }
    const EconomyBands::Row& last = rows.back();
    std::cout << fmt::format("coins at the end: p10 {}, p50 {}, p90 {}\n", last.coins.p10, last.coins.p50, last.coins.p90);
    std::cout << fmt::format("coins earned at the end: p10 {}, p50 {}, p90 {}\n", last.coinsEarned.p10,
                             last.coinsEarned.p50, last.coinsEarned.p90);
    std::cout << fmt::format("income per second at the end: p10 {}, p50 {}, p90 {}\n", last.incomeSec.p10,
                             last.incomeSec.p50, last.incomeSec.p90);
    std::cout << fmt::format("customers served at the end: p10 {}, p50 {}, p90 {}\n", last.customersServed.p10,
                             last.customersServed.p50, last.customersServed.p90);
}

// An output that is one of the inputs would be lost before it is read.
void RefuseOverwrite(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
    for (const std::string& out : outputs) {
        for (const std::string& in : inputs) {
            std::error_code ec;
            // Compares the files themselves, so another spelling of the path or a link to an input
            // is found too. An output that does not exist yet gives false, and through `ec` no
            // exception.
            if (!out.empty() && fs::equivalent(in, out, ec)) Fail(out + " is also an input; write elsewhere", kToolExitBadInput);
        }
    }
}

// What --seeds and combine both end with: the combined table, chart and summary.
void Combine(const std::vector<std::string>& files, const std::string& csvPath, const std::string& svgPath) {
    // Has to precede OpenOutput, which empties its file.
    RefuseOverwrite(files, {csvPath, svgPath});
    auto csv = OpenOutput(csvPath);
    auto svg = OpenOutput(svgPath);
    std::vector<std::vector<EconomySample>> runs;
    for (const std::string& file : files) {
        const std::string text = ReadInput(file);
        // A combined table holds percentiles in place of one game's samples, so it cannot be one
        // run among others.
        if (EconomyBands::IsCombined(text)) {
            Fail(file + ":1:1: expected the table of one run (sim --seed K --csv FILE), found a combined one",
                 kToolExitBadInput);
        }
        try {
            // `runs` keeps the order of `files`, so the two lists given to EconomyBands::Combine
            // match index by index.
            runs.push_back(EconomyCsv::Read(text, file));
        } catch (const EconomyCsv::Error& e) {
            Fail(e.what(), kToolExitBadInput);
        }
    }
    std::vector<EconomyBands::Row> rows;
    try {
        rows = EconomyBands::Combine(runs, files);
    } catch (const EconomyBands::Error& e) {
        Fail(e.what(), kToolExitBadInput);
    }
    // Reached only when all inputs were read and combined, so a bad table never leaves a
    // half-written result.
    if (csv) {
        EconomyBands::Write(*csv, rows);
        // Buffered output may fail only when it is flushed, on a full disk for example; without
        // this check the command would report success.
        if (!csv->flush()) Fail("cannot write " + csvPath, kToolExitFailure);
    }
    if (svg) {
        const std::string title = fmt::format("Pawlor economy: {} runs, median and 10 to 90 %", runs.size());
        *svg << EconomyChart::Svg({EconomyChart::Combined(rows, EconomyBands::Openings(runs))}, title);
        if (!svg->flush()) Fail("cannot write " + svgPath, kToolExitFailure);
    }
    PrintCombinedSummary(runs, rows);
}

// 17 significant digits bring a double back exactly. With six, a frame of 1/60 s would reach the
// child as 0.0166667, and its game would no longer be that of the same seed run alone.
std::string Number(double v) { return fmt::format("{:.17g}", v); }

// Checks what it can before the first child starts, plays the seeds through SeedRunner into a
// folder, and then treats their tables just as the combine subcommand would.
void RunSeeds(const Options& o) {
    std::vector<std::uint32_t> seeds;
    std::string error;
    if (!SeedRunner::ParseSeeds(o.seeds, &seeds, &error)) Fail(error, kToolExitBadInput);
    if (!o.dataDir.empty()) {
        Fail("--data-dir does not go with --seeds: every seed plays in a fresh data dir of its own", kToolExitBadInput);
    }
    // 0 passes, because it stands for one job per core.
    if (o.jobs < 0) Fail("--jobs must be at least 1", kToolExitBadInput);
    LoadTables(o.tables);  // a bad table file is told once, before any run starts
    // Outputs that cannot be written are told before any run, as a single run does.
    OpenOutput(o.csv);
    OpenOutput(o.svg);

    // Declared at function level because Combine still reads the tables in the folder at the very
    // end; the folder goes when the function returns or throws.
    std::unique_ptr<TemporaryDataDir> temporary;
    std::string folder = o.keep;
    if (folder.empty()) {
        temporary = std::make_unique<TemporaryDataDir>();
        folder = temporary->path;
    } else {
        std::error_code ec;
        fs::create_directories(folder, ec);
        // A folder that exists already is no error, so --keep can name one again and tables of the
        // same seeds are replaced. The second test catches a plain file of that name.
        if (ec || !fs::is_directory(folder)) Fail("cannot make the folder " + folder + " for --keep", kToolExitBadInput);
    }

    SeedRunner::Options run;
    run.seeds = seeds;
    run.folder = folder;
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    run.jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    // The progress line redraws itself with terminal control characters, which would only clutter
    // a log file.
    run.progress = !o.quiet && ::isatty(STDERR_FILENO);
    run.stop = &g_stop;
    // Hands each child the settings that shape the game; SeedRunner adds --seed and --csv. An
    // option added to a single run that changes play has to be passed on here too, or the seeds
    // would be played without it.
    run.simArgs = {"--hours", Number(o.hours), "--frame-dt", Number(o.frameDt), "--policy", o.policy};
    if (o.skipTutorial) run.simArgs.push_back("--skip-tutorial");
    if (!o.tables.empty()) {
        run.simArgs.push_back("--tables");
        run.simArgs.push_back(fs::absolute(o.tables).string());
    }
    // From here on Ctrl-C only sets g_stop. SeedRunner::Run then ends its children and returns
    // false, and Fail's exception lets the temporary folder be removed.
    CatchStopSignals();
    if (!SeedRunner::Run(run, &error)) Fail(error, kToolExitFailure);

    std::vector<std::string> files;
    // These names must match the ones Spawn in SeedRunner.cpp gives to --csv.
    for (std::uint32_t seed : seeds) files.push_back(folder + "/" + std::to_string(seed) + ".csv");
    Combine(files, o.csv, o.svg);
}

// --- two runs side by side ------------------------------------------------------------

struct Compared {
    std::string file;
    // What is drawn, while `shop` below supplies the printed comparison.
    EconomyChart::Run chart;
    std::vector<EconomySample> shop;  // the run, or the median of many
    int runs = 1;
};

// Brings a single table and a combined one into the same form, so that Compare need not tell them
// apart. A combined table has no list of openings, so they are derived from its rooms_built
// columns.
Compared ReadCompared(const std::string& file, const std::string& label) {
    Compared c;
    c.file = file;
    const std::string text = ReadInput(file);
    try {
        if (EconomyBands::IsCombined(text)) {
            const auto rows = EconomyBands::Read(text, file);
            // The spread of an opening from the spread of rooms built: the 90th percentile of
            // rooms reaches a room when its earliest tenth of the runs has opened it.
            std::vector<EconomyBands::Opening> openings;
            // Time of the first row in which the chosen percentile of rooms built reaches `room`,
            // or -1 when none does. The member pointer picks p10, p50 or p90; strtol stops at a
            // decimal point, so "2.6" counts as 2 rooms.
            const auto firstAt = [&](int room, const std::string EconomyBands::Spread::*p) -> double {
                for (const auto& r : rows) {
                    if (std::strtol((r.roomsBuilt.*p).c_str(), nullptr, 10) >= room) return r.seconds;
                }
                return -1;
            };
            for (int room = 1; room <= EconomySample::kRooms; ++room) {
                EconomyBands::Opening o;
                o.room = room;
                o.runs = rows.front().runs;
                // Even the low percentile has the room in the first row, so it counts as open from
                // the start and gets no mark.
                if (std::strtol(rows.front().roomsBuilt.p10.c_str(), nullptr, 10) >= room) continue;
                const double mid = firstAt(room, &EconomyBands::Spread::p50);
                // The median never gets this far, so there is no middle time to mark.
                if (mid < 0) continue;
                // The table does not tell how many runs opened the room, so all are entered; the
                // label is shortened further down to match.
                o.reached = o.runs;
                // Low and high change places. If p90 of rooms built reaches 3 at 1200 s, p50 at
                // 1800 s and p10 at 2700 s, then room 3 opens at p10 1200, p50 1800 and p90 2700.
                o.p10 = firstAt(room, &EconomyBands::Spread::p90);
                o.p50 = mid;
                const double late = firstAt(room, &EconomyBands::Spread::p10);
                // The slowest runs may not open the room within the table; the range then extends
                // to its last row.
                o.p90 = late < 0 ? rows.back().seconds : late;
                openings.push_back(o);
            }
            c.chart = EconomyChart::Combined(rows, openings);
            // Cuts each label at its first " ("; one without it stays whole, since substr then
            // gets npos as its length.
            for (auto& m : c.chart.marks) m.label = m.label.substr(0, m.label.find(" ("));
            c.runs = rows.front().runs;
            c.shop = EconomyBands::Median(rows);
        } else {
            c.shop = EconomyCsv::Read(text, file);
            std::vector<EconomyChart::RoomOpening> openings;
            // Starts after the rooms that the first sample already has. An opening is dated by the
            // first sample showing it, so it is only as exact as the spacing of the rows.
            for (int room = c.shop.front().roomsBuilt + 1; room <= EconomySample::kRooms; ++room) {
                for (const EconomySample& s : c.shop) {
                    if (s.roomsBuilt >= room) {
                        openings.push_back({room, BalanceSim::RoomName(room), s.seconds});
                        break;
                    }
                }
            }
            c.chart = EconomyChart::Single(c.shop, openings);
        }
    } catch (const std::runtime_error& e) {
        Fail(e.what(), kToolExitBadInput);
    }
    // Set after both branches, so it replaces any label the chart functions gave.
    c.chart.label = label + " " + fs::path(file).filename().string();
    return c;
}

// Reads both tables before it prints anything, so a malformed second file leaves no half
// comparison on standard output.
void Compare(const std::string& a, const std::string& b, const std::string& svgPath) {
    RefuseOverwrite({a, b}, {svgPath});
    auto svg = OpenOutput(svgPath);
    const Compared first = ReadCompared(a, "A");
    const Compared second = ReadCompared(b, "B");
    const auto describe = [](const Compared& c) {
        return c.runs > 1 ? fmt::format("{} (median of {} runs)", c.file, c.runs) : fmt::format("{} (one run)", c.file);
    };
    std::cout << fmt::format("compare: A = {}, B = {}\n", describe(first), describe(second));
    // Returns 0 for a room present in the first row, whatever time that row bears, and -1 for one
    // never reached; the lines below rely on these two marks.
    const auto openedAt = [](const Compared& c, int room) -> double {
        if (c.shop.front().roomsBuilt >= room) return 0;
        for (const EconomySample& s : c.shop) {
            if (s.roomsBuilt >= room) return s.seconds;
        }
        return -1;
    };
    for (int room = 1; room <= EconomySample::kRooms; ++room) {
        const double ta = openedAt(first, room), tb = openedAt(second, room);
        const auto text = [](double t) { return t < 0 ? std::string("not reached") : t == 0 ? std::string("from the start") : Clock(t); };
        std::string line = fmt::format("room {} {}: A {}, B {}", room, BalanceSim::RoomName(room), text(ta), text(tb));
        // A difference is given only when both opened the room in play: A at 1800 s and B at 1500
        // s gives "B earlier by 0:05:00".
        if (ta > 0 && tb > 0) {
            line += tb < ta ? ", B earlier by " + Clock(ta - tb) : tb > ta ? ", B later by " + Clock(tb - ta) : ", the same";
        } else if (ta != tb) {
            // Here at least one time is 0 or -1. If one has the room from the start and the other
            // opens it later, nothing is added; if neither reaches it, both are -1 and this branch
            // is not taken.
            line += tb < 0 ? ", only A reaches it" : ta < 0 ? ", only B reaches it" : "";
        }
        std::cout << line << '\n';
    }
    // For a combined table these are the figures of its median, as `shop` then holds that.
    std::cout << fmt::format("coins at the end: A {}, B {}\n", first.shop.back().coins, second.shop.back().coins);
    std::cout << fmt::format("coins earned at the end: A {}, B {}\n", first.shop.back().coinsEarned,
                             second.shop.back().coinsEarned);
    std::cout << fmt::format("customers served at the end: A {}, B {}\n", first.shop.back().customersServed,
                             second.shop.back().customersServed);
    if (svg) {
        *svg << EconomyChart::Svg({first.chart, second.chart}, "Pawlor economy: A solid, B dashed");
        if (!svg->flush()) Fail("cannot write " + svgPath, kToolExitFailure);
    }
}

// --- one run ----------------------------------------------------------------------------

void Run(const Options& o) {
    // With several seeds the shared options are checked here once, so a wrong one is reported a
    // single time and not by each child.
    if (!o.seeds.empty()) {
        // Written as !(x > 0) so that NaN is refused as well; hours <= 0 would be false for it and
        // let it through.
        if (!(o.hours > 0) || o.hours > kMaxHours) Fail(fmt::format("--hours must lie in (0, {}]", kMaxHours), kToolExitBadInput);
        if (!(o.frameDt > 0) || o.frameDt > 1) Fail("--frame-dt must lie in (0, 1] seconds", kToolExitBadInput);
        if (!BalanceBot::ParsePolicy(o.policy)) Fail("unknown --policy " + o.policy + " (greedy or idle)", kToolExitBadInput);
        RunSeeds(o);
        return;
    }
    if (!(o.hours > 0) || o.hours > kMaxHours) Fail(fmt::format("--hours must lie in (0, {}]", kMaxHours), kToolExitBadInput);
    if (!(o.frameDt > 0) || o.frameDt > 1) Fail("--frame-dt must lie in (0, 1] seconds", kToolExitBadInput);
    if (o.seed < 0 || o.seed > 4294967295LL) Fail("--seed must lie in 0 … 4294967295", kToolExitBadInput);
    const auto policy = BalanceBot::ParsePolicy(o.policy);
    if (!policy) Fail("unknown --policy " + o.policy + " (greedy or idle)", kToolExitBadInput);
    auto csv = OpenOutput(o.csv);
    auto svg = OpenOutput(o.svg);
    LoadTables(o.tables);

    // Outlives the simulation below, which keeps its store in this folder.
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
    CatchStopSignals();

    BalanceSim::Result result;
    std::string error;
    if (!BalanceSim::Run(sim, &result, &error)) Fail(error, kToolExitFailure);

    // An interrupted run comes this way too: its samples are written like those of a full one.
    if (csv) {
        EconomyCsv::Write(*csv, result.samples);
        if (!csv->flush()) Fail("cannot write " + o.csv, kToolExitFailure);
    }
    if (svg) {
        const std::string title = fmt::format("Pawlor economy: {} h, policy {}, seed {}", o.hours, o.policy, o.seed);
        *svg << EconomyChart::Svg(result.samples, result.openings, title);
        if (!svg->flush()) Fail("cannot write " + o.svg, kToolExitFailure);
    }
    PrintSummary(o, result);
    // Comes last, so the files and the summary are complete before the failing exit status is set.
    // Under --seeds that status also keeps SeedRunner from counting an interrupted child as done.
    if (result.stoppedEarly) Fail("interrupted: the files and the summary cover part of the run", kToolExitFailure);
}

void Setup(CLI::App& sub) {
    // The options bind to these fields by reference and are filled after Setup has returned; the
    // callback's copy of the pointer keeps them alive.
    auto o = std::make_shared<Options>();
    sub.add_option("--hours", o->hours, "game hours to play (default 1, at most 720)");
    sub.add_option("--frame-dt", o->frameDt, "seconds of one frame (default 1/60)");
    // The pointer is kept so that --seeds can exclude this option below.
    auto* seed = sub.add_option("--seed", o->seed, "seed of the game's random source (default 1); the same seed gives the same run");
    auto* seeds = sub.add_option("--seeds", o->seeds,
                   "play one game per seed, a range or a list (1-64, 3,5,9, 1-4,10), each in a process of its own "
                   "and each exactly the game of --seed K alone; --csv and --svg then take the runs together")
        ->excludes(seed)
        ->type_name("LIST");
    sub.add_option("--jobs", o->jobs, "with --seeds: games played at the same time (default: one per core)")
        ->needs(seeds)
        ->type_name("N");
    sub.add_option("--keep", o->keep, "with --seeds: keep each seed's table as DIR/K.csv (and its summary as DIR/K.txt)")
        ->needs(seeds)
        ->type_name("DIR");
    sub.add_flag("--quiet", o->quiet, "with --seeds: no progress line on standard error")->needs(seeds);
    sub.add_option("--tables", o->tables,
                   "replace compiled-in tables by the CSV files DIR/NAME.csv, in the shape of \"pawlor-tools tables "
                   "dump NAME\" (only the files present); a bad file stops before anything runs, exit 2")
        ->type_name("DIR");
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
                   "speed levels of rooms 1 to 5 (0 while not built), rooms_built, customers_served, coins_earned; "
                   "with --seeds: minute, seconds, runs and the p10, p50 and p90 of coins, coins_earned, "
                   "income_per_sec, customers_served and rooms_built");
    sub.add_option("--svg", o->svg,
                   "write a chart over game time: coins on hand, coins earned and income per second (a moving mean) "
                   "on a log scale, customers served below, each room's opening marked; with --seeds the medians "
                   "with the 10 to 90 % range shaded");
    // The exit statuses listed here repeat the codes handed to Fail in this file and have to be
    // kept in step with them.
    sub.footer(
        "The bot plays the real game headless, the same code as the window, through its own\n"
        "controls: the main panel, the upgrade panel, the shop centre, the skill and task\n"
        "panels and the investor in the shop. It looks at the screen once per game second.\n"
        "Rewarded videos are watched to the end. At the end a summary tells when each room\n"
        "opened, the coins and the income per second, the customers served and the wall time.\n"
        "Ctrl-C ends a long run early; the files and the summary then cover what was played.\n"
        "\n"
        "Examples:\n"
        "  pawlor-tools sim --hours 24 --policy greedy --skip-tutorial --csv day.csv --svg day.svg\n"
        "  pawlor-tools sim --hours 2 --seeds 1-64 --csv all.csv --svg all.svg\n"
        "  pawlor-tools tables dump MissionTemplate > what-if/MissionTemplate.csv   (then edit it)\n"
        "  pawlor-tools sim --hours 2 --seeds 1-64 --tables what-if --csv cheap.csv\n"
        "  pawlor-tools sim compare all.csv cheap.csv --svg compare.svg\n"
        "  pawlor-tools sim combine out/*.csv --csv all.csv   (runs of sim --seed K --csv out/K.csv)\n"
        "\n"
        "Exit status: 0 done, 1 the game could not run (an unusable data dir), one of the\n"
        "seeds' runs failed or the run was interrupted, 2 a wrong option, a malformed --tables\n"
        "file or input table (the message gives its file:line:column), or an output file\n"
        "that cannot be written.");
    sub.callback([o, &sub] {
        // CLI11 runs this callback also when a subcommand was given. Without the test, sim compare
        // would play a game of the default length besides.
        if (sub.got_subcommand("combine") || sub.got_subcommand("compare")) return;
        Run(*o);
    });

    // Holders apart from Options: combine has a --csv and --svg of its own, which must not mix
    // with those of a single run.
    auto files = std::make_shared<std::vector<std::string>>();
    auto combinedCsv = std::make_shared<std::string>();
    auto combinedSvg = std::make_shared<std::string>();
    CLI::App* combine = sub.add_subcommand(
        "combine", "take the tables of separate runs (sim --seed K --csv FILE, on any machine) together, as --seeds does");
    combine->add_option("FILES", *files, "tables of single runs of one length")->required()->type_name("");
    combine->add_option("--csv", *combinedCsv, "write the combined table (as sim --seeds --csv)");
    combine->add_option("--svg", *combinedSvg, "write the combined chart (as sim --seeds --svg)");
    combine->callback([files, combinedCsv, combinedSvg] { Combine(*files, *combinedCsv, *combinedSvg); });

    auto a = std::make_shared<std::string>();
    auto b = std::make_shared<std::string>();
    auto compareSvg = std::make_shared<std::string>();
    CLI::App* compare = sub.add_subcommand(
        "compare", "draw two runs (single or combined tables) on one chart and print how their room openings differ");
    compare->add_option("A", *a, "the first table (drawn solid)")->required()->type_name("");
    compare->add_option("B", *b, "the second table (drawn dashed)")->required()->type_name("");
    compare->add_option("--svg", *compareSvg, "write the chart of both");
    // The pointers are captured by value, because the local ones are gone by the time the command
    // line is parsed.
    compare->callback([a, b, compareSvg] { Compare(*a, *b, *compareSvg); });
}

// The constructor passes Setup to the registry, which is how the tool becomes known; no other code
// here uses the object.
const ToolRegistry::Add kSimTool("sim", "balance simulator: the real game played by a bot for some game hours", Setup);

}  // namespace
