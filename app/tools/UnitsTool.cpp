// pawlor-tools units: the short amount displays of the game.
#include "numbers/BigDecimal.h"
#include "numbers/GameCommon.h"
#include "numbers/UnitConversion.h"
#include "tools/ToolRegistry.h"

#include <iostream>

namespace {

// Checks one mode and one amount, then prints the amount in the chosen form on stdout. Run rejects
// bad arguments through BadInput, which never returns, so the code after each check may rely on it
// having passed.
[[noreturn]] void BadInput(const std::string& message) {
    std::cerr << "units: " << message << '\n';
    throw CLI::RuntimeError(kToolExitBadInput);
}

void Run(const std::vector<std::string>& args) {
    if (args.size() != 2) BadInput("expects MODE TEXT (MODE one of convert, integer, display, sci)");
    const std::string& mode = args[0];
    const std::string& text = args[1];
    // With the mode settled here, the last else of the chain below can only mean sci.
    if (mode != "convert" && mode != "integer" && mode != "display" && mode != "sci")
        BadInput("unknown mode \"" + mode + "\" (use convert, integer, display or sci)");

    // The amount must expand to a well-formed plain decimal before anything is printed. Only sci
    // prints that expanded text; the other modes receive the amount as typed.
    const auto plain = GameCommon::TryScientificNotationChangeToD(text);
    if (!plain || !BigDecimal::IsWellFormed(*plain)) BadInput("not a decimal number: \"" + text + "\"");

    if (mode == "convert")
        std::cout << UnitConversion::ConvertString(text) << '\n';
    else if (mode == "integer")
        std::cout << UnitConversion::ConvertString_integer(text) << '\n';
    else if (mode == "display")
        std::cout << UnitConversion::StringDisplay(text) << '\n';
    else
        std::cout << *plain << '\n';
}

const ToolRegistry::Add kUnitsTool(
    "units", "short amount display: units convert|integer|display|sci TEXT", [](CLI::App& sub) {
        sub.prefix_command();  // "-1234" is an amount, not an option
        // The reference stays valid because main's app owns the subcommand and outlives the parse.
        sub.callback([&sub] { Run(sub.remaining()); });
    });

}  // namespace
