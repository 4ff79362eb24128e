// pawlor: the game in a window, or with --headless driven by the console.
#include "config/TableFiles.h"
#include "engine/console/ConsoleSupervisor.h"
#include "engine/core/Settings.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/GameWindow.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Handed to the CLI::App constructor in main, so it heads the --help text. The 1/60 it names
// repeats the default of Launch::frameDt by hand; change both together.
const char* const kDescription =
    "pawlor - an idle pet-grooming shop game for the desktop\n"
    "\n"
    "Customers bring their pets to your shop, line up at the door, pay at the\n"
    "reception and are washed, groomed, played with and pampered in the service\n"
    "rooms. Their coins buy upgrades, new rooms, cards and skills, and the shop\n"
    "keeps earning for a while after you close it.\n"
    "\n"
    "Without options the game opens in a portrait window. With --headless the same\n"
    "game runs without a window, driven by the console: one command per line from\n"
    "--script FILE or standard input, each answered by exactly one JSON object on\n"
    "one line of standard output ({\"ok\":true,...} or {\"ok\":false,\"error\":...});\n"
    "logs go to standard error. Frames advance only when asked, each --frame-dt\n"
    "seconds long (default 1/60).\n";

// Printed after the option list by --help. It is plain text kept by hand: the statuses 1 and 2
// under "Exit status" are returned as bare numbers by the functions below, so a changed return
// needs a changed line here too.
const char* const kFooter =
    "Controls:\n"
    "  Click to tap, drag to look around the shop, turn the wheel to scroll lists.\n"
    "  Esc closes the top panel (on the main screen it asks whether to leave),\n"
    "  F11 switches fullscreen on and off, F12 saves a screenshot into the data\n"
    "  dir, M mutes the sound. The window keeps its size and place for the next\n"
    "  launch.\n"
    "\n"
    "Console commands:\n"
    "  advance S               run frames until S seconds have passed\n"
    "  tap PANEL/PATH          tap a control through normal input\n"
    "  tapscreen X Y           tap at reference pixel X, Y of the 1536x2726 screen\n"
    "  tapnode SCENEPATH       tap where a scene node is seen\n"
    "  hold PANEL/PATH S       press, advance S seconds, release\n"
    "  drag X1 Y1 X2 Y2 N      one-finger drag over N frames\n"
    "  state                   the player record and derived figures\n"
    "  panels                  the open panels, back to front\n"
    "  ui PANEL[/PATH]         the UI nodes below a panel or control\n"
    "  scene [PATH]            the scene nodes and their world positions\n"
    "  screenshot FILE         the current frame as PNG\n"
    "  clock +S | clock -S     move the local wall clock\n"
    "  focus on|off            application focus; pause on|off likewise\n"
    "  key esc                 Esc as in the window: closes the top panel it may\n"
    "                          close (answers closed), else answers askedToQuit\n"
    "  restart [S]             quit, let S seconds of wall clock pass, start again\n"
    "  lang ch|en              switch the language\n"
    "  sound                   the music and sound switches, the mute, whether\n"
    "                          music plays and how many effects started\n"
    "  grant coins|gems N      developer grant\n"
    "  tutorial skip           leave the record as a finished tutorial does\n"
    "  ads MODE                how simulated ads answer: ready, notready, online,\n"
    "                          offline, watch or skip\n"
    "  purchase OUTCOME        how the desktop store ends later purchases: ok, fail,\n"
    "                          cancel, owned, empty or forged\n"
    "  purchase sync           the desktop store syncs its prices\n"
    "  purchase buy|restore|info SKU\n"
    "                          buy or restore a product, or show it\n"
    "  trackers [NAME]         what the outside trackers (appsflyer, facebook) were\n"
    "                          handed in this life\n"
    "  log [N]                 the last N log lines\n"
    "  quit                    quit as the game would, saving\n"
    "\n"
    "Input scripts (--input-script FILE):\n"
    "  wait S                  let S seconds pass while the game runs\n"
    "  click X Y               press and release at a point\n"
    "  click PANEL/PATH        press and release at the centre of a visible control\n"
    "  drag X1 Y1 X2 Y2 S      press, move over S seconds, release\n"
    "  wheel X Y N             turn the wheel N steps over a point\n"
    "  key esc|f11|f12|m       press and release a key\n"
    "  minimise, restore       the window minimised and restored, as the window\n"
    "                          system reports it (the game's pause and resume)\n"
    "  hide, show              hide the window and show it again\n"
    "  resize W H              ask for a window of W x H points\n"
    "  move X Y                put the window's top left at X, Y of the desktop\n"
    "  screenshot FILE         save the current frame as PNG\n"
    "  expect open PANEL       check that a panel shows (closed: that it does not)\n"
    "  expect muted            check the master mute (unmuted: that it is off)\n"
    "  expect fullscreen       check that the window is fullscreen (windowed: not)\n"
    "  quit                    close the window as the player would\n"
    "  A scripted session in the real window: each line becomes mouse, wheel or key\n"
    "  input queued to the window as a player's input arrives. Positions are\n"
    "  reference pixels of the 1536x2726 screen, origin top left. A step that fails\n"
    "  (no such control, a failed check) is logged as an error and the session goes\n"
    "  on; the exit status tells.\n"
    "\n"
    "Files:\n"
    "  DATA/pawlor.db          the store: the saved game and what the game keeps\n"
    "  DATA/pawlor.ini         optional settings, one \"key = value\" a line\n"
    "  DATA/pawlor.lock        held by the one game that may use the data dir\n"
    "  DATA/pawlor.log         the log (older parts: pawlor.1.log, pawlor.2.log)\n"
    "  DATA/screenshot-*.png   screenshots taken with F12\n"
    "  DATA/window.ini         the window's size, place and fullscreen, kept on quit\n"
    "  DATA is --data-dir, else $PAWLOR_DATA_DIR, else $XDG_DATA_HOME/pawlor, else\n"
    "  ~/.local/share/pawlor. The tables, texts and shop layout are built into the\n"
    "  program; fonts are found through fontconfig.\n"
    "  TABLES/NAME.csv         with --tables TABLES, replaces the compiled-in table\n"
    "                          NAME for this run, in the shape that\n"
    "                          \"pawlor-tools tables dump NAME\" prints\n"
    "\n"
    "Environment:\n"
    "  Settings are read in this order, later wins: built-in defaults, pawlor.ini,\n"
    "  PAWLOR_* variables, command-line options. Keys and their variables:\n"
    "  network (PAWLOR_NETWORK: wifi, carrier or offline), language\n"
    "  (PAWLOR_LANGUAGE: chinese, english, ...), seed (PAWLOR_SEED), debug\n"
    "  (PAWLOR_DEBUG), channel (PAWLOR_CHANNEL), tracking.url (PAWLOR_TRACKING_URL),\n"
    "  tracking.install_url (PAWLOR_INSTALL_URL), tracking.app_id (PAWLOR_APP_ID),\n"
    "  tracking.app_key (PAWLOR_APP_KEY), save.key and save.iv (PAWLOR_SAVE_KEY,\n"
    "  PAWLOR_SAVE_IV), appsflyer.tolvar_key and appsflyer.pelmo_key\n"
    "  (PAWLOR_APPSFLYER_TOLVAR_KEY, PAWLOR_APPSFLYER_PELMO_KEY), resources.url\n"
    "  (PAWLOR_RESOURCES_URL). PAWLOR_DATA_DIR sets the data dir.\n"
    "\n"
    "Exit status:\n"
    "  0     the game was left, or the console reached quit or the end of its input\n"
    "        (a failed console command is answered with \"ok\":false, not an exit)\n"
    "  1     the window could not open or the game could not start (a headless\n"
    "        game that cannot start answers every command with the reason instead)\n"
    "  2     the --script or --input-script file cannot be read, a setting is\n"
    "        wrong (save.key must be 24 characters, save.iv 8; nothing in the data\n"
    "        dir is touched then), or a --tables file is malformed (the message\n"
    "        gives its file:line:column)\n"
    "  3     a step of the --input-script failed\n"
    "  100+  the command line is wrong (the message says how)\n";

