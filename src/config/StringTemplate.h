#pragma once
// The text table: one row per text id, with its Simplified Chinese and English texts.
// Texts may carry placeholders {0}, {1}, ... that their callers fill.
#include "config/TemplateTable.h"

#include <string>
#include <vector>

struct StringTemplate : TemplateTable<StringTemplate> {
    std::string key;
    std::string chinese;
    std::string english;

    static const char* TableName();
    static void Build(std::vector<StringTemplate>& rows);
};
