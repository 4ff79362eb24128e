/*
 * Checks how a language is chosen, how texts are looked up and filled, and how text widgets follow
 * a switch. A switch writes the code to the shared key-value store; a lookup turns that code, or
 * the system language when the code is empty or unknown, into the Chinese or English text. Widgets
 * join a process-wide registry when enabled and are refreshed on a switch. Store, cached code and
 * system language outlive a single test, so the fixture resets them before and after each of its
 * tests.
 */
#include "config/Localization.h"
#include "config/LocalizationText.h"
#include "engine/store/KeyValueStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Every test starts as a fresh process would: no cached code, no "Language" entry.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { Reset("chinese"); }
    void TearDown() override { Reset(""); }

    // Clears the stored entry as well as the cached code, since either one left behind would
    // outrank the system language of the next test. An empty argument, as in TearDown, leaves the
    // system language as ResetForTests leaves it.
    static void Reset(const std::string& systemLanguage) {
        KeyValueStore::Shared().DeleteKey(Localization::kStoreKey);
        Localization::ResetForTests();
        if (!systemLanguage.empty()) Localization::SetSystemLanguage(systemLanguage);
    }
};

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The old value is copied into a string first
    // because setenv and unsetenv may invalidate the pointer that getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    // No value means the variable was unset before, which differs from set but empty: the
    // destructor removes it in the first case and restores "" in the second.
    std::optional<std::string> m_old;
};

}  // namespace

TEST_F(LocalizationTest, ChineseSystemWithoutChoiceThenSwitchToEnglish) {
    EXPECT_EQ(Localization::language(), "");
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::Chinese);
    EXPECT_EQ(Localization::Get("1001"), "升级");

    Localization::SwitchLanguage("en");
    EXPECT_EQ(Localization::Get("1001"), "Upgrade");
    EXPECT_EQ(Localization::Get(1006), "Reception Area");
    EXPECT_EQ(KeyValueStore::Shared().GetString("Language"), "en");

    // A later run reads the choice back from the store.
    Localization::ResetForTests();
    // Chinese is set again so that only the stored "en" can explain the English result: a saved
    // choice outranks the system language.
    Localization::SetSystemLanguage("chinese");
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(Localization::Get("1001"), "Upgrade");
}

TEST_F(LocalizationTest, MissingTextIdAsksForConfiguration) {
    EXPECT_EQ(Localization::Get("9999"), "请配置string-key");
    EXPECT_EQ(Localization::Get(""), "请配置string-key");
    // Ids match as a whole: 1001 exists, yet the suffix makes this an unknown id.
    EXPECT_EQ(Localization::Get("1001:1"), "请配置string-key");
    EXPECT_EQ(Localization::Find("9999", LanguageType::English), nullptr);
    ASSERT_NE(Localization::Find("1302", LanguageType::English), nullptr);
    EXPECT_EQ(*Localization::Find("1302", LanguageType::English), "Find and tap the thief to drive him away!");
}

TEST_F(LocalizationTest, LanguageTypeFromCodeElseSystemLanguage) {
    struct Case {
        const char* stored;
        const char* system;
        LanguageType expected;
    };
    // A known code wins over the system language; an empty or unknown one such as "fr" falls back
    // to it. Of the system names, "chinese" and "ChineseSimplified" give Chinese, with case and
    // outer spaces ignored, while "chinesetraditional" and the other languages give English.
    const Case cases[] = {
        {"ch", "english", LanguageType::Chinese},       {"en", "chinese", LanguageType::English},
        {"", "chinese", LanguageType::Chinese},          {"", "english", LanguageType::English},
        {"", "french", LanguageType::English},           {"", "chinesetraditional", LanguageType::English},
        {"fr", "chinese", LanguageType::Chinese},        {"fr", "german", LanguageType::English},
        {"", "ChineseSimplified", LanguageType::Chinese}, {"", " Chinese ", LanguageType::Chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.system);
        KeyValueStore::Shared().SetString("Language", c.stored);
        Localization::ResetForTests();
        Localization::SetSystemLanguage(c.system);
        EXPECT_EQ(Localization::GetCurrentLangageType(), c.expected);
    }
}

