/*
 * Keeps the settings as text in one map and lays the sources over each other in it. Load fills in
 * the defaults, settles the data dir, reads the ini file found there, then lets environment
 * variables and flags overwrite entries; the network check and the seed come last because they
 * need the merged result. The table in Keys() drives which ini keys are accepted, which variables
 * are read and which values Describe masks. Numbers and switches are parsed when a getter is
 * called, so a malformed one warns at that point and not during Load.
 */
#include "engine/core/Settings.h"

#include "engine/core/Debuger.h"
#include "engine/core/NumberChars.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <pwd.h>
#include <unistd.h>

namespace {

// Our own signing key for the tracking service; override with PAWLOR_APP_KEY.
constexpr const char* kDefaultAppKey = "7cfce9828e785a1e";
// Cipher of the save record; a record reads back only with the values that wrote it.
constexpr const char* kDefaultSaveKey = "quomvabzilwedhoxfungar58";
constexpr const char* kDefaultSaveIv = "90713524";
// Our developer keys for the attribution tracker, one per channel class.
constexpr const char* kDefaultTolvarDevKey = "Hq7Tz2LpX9vRk4Nn8Wc3Jd";
constexpr const char* kDefaultPelmoDevKey = "Pb5Ny8Gs2Fq6Vt9Kx3Lr7M";

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first character to keep, and substr from npos would throw.
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

std::string Lower(std::string s) {
    // The parameter is unsigned because std::tolower is undefined for negative char values, which
    // bytes above 0x7F can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsKnownKey(const std::string& key) {
    const auto& keys = Settings::Keys();
    return std::any_of(keys.begin(), keys.end(), [&](const Settings::KeyInfo& k) { return key == k.key; });
}

// Accepts a number only when it fills the whole trimmed text: " +12 " gives 12, while "12px" stops
// before the end and gives nothing. Text out of range for T gives nothing too.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const std::string t = Trim(text);
    const char* begin = t.data();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (!t.empty() && t[0] == '+') ++begin;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = NumberChars::FromChars(begin, end, value);
    if (t.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

const std::vector<Settings::KeyInfo>& Settings::Keys() {
    // A new setting needs a row here as well as a default in SetDefaults: without the row the ini
    // reader rejects its key, its variable is not read and Describe cannot mask it.
    static const std::vector<KeyInfo> keys = {
        {"tracking.url", "PAWLOR_TRACKING_URL", false},
        {"tracking.install_url", "PAWLOR_INSTALL_URL", false},
        {"tracking.app_id", "PAWLOR_APP_ID", false},
        {"tracking.app_key", "PAWLOR_APP_KEY", true},
        {"channel", "PAWLOR_CHANNEL", false},
        {"appsflyer.tolvar_key", "PAWLOR_APPSFLYER_TOLVAR_KEY", true},
        {"appsflyer.pelmo_key", "PAWLOR_APPSFLYER_PELMO_KEY", true},
        {"resources.url", "PAWLOR_RESOURCES_URL", false},
        {"save.key", "PAWLOR_SAVE_KEY", true},
        {"save.iv", "PAWLOR_SAVE_IV", true},
        {"network", "PAWLOR_NETWORK", false},
        {"debug", "PAWLOR_DEBUG", false},
        {"language", "PAWLOR_LANGUAGE", false},
        {"seed", "PAWLOR_SEED", false},
    };
    return keys;
}

bool Settings::IsSecret(const std::string& key) {
    const auto& keys = Keys();
    return std::any_of(keys.begin(), keys.end(), [&](const KeyInfo& k) { return k.secret && key == k.key; });
}

Settings::EnvLookup Settings::ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* v = std::getenv(name.c_str());
        // Unset and empty differ: a variable set to nothing comes back as an empty string, which
        // Load stores over the earlier value.
        if (!v) return std::nullopt;
        return std::string(v);
    };
}

// The default seed is empty, so a plain Settings object already holds a drawn seed.
Settings::Settings() {
    SetDefaults(ProcessEnvironment());
    ResolveSeed();
}

Settings Settings::Load(const Flags& flags) { return Load(flags, ProcessEnvironment()); }

