/*
 * Looks up display texts by id and keeps track of the language they are read in. A lookup first
 * resolves the language: a known stored code wins, anything else leaves the decision to the system
 * language. Both values are cached in static strings where empty means not known yet, so they are
 * loaded on first use. A switch updates cache and store, then lets the widgets read their texts
 * again, and calls the listeners last. Reminder texts take a separate path and ignore the player's
 * choice.
 */
#include "config/Localization.h"

#include "config/LocalizationText.h"
#include "config/StringTemplate.h"
#include "config/StringsTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/Settings.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cctype>
#include <utility>

std::string Localization::mLanguage;
std::string Localization::mSystemLanguage;

namespace {

// Get returns a reference, so the fallback text needs a string that outlives the call.
const std::string& MissingText() {
    static const std::string text = Localization::kMissingText;
    return text;
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Text of nothing but whitespace ends here; the substr below needs a valid first position.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// English has no entry in the list: it is the result for "english" and for every name not listed.
// The names must be lower case, as SetSystemLanguage leaves them.
const std::string& ReminderColumn(const StringsTemplate& row, const std::string& language) {
    static const std::pair<const char*, std::string StringsTemplate::*> kColumns[] = {
        {"chinese", &StringsTemplate::text_zh},  {"japanese", &StringsTemplate::text_jp},
        {"korean", &StringsTemplate::text_kr},   {"french", &StringsTemplate::text_fr},
        {"german", &StringsTemplate::text_de},   {"russian", &StringsTemplate::text_ru},
        {"spanish", &StringsTemplate::text_es},  {"portuguese", &StringsTemplate::text_pt},
        {"arabic", &StringsTemplate::text_ar},   {"chinesetraditional", &StringsTemplate::text_cht},
    };
    for (const auto& [name, column] : kColumns) {
        if (language == name) return row.*column;
    }
    return row.text_en;
}

}  // namespace

const std::string& Localization::Get(const std::string& key) {
    const std::string* text = Find(key, GetCurrentLangageType());
    return text ? *text : MissingText();
}

const std::string* Localization::Find(const std::string& key, LanguageType type) {
    const StringTemplate* row = StringTemplate::Tem(key);
    if (!row) return nullptr;
    return type == LanguageType::Chinese ? &row->chinese : &row->english;
}

const std::string& Localization::Get(int key) { return Get(std::to_string(key)); }

LanguageType Localization::GetCurrentLangageType() {
    const std::string& code = language();
    if (code == kChineseCode) return LanguageType::Chinese;
    if (code == kEnglishCode) return LanguageType::English;
    return SystemLanguage() == "chinese" ? LanguageType::Chinese : LanguageType::English;
}

void Localization::SwitchLanguage(const std::string& code) {
    if (code != kChineseCode && code != kEnglishCode) {
        // Kept as asked; an unknown code reads as "no choice" and the system language decides.
        Debuger::LogWarning("Localization: unknown language code \"" + code + "\"");
    }
    // The cache must change before the refresh below, because the widgets read their new text
    // through Get, which asks language().
    mLanguage = code;
    KeyValueStore& store = KeyValueStore::Shared();
    store.SetString(kStoreKey, code);
    store.Save();  // a failure is logged by the store and retried by the next Save
    LocalizationText::RefreshAll();
    // Listeners run last, so they find the registered widgets already refreshed.
    for (const auto& listener : SwitchListeners()) listener();
}

std::vector<std::function<void()>>& Localization::SwitchListeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

void Localization::AddSwitchListener(std::function<void()> listener) { SwitchListeners().push_back(std::move(listener)); }

void Localization::ClearSwitchListeners() { SwitchListeners().clear(); }

const std::string& Localization::language() {
    // With no stored choice the cache stays empty, and the store is asked again on the next call.
    if (mLanguage.empty()) mLanguage = KeyValueStore::Shared().GetString(kStoreKey, "");
    return mLanguage;
}

void Localization::SetSystemLanguage(std::string name) {
    // Trimming and lowering come first so that " ChineseSimplified " still matches the exact
    // comparison below and becomes "chinese".
    name = Lower(Trim(name));
    if (name == "chinesesimplified") name = "chinese";
    mSystemLanguage = name.empty() ? Settings::LanguageFromLocale(Settings::ProcessEnvironment()) : std::move(name);
}

const std::string& Localization::SystemLanguage() {
    if (mSystemLanguage.empty()) SetSystemLanguage("");
    return mSystemLanguage;
}

std::string Localization::GetReminderString(const std::string& key) {
    const StringsTemplate* row = StringsTemplate::Tem(key);
    if (!row) return {};
    // The system language picks the column here, not the code set by SwitchLanguage.
    const std::string& text = ReminderColumn(*row, SystemLanguage());
    return text.empty() ? row->text_en : text;
}

// Copies the pattern in one pass. "{0} of {1}" with the single argument "3" gives "3 of {1}".
// Inserted arguments are not scanned again, so braces inside them stay as they are.
std::string Localization::Format(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            std::size_t j = i + 1;
            while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
            // At most 9 digits: a longer run is not a placeholder of ours and must not overflow.
            if (j > i + 1 && j - i - 1 <= 9 && j < pattern.size() && pattern[j] == '}') {
                // Nine digits at most fit an unsigned long, so stoul cannot throw here.
                const std::size_t n = std::stoul(pattern.substr(i + 1, j - i - 1));
                if (n < args.size()) {
                    out += args[n];
                    i = j + 1;
                    continue;
                }
            }
        }
        // A brace that opens no usable placeholder is copied alone and scanning resumes right
        // after it, so "{{0}" gives "{" followed by the first argument.
        out += pattern[i++];
    }
    return out;
}

void Localization::ResetForTests() {
    mLanguage.clear();
    mSystemLanguage.clear();
}
