/*
 * Exercises how settings are gathered from built-in defaults, an ini file, environment variables
 * and flags, with later sources overriding earlier ones. The fixture gives a test its own data
 * directory and passes it to Load as a flag, so the pawlor.ini written there is the one that is
 * read. Environment variables come from a map wrapped in a lookup function, which lets a test
 * state them without touching the process. Where a warning is expected, a LogCapture is created
 * before the call that logs it.
 */
#include "engine/core/Settings.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The map is moved into the closure, so the lookup stays valid after the caller's temporary is
// gone. An absent name gives nullopt, which is not the same as a variable set to an empty string.
Settings::EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's files.
        // Tests within one process share the path, so it is emptied before each of them.
        m_dir = fs::temp_directory_path() / ("pawlor-settings-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk by the time
    // Load reads it.
    void WriteIni(const std::string& text) { std::ofstream(m_dir / "pawlor.ini") << text; }
    fs::path m_dir;
};

TEST_F(SettingsTest, DefaultsAsShipped) {
    const Settings s = Settings::Load({{Settings::kDataDirKey, m_dir.string()}}, Env({}));
    EXPECT_EQ(s.GetString("tracking.url"), "");
    EXPECT_EQ(s.GetString("tracking.install_url"), "");
    EXPECT_EQ(s.GetString("tracking.app_id"), "1150");
    EXPECT_EQ(s.GetString("tracking.app_key").size(), 16u);
    // Together with the length check this asks for 16 lowercase hex digits without fixing which
    // ones.
    EXPECT_EQ(s.GetString("tracking.app_key").find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(s.GetString("save.key"), "quomvabzilwedhoxfungar58");
    EXPECT_EQ(s.GetString("save.iv"), "90713524");
    EXPECT_EQ(s.GetString("network"), "wifi");
    EXPECT_FALSE(s.GetBool("debug"));
    EXPECT_EQ(s.GetString("language"), "english");
    EXPECT_EQ(s.GetString("channel"), "");
    EXPECT_EQ(s.DataDir(), m_dir.string());
}

TEST_F(SettingsTest, LaterSourcesWin) {
    // The first key is only recognised if the mark before it is skipped, and the mixed line
    // endings check that no carriage return ends up in a value.
    WriteIni("\xEF\xBB\xBFtracking.url = http://ini.example\r\n"  // after an editor's byte-order mark
             "# comment\n"
             "channel = ini\r\n"
             "network = carrier\n"
             "debug = 1\n");
    const Settings s = Settings::Load({{Settings::kDataDirKey, m_dir.string()}, {"network", "offline"}},
                                      Env({{"PAWLOR_CHANNEL", "env"}, {"PAWLOR_NETWORK", "wifi"}}));
    EXPECT_EQ(s.GetString("tracking.url"), "http://ini.example");  // ini over default
    EXPECT_EQ(s.GetString("channel"), "env");                      // environment over ini
    EXPECT_EQ(s.GetString("network"), "offline");                  // flag over environment
    EXPECT_TRUE(s.GetBool("debug"));
}

TEST_F(SettingsTest, BadIniLinesAreWarnedWithoutTheirValues) {
    // An unknown key, a line without an equals sign, then a good line whose quotes are stripped.
    // Bad lines must not keep later ones from loading.
    WriteIni("colour = crimson-secret\n"
             "just some words\n"
             "save.key = \"abcdefghijklmnopqrstuvwx\"\n");
    LogCapture log;
    const Settings s = Settings::Load({{Settings::kDataDirKey, m_dir.string()}}, Env({}));
    EXPECT_TRUE(log.Contains("line 1: unknown key \"colour\""));
    EXPECT_TRUE(log.Contains("line 2 is not a key = value line"));
    EXPECT_FALSE(log.Contains("crimson-secret"));
    EXPECT_EQ(s.GetString("save.key"), "abcdefghijklmnopqrstuvwx");
}

TEST_F(SettingsTest, SecretsAreMaskedInDescribe) {
    const Settings s = Settings::Load({{Settings::kDataDirKey, m_dir.string()}, {"tracking.url", "http://x"}},
                                      Env({{"PAWLOR_APP_KEY", "feedfacecafebeef"}, {"PAWLOR_SAVE_IV", "12345678"}}));
    const std::string text = s.Describe();
    EXPECT_NE(text.find("tracking.url = http://x"), std::string::npos);
    EXPECT_NE(text.find("tracking.app_key = <hidden>"), std::string::npos);
    EXPECT_NE(text.find("save.key = <hidden>"), std::string::npos);
    // Two of these values come from the environment and one is a default, so masking has to go by
    // key, wherever the value came from.
    for (const char* secret : {"feedfacecafebeef", "12345678", "quomvabzilwedhoxfungar58"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
}

TEST_F(SettingsTest, TypedGettersAndSeed) {
    Settings s = Settings::Load({{Settings::kDataDirKey, m_dir.string()}, {"seed", "1234"}}, Env({}));
    EXPECT_EQ(s.Seed(), 1234u);
    s.Set("n", "42");
    s.Set("x", "2.5");
    s.Set("b", "Yes");
    // A parser that stops at the first bad character would give 4 here. The whole text has to be a
    // number, or the caller's fallback is used.
    s.Set("bad", "4x");
    EXPECT_EQ(s.GetInt("n"), 42);
    EXPECT_DOUBLE_EQ(s.GetDouble("x"), 2.5);
    EXPECT_TRUE(s.GetBool("b"));
    LogCapture log;
    EXPECT_EQ(s.GetInt("bad", 7), 7);
    EXPECT_FALSE(s.GetBool("bad", false));
    EXPECT_TRUE(log.Contains("bad is not a whole number"));
    EXPECT_EQ(s.GetInt("missing", 3), 3);

    // Unset or malformed seeds are drawn once and kept, so a run can be replayed.
    const Settings drawn = Settings::Load({{Settings::kDataDirKey, m_dir.string()}, {"seed", "nope"}}, Env({}));
    // The seed drawn in place of "nope" is written back as text, so reading the setting and
    // calling Seed give the same number.
    EXPECT_EQ(drawn.GetString("seed"), std::to_string(drawn.Seed()));
}

TEST_F(SettingsTest, UnknownNetworkFallsBackToWifi) {
    LogCapture log;
    const Settings s = Settings::Load({{Settings::kDataDirKey, m_dir.string()}}, Env({{"PAWLOR_NETWORK", "5g"}}));
    EXPECT_EQ(s.GetString("network"), "wifi");
    EXPECT_TRUE(log.Contains("network must be wifi, carrier or offline"));
}

TEST(SettingsLocale, LanguageFromLocale) {
    struct Case { std::map<std::string, std::string> env; const char* language; };
    // LC_ALL beats LC_MESSAGES, which beats LANG. The encoding is ignored, the region matters for
    // Chinese, and a language that is not offered, such as fi, gives English.
    const Case cases[] = {
        {{}, "english"},
        {{{"LANG", "zh_CN.UTF-8"}}, "chinese"},
        {{{"LANG", "zh_TW.UTF-8"}}, "chinesetraditional"},
        {{{"LANG", "fr_FR.UTF-8"}}, "french"},
        {{{"LANG", "de_DE"}}, "german"},
        {{{"LANG", "C.UTF-8"}}, "english"},
        {{{"LANG", "fi_FI"}}, "english"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "japanese"},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "zh_CN"}}, "chinese"},
    };
    for (const auto& c : cases) EXPECT_EQ(Settings::LanguageFromLocale(Env(c.env)), c.language);
}

TEST(SettingsDataDir, Resolution) {
    struct Case { std::map<std::string, std::string> env; const char* dir; };
    // PAWLOR_DATA_DIR is used as it stands, while the other two get a subdirectory. A relative
    // XDG_DATA_HOME is passed over, so the third case falls through to HOME.
    const Case cases[] = {
        {{{"PAWLOR_DATA_DIR", "/d"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d"},
        {{{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/pawlor"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/h"}}, "/h/.local/share/pawlor"},
        {{{"HOME", "/h"}}, "/h/.local/share/pawlor"},
    };
    for (const auto& c : cases) EXPECT_EQ(Settings::DefaultDataDir(Env(c.env)), c.dir);
    // The flag beats the environment.
    const Settings s = Settings::Load({{Settings::kDataDirKey, "/tmp/pawlor-flag-dir-that-does-not-exist"}},
                                      Env({{"PAWLOR_DATA_DIR", "/d"}}));
    EXPECT_EQ(s.DataDir(), "/tmp/pawlor-flag-dir-that-does-not-exist");
}

}  // namespace
