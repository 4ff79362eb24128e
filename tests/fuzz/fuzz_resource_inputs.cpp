// What the resource downloader takes from outside: the version file's bytes and resource
// names. The first byte picks which; the rest is the input.
#include "fuzz/FuzzEntry.h"

#include "shell/ResManager.h"
#include "shell/ResVersionFile.h"

#include <string>

PAWLOR_FUZZ_ENTRY(resource_inputs, input) {
    if (input.empty()) return;
    const std::string_view rest = input.substr(1);
    if (input[0] == 'v') {
        ResVersionFile::Pairs pairs;
        std::string error;
        if (ResVersionFile::Read(rest, &pairs, &error)) {
            ResVersionFile::Pairs again;
            PAWLOR_FUZZ_CHECK(ResVersionFile::Read(ResVersionFile::Write(pairs), &again, &error) && again == pairs,
                              "a version file read back differs");
        } else {
            PAWLOR_FUZZ_CHECK(!error.empty(), "a refused version file without a reason");
        }
        return;
    }
    const std::string name(rest);
    if (!ResManager::IsSafeName(name)) return;
    // A name let through maps to one file directly in the cache folder.
    const std::string file = ResManager::PackageName(name) + ".bytes";
    PAWLOR_FUZZ_CHECK(file.find('/') == std::string::npos && file.find('\\') == std::string::npos,
                      "a cache name holds a separator");
    PAWLOR_FUZZ_CHECK(file != "." && file != ".." && file.find('\0') == std::string::npos, "a cache name leaves the folder");
}