TEST_F(LocalizationTest, SystemLanguageDefaultsToTheProcessLocale) {
    ScopedEnv all("LC_ALL", "zh_CN.UTF-8");
    // Drops the "chinese" set by SetUp; otherwise the expected result would appear without the
    // locale being consulted.
    Localization::ResetForTests();
    EXPECT_EQ(Localization::SystemLanguage(), "chinese");
    EXPECT_EQ(Localization::Get("1001"), "升级");

    ScopedEnv other("LC_ALL", "fr_FR.UTF-8");
    Localization::SetSystemLanguage("");  // back to the locale
    EXPECT_EQ(Localization::SystemLanguage(), "french");
    EXPECT_EQ(Localization::Get("1001"), "Upgrade");
}

TEST_F(LocalizationTest, UnknownCodeIsKeptAndWarned) {
    LogCapture log;
    Localization::SwitchLanguage("xx");
    EXPECT_TRUE(log.Contains("unknown language code \"xx\""));
    EXPECT_EQ(Localization::language(), "xx");
    EXPECT_EQ(Localization::Get("1001"), "升级");  // the Chinese system language decides
}

TEST_F(LocalizationTest, SwitchLanguageSavesTheChoiceAtOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("pawlor-lang-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    KeyValueStore& shared = KeyValueStore::Shared();
    std::string error;
    ASSERT_TRUE(shared.Open(dir.string(), &error)) << error;

    Localization::SwitchLanguage("en");
    shared.Close();  // drops whatever was not saved

    KeyValueStore reopened;
    ASSERT_TRUE(reopened.Open(dir.string(), &error)) << error;
    EXPECT_EQ(reopened.GetString("Language"), "en");
    reopened.Close();
    // The shared store outlives this test, so it is moved off the directory before that is
    // deleted.
    shared.OpenInMemory();
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, ReminderTextFollowsTheDeviceLanguage) {
    const std::string en3 = "Hey mate!😄 Come have some fun now!😄";
    struct Case {
        const char* system;
        bool chinese;
    };
    for (const Case c : {Case{"french", false}, Case{"english", false}, Case{"japanese", false},
                         Case{"chinesetraditional", false}, Case{"chinese", true}, Case{"Chinese", true}}) {
        SCOPED_TRACE(c.system);
        Localization::SetSystemLanguage(c.system);
        const std::string text = Localization::GetReminderString("thirdday");
        if (c.chinese) {
            EXPECT_NE(text, en3);
            EXPECT_FALSE(text.empty());
        } else {
            EXPECT_EQ(text, en3);
        }
    }
    // An unknown reminder key gives an empty string, unlike Get with its configuration text.
    EXPECT_EQ(Localization::GetReminderString("fifthday"), "");
}

TEST(LocalizationFormat, ReplacesNumberedPlaceholders) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(Localization::Format("At most {0}Hours {1}Minutes", Args{"2", "30"}), "At most 2Hours 30Minutes");
    EXPECT_EQ(Localization::Format("{1}-{0}-{1}", Args{"a", "b"}), "b-a-b");
    EXPECT_EQ(Localization::Format("【{0}】reaches Lv.{1}", Args{"Spa Area"}), "【Spa Area】reaches Lv.{1}");
    EXPECT_EQ(Localization::Format("{x} {} {0", Args{"a"}), "{x} {} {0");
    // Twenty digits exceed a 64-bit integer; such an index is kept as text and must not wrap
    // around to a valid one.
    EXPECT_EQ(Localization::Format("{99999999999999999999}", Args{"a"}), "{99999999999999999999}");
    EXPECT_EQ(Localization::Format("{0}", Args{"{1}", "b"}), "{1}");  // arguments are not rescanned
}

// --- LocalizationText --------------------------------------------------------------

namespace {

// Records each text the component pushes. The callback captures this, so a FakeWidget must stay at
// its address; shown is declared before text so that it exists before the component and is
// destroyed after it.
struct FakeWidget {
    std::vector<std::string> shown;
    std::unique_ptr<LocalizationText> text;
    explicit FakeWidget(const std::string& key)
        : text(std::make_unique<LocalizationText>([this](const std::string& t) { shown.push_back(t); }, key)) {}
};

}  // namespace

