/*
 * Fills the leaflet table from preach.csv by handing ConfigData::Fill a lambda that turns CSV line
 * i into one row, reading each column by its name.
 */
#include "config/PreachTemplate.h"

#include "config/ConfigData.h"

void PreachTemplate::Build(std::vector<PreachTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "preach.csv", [](const CsvTable& t, std::size_t i) {
        PreachTemplate row;
        row.key = t.Text(i, "key");
        row.name = t.Int(i, "name");
        row.custom_rate = t.Float(i, "custom_rate");
        row.time = t.Int(i, "time");
        row.type = t.Int(i, "type");
        row.value = t.Int(i, "value");
        row.max_use_num = t.Int(i, "max_use_num");
        return row;
    });
}
