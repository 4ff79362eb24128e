#pragma once
// One fuzz entry per outside-text reader. Each fuzz_*.cpp defines its entry with
// PAWLOR_FUZZ_ENTRY; built as a libFuzzer program (PAWLOR_FUZZ_MAIN) the file also
// provides LLVMFuzzerTestOneInput, and in the regression tests every entry is reachable
// by name so saved inputs replay through exactly the code the fuzzer ran.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Fuzz {

using Entry = void (*)(std::string_view input);

// Entries by name ("save_decoder" -> tests/fuzz/corpus/save_decoder/).
std::map<std::string, Entry>& Entries();

struct Registration {
    Registration(const char* name, Entry entry) { Entries()[name] = entry; }
};

// Quiet logs and an in-memory shared store, once per process.
void SetUp();

// A broken invariant. It aborts under libFuzzer so the input is saved as a crash; in the
// regression tests it throws InvariantBroken so the failing case is named instead.
[[noreturn]] void Fail(const std::string& what);
struct InvariantBroken {  // deliberately no std::exception: entries catch those
    std::string what;
};
void ThrowOnFailure(bool enabled);

}  // namespace Fuzz

#define PAWLOR_FUZZ_CHECK(cond, what)               \
    do {                                            \
        if (!(cond)) ::Fuzz::Fail(std::string(what)); \
    } while (0)

#ifdef PAWLOR_FUZZ_MAIN
#define PAWLOR_FUZZ_DRIVER(name)                                                           \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                  \
        ::Fuzz::SetUp();                                                                  \
        return 0;                                                                         \
    }                                                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {   \
        FuzzEntry_##name(std::string_view(reinterpret_cast<const char*>(data), size));    \
        return 0;                                                                         \
    }
#else
#define PAWLOR_FUZZ_DRIVER(name)
#endif

#define PAWLOR_FUZZ_ENTRY(name, input)                                                 \
    static void FuzzEntry_##name(std::string_view input);                               \
    static const ::Fuzz::Registration kFuzzRegistration_##name{#name, &FuzzEntry_##name}; \
    PAWLOR_FUZZ_DRIVER(name)                                                            \
    static void FuzzEntry_##name(std::string_view input)
