// pawlor: the game in a window, or with --headless driven by the console.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"Pawlor: an idle pet-grooming shop"};
    app.set_version_flag("--version", "pawlor 0.1.0");
    bool headless = false;
    std::string script;
    std::string dataDir;
    long long seed = -1;
    double frameDt = 1.0 / 60.0;
    app.add_flag("--headless", headless, "run without a window, driven by console commands");
    app.add_option("--script", script, "read console commands from FILE instead of stdin");
    app.add_option("--data-dir", dataDir, "where the store, logs and screenshots live");
    app.add_option("--seed", seed, "seed of the random source");
    app.add_option("--frame-dt", frameDt, "seconds per headless frame");
    CLI11_PARSE(app, argc, argv);

    std::fprintf(stderr, "pawlor: the game loop is not built into this version yet\n");
    return 1;
}
