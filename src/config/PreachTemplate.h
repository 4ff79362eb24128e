#pragma once
// The leaflets that raise the customer arrival rate for a while.
#include "config/TemplateTable.h"

#include <cstdint>

struct PreachTemplate : TemplateTable<PreachTemplate> {
    std::string key;
    std::int32_t name = 0;
    float custom_rate = 0;
    std::int32_t time = 0;
    std::int32_t type = 0;
    std::int32_t value = 0;
    std::int32_t max_use_num = 0;

    static const char* TableName() { return "PreachTemplate"; }
    static void Build(std::vector<PreachTemplate>& rows);
};
