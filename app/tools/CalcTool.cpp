// pawlor-tools calc: exact decimal arithmetic as the game computes it.
#include "numbers/DecimalCalculator.h"
#include "tools/ToolRegistry.h"

#include <cstdio>
#include <iostream>
#include <memory>

namespace {

// Does exact decimal arithmetic for the command line, either on one expression given as three
// arguments or on a stream of lines. The registered callback passes what was left unparsed to Run,
// which hands it to DecimalCalculator and prints the result. An outcome other than Ok goes to
// Fail, which writes the message to stderr and throws the exit code as CLI::RuntimeError, so the
// code after it can rely on success.
[[noreturn]] void Fail(const DecimalCalculator::Outcome& outcome) {
    std::cerr << outcome.message << '\n';
    throw CLI::RuntimeError(outcome.status == DecimalCalculator::Status::Failed ? kToolExitFailure
                                                                                : kToolExitBadInput);
}

void Run(const std::vector<std::string>& args, bool batch) {
    if (batch) {
        if (!args.empty()) {
            std::cerr << "calc --batch reads its expressions from standard input and takes no arguments\n";
            throw CLI::RuntimeError(kToolExitBadInput);
        }
        const auto outcome = DecimalCalculator::RunBatch(stdin, stdout);
        if (outcome.status != DecimalCalculator::Status::Ok) Fail(outcome);
        return;
    }
    if (args.size() != 3) {
        std::cerr << "calc expects A OP B (OP one of + - x * / < > == !=), or --batch\n";
        throw CLI::RuntimeError(kToolExitBadInput);
    }
    std::string result;
    const auto outcome = DecimalCalculator::EvaluateOne(args[0], args[1], args[2], result);
    if (outcome.status != DecimalCalculator::Status::Ok) Fail(outcome);
    std::cout << result << '\n';
}

const ToolRegistry::Add kCalcTool(
    "calc", "exact decimal arithmetic: calc A OP B (OP one of + - x * / < > == !=), or calc --batch",
    [](CLI::App& sub) {
        // Shared because this setup function returns before parsing starts; the flag's target must
        // still exist when the parser writes it and the callback reads it.
        auto batch = std::make_shared<bool>(false);
        sub.add_flag("--batch", *batch, "read one \"A OP B\" per line from standard input, print one result per line");
        // Everything else is collected in order, so operands such as "-5" or "-.5" are not taken for options.
        sub.prefix_command();
        sub.callback([&sub, batch] { Run(sub.remaining(), *batch); });
    });

}  // namespace
