#pragma once
// The headless console: one command per line in, exactly one JSON object per command out.
// The console only parses lines and dispatches them; the game registers the commands
// (advance, tap, state, ...) with their handlers. Answers are {"ok":true,...} with the
// handler's fields, or {"ok":false,"error":"..."}. Blank lines and lines starting with '#'
// are not commands and get no answer. Answers keep their fields in insertion order.
#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Thrown by a handler to answer with {"ok":false,"error":message}; nothing else happens.
struct ConsoleError {
    std::string message;
};

class Console {
public:
    // A handler gets the rest of the line after the command word (trimmed, may contain
    // spaces) and fills the answer's fields; it throws ConsoleError to refuse.
    using Handler = std::function<void(const std::string& args, nlohmann::ordered_json& answer)>;

    // Longest line accepted; longer lines are refused whole.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    void Register(const std::string& name, Handler handler);
    bool Has(const std::string& name) const;

    // Runs one line. Returns the JSON answer text (one line, no newline), or nothing for
    // a blank or comment line.
    std::optional<std::string> Execute(std::string_view line);

    // Set by a handler (quit) to end Run().
    void RequestStop() { m_stop = true; }
    bool StopRequested() const { return m_stop; }

    // Reads lines from `in` until its end or a stop request, writing each answer and a
    // newline to `out` and flushing after each so a driving process can read it at once.
    void Run(std::istream& in, std::ostream& out);

    // Splits the command word from its arguments ("tap  A/B C" -> "tap", "A/B C").
    static std::pair<std::string, std::string> SplitCommand(std::string_view line);

    // Writes an answer as one line of JSON; texts that are not valid UTF-8 are repaired.
    static std::string Dump(const nlohmann::ordered_json& answer);

private:
    std::map<std::string, Handler> m_handlers;
    bool m_stop = false;
};
