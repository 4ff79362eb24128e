/*
 * Sends each message to an spdlog logger, then to a bounded ring of recent lines, then to the
 * registered listeners. The three public log calls differ only in the level they hand to Write,
 * which does nothing while EnableLog is false. All of them share one LogState, which also owns the
 * optional file sink that SetLogFile swaps in and out of the logger.
 */
#include "engine/core/Debuger.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <map>
#include <memory>

namespace {

constexpr std::size_t kRingSize = 2000;

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> fileSink;
    std::deque<std::string> ring;
    std::map<int, Debuger::Listener> listeners;
    int nextHandle = 1;

    LogState() {
        logger = std::make_shared<spdlog::logger>("pawlor", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        logger->set_pattern("[%l] %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);  // a crash must not eat the last lines
    }
};

// Built on first use, so a log call made while other globals are still being constructed finds a
// ready logger.
LogState& Logging() {
    static LogState state;
    return state;
}

void Write(LogLevel level, std::string_view message) {
    if (!Debuger::EnableLog) return;
    LogState& s = Logging();
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    switch (level) {
        // The message is passed as an argument and not as the format, so braces in it are printed
        // as they are.
        case LogLevel::Info: s.logger->info("{}", message); break;
        case LogLevel::Warning: s.logger->warn("{}", message); break;
        case LogLevel::Error: s.logger->error("{}", message); break;
    }
    s.ring.push_back(std::string("[") + tag + "] " + std::string(message));
    if (s.ring.size() > kRingSize) s.ring.pop_front();
    // Copy so a listener may remove itself.
    auto listeners = s.listeners;
    // The ring already holds the line when listeners run. One removed by another listener during
    // this loop is still called from the copy.
    for (auto& [handle, listener] : listeners) listener(level, message);
}

}  // namespace

void Debuger::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debuger::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debuger::LogError(std::string_view message) { Write(LogLevel::Error, message); }

std::vector<std::string> Debuger::RecentLines(std::size_t count) {
    const auto& ring = Logging().ring;
    // Asking for more lines than the ring holds gives them all.
    const std::size_t n = std::min(count, ring.size());
    return {ring.end() - static_cast<std::ptrdiff_t>(n), ring.end()};
}

int Debuger::AddListener(Listener listener) {
    LogState& s = Logging();
    s.listeners[s.nextHandle] = std::move(listener);
    // Handles count up from 1 and are not reused after a removal.
    return s.nextHandle++;
}

void Debuger::RemoveListener(int handle) { Logging().listeners.erase(handle); }

void Debuger::SetLogFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = Logging();
    // A reference to the logger's own list, so the edits below take effect on it directly.
    auto& sinks = s.logger->sinks();
    // The old sink goes first, so an empty path or a failed open leaves no file sink behind.
    if (s.fileSink) {
        std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(s.fileSink));
        s.fileSink.reset();
    }
    if (path.empty()) return;
    try {
        // A busy shop logs megabytes a day (every payment, every muted sound) and the file
        // is kept across runs: past the limit it is renamed NAME.1.EXT (then .2) and a new
        // one begins, so the log never fills the player's disk.
        s.fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, kLogFilesKept);
        // The logger's pattern was applied only to the sinks it had then, so this one needs its
        // own.
        s.fileSink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        sinks.push_back(s.fileSink);
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the logger, so neither the ring nor the listeners see it.
        s.logger->warn("log file {} cannot be opened: {}", path, e.what());
    }
}
