#pragma once
// Configuration values by key. A value the native side fetched from the server (stored
// as the text "rmtcfg_" + key in the key-value store) wins over the default shipped with
// the game in "store/remoteconfig.plist" (rows of ConfigId and DefaultValue). The
// defaults are read on the first lookup and kept for the process.
#include <optional>
#include <string>
#include <string_view>

class RemoteConfig {
public:
    static constexpr const char* localConfigFile = "store/remoteconfig.plist";
    static constexpr const char* prefPrefix = "rmtcfg_";
    static constexpr const char* remoteConfigInitKey = "rmtcfg_inited";
    static constexpr const char* kExperimentGroupKey = "experiment_group";

    // The native side has stored the fetched values.
    static bool IsInited();

    static std::optional<std::string> GetRemoteConfigValue(const std::string& key);
    // 0 when there is no value or it is not a number (logged).
    static int GetRemoteConfigIntValue(const std::string& key);
    static float GetRemoteConfigFloatValue(const std::string& key);
    static std::optional<std::string> GetRemoteConfigFacebookExperimentGroup();

    // Reads the defaults from a property list's bytes instead of the shipped file (tests,
    // the fuzzer). A list that cannot be read is logged and leaves no defaults.
    static bool LoadDefaults(std::string_view text);
    // Back to a new process: defaults not loaded.
    static void Reset();
};
