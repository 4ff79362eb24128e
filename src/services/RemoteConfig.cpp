/*
 * Answers configuration lookups by key: a non-empty value in the key-value store wins, then a
 * default from an in-memory map, then nothing. The map is filled on the first lookup, unless
 * LoadDefaults was called before it. The number getters take the same path and then parse the text
 * found, so stored values and defaults obey the same rules.
 */
#include "services/RemoteConfig.h"

#include "engine/core/Debuger.h"
#include "engine/core/NumberChars.h"
#include "engine/store/KeyValueStore.h"
#include "services/PlistTable.h"

#include <charconv>
#include <map>

namespace {

struct ConfigState {
    bool loaded = false;
    std::map<std::string, std::string> defaultValueDict;
};

ConfigState& S() {
    static ConfigState state;
    return state;
}

// LoadDefaults sets the same flag, so defaults given to it directly keep the shipped file from
// being read.
void EnsureDefaults() {
    if (S().loaded) return;
    auto text = PlistTable::ReadShipped(RemoteConfig::localConfigFile);
    if (!text) {
        S().loaded = true;  // once per process, even when the file is missing
        Debuger::LogError(std::string("RemoteConfig: the shipped ") + RemoteConfig::localConfigFile + " is missing");
        return;
    }
    RemoteConfig::LoadDefaults(*text);
}

// The whole text as a number of type T; nothing otherwise.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    auto [ptr, ec] = NumberChars::FromChars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text: "12" gives 12, while "12abc" stops after two
    // characters and gives nothing.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// A missing value gives 0 silently, an unreadable one gives 0 with a warning; callers cannot tell
// either from a real 0.
template <class T>
T NumberValue(const std::string& key, const char* kind) {
    auto value = RemoteConfig::GetRemoteConfigValue(key);
    if (!value) return 0;
    auto number = ParseWhole<T>(*value);
    if (!number) {
        Debuger::LogWarning("RemoteConfig Zenthe - value of " + key + " is not " + kind + ", read as 0: " + *value);
        return 0;
    }
    return *number;
}

}  // namespace

bool RemoteConfig::LoadDefaults(std::string_view text) {
    ConfigState& s = S();
    // Set before parsing, so a list that fails to parse also counts as loaded and is not tried
    // again at each lookup.
    s.loaded = true;
    s.defaultValueDict.clear();
    std::string error;
    auto rows = PlistTable::Parse(text, {"ConfigId", "DefaultValue"}, &error);
    if (!rows) {
        Debuger::LogError(std::string("RemoteConfig: ") + localConfigFile + " cannot be read (" + error +
                          "); no shipped defaults");
        return false;
    }
    if (rows->skipped > 0) {
        Debuger::LogWarning(std::string("RemoteConfig: ") + localConfigFile + ": " + std::to_string(rows->skipped) +
                            " entries are not dictionaries, skipped");
    }
    for (const PlistTable::Row& row : rows->rows) {
        auto id = row.find("ConfigId");
        auto value = row.find("DefaultValue");
        // An empty DefaultValue is accepted and later found as an empty text; an empty ConfigId is
        // not.
        if (id == row.end() || id->second.empty() || value == row.end()) {
            Debuger::LogWarning(std::string("RemoteConfig: ") + localConfigFile +
                                ": a row without ConfigId or DefaultValue skipped");
            continue;
        }
        // emplace leaves an existing key alone, so rows a=1 and a=2 keep 1.
        if (!s.defaultValueDict.emplace(id->second, value->second).second) {
            Debuger::LogWarning("RemoteConfig: " + id->second + " is listed twice; the first is kept");
        }
    }
    return true;
}

bool RemoteConfig::IsInited() { return KeyValueStore::Shared().GetInt(remoteConfigInitKey, 0) == 1; }

std::optional<std::string> RemoteConfig::GetRemoteConfigValue(const std::string& key) {
    EnsureDefaults();
    const std::string remote = KeyValueStore::Shared().GetString(prefPrefix + key, "");
    // An empty stored text counts as absent, so a stored value cannot blank out a default.
    if (!remote.empty()) {
        Debuger::Log("RemoteConfig Zenthe - Remote Value Found : [" + key + ", " + remote + "]");
        return remote;
    }
    auto it = S().defaultValueDict.find(key);
    if (it != S().defaultValueDict.end()) {
        Debuger::Log("RemoteConfig Zenthe - Local Value Found : [" + key + ", " + it->second + "]");
        return it->second;
    }
    Debuger::Log("RemoteConfig Zenthe - Value Not Found : " + key);
    return std::nullopt;
}

int RemoteConfig::GetRemoteConfigIntValue(const std::string& key) {
    Debuger::Log("RemoteConfig Zenthe - Get Remote Config Int Value : " + key);
    return NumberValue<int>(key, "an integer");
}

float RemoteConfig::GetRemoteConfigFloatValue(const std::string& key) {
    Debuger::Log("RemoteConfig Zenthe - Get Remote Config Float Value + " + key);
    return NumberValue<float>(key, "a number");
}

std::optional<std::string> RemoteConfig::GetRemoteConfigFacebookExperimentGroup() {
    return GetRemoteConfigValue(kExperimentGroupKey);
}

// Clears only the state in memory; values in the key-value store stay and still win.
void RemoteConfig::Reset() { S() = ConfigState{}; }
