// pawlor-tools clock: a duration as the leaflet panel shows it.
#include "numbers/FloatText.h"
#include "numbers/GameCommon.h"
#include "tools/ToolRegistry.h"

#include <iostream>

namespace {

void Run(const std::vector<std::string>& args) {
    const auto seconds = args.size() == 1 ? FloatText::Parse(args[0]) : std::nullopt;
    if (!seconds) {
        std::cerr << "clock: expects SECONDS, a number in float range\n";
        throw CLI::RuntimeError(kToolExitBadInput);
    }
    std::cout << GameCommon::TransTimeSecondIntToString(*seconds) << '\n';
}

const ToolRegistry::Add kClockTool("clock", "duration as HH:MM:SS: clock SECONDS", [](CLI::App& sub) {
    sub.prefix_command();  // negative durations are values, not options
    sub.callback([&sub] { Run(sub.remaining()); });
});

}  // namespace
