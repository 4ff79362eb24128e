#pragma once
// The program's settings, read in this order with later sources winning: built-in
// defaults, pawlor.ini in the data dir, PAWLOR_* environment variables, command-line
// flags. The signing key and the save cipher values are secrets: Describe() masks them
// and nothing here logs a value.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Settings {
public:
    // Command-line flags by setting key ("seed", "tracking.url", ...); the data dir goes
    // under kDataDirKey.
    using Flags = std::map<std::string, std::string>;
    // Reads one environment variable; nothing when it is not set.
    using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr const char* kDataDirKey = "data_dir";
    static constexpr const char* kIniName = "pawlor.ini";

    struct KeyInfo {
        const char* key;
        const char* env;  // environment variable
        bool secret;
    };
    static const std::vector<KeyInfo>& Keys();
    static bool IsSecret(const std::string& key);

    // Defaults only; the data dir and language from the process environment.
    Settings();
    static Settings Load(const Flags& flags);
    static Settings Load(const Flags& flags, const EnvLookup& env);

    const std::string& DataDir() const { return m_dataDir; }
    // Where the log file goes: DATA_DIR/pawlor.log (for Debuger::SetLogFile).
    std::string LogFilePath() const;
    // The text of a setting; empty for an unknown key.
    std::string GetString(const std::string& key) const;
    // Typed reads: a value that is not of the type gives `defaultValue` and a warning.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    double GetDouble(const std::string& key, double defaultValue = 0.0) const;
    // "1", "true", "yes", "on" and "0", "false", "no", "off", in any case.
    bool GetBool(const std::string& key, bool defaultValue = false) const;
    void Set(const std::string& key, const std::string& value);

    // The seed of the random source: the `seed` setting, or one drawn at load and kept.
    std::uint32_t Seed() const { return m_seed; }

    // "key = value" lines of every setting, secrets shown as "<hidden>".
    std::string Describe() const;

    // "chinese", "english", "french", ... from LC_ALL, LC_MESSAGES or LANG; "english"
    // when none names a language we know.
    static std::string LanguageFromLocale(const EnvLookup& env);
    // The data dir from PAWLOR_DATA_DIR, else $XDG_DATA_HOME/pawlor, else
    // ~/.local/share/pawlor.
    static std::string DefaultDataDir(const EnvLookup& env);
    static EnvLookup ProcessEnvironment();

private:
    void SetDefaults(const EnvLookup& env);
    void ReadIni(const std::string& path);
    void ResolveSeed();

    std::map<std::string, std::string> m_values;
    std::string m_dataDir;
    std::uint32_t m_seed = 0;
};
