/*
 * Loads the machine-count rows from main_carrier.csv and hands out the cost column that belongs to
 * a room number.
 */
#include "config/MainCarrierTemplate.h"

#include "config/ConfigData.h"

// The columns are separate named fields, so the room number is mapped by hand; a further room
// needs a field, a case here and a line in Build. The 0 for an unknown room reads the same as "no
// further machine".
float MainCarrierTemplate::CarrierNumGodlen(int room) const {
    switch (room) {
        case 1: return room01_carriernum_godlen;
        case 2: return room02_carriernum_godlen;
        case 3: return room03_carriernum_godlen;
        case 4: return room04_carriernum_godlen;
        case 5: return room05_carriernum_godlen;
        default: return 0;
    }
}

void MainCarrierTemplate::Build(std::vector<MainCarrierTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "main_carrier.csv", [](const CsvTable& t, std::size_t i) {
        MainCarrierTemplate row;
        row.key = t.Text(i, "key");
        row.level = t.Int(i, "level");
        row.room01_carriernum_godlen = t.Float(i, "room01_carriernum_godlen");
        row.room02_carriernum_godlen = t.Float(i, "room02_carriernum_godlen");
        row.room03_carriernum_godlen = t.Float(i, "room03_carriernum_godlen");
        row.room04_carriernum_godlen = t.Float(i, "room04_carriernum_godlen");
        row.room05_carriernum_godlen = t.Float(i, "room05_carriernum_godlen");
        row.pricelevel = t.Int(i, "pricelevel");
        return row;
    });
}
