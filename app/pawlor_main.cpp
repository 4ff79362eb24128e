// pawlor: the game in a window, or with --headless driven by the console.
#include "engine/console/ConsoleSupervisor.h"
#include "engine/core/Settings.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/GameWindow.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// One life of the headless game on stdin/stdout, started by the console supervisor.
int RunLife(GameLife::Options options) {
    GameLife life(std::move(options));
    std::string error;
    if (!life.Start(&error)) {
        std::cerr << "pawlor: " << error << "\n";
        // Every command is answered so a driving script sees why nothing happens.
        std::string line;
        while (std::getline(std::cin, line)) {
            auto [name, args] = Console::SplitCommand(line);
            if (name.empty() || name[0] == '#') continue;
            std::cout << Console::Dump(nlohmann::ordered_json{{"ok", false}, {"error", "the game cannot start: " + error}})
                      << std::endl;
            if (name == "quit") break;
        }
        return 1;
    }
    GameConsole console(life);
    console.GetConsole().Run(std::cin, std::cout);
    life.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Pawlor: an idle pet-grooming shop for the desktop"};
    app.set_version_flag("--version", "pawlor 0.1.0");
    bool headless = false;
    bool life = false;
    std::string script;
    std::string dataDir;
    std::string seed;
    double frameDt = 1.0 / 60.0;
    double clockAt = 0;
    app.add_flag("--headless", headless, "run without a window, driven by console commands (one JSON answer per line)");
    app.add_option("--script", script, "read console commands from FILE instead of standard input");
    app.add_option("--data-dir", dataDir, "where the store, logs and screenshots live");
    app.add_option("--seed", seed, "seed of the random source");
    app.add_option("--frame-dt", frameDt, "seconds per headless frame")->check(CLI::Range(0.0001, 1.0));
    app.add_flag("--life", life, "internal: one life of the headless game")->group("");
    app.add_option("--clock-at", clockAt, "internal: start of the virtual wall clock")->group("");
    CLI11_PARSE(app, argc, argv);

    Settings::Flags flags;
    if (!dataDir.empty()) flags[Settings::kDataDirKey] = dataDir;
    if (!seed.empty()) flags["seed"] = seed;
    Settings settings = Settings::Load(flags);

    if (life) {
        GameLife::Options options;
        options.settings = settings;
        options.headless = true;
        options.frameDt = static_cast<float>(frameDt);
        options.clockAt = clockAt;
        return RunLife(std::move(options));
    }

    if (headless) {
        std::vector<std::string> childArgs = {"/proc/self/exe", "--headless", "--life", "--data-dir", settings.DataDir(),
                                              "--frame-dt", std::to_string(frameDt), "--seed",
                                              std::to_string(settings.Seed())};
        const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        ConsoleSupervisor supervisor(childArgs, now);
        if (!script.empty()) {
            std::ifstream in(script);
            if (!in) {
                std::cerr << "pawlor: cannot read script " << script << "\n";
                return 2;
            }
            return supervisor.Run(in, std::cout);
        }
        return supervisor.Run(std::cin, std::cout);
    }

    return RunWindow(settings);
}