// What the command line asks for.
struct Launch {
    // Chooses between RunHeadless and RunWindowed at the end of main. A child life carries this
    // flag as well, which is why main looks at life first.
    bool headless = false;
    // Set on the children that RunHeadless starts. If main did not test it before headless, each
    // child would become a supervisor and start a child of its own, without end.
    bool life = false;
    // Looked at only by RunHeadless, where empty means standard input. It is not passed to the
    // child lives, which read their commands from their own standard input.
    std::string script;
    std::string inputScript;
    // Empty means the option was not given; LoadSettings then leaves the choice to the
    // environment, pawlor.ini or the default.
    std::string dataDir;
    // Kept as text because it goes into the settings as text, and because empty can then mean "not
    // given" while 0 remains a seed one can ask for.
    std::string seed;
    std::string tables;
    // Held as a double for parsing and for passing on; RunLife narrows it to the float that the
    // game takes.
    double frameDt = 1.0 / 60.0;
    double clockAt = 0;
};

// A step of the launch either lets it go on (nothing) or ends it with an exit status.
using Step = std::optional<int>;

// Large buffers go back to the system when freed. The game rewrites a few texts of
// hundreds of KiB again and again (the offline tracking queue is saved every second
// while messages wait); with glibc's sliding threshold each of them would stay in the
// heap once freed, and a week-long session would keep growing by megabytes.
void ReturnLargeBuffers() {
#if defined(__GLIBC__)
    // Setting the threshold by hand also stops glibc from raising it. A 300 KiB text is above
    // 131072 bytes, so it gets a mapping of its own that is unmapped when freed; otherwise that
    // first free would lift the threshold and the next such text would come from the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Binds the options to the fields of launch by reference, so launch has to stay in place until
// parsing is done. A field whose option is absent keeps the default from Launch.
void DescribeOptions(CLI::App& app, Launch& launch) {
    app.footer(kFooter);
    app.set_version_flag("--version", "pawlor 0.1.0");
    app.add_flag("--headless", launch.headless,
                 "run without a window, driven by console commands (one JSON answer per line)");
    app.add_option("--script", launch.script, "read console commands from FILE instead of standard input")
        ->type_name("FILE");
    app.add_option("--input-script", launch.inputScript, "play the window by the input lines in FILE (see Input scripts)")
        ->type_name("FILE");
    app.add_option("--data-dir", launch.dataDir, "where the store, logs and screenshots live")->type_name("DIR");
    app.add_option("--seed", launch.seed, "seed of the random source")->type_name("N");
    app.add_option("--tables", launch.tables,
                   "replace compiled-in tables by the CSV files DIR/NAME.csv (what-if tables in the shape of "
                   "\"pawlor-tools tables dump NAME\"); a bad file stops the game before it starts")
        ->type_name("DIR");
    // Both ends of the range are allowed. A frame of 0 seconds could not add up to the time an
    // `advance` asks for; at 0.0001, `advance 1` takes about 10000 frames. The empty description
    // keeps the range check from adding its own text to the help line.
    app.add_option("--frame-dt", launch.frameDt, "seconds per headless frame, 0.0001 to 1")
        ->check(CLI::Range(0.0001, 1.0).description(""))
        ->type_name("S");
    // An empty group name hides an option from --help while it still parses; the same holds for
    // --clock-at below.
    app.add_flag("--life", launch.life, "internal: one life of the headless game")->group("");
    app.add_option("--clock-at", launch.clockAt, "internal: start of the virtual wall clock")->group("");
}

// Returns nothing when the launch may go on, otherwise the status to leave with. That status can
// be 0, so callers must test whether a value is present, not whether it is nonzero.
Step ParseCommandLine(CLI::App& app, Launch& launch, int argc, char** argv) {
    // The macro catches CLI11's parse exceptions and returns app.exit(...) from this function.
    // --help and --version take this way too and yield 0, while real mistakes yield 100 or more.
    CLI11_PARSE(app, argc, argv);
    // Checked here rather than declared, so the option list stays plain.
    if (launch.headless && !launch.inputScript.empty()) {
        // Goes through app.exit, so this clash prints its message and gets its status the way
        // CLI11's own errors do.
        return app.exit(CLI::ExcludesError("--input-script", "--headless"));
    }
    return std::nullopt;
}

// What-if tables take their place before the game first looks at one.
Step LoadTables(const Launch& launch) {
    // Without --tables the compiled-in tables stay. In a headless run both the supervisor and each
    // life come through here, since each is a process of its own and has to load the files for
    // itself.
    if (launch.tables.empty()) return std::nullopt;
    try {
        TableFiles::Load(launch.tables);
    } catch (const TableFiles::Error& e) {
        // The message goes to standard error, because standard output is kept for the JSON
        // answers.
        std::cerr << "pawlor: " << e.what() << "\n";
        return 2;
    }
    return std::nullopt;
}

// Puts only the options that were given into the flags: `--seed 7` adds seed = "7", and no --seed
// adds no entry. An empty entry would otherwise compete with what pawlor.ini or the environment
// says.
Settings LoadSettings(const Launch& launch) {
    Settings::Flags flags;
    if (!launch.dataDir.empty()) flags[Settings::kDataDirKey] = launch.dataDir;
    if (!launch.seed.empty()) flags["seed"] = launch.seed;
    return Settings::Load(flags);
}

// Before the console or the window touches the data dir: a wrong cipher setting would
// leave the save unreadable and every later save refused.
Step CheckSettings(const Settings& settings) {
    // A value here is the text of the problem, and none means the settings will do. A save.key of
    // 23 characters, for instance, ends the launch with status 2 before RunHeadless or RunWindowed
    // is reached.
    if (auto problem = GameLife::SettingsProblem(settings)) {
        std::cerr << "pawlor: " << *problem << "; the game does not start and the save is left as it is\n";
        return 2;
    }
    return std::nullopt;
}

// Answers every command with why the game cannot start, so a driving script sees why
// nothing happens.
void RefuseCommands(const std::string& error) {
    std::string line;
    while (std::getline(std::cin, line)) {
        auto [name, args] = Console::SplitCommand(line);
        // Blank lines and # comments are no commands and get no answer, so a script can count on
        // one answer for each command it sent.
        if (name.empty() || name[0] == '#') continue;
        // std::endl flushes, so the answer leaves at once for a driver that waits for it before
        // sending the next line.
        std::cout << Console::Dump(nlohmann::ordered_json{{"ok", false}, {"error", "the game cannot start: " + error}})
                  << std::endl;
        // Tested after the answer is written, so `quit` too is answered with the reason. End of
        // input also ends the loop.
        if (name == "quit") break;
    }
}

// One life of the headless game on stdin/stdout, started by the console supervisor.
int RunLife(const Launch& launch, const Settings& settings) {
    GameLife::Options options;
    options.settings = settings;
    options.headless = true;
    options.frameDt = static_cast<float>(launch.frameDt);
    options.clockAt = launch.clockAt;
    // The options are moved from here and must not be read again below.
    GameLife life(std::move(options));
    std::string error;
    if (!life.Start(&error)) {
        std::cerr << "pawlor: " << error << "\n";
        // Keeps reading until `quit` or the end of input before returning 1; leaving at once would
        // give the driver a closed pipe instead of a reason.
        RefuseCommands(error);
        return 1;
    }
    // Built only once the life has started. It is declared after life and so destroyed before it,
    // which the reference it is given calls for.
    GameConsole console(life);
    console.GetConsole().Run(std::cin, std::cout);
    // Reached whether the input ended or the console was told to quit, so both ways out close the
    // life properly.
    life.Quit();
    return 0;
}

// The supervisor starts each life of the headless game as a child of its own (this
// program with --life) and answers `restart` itself.
int RunHeadless(const Launch& launch, const Settings& settings) {
    // /proc/self/exe is this same program whatever path or working directory it was started with.
    // The data dir and seed come from the settled settings, not from launch, so every life gets
    // the same ones even when they were not on the command line. std::to_string writes six
    // decimals: 1/60 becomes 0.016667, and the smallest allowed step 0.000100, still inside the
    // range the child checks.
    std::vector<std::string> childArgs = {"/proc/self/exe", "--headless", "--life", "--data-dir", settings.DataDir(),
                                          "--frame-dt", std::to_string(launch.frameDt), "--seed",
                                          std::to_string(settings.Seed())};
    if (!launch.tables.empty()) {
        childArgs.push_back("--tables");
        // Made absolute so that the path means the same directory whatever working directory the
        // child resolves it from.
        childArgs.push_back(std::filesystem::absolute(launch.tables).string());
    }
    // Wall-clock seconds since the epoch with their fraction, read once and handed to the
    // supervisor as a starting time.
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    ConsoleSupervisor supervisor(childArgs, now);
    // The supervisor's own result becomes the exit status, here and for a script file below.
    if (launch.script.empty()) return supervisor.Run(std::cin, std::cout);
    std::ifstream in(launch.script);
    // Checked before Run, so an unreadable script ends with status 2 and no command is answered.
    if (!in) {
        std::cerr << "pawlor: cannot read script " << launch.script << "\n";
        return 2;
    }
    return supervisor.Run(in, std::cout);
}

// An empty `played` tells RunWindow that there is no input script. A script that fails to load
// leaves it empty as well, so that case has to return 2 here or the window would open as if no
// script had been asked for.
int RunWindowed(const Launch& launch, const Settings& settings) {
    std::optional<WindowScript> played;
    if (!launch.inputScript.empty()) {
        std::string error;
        played = WindowScript::Load(launch.inputScript, &error);
        if (!played) {
            std::cerr << "pawlor: " << error << "\n";
            return 2;
        }
    }
    return RunWindow(settings, std::move(played));
}

}  // namespace

// The order matters: the allocator is set up before large buffers come and go, tables are replaced
// before the game reads one, and settings are checked before anything uses the data dir.
int main(int argc, char** argv) {
    ReturnLargeBuffers();
    Launch launch;
    CLI::App app{kDescription};
    DescribeOptions(app, launch);
    // The condition asks whether the Step holds a value, so the 0 of --help stops the launch just
    // as an error does.
    if (const Step stop = ParseCommandLine(app, launch, argc, argv)) return *stop;
    if (const Step stop = LoadTables(launch)) return *stop;
    const Settings settings = LoadSettings(launch);
    // A life's settings were checked by the supervisor that started it.
    if (launch.life) return RunLife(launch, settings);
    // For a headless game this runs in the supervisor, before it starts any child.
    if (const Step stop = CheckSettings(settings)) return *stop;
    return launch.headless ? RunHeadless(launch, settings) : RunWindowed(launch, settings);
}
