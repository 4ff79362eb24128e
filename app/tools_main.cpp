// pawlor-tools: companion command-line tools for players, designers and support.
#include "tools/ToolRegistry.h"

#include <algorithm>

int main(int argc, char** argv) {
    CLI::App app{"pawlor-tools: companion tools of the Pawlor game"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "pawlor-tools 0.1.0");

    auto& commands = ToolRegistry::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (auto& cmd : commands) {
        CLI::App* sub = app.add_subcommand(cmd.name, cmd.help);
        cmd.setup(*sub);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();  // the subcommand has said what went wrong
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);  // prints help, version or the usage error
        return code == 0 ? 0 : kToolExitBadInput;
    }
    return 0;
}
