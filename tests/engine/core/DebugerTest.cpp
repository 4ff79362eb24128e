#include "engine/core/Debuger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

// The log file is kept across runs, so it must not grow without end: past its limit it
// is renamed and a new one begins, and only two old files are kept.
TEST(DebugerLogFile, RotatesPastItsLimitAndKeepsTwoOldFiles) {
    const fs::path dir = fs::temp_directory_path() / ("pawlor-log-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "pawlor.log";
    constexpr std::size_t kLimit = 4096;
    Debuger::SetLogFile(log.string(), kLimit);
    const std::string line(100, 'x');
    for (int i = 0; i < 500; ++i) Debuger::Log(line);  // about twelve limits' worth
    Debuger::SetLogFile("");

    EXPECT_TRUE(fs::exists(log));
    EXPECT_TRUE(fs::exists(dir / "pawlor.1.log"));
    EXPECT_TRUE(fs::exists(dir / "pawlor.2.log"));
    EXPECT_FALSE(fs::exists(dir / "pawlor.3.log"));
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_LE(entry.file_size(), kLimit + 200) << entry.path();
        total += entry.file_size();
    }
    EXPECT_LE(total, 3 * (kLimit + 200));
    fs::remove_all(dir);
}
