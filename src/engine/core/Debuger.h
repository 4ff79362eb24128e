#pragma once
// The game's log. Every message goes through here; `EnableLog` gates all three levels.
// Lines go to standard error (spdlog) and to a ring of recent lines that the console's
// `log` command and the tests read. Listeners let tests watch for exact texts.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

class Debuger {
public:
    static inline bool EnableLog = true;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // The last `count` lines, oldest first, each "[info] text", "[warning] text" or "[error] text".
    static std::vector<std::string> RecentLines(std::size_t count);

    using Listener = std::function<void(LogLevel, std::string_view)>;
    static int AddListener(Listener listener);  // returns a handle for RemoveListener
    static void RemoveListener(int handle);

    // Also write the log to FILE (appending); empty path stops writing to a file. A file
    // past `maxBytes` is renamed "NAME.1.EXT" (the one before that "NAME.2.EXT"; older
    // ones are dropped) and a new FILE begins.
    static constexpr std::size_t kLogFileBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kLogFilesKept = 2;
    static void SetLogFile(const std::string& path, std::size_t maxBytes = kLogFileBytes);
};
