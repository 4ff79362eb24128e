// pawlor-tools float: the two texts the game makes of a single-precision float.
#include "numbers/FloatText.h"
#include "tools/ToolRegistry.h"

#include <iostream>

namespace {

[[noreturn]] void BadInput(const std::string& message) {
    std::cerr << "float: " << message << '\n';
    throw CLI::RuntimeError(kToolExitBadInput);
}

void Run(const std::vector<std::string>& args) {
    if (args.size() != 2) BadInput("expects fixed|short F");
    const std::string& mode = args[0];
    if (mode != "fixed" && mode != "short") BadInput("unknown mode \"" + mode + "\" (use fixed or short)");
    const auto value = FloatText::Parse(args[1]);
    if (!value) BadInput("not a number in float range: \"" + args[1] + "\"");
    std::cout << (mode == "fixed" ? FloatText::Fixed(*value) : FloatText::Short(*value)) << '\n';
}

const ToolRegistry::Add kFloatTool("float", "float texts: float fixed|short F", [](CLI::App& sub) {
    sub.prefix_command();  // "-1.5" is a value, not an option
    sub.callback([&sub] { Run(sub.remaining()); });
});

}  // namespace
