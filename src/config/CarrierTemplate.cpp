/*
 * Fills the machine model table from its embedded file, copying both columns as text without
 * checking them.
 */
#include "config/CarrierTemplate.h"

#include "config/ConfigData.h"

void CarrierTemplate::Build(std::vector<CarrierTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "carrier.csv", [](const CsvTable& t, std::size_t i) {
        CarrierTemplate row;
        row.key = t.Text(i, "key");
        row.model = t.Text(i, "model");
        return row;
    });
}
