#pragma once
// The language of the game's texts. The player's choice ("ch" or "en", from the settings
// panel) is kept in the store entry "Language"; without a choice the system language the
// shell reports decides: Chinese gives Chinese texts, every other language English.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class LanguageType { Chinese = 0, English = 1 };

class Localization {
public:
    static constexpr const char* kStoreKey = "Language";
    static constexpr const char* kChineseCode = "ch";
    static constexpr const char* kEnglishCode = "en";
    // Shown in place of a text id the table does not have.
    static constexpr const char* kMissingText = "请配置string-key";

    // The text of `key` in the current language, or kMissingText.
    static const std::string& Get(const std::string& key);
    static const std::string& Get(int key);
    // The text of `key` in `type`, or nullptr when the table has no such id.
    static const std::string* Find(const std::string& key, LanguageType type);

    static LanguageType GetCurrentLangageType();
    static bool IsChinese() { return GetCurrentLangageType() == LanguageType::Chinese; }

    // Keeps the code in the store (saved at once: a language choice survives a crash),
    // then refreshes every registered LocalizationText.
    static void SwitchLanguage(const std::string& code);
    // Called after every switch (the UI refreshes its localised texts).
    static void AddSwitchListener(std::function<void()> listener);
    static void ClearSwitchListeners();

    // The chosen code; read from the store while none is cached.
    static const std::string& language();

    // The system language as a lower-case English name ("chinese", "english", "french",
    // "chinesetraditional", ...). Empty restores the default taken from the process locale.
    // "chinesesimplified" counts as "chinese".
    static void SetSystemLanguage(std::string name);
    static const std::string& SystemLanguage();

    // The reminder text of a StringsTemplate row in the system language; text_en when that
    // column is empty; empty when there is no row.
    static std::string GetReminderString(const std::string& key);

    // `pattern` with each {n} replaced by args[n]; placeholders without an argument stay.
    static std::string Format(const std::string& pattern, const std::vector<std::string>& args);

    // Forgets the cached code and system language (tests).
    static void ResetForTests();

private:
    static std::vector<std::function<void()>>& SwitchListeners();
    static std::string mLanguage;
    static std::string mSystemLanguage;  // empty until first asked or set
};
