// pawlor-tools: companion command-line tools for players, designers and support.
#include "tools/ToolRegistry.h"

#include <algorithm>

// Builds the command line from whatever commands registered themselves, then parses it, which also
// runs the chosen command's callback. Failures come back as CLI11 exceptions and are mapped to the
// exit codes 0, 1 and 2.
int main(int argc, char** argv) {
    CLI::App app{
        "pawlor-tools - companion command-line tools of the Pawlor game\n"
        "\n"
        "Tools for players, designers and support: an exact calculator and the short\n"
        "display of coin amounts, the game's compiled-in tables and texts, the player's\n"
        "save (inspect, back up, restore), a tracking collector the game can report\n"
        "to, and a balance simulator that has a bot play the game for some hours.\n"
        "\"pawlor-tools COMMAND --help\" explains one command.\n"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "pawlor-tools 0.1.0");

    // The commands register from static objects in separate source files, whose order of
    // initialisation the language leaves open. Sorting the shared list in place gives the help a
    // fixed order.
    auto& commands = ToolRegistry::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (auto& cmd : commands) {
        CLI::App* sub = app.add_subcommand(cmd.name, cmd.help);
        cmd.setup(*sub);
    }
    app.footer(
        "Files:\n"
        "  The save commands work on the game's data dir: --data-dir, else\n"
        "  $PAWLOR_DATA_DIR, else $XDG_DATA_HOME/pawlor, else ~/.local/share/pawlor\n"
        "  (pawlor.db holds the save, pawlor.ini the settings). The cipher of the save\n"
        "  comes from --key and --iv, else PAWLOR_SAVE_KEY and PAWLOR_SAVE_IV, else\n"
        "  save.key and save.iv in pawlor.ini, else the game's own. Tables and texts\n"
        "  are built into the program.\n"
        "\n"
        "Exit status:\n"
        "  0    success\n"
        "  1    the work failed (a division by zero, a save that cannot be opened)\n"
        "  2    the input is malformed or names something unknown, or the command\n"
        "       line is wrong\n");

    // RuntimeError derives from ParseError, so it has to be caught first. In the second handler a
    // command's exit code 1 would be turned into 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();  // the subcommand has said what went wrong
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help, version or the usage error
        // Help and version requests also arrive as ParseError, with code 0, and stay a success.
        // CLI11's own non-zero codes for usage errors all become 2.
        return code == 0 ? 0 : kToolExitBadInput;
    }
    return 0;
}
