#include "fuzz/FuzzEntry.h"

#include "engine/core/Debuger.h"
#include "engine/store/KeyValueStore.h"

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {
bool g_throwOnFailure = false;
}

std::map<std::string, Entry>& Entries() {
    static std::map<std::string, Entry> entries;
    return entries;
}

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // Millions of runs: the log would cost more than the code under test.
    Debuger::EnableLog = false;
    KeyValueStore::Shared().OpenInMemory();
}

void ThrowOnFailure(bool enabled) { g_throwOnFailure = enabled; }

void Fail(const std::string& what) {
    if (g_throwOnFailure) throw InvariantBroken{what};
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace Fuzz
