/*
 * Loads the price multipliers from their embedded table and answers two lookups on them. StageOf
 * finds the row that applies to a price level, and Parameter takes a room's multiplier from that
 * row.
 */
#include "config/CarrierPriceUpTemplate.h"

#include "config/ConfigData.h"

float CarrierPriceUpTemplate::Parameter(int room) const {
    switch (room) {
        case 1: return room01_parameter;
        case 2: return room02_parameter;
        case 3: return room03_parameter;
        case 4: return room04_parameter;
        case 5: return room05_parameter;
        default: return 0;
    }
}

const CarrierPriceUpTemplate* CarrierPriceUpTemplate::StageOf(int priceLevel) {
    const CarrierPriceUpTemplate* stage = nullptr;
    // The scan doesn't stop at the first match: each later row that qualifies replaces the earlier
    // one, so rows must stand in ascending level. Level 2499 is still below row "20", while 2500
    // selects it.
    for (const CarrierPriceUpTemplate* row : Dic().Rows()) {
        if (row->level <= priceLevel) stage = row;
    }
    return stage;
}

void CarrierPriceUpTemplate::Build(std::vector<CarrierPriceUpTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "carrier_price_up.csv", [](const CsvTable& t, std::size_t i) {
        CarrierPriceUpTemplate row;
        row.key = t.Text(i, "key");
        row.level = t.Int(i, "level");
        row.room01_parameter = t.Float(i, "room01_parameter");
        row.room02_parameter = t.Float(i, "room02_parameter");
        row.room03_parameter = t.Float(i, "room03_parameter");
        row.room04_parameter = t.Float(i, "room04_parameter");
        row.room05_parameter = t.Float(i, "room05_parameter");
        return row;
    });
}