Settings Settings::Load(const Flags& flags, const EnvLookup& env) {
    Settings s;
    s.m_values.clear();
    // The constructor has filled s from the process environment. This replaces both the map and
    // the data dir with what `env` gives, and drops the seed drawn there, so that ResolveSeed
    // below starts from the merged settings.
    s.SetDefaults(env);
    // Must come before ReadIni, whose path is built from the data dir. An empty flag leaves the
    // default in place.
    if (auto it = flags.find(kDataDirKey); it != flags.end() && !it->second.empty()) s.m_dataDir = it->second;

    s.ReadIni((std::filesystem::path(s.m_dataDir) / kIniName).string());
    for (const auto& k : Keys()) {
        if (auto v = env(k.env)) s.m_values[k.key] = *v;
    }
    for (const auto& [key, value] : flags) {
        // The data dir lives in m_dataDir and is kept out of the map; other flags are stored under
        // the key they came with.
        if (key != kDataDirKey) s.m_values[key] = value;
    }

    // Checked once all sources are merged, so a wrong value is caught wherever it came from. The
    // match is exact: "WiFi" falls back to "wifi".
    const std::string network = s.GetString("network");
    if (network != "wifi" && network != "carrier" && network != "offline") {
        Debuger::LogWarning("Settings: network must be wifi, carrier or offline, not \"" + network + "\"; using wifi");
        s.m_values["network"] = "wifi";
    }
    s.ResolveSeed();
    return s;
}

void Settings::SetDefaults(const EnvLookup& env) {
    m_values = {
        {"tracking.url", ""},
        {"tracking.install_url", ""},
        {"tracking.app_id", "1150"},
        {"tracking.app_key", kDefaultAppKey},
        {"channel", ""},
        {"appsflyer.tolvar_key", kDefaultTolvarDevKey},
        {"appsflyer.pelmo_key", kDefaultPelmoDevKey},
        {"resources.url", ""},
        {"save.key", kDefaultSaveKey},
        {"save.iv", kDefaultSaveIv},
        {"network", "wifi"},
        {"debug", "0"},
        {"language", LanguageFromLocale(env)},
        {"seed", ""},
    };
    m_dataDir = DefaultDataDir(env);
}

void Settings::ReadIni(const std::string& path) {
    std::error_code ec;
    // A missing ini file is normal and passes without a warning. The error_code overload keeps a
    // failed lookup from throwing.
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path);
    if (!in) {
        Debuger::LogWarning("Settings: " + path + " cannot be read; it is ignored");
        return;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Left in place, the mark would become part of the first key and make it unknown.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // editors' byte-order mark
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#' || text[0] == ';') continue;
        // Only the first "=" splits the line, so a value may contain more of them: "a = b=c" gives
        // key "a" and value "b=c".
        const auto eq = text.find('=');
        // Values may be secrets: warnings name the line and the key, never the value.
        if (eq == std::string::npos) {
            Debuger::LogWarning("Settings: " + path + " line " + std::to_string(number) + " is not a key = value line; ignored");
            continue;
        }
        const std::string key = Trim(text.substr(0, eq));
        std::string value = Trim(text.substr(eq + 1));
        // One pair of quotes is removed after trimming, which lets a quoted value keep blanks at
        // its ends. The size test stops a lone quote from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!IsKnownKey(key)) {
            Debuger::LogWarning("Settings: " + path + " line " + std::to_string(number) + ": unknown key \"" + key + "\"; ignored");
            continue;
        }
        // When a key is repeated, the last line wins.
        m_values[key] = value;
    }
}

// Keeps m_seed in step with the "seed" entry of the map; call it after that entry changes.
void Settings::ResolveSeed() {
    const std::string text = GetString("seed");
    if (!text.empty()) {
        // Parsing as an unsigned 32-bit number refuses "-1" and 4294967296, and both then lead to
        // a drawn seed.
        if (auto n = ParseNumber<std::uint32_t>(text)) {
            m_seed = *n;
            return;
        }
        Debuger::LogWarning("Settings: seed must be a whole number from 0 to 4294967295, not \"" + text + "\"; drawing one");
    }
    m_seed = std::random_device{}();
    m_values["seed"] = std::to_string(m_seed);  // kept, so the run can be replayed
}

