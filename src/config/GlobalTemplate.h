#pragma once
// Global constants by name; callers read Tem(name)->goobal_num.
#include "config/TemplateTable.h"

struct GlobalTemplate : TemplateTable<GlobalTemplate> {
    std::string key;
    float goobal_num = 0;

    static const char* TableName() { return "GlobalTemplate"; }
    static void Build(std::vector<GlobalTemplate>& rows);
};
