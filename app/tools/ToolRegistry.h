#pragma once
// Each pawlor-tools subcommand lives in its own file under app/tools/ and registers itself
// with a static ToolRegistry::Add; tools_main builds the command line from the registry.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

class ToolRegistry {
public:
    struct Command {
        std::string name;
        std::string help;
        // Adds the subcommand's options and its callback. A callback reports failure by
        // throwing CLI::RuntimeError(exitCode) after printing its message on stderr.
        std::function<void(CLI::App&)> setup;
    };

    struct Add {
        Add(std::string name, std::string help, std::function<void(CLI::App&)> setup) {
            Commands().push_back({std::move(name), std::move(help), std::move(setup)});
        }
    };

    static std::vector<Command>& Commands() {
        static std::vector<Command> commands;
        return commands;
    }
};

// Exit codes shared by the tools: 1 a computation failed (e.g. division by zero),
// 2 the input was malformed or names something unknown.
inline constexpr int kToolExitFailure = 1;
inline constexpr int kToolExitBadInput = 2;
