#pragma once
// The A/B test: puts the player in an experiment group whose number every in-house
// tracking message carries as "confVersion". The experiment switch is off, so the group
// stays "1010" unless a test turns it on.
#include <string>

class AbTest {
public:
    static inline bool IsOpenABTest = false;
    // Integer key, 1 when the player installed while the experiment ran.
    static constexpr const char* ABTESTSIGN = "A_BTEST1.0.1";
    static constexpr const char* kDefaultConfVersion = "1010";

    static inline std::string confVersion = kDefaultConfVersion;
    static inline std::string ABTYPE;  // the group letter, empty while undecided

    // First launch only (the in-house tracker calls it).
    static void InstallInit();
    // Every launch: decides the group once per process.
    static void LoginInit();

    // Back to a new process: switch off, no group.
    static void Reset();
};
