#pragma once
// Reminder texts (local notifications) in every device language the shell can report.
// A column may hold several variants joined by "|||"; callers pick one.
#include "config/TemplateTable.h"

#include <string>
#include <vector>

struct StringsTemplate : TemplateTable<StringsTemplate> {
    std::string key, text_zh, text_en, text_jp, text_kr, text_fr, text_de, text_ru, text_es,
        text_pt, text_ar, text_cht;

    static const char* TableName();
    static void Build(std::vector<StringsTemplate>& rows);
};
