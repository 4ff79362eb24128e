#pragma once
// The random event that interrupts play: kind, message, diamond reward range, countdown,
// hits or targets, trigger delay and camera target.
#include "config/TemplateTable.h"

#include <cstdint>

struct RandomEventTemplate : TemplateTable<RandomEventTemplate> {
    std::string key;
    std::int32_t Type = 0;
    std::int32_t Tips = 0;
    std::int32_t RewardType = 0;
    std::string Reward;
    std::int32_t Time_Limt = 0;
    std::int32_t Para = 0;
    std::int32_t CD = 0;
    std::string Camera;

    static const char* TableName() { return "RandomEventTemplate"; }
    static void Build(std::vector<RandomEventTemplate>& rows);
};
