// Every input a fuzz target starts from or once crashed on runs through the same entry
// here, so a fixed fault stays fixed in every build, sanitized or not.
#include "fuzz/FuzzEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Replays stored input files through the registered fuzz entries as ordinary tests. EntryNames
// supplies the parameters, and each name doubles as the folder looked up under both roots, so
// FuzzReplay reads the seeds first and then the findings for that entry. The last test works the
// other way round, from the folders back to the entry names.
const fs::path kCorpus = fs::path(PAWLOR_SOURCE_DIR) / "tests/fuzz/corpus";
const fs::path kFindings = fs::path(PAWLOR_SOURCE_DIR) / "tests/fuzz_regressions/inputs";

std::vector<std::string> EntryNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Fuzz::Entries()) names.push_back(name);
    return names;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    // An entry without findings has no folder, and directory_iterator would throw on a missing
    // one.
    if (!fs::is_directory(dir)) return files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file()) files.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes runs and their reports repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadAll(const fs::path& file) {
    // Binary mode keeps line endings and other bytes exactly as stored.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzReplay : public testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        Fuzz::SetUp();
        // Makes a broken check arrive as an exception that Replay can catch, so one bad file is
        // reported by name and the remaining files still run.
        Fuzz::ThrowOnFailure(true);
    }

    static void Replay(Fuzz::Entry entry, const fs::path& file) {
        const std::string input = ReadAll(file);
        try {
            entry(input);
        } catch (const Fuzz::InvariantBroken& e) {
            ADD_FAILURE() << file << ": " << e.what;
        } catch (const std::exception& e) {
            ADD_FAILURE() << file << ": exception escaped: " << e.what();
        } catch (...) {
            ADD_FAILURE() << file << ": unknown exception escaped";
        }
    }
};

TEST_P(FuzzReplay, SeedsAndFindingsRunCleanly) {
    const Fuzz::Entry entry = Fuzz::Entries().at(GetParam());
    const auto seeds = FilesIn(kCorpus / GetParam());
    // Seeds are mandatory, findings are not: without this check an entry with no files at all
    // would pass.
    EXPECT_FALSE(seeds.empty()) << "no seed corpus for " << GetParam();
    for (const auto& file : seeds) Replay(entry, file);
    for (const auto& file : FilesIn(kFindings / GetParam())) Replay(entry, file);
}

// The entry name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Entries, FuzzReplay, testing::ValuesIn(EntryNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// A finding filed under a misspelt folder would silently never run.
TEST(FuzzFindings, EveryFolderNamesAnEntry) {
    const auto names = EntryNames();
    const std::set<std::string> known(names.begin(), names.end());
    for (const fs::path& root : {kCorpus, kFindings}) {
        if (!fs::is_directory(root)) continue;
        for (const auto& e : fs::directory_iterator(root)) {
            // Loose files directly under a root are let through; only folders must match an entry.
            EXPECT_TRUE(!e.is_directory() || known.count(e.path().filename().string()))
                << e.path() << " belongs to no fuzz entry";
        }
    }
}

}  // namespace
