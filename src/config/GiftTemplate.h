#pragma once
// Prizes of the welfare mini game with their relative chances.
#include "config/TemplateTable.h"

#include <cstdint>

struct GiftTemplate : TemplateTable<GiftTemplate> {
    std::string key;
    std::int32_t item_type = 0;
    std::int32_t item_num = 0;
    std::int32_t weight = 0;

    // The sum of all weights (W of the draw).
    static std::int32_t TotalWeight();
    // The prize for a draw a in 0..W: the first row whose running weight sum is at least a;
    // nullptr when a is above W.
    static const GiftTemplate* Pick(std::int32_t draw);

    static const char* TableName() { return "GiftTemplate"; }
    static void Build(std::vector<GiftTemplate>& rows);
};
