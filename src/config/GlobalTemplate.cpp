/*
 * Turns each row of global.csv into a key and a float, so whole-number constants are held as
 * floats too.
 */
#include "config/GlobalTemplate.h"

#include "config/ConfigData.h"

void GlobalTemplate::Build(std::vector<GlobalTemplate>& rows) {
    ConfigData::Fill(rows, TableName(), "global.csv", [](const CsvTable& t, std::size_t i) {
        GlobalTemplate row;
        row.key = t.Text(i, "key");
        row.goobal_num = t.Float(i, "goobal_num");
        return row;
    });
}
