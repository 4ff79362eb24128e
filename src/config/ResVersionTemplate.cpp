/*
 * Fills the resource version table from res_version.csv; versions stay text and are not parsed as
 * numbers here.
 */
#include "config/ResVersionTemplate.h"

#include "config/ConfigData.h"

void ResVersionTemplate::Build(std::vector<ResVersionTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "res_version.csv", [](const CsvTable& t, std::size_t i) {
        ResVersionTemplate row;
        row.key = t.Text(i, "key");
        row.version = t.Text(i, "version");
        return row;
    });
}
