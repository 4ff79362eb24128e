#pragma once
// Everything that stands in the shop as a pet or a piece of furniture: ordinary customers
// ("1"–"8"), furniture and staff cards ("1001"–"1021") and special customer pets
// ("101"–"106"), in that row order (the egg draw relies on it).
#include "config/TemplateTable.h"

#include <cstdint>

struct FluidTemplate : TemplateTable<FluidTemplate> {
    std::string key;
    std::int32_t name = 0;
    std::string img_name;
    std::string model_name;
    std::int32_t chip_num = 0;
    std::string chip_levelup_need_num;
    std::int32_t level_initial = 0;
    std::int32_t level_max = 0;
    std::int32_t effect_type = 0;
    std::int32_t effect_area = 0;
    std::string effect_value;
    std::string disappear;
    std::int32_t isComplex = 0;
    std::int32_t weight = 0;

    static const char* TableName() { return "FluidTemplate"; }
    static void Build(std::vector<FluidTemplate>& rows);
};
