#pragma once
// Speed track of the rooms, levels 1 to 30 (keys = level). Seconds per customer follow a
// linear rule per room, with the top level set by hand; the upgrade costs are listed data.
#include "config/TemplateTable.h"

#include <cstdint>

struct MainSpeedTemplate : TemplateTable<MainSpeedTemplate> {
    std::string key;
    std::int32_t level = 0;
    float room01_speed_godlen = 0;
    float room02_speed_godlen = 0;
    float room03_speed_godlen = 0;
    float room04_speed_godlen = 0;
    float room05_speed_godlen = 0;
    float room01_speed = 0;
    float room02_speed = 0;
    float room03_speed = 0;
    float room04_speed = 0;
    float room05_speed = 0;

    // The columns of room 1..5; 0 for another room.
    float SpeedGodlen(int room) const;
    float Speed(int room) const;

    static const char* TableName() { return "MainSpeedTemplate"; }
    static void Build(std::vector<MainSpeedTemplate>& rows);
};
