/*
 * Turns a line of text into a line of JSON: Execute checks the line, splits off the command word,
 * looks up its handler and wraps what the handler fills in or throws. Run repeats this over a
 * stream. A handler has to be registered before its command arrives, or the answer is an error.
 */
#include "engine/console/Console.h"

#include "engine/core/Debuger.h"

#include <istream>
#include <ostream>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

nlohmann::ordered_json ErrorAnswer(const std::string& message) {
    return nlohmann::ordered_json{{"ok", false}, {"error", message}};
}

}  // namespace

// Registering a name again replaces its earlier handler.
void Console::Register(const std::string& name, Handler handler) { m_handlers[name] = std::move(handler); }

bool Console::Has(const std::string& name) const { return m_handlers.count(name) != 0; }

std::pair<std::string, std::string> Console::SplitCommand(std::string_view line) {
    line = Trim(line);
    std::size_t end = 0;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    return {std::string(line.substr(0, end)), std::string(Trim(line.substr(end)))};
}

std::string Console::Dump(const nlohmann::ordered_json& answer) {
    // An indent of -1 gives the compact one-line form. The replace handler substitutes U+FFFD for
    // invalid UTF-8, where the default one would throw.
    return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::string> Console::Execute(std::string_view line) {
    if (line.size() > kMaxLineLength) {
        return Dump(ErrorAnswer("line too long (" + std::to_string(line.size()) + " bytes)"));
    }
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') return std::nullopt;
    if (trimmed.find('\0') != std::string_view::npos) return Dump(ErrorAnswer("line holds a NUL byte"));

    auto [name, args] = SplitCommand(trimmed);
    auto it = m_handlers.find(name);
    if (it == m_handlers.end()) return Dump(ErrorAnswer("unknown command: " + name));

    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    try {
        it->second(args, answer);
    } catch (const ConsoleError& e) {
        return Dump(ErrorAnswer(e.message));
    } catch (const std::exception& e) {
        // Unlike a ConsoleError, which is an ordinary refusal, other exceptions are also logged.
        // In both cases the fields filled so far are dropped.
        Debuger::LogError("console command " + name + " failed: " + e.what());
        return Dump(ErrorAnswer(name + " failed: " + e.what()));
    }
    // A fresh object puts "ok" ahead of the handler's fields, since keys keep insertion order.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["ok"] = true;
    for (auto& [key, value] : answer.items()) out[key] = value;
    return Dump(out);
}

void Console::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!m_stop && std::getline(in, line)) {
        if (auto answer = Execute(line)) {
            out << *answer << '\n';
            out.flush();
        }
    }
}
