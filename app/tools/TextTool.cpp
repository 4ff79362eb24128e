// pawlor-tools text: prints one text of the text table.
#include "config/Localization.h"
#include "engine/core/Settings.h"
#include "tools/ToolRegistry.h"

#include <iostream>
#include <memory>

namespace {

void PrintText(const std::string& key, const std::string& lang) {
    // Without --lang the game's own rules apply; the tool never holds the player's store,
    // so the system language (the `language` setting, else the locale) decides.
    LanguageType type;
    if (lang.empty()) {
        Localization::SetSystemLanguage(Settings::Load({}).GetString("language"));
        type = Localization::GetCurrentLangageType();
    } else {
        type = lang == Localization::kChineseCode ? LanguageType::Chinese : LanguageType::English;
    }
    const std::string* text = Localization::Find(key, type);
    if (!text) {
        std::cerr << "text: no text with id \"" << key << "\" in the text table\n";
        throw CLI::RuntimeError(kToolExitBadInput);
    }
    std::cout << *text << '\n';
}

void Setup(CLI::App& app) {
    auto key = std::make_shared<std::string>();
    auto lang = std::make_shared<std::string>();
    app.add_option("KEY", *key, "text id, e.g. 1001")->required()->type_name("");
    app.add_option("--lang", *lang, "language: ch (Chinese) or en (English); default: the game's current rules")
        ->check(CLI::IsMember({Localization::kChineseCode, Localization::kEnglishCode}).description(""))
        ->type_name("ch|en");
    app.callback([key, lang] { PrintText(*key, *lang); });
}

const ToolRegistry::Add kTextTool("text", "print one text of the text table", Setup);

}  // namespace
