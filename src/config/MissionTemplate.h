#pragma once
// The five rooms ("missions"): text ids of name and description and the coins to open each.
#include "config/TemplateTable.h"

#include <cstdint>

struct MissionTemplate : TemplateTable<MissionTemplate> {
    std::string key;
    std::int32_t mission_name = 0;
    std::int32_t mission_des = 0;
    std::string carrier_id;
    std::int32_t carrier_num = 0;
    std::string card;
    float golden = 0;

    static const char* TableName() { return "MissionTemplate"; }
    static void Build(std::vector<MissionTemplate>& rows);
};
