#pragma once
// Visual stages of a room's machine by price level. The stages begin at the same price
// levels as the price multipliers (CarrierPriceUpTemplate); sprite names and model variants
// follow a naming rule and are generated from it.
#include "config/TemplateTable.h"

#include <cstdint>

struct CarrierLevelTemplate : TemplateTable<CarrierLevelTemplate> {
    std::string key;
    std::int32_t level = 0;
    std::string room01_icon;
    std::string room02_icon;
    std::string room03_icon;
    std::string room04_icon;
    std::string room05_icon;
    std::int32_t room01_modle = 0;
    std::int32_t room02_modle = 0;
    std::int32_t room03_modle = 0;
    std::int32_t room04_modle = 0;
    std::int32_t room05_modle = 0;

    // The columns of room 1..5; empty or 0 for another room.
    const std::string& Icon(int room) const;
    std::int32_t Modle(int room) const;

    static const char* TableName() { return "CarrierLevelTemplate"; }
    static void Build(std::vector<CarrierLevelTemplate>& rows);
};
