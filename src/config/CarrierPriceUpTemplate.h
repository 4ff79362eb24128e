#pragma once
// Price multipliers by stage: from price level `level` on, a room's price is multiplied by
// its roomNN_parameter.
#include "config/TemplateTable.h"

#include <cstdint>

struct CarrierPriceUpTemplate : TemplateTable<CarrierPriceUpTemplate> {
    std::string key;
    std::int32_t level = 0;
    float room01_parameter = 0;
    float room02_parameter = 0;
    float room03_parameter = 0;
    float room04_parameter = 0;
    float room05_parameter = 0;

    // The column of room 1..5; 0 for another room.
    float Parameter(int room) const;

    // The stage row of a price level: the last row whose `level` is not above it (row "20"
    // from 2500 on); nullptr below level 1.
    static const CarrierPriceUpTemplate* StageOf(int priceLevel);

    static const char* TableName() { return "CarrierPriceUpTemplate"; }
    static void Build(std::vector<CarrierPriceUpTemplate>& rows);
};