std::string Settings::GetString(const std::string& key) const {
    // find is used because operator[] would add the missing key and cannot be called on a const
    // map.
    auto it = m_values.find(key);
    return it == m_values.end() ? std::string() : it->second;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    // A blank value counts as not set and takes the default silently; only text that fails to
    // parse warns.
    if (it == m_values.end() || Trim(it->second).empty()) return defaultValue;
    if (auto n = ParseNumber<int>(it->second)) return *n;
    Debuger::LogWarning("Settings: " + key + " is not a whole number; using " + std::to_string(defaultValue));
    return defaultValue;
}

double Settings::GetDouble(const std::string& key, double defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end() || Trim(it->second).empty()) return defaultValue;
    if (auto n = ParseNumber<double>(it->second)) return *n;
    Debuger::LogWarning("Settings: " + key + " is not a number; using the default");
    return defaultValue;
}

bool Settings::GetBool(const std::string& key, bool defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end() || Trim(it->second).empty()) return defaultValue;
    // Trimmed and lowered first, so " ON " matches "on". Other numbers, such as "2", are not
    // switches and give the default.
    const std::string v = Lower(Trim(it->second));
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    Debuger::LogWarning("Settings: " + key + " is not a switch (1/0, true/false, yes/no, on/off); using the default");
    return defaultValue;
}

void Settings::Set(const std::string& key, const std::string& value) {
    if (key == kDataDirKey) {
        m_dataDir = value;
        return;
    }
    m_values[key] = value;
    // Without this Seed() would go on returning the old number. Setting an empty seed draws a new
    // one.
    if (key == "seed") ResolveSeed();
}

std::string Settings::LogFilePath() const { return (std::filesystem::path(m_dataDir) / "pawlor.log").string(); }

std::string Settings::Describe() const {
    std::ostringstream out;
    out << kDataDirKey << " = " << m_dataDir << '\n';
    for (const auto& [key, value] : m_values) {
        out << key << " = " << (IsSecret(key) ? std::string("<hidden>") : value) << '\n';
    }
    return out.str();
}

std::string Settings::LanguageFromLocale(const EnvLookup& env) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is not empty decides alone: with LC_ALL=C and LANG=fr_FR the
        // answer is "english", as LANG is not looked at.
        if (auto v = env(name); v && !v->empty()) {
            locale = Lower(*v);
            break;
        }
    }
    // Traditional script first: zh_TW, zh_HK, zh_MO and zh_Hant.
    if (locale.rfind("zh", 0) == 0) {
        // The locale is already in lower case, so "zh_TW.UTF-8" is searched as "zh_tw.utf-8" and
        // matches "_tw". "zh_CN.UTF-8" matches none of these and gives "chinese".
        for (const char* t : {"_tw", "_hk", "_mo", "hant"}) {
            if (locale.find(t) != std::string::npos) return "chinesetraditional";
        }
        return "chinese";
    }
    static const std::pair<const char*, const char*> kLanguages[] = {
        {"en", "english"}, {"fr", "french"},  {"de", "german"},     {"ja", "japanese"}, {"ko", "korean"},
        {"ru", "russian"}, {"es", "spanish"}, {"pt", "portuguese"}, {"ar", "arabic"},   {"it", "italian"},
    };
    // Cuts "pt_BR.UTF-8" down to "pt"; a locale without a separator is kept whole. The code must
    // then equal a table entry, so a longer code that merely starts with "es" is not Spanish.
    const std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    for (const auto& [prefix, language] : kLanguages) {
        if (code == prefix) return language;
    }
    return "english";
}

std::string Settings::DefaultDataDir(const EnvLookup& env) {
    if (auto v = env("PAWLOR_DATA_DIR"); v && !v->empty()) return *v;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (auto v = env("XDG_DATA_HOME"); v && !v->empty() && (*v)[0] == '/') {
        return (std::filesystem::path(*v) / "pawlor").string();
    }
    // Tries HOME, then the user's passwd record, then the current directory, so the path below
    // always has a base.
    std::string home;
    if (auto v = env("HOME"); v && !v->empty()) {
        home = *v;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    if (home.empty()) home = ".";
    return (std::filesystem::path(home) / ".local" / "share" / "pawlor").string();
}
