// Console lines as a driving script sends them: the line splitting, the strict argument
// readers and the one-line JSON answers, with commands shaped like the game's own.
#include "fuzz/FuzzEntry.h"

#include "engine/console/Console.h"
#include "engine/console/ConsoleArgs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// Drives the console with commands that mimic the game's: each handler reads its argument text
// through ConsoleArgs, then either fills fields of the JSON answer or throws. The entry sends the
// same bytes two ways, as one line through Execute and as a script through Run, and passes each
// answer it gets back to CheckAnswer. Nothing in the entry catches exceptions, so whatever a
// handler throws must come back from the console as an answer.
void RegisterCommands(Console& c) {
    using Answer = nlohmann::ordered_json;
    c.Register("advance", [](const std::string& args, Answer& a) {
        const double seconds = ConsoleArgs::ParseDouble(ConsoleArgs::Expect(args, 1, "advance S")[0]);
        if (seconds < 0) throw ConsoleError{"advance needs a positive time"};
        a["time"] = seconds;
        // The cap comes before the cast because converting a double beyond the range of long long
        // is undefined; 1e12 * 60 = 6e13 still fits. A part of a frame counts as a whole one: 0.02
        // s gives 1.2, so 2 frames.
        a["frames"] = static_cast<long long>(std::ceil(std::fmin(seconds, 1e12) * 60.0));
    });
    c.Register("tap", [](const std::string& args, Answer& a) {
        if (args.empty()) throw ConsoleError{"usage: tap PANEL/PATH"};
        a["hit"] = args;  // any bytes: the answer must stay one valid JSON line
    });
    c.Register("tapscreen", [](const std::string& args, Answer& a) {
        auto w = ConsoleArgs::Expect(args, 2, "tapscreen X Y");
        a["hit"] = "none";
        a["x"] = ConsoleArgs::ParseDouble(w[0]);
        a["y"] = ConsoleArgs::ParseDouble(w[1]);
    });
    c.Register("drag", [](const std::string& args, Answer& a) {
        auto w = ConsoleArgs::Expect(args, 5, "drag X1 Y1 X2 Y2 N");
        for (int i = 0; i < 4; ++i) (void)ConsoleArgs::ParseDouble(w[i]);
        const long long frames = ConsoleArgs::ParseInt(w[4]);
        if (frames < 1) throw ConsoleError{"drag needs at least one frame"};
        a["frames"] = frames;
    });
    c.Register("clock", [](const std::string& args, Answer& a) {
        auto w = ConsoleArgs::Expect(args, 1, "clock +S|-S");
        // The sign is required even though a bare number would parse, so "clock 5" is refused. The
        // empty test must come first, as it guards the reads of w[0][0].
        if (w[0].empty() || (w[0][0] != '+' && w[0][0] != '-')) throw ConsoleError{"usage: clock +S|-S"};
        a["now"] = ConsoleArgs::ParseDouble(w[0]);
    });
    c.Register("focus", [](const std::string& args, Answer& a) {
        a["focus"] = ConsoleArgs::ParseOnOff(ConsoleArgs::Expect(args, 1, "focus on|off")[0]);
    });
    c.Register("grant", [](const std::string& args, Answer& a) {
        auto w = ConsoleArgs::Expect(args, 2, "grant coins|gems N");
        if (w[0] != "coins" && w[0] != "gems") throw ConsoleError{"usage: grant coins|gems N"};
        a[w[0]] = ConsoleArgs::ParseInt(w[1]);
    });
    c.Register("log", [](const std::string& args, Answer& a) {
        const auto w = ConsoleArgs::Words(args);
        if (w.size() > 1) throw ConsoleError{"usage: log [N]"};
        a["lines"] = Answer::array();
        if (!w.empty()) a["count"] = ConsoleArgs::ParseInt(w[0]);
    });
    // Throws a type other than ConsoleError with the raw argument bytes as its message, so the
    // console must also turn an ordinary exception into an answer.
    c.Register("fail", [](const std::string& args, Answer&) { throw std::runtime_error(args); });
    // Captures the same console the handler is registered in, so that object must outlive its
    // handlers.
    c.Register("quit", [&c](const std::string&, Answer&) { c.RequestStop(); });
}

void CheckAnswer(const std::string& answer) {
    PAWLOR_FUZZ_CHECK(answer.find('\n') == std::string::npos, "an answer spans more than one line");
    // With false as the last argument the parser returns a discarded value on bad text instead of
    // throwing, which lets the next check report the answer itself.
    const auto parsed = nlohmann::json::parse(answer, nullptr, false);
    PAWLOR_FUZZ_CHECK(!parsed.is_discarded() && parsed.is_object(), "an answer is not a JSON object: " + answer);
    PAWLOR_FUZZ_CHECK(parsed.contains("ok") && parsed["ok"].is_boolean(), "an answer has no \"ok\": " + answer);
    if (!parsed["ok"].get<bool>()) {
        PAWLOR_FUZZ_CHECK(parsed.contains("error") && parsed["error"].is_string(),
                          "a refusal has no \"error\": " + answer);
    }
}

}  // namespace

PAWLOR_FUZZ_ENTRY(console_line, input) {
    Console console;
    RegisterCommands(console);
    if (auto answer = console.Execute(input)) CheckAnswer(*answer);

    // The same bytes as a script: one answer line per command line, until quit.
    std::istringstream in{std::string(input)};
    std::ostringstream out;
    // A second console, because a quit in the first pass has already asked the other one to stop.
    Console script;
    RegisterCommands(script);
    script.Run(in, out);
    std::istringstream answers(out.str());
    std::string line;
    while (std::getline(answers, line)) CheckAnswer(line);
}