TEST_F(LocalizationTest, TextWidgetFollowsLanguageSwitchWhileEnabled) {
    FakeWidget w("1001");
    w.text->OnEnable();
    EXPECT_TRUE(w.text->IsRegistered());
    EXPECT_EQ(w.shown, (std::vector<std::string>{"升级"}));

    Localization::SwitchLanguage("en");
    EXPECT_EQ(w.text->Text(), "Upgrade");

    w.text->OnDisable();
    EXPECT_FALSE(w.text->IsRegistered());
    Localization::SwitchLanguage("ch");
    EXPECT_EQ(w.text->Text(), "Upgrade");  // not refreshed while disabled

    w.text->OnEnable();  // shows the current language again
    EXPECT_EQ(w.text->Text(), "升级");
    // Three pushes: first enable, switch to English, second enable. The switch to "ch" while
    // disabled adds none.
    EXPECT_EQ(w.shown.size(), 3u);
}

TEST_F(LocalizationTest, TextWidgetWithoutLocalizeIsNeverRegistered) {
    FakeWidget w("1001");
    w.text->IsOpenLocalize = false;
    w.text->OnEnable();
    EXPECT_FALSE(w.text->IsRegistered());
    Localization::SwitchLanguage("en");
    EXPECT_TRUE(w.shown.empty());
}

TEST_F(LocalizationTest, TextWidgetSetTextChangesOnlyOnDifference) {
    FakeWidget w("1001");
    w.text->SetText("abc");
    w.text->SetText("abc");
    EXPECT_EQ(w.shown, (std::vector<std::string>{"abc"}));
    w.text->SetText("");
    EXPECT_EQ(w.text->Text(), "");
    EXPECT_EQ(w.shown.back(), "");
    w.text->SetText("");
    EXPECT_EQ(w.shown.size(), 2u);

    // A refresh to the text already shown does not touch the widget either.
    w.text->OnEnable();
    // Counted after enabling, which already shows the Chinese text. Switching to "ch" changes the
    // code from empty but yields the same text, so no push follows.
    const std::size_t calls = w.shown.size();
    Localization::SwitchLanguage("ch");
    EXPECT_EQ(w.shown.size(), calls);
}

TEST_F(LocalizationTest, DestroyedTextWidgetLeavesTheRegistry) {
    // The registry is process-wide, so the count is compared with its starting value rather than
    // with zero. The widget is destroyed while still enabled, so destruction itself has to
    // unregister it.
    const std::size_t before = LocalizationText::RegisteredCount();
    {
        FakeWidget w("1001");
        w.text->OnEnable();
        EXPECT_EQ(LocalizationText::RegisteredCount(), before + 1);
    }
    EXPECT_EQ(LocalizationText::RegisteredCount(), before);
    Localization::SwitchLanguage("en");  // must not touch the destroyed widget
}

TEST_F(LocalizationTest, RefreshSurvivesWidgetsDestroyedByAnotherWidgetsRefresh) {
    auto victim = std::make_unique<FakeWidget>("1003");
    bool destroyed = false;
    std::vector<std::string> killerShown;
    LocalizationText killer(
        [&](const std::string& t) {
            killerShown.push_back(t);
            // The first push comes from OnEnable, the second from the switch, so the victim
            // disappears in the middle of a refresh. The refresh must therefore not go on using
            // entries that a callback has removed.
            if (killerShown.size() == 2) {  // on the switch, rebuild the panel: the victim goes
                victim.reset();
                destroyed = true;
            }
        },
        "1001");
    killer.OnEnable();
    victim->text->OnEnable();
    Localization::SwitchLanguage("en");
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(killer.Text(), "Upgrade");
}

TEST_F(LocalizationTest, TextWidgetTakesItsCustomFontOnStart) {
    std::string font;
    LocalizationText text([](const std::string&) {}, "1001", [&](const std::string& f) { font = f; });
    text.Start();
    EXPECT_EQ(font, "");
    text.CustomFont = "wqy-microhei";
    text.Start();
    EXPECT_EQ(font, "wqy-microhei");
}
