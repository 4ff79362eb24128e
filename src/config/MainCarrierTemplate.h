#pragma once
// Machine-count track (keys 1000 + current number of machines): the coins for the next
// machine of each room and the price level that next machine needs. Zero means no further
// machine.
#include "config/TemplateTable.h"

#include <cstdint>

struct MainCarrierTemplate : TemplateTable<MainCarrierTemplate> {
    std::string key;
    std::int32_t level = 0;
    float room01_carriernum_godlen = 0;
    float room02_carriernum_godlen = 0;
    float room03_carriernum_godlen = 0;
    float room04_carriernum_godlen = 0;
    float room05_carriernum_godlen = 0;
    std::int32_t pricelevel = 0;

    // The column of room 1..5; 0 for another room.
    float CarrierNumGodlen(int room) const;

    static const char* TableName() { return "MainCarrierTemplate"; }
    static void Build(std::vector<MainCarrierTemplate>& rows);
};
